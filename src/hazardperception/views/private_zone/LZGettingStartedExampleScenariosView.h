#pragma once

#include "LZGettingStartedTextView.h"
#include "views/ViewCatalogue.h"

// The guide's section that follows one hazard from potential to developing.
class LZGettingStartedExampleScenariosView : public LZGettingStartedTextView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZGettingStartedExampleScenariosView(QObject *parent = nullptr);

protected:
    QString bodyText() const override;
};
HP_SCREEN(LZGettingStartedExampleScenariosView)
