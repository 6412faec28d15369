#pragma once

#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A help screen, titled "Help": a heading, the help text and, on some screens, a note that
// applies only to some users. The screens differ only in their texts.
class HelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)
    // The names of the labels, as each screen names them.
    Q_PROPERTY(QString helpName READ helpName CONSTANT)
    Q_PROPERTY(QString noteText READ noteText CONSTANT)
    Q_PROPERTY(QString noteName READ noteName CONSTANT)
    Q_PROPERTY(bool noteVisible READ noteVisible CONSTANT)

public:
    const QString &heading() const { return m_heading; }
    const QString &helpText() const { return m_helpText; }
    const QString &helpName() const { return m_helpName; }
    const QString &noteText() const { return m_noteText; }
    const QString &noteName() const { return m_noteName; }
    bool noteVisible() const { return m_noteVisible; }

protected:
    HelpView(const QString &heading, const QString &helpText, const QString &helpName, QObject *parent);

    void setNote(const QString &text, const QString &name, bool visible);

private:
    QString m_heading;
    QString m_helpText;
    QString m_helpName;
    QString m_noteText;
    QString m_noteName;
    bool m_noteVisible = false;
};

// Help for the login screen: which account to log in with and what happens without a network.
class LoginHelpView : public HelpView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LoginHelpView(QObject *parent = nullptr);
};
HP_SCREEN(LoginHelpView)

// Help for the progress screen: what the counts and bars mean, and, as its note for users who
// synchronise, what the sync button does.
class LZHomeHelpView : public HelpView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZHomeHelpView(QObject *parent = nullptr);
};
HP_SCREEN(LZHomeHelpView)

// Help for the videos list: what a row shows and what choosing one does.
class LZVideosHelpView : public HelpView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZVideosHelpView(QObject *parent = nullptr);
};
HP_SCREEN(LZVideosHelpView)

// Help for the mode choice: what a test and an answers run are.
class LZVideoModeSelectorHelpView : public HelpView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZVideoModeSelectorHelpView(QObject *parent = nullptr);
};
HP_SCREEN(LZVideoModeSelectorHelpView)

// Help for video file management: why the files are needed, where they come from, and what
// downloading and deleting do.
class LZVideoFileManagementHelpView : public HelpView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit LZVideoFileManagementHelpView(QObject *parent = nullptr);
};
HP_SCREEN(LZVideoFileManagementHelpView)
