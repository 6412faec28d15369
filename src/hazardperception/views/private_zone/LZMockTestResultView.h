#pragma once

#include "MockTestResultRow.h"
#include "classes/objects/HPTVideoLink.h"
#include "classes/objects/MockTestRecord.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A stored mock test's result: the total out of the maximum, passed or not by its pass mark, and
// a row per clip that opens the results of the attempt made in it.
class LZMockTestResultView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString score READ score NOTIFY textsChanged)
    Q_PROPERTY(QString verdict READ verdict NOTIFY textsChanged)
    Q_PROPERTY(bool passed READ passed NOTIFY textsChanged)
    Q_PROPERTY(QString when READ when NOTIFY textsChanged)
    Q_PROPERTY(QVariantList rows READ rowsForQml NOTIFY textsChanged)

public:
    static const QString RESULTS_VIEW;
    static const QString TEXT_NOT_FOUND;

    explicit LZMockTestResultView(QObject *parent = nullptr);

    const std::optional<MockTestRecord> &record() const { return m_record; }
    QString score() const { return m_score; }
    QString verdict() const { return m_verdict; }
    bool passed() const { return m_record && m_record->passed; }
    QString when() const { return m_when; }
    const QList<MockTestResultRow> &rows() const { return m_rows; }

    // The results of the clip's attempt in this mock test.
    Q_INVOKABLE void openClip(int index);
    Q_INVOKABLE void done();

signals:
    void textsChanged();

protected:
    void created() override;
    void activated() override;

private:
    QVariantList rowsForQml() const;

    std::optional<MockTestRecord> m_record;
    QList<HPTVideoLinkPtr> m_links;
    QString m_score;
    QString m_verdict;
    QString m_when;
    QList<MockTestResultRow> m_rows;
};

HP_SCREEN(LZMockTestResultView)
