#include "HomeView_Android.h"

#include "EmbeddedImages.h"

HomeView_Android::HomeView_Android(QObject *parent) : HomeView(parent) {}

void HomeView_Android::refreshButtons()
{
    setVelkLoginVisible(true);
}

std::optional<HomeView::Picture> HomeView_Android::pictureFor(QSize layoutSize) const
{
    // By orientation, as wide as the display: the wide picture fills its band and is cropped round
    // its centre, the upright one fits inside its box.
    const double width = layoutSize.width();
    if (layoutSize.width() > layoutSize.height())
        return Picture{EmbeddedImages::HOME_VIEW_2048W_768H, width, 361 * width / 1024, true, false};
    return Picture{EmbeddedImages::HOME_VIEW_768W_1024H, width, 579 * width / 768, false, false};
}
