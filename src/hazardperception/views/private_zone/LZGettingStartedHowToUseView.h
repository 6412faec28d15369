#pragma once

#include "LZGettingStartedTextView.h"
#include "views/ViewCatalogue.h"

// The guide's section on what a developing hazard is and how to respond to one in the videos.
class LZGettingStartedHowToUseView : public LZGettingStartedTextView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZGettingStartedHowToUseView(QObject *parent = nullptr);

protected:
    QString bodyText() const override;
};
HP_SCREEN(LZGettingStartedHowToUseView)
