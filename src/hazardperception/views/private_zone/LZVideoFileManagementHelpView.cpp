/*
 * Supplies the fixed help text for the video file management screen.
 */
#include "LZVideoFileManagementHelpView.h"

LZVideoFileManagementHelpView::LZVideoFileManagementHelpView(QObject *parent) : View(parent)
{
    setTitle(u"Help"_qs);
}

QString LZVideoFileManagementHelpView::helpText() const
{
    // The text describes what LZVideoFileManagementView does and must change with it:
    // downloadFiles empties the download folder before it fetches anything, which is why
    // downloading again gets every file afresh. Blank lines separate the paragraphs of this single
    // string.
    return u"Every practice clip, and the DVSA introduction video, needs its video files on your device before it can play. When any of them is missing, this screen lets you fetch them all.\n\n"
           u"Tap \"Download the videos\" to fetch every file from our video service. The files come one after the other; the window shows which file of how many is on its way, how fast it is coming, and how far the file and the whole download have got. Use a Wi-Fi connection if you can: the files are large.\n\n"
           u"If the connection is lost or your device runs out of space, the files fetched so far stay, and nothing half-fetched is kept. Download again to fetch everything afresh.\n\n"
           u"Tap \"Delete the videos\" to remove the downloaded files and free the space again. Your results are not touched, and you can download the files again at any time."_qs;
}
