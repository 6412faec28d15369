#pragma once

#include "LZGettingStartedTextView.h"
#include "views/ViewCatalogue.h"

// The guide's section listing the kinds of hazard to look out for.
class LZGettingStartedHintsAndTipsView : public LZGettingStartedTextView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZGettingStartedHintsAndTipsView(QObject *parent = nullptr);

protected:
    QString bodyText() const override;
};
HP_SCREEN(LZGettingStartedHintsAndTipsView)
