#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One clip's row of a mock test's result: which clip it was, what it scored, whether it was voided.
struct MockTestResultRow
{
    Q_GADGET
    QML_VALUE_TYPE(mockTestResultRow)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString scoreText MEMBER scoreText CONSTANT)
    Q_PROPERTY(bool voided MEMBER voided CONSTANT)
    Q_PROPERTY(bool opens MEMBER opens CONSTANT)

public:
    QString caption;
    QString scoreText;
    bool voided = false;
    // Whether the clip and its attempt are still there to open.
    bool opens = false;
};

Q_DECLARE_METATYPE(MockTestResultRow)
