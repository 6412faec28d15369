#pragma once

#include "platform/View.h"

#include <QtQml/qqmlregistration.h>

// A text section of the guide: a title and one paragraph body of fixed text, filled in when the
// screen is made; its headings belong to its layout. It reads the same in either orientation.
class LZGettingStartedTextView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString paragraphBody READ paragraphBody NOTIFY paragraphBodyChanged)

public:
    const QString &paragraphBody() const { return m_paragraphBody; }

signals:
    void paragraphBodyChanged();

protected:
    LZGettingStartedTextView(const QString &title, QObject *parent);

    // The section's own text.
    virtual QString bodyText() const = 0;

    void created() override;
    void activated() override;

private:
    QString m_paragraphBody;
};
