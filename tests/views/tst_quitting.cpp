#include "ShellDriver.h"
#include "StoreFixture.h"

#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/SimulatedDevice.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstring>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// How long the app may take to report what is waited for, on a small machine that is busy with
// other work.
constexpr int REPORT_LIMIT_MS = 60000;
const char QUIT_OPTION[] = "--quit";
const QString AFTER_A_CLIP = u"after-a-clip"_s;
const QString WHILE_A_CLIP_PLAYS = u"while-a-clip-plays"_s;
} // namespace

// One start of the app on the carried clips, taken to the moment of its quit: a clip has played
// and its screen closed, or a clip is playing.
class QuitRun : public QObject
{
    Q_OBJECT

public:
    explicit QuitRun(QString moment) : m_moment(std::move(moment)) {}

    QTemporaryDir settingsFolder;
    StoreFixture store;
    ShellDriver shell;

private slots:
    void reachTheMomentToQuit()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        store.app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        store.app->preinitialize();
        QVERIFY(shell.open(*store.app));
        QVERIFY2(shell.signInLocally() && shell.chooseClip(0, u"TEST"_s), qPrintable(shell.failure()));
        LZVideoPlayerView *player = shell.startClip();
        QVERIFY2(player, qPrintable(shell.failure()));
        QTRY_VERIFY_WITH_TIMEOUT(!player->curtainVisible(), REPORT_LIMIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->surface()->time() > 0.5, REPORT_LIMIT_MS);
        if (m_moment == AFTER_A_CLIP) {
            shell.tap(u"btnBack"_s);
            QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        }
    }

private:
    QString m_moment;
};

// Quitting the app as a person does, by closing its window, is silent: neither Qt nor GStreamer
// reports anything on the way out. Each quit is a process of its own, this program started again
// with the moment to quit at, so that the whole way out is watched, in the order the app's own
// main() takes.
class TestQuitting : public QObject
{
    Q_OBJECT

private slots:
    void quittingIsSilent_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("after a clip has played") << AFTER_A_CLIP;
        QTest::newRow("while a clip plays") << WHILE_A_CLIP_PLAYS;
    }
    void quittingIsSilent()
    {
        QFETCH(QString, moment);
        QProcess run;
        // Qt's own critical messages say so too.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_MESSAGE_PATTERN"_s, u"%{type}: %{message}"_s);
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QUIT_OPTION), moment});
        QVERIFY(run.waitForFinished(3 * REPORT_LIMIT_MS));
        const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(output + errors));
        QVERIFY2(!errors.contains(u"critical", Qt::CaseInsensitive) && !errors.contains(u"fatal"),
                 qPrintable(errors));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], QUIT_OPTION) == 0) {
        QuitRun run(QString::fromLocal8Bit(argv[2]));
        char *testArgv[] = {argv[0], nullptr};
        if (QTest::qExec(&run, 1, testArgv) != 0)
            return 1;
        // Closed as a person closes it; the app quits with its last window.
        QTimer::singleShot(0, run.shell.window(), &QWindow::close);
        return QGuiApplication::exec();
    }
    TestQuitting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitting.moc"
