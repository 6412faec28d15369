#pragma once

#include "LZGettingStartedTextView.h"
#include "views/ViewCatalogue.h"

// The guide's section on what to expect in the real hazard perception test.
class LZGettingStartedTheRealTestView : public LZGettingStartedTextView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZGettingStartedTheRealTestView(QObject *parent = nullptr);

protected:
    QString bodyText() const override;
};
HP_SCREEN(LZGettingStartedTheRealTestView)
