/*
 * Sets a guide section's title at construction but fetches its text later, in created(), because a
 * base constructor cannot reach a derived class's bodyText().
 */
#include "LZGettingStartedTextView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"

LZGettingStartedTextView::LZGettingStartedTextView(const QString &title, QObject *parent) : View(parent)
{
    setTitle(title);
}

void LZGettingStartedTextView::created()
{
    m_paragraphBody = bodyText();
    emit paragraphBodyChanged();
}

void LZGettingStartedTextView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}
