#include "HomeView_Android.h"

#include "EmbeddedImages.h"

HomeView_Android::HomeView_Android(QObject *parent) : HomeView(parent) {}

void HomeView_Android::refreshButtons()
{
    setVelkLoginVisible(true);
}

std::optional<HomeView::Picture> HomeView_Android::pictureFor(QSize layoutSize) const
{
    // By orientation, as wide as the display. The wide picture fills its band and is cropped round
    // its centre. The upright picture is taller than its box: fitted inside, it would stand narrow in
    // the middle of it, so it fills the box's width and shows its top part, where the name and the
    // road ahead are, as it does on the tablet.
    const double width = layoutSize.width();
    if (layoutSize.width() > layoutSize.height())
        return Picture{EmbeddedImages::HOME_VIEW_2048W_768H, width, 361 * width / 1024, true, false};
    return Picture{EmbeddedImages::HOME_VIEW_768W_1024H, width, 579 * width / 768, true, true};
}
