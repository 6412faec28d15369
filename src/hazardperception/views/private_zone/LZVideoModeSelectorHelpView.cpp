/*
 * Supplies the title and text of the help page for choosing between a test and the answers;
 * helpText() builds the same wording on each read, which is what lets the header declare the
 * property CONSTANT.
 */
#include "LZVideoModeSelectorHelpView.h"

LZVideoModeSelectorHelpView::LZVideoModeSelectorHelpView(QObject *parent) : View(parent)
{
    setTitle(u"Help"_qs);
}

QString LZVideoModeSelectorHelpView::helpText() const
{
    return u"Choose \"Take a test\" to watch the clip as you would in the real test. Tap the video each time you see a hazard begin to develop; a red flag below the video shows that your tap has counted. At the end of the clip you get your score.\n\n"
           u"Choose \"See the answers\" to watch the clip again with its hazards marked. The video pauses at each one to explain it, and the progress bar shows where you tapped in your last test.\n\n"
           u"Both need the clip's video files on your device. If any are missing, you are taken to the screen where you can download them first."_qs;
}
