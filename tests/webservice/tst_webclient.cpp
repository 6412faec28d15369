/*
 * Tests the redirect rules of the HTTPS client twice, as a plain table with no network and then
 * with real requests, and after that its two time limits. For each row init() starts a new
 * service; a test over the wire adds a fault to it, builds a client from the trusting settings and
 * sends one request through listAccounts(), which turns the callback into a returned result. The
 * fault must be added before the request, and the settings filled in before the client is built
 * from them.
 */
#include "ServiceFixture.h"

#include "webservice/WebClient.h"
#include "webservice/WebServiceProtocol.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const ServiceAccount ACCOUNT{101, u"demo"_s, u"secret"_s, u"Sam"_s, u"Learner"_s, u"Car"_s};
const QString ACCOUNTS = u"GetUserAccounts.ashx"_s;
// The bound on the test's own wait. It has to stay well above the client's time-outs and the
// service's 6000 ms pause, or the wait would end before the client has given its verdict.
constexpr int LIMIT_MS = 60000;
// The silence the client bears in the time-out tests. The service's pauses stay far below it, as
// a busy machine may hold the service or the client back for a second or more.
constexpr int SILENCE_MS = 3000;
} // namespace

// The HTTPS client against the stand-in service: which redirects it follows, and time-outs that
// wait for silence rather than for the end.
class TestWebClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> service;

    WebClient::Settings trusting() const
    {
        WebClient::Settings settings;
        settings.extraCaFile = ServiceFixture::caFile();
        return settings;
    }
    // post() returns at once, and qWaitFor() runs the event loop until the callback has stored its
    // result. The optional keeps "nothing yet" apart from an answer that reports a failure.
    WebResult listAccounts(WebClient &client)
    {
        std::optional<WebResult> result;
        client.post(WebServiceProtocol::address(service->webServiceBaseUrl(), ACCOUNTS),
                    WebServiceProtocol::fields({ACCOUNT.username, ACCOUNT.password, -1, 1}), this,
                    [&result](const WebResult &answer) { result = answer; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, LIMIT_MS))
            return {};
        return *result;
    }
    // Keeps the service's own path and changes only scheme, host and port, so a redirect test
    // differs in its origin alone. The handler name is appended directly, so the base path must
    // end in a slash.
    QString accountsAt(const QString &origin) const
    {
        return origin + QUrl(service->webServiceBaseUrl()).path() + ACCOUNTS;
    }

private slots:
    void init()
    {
        ServiceFixture::Options options;
        // With exactly one account, a list of one entry shows that the real answer arrived and
        // could be read.
        options.accounts = {ACCOUNT};
        service = std::make_unique<ServiceFixture>(options);
        QVERIFY2(service->start(), qPrintable(service->errorString()));
    }
    void cleanup() { service.reset(); }

    // All rows start from the same HTTPS address on port 8443. 307 and 308 repeat the request with
    // its form and so must stay on the origin; 301, 302 and 303 go on as a GET without it, which
    // suits a file but not a request.
    void redirectRules_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        const QString same = u"https://a.example:8443/x/y"_s;
        QTest::newRow("307 same origin") << false << 307 << same << true;
        QTest::newRow("308 same origin, file") << true << 308 << same << true;
        // Same host, but 9443 in place of 8443 makes it another origin, even for a file.
        QTest::newRow("307 other port") << true << 307 << u"https://a.example:9443/y"_s << false;
        QTest::newRow("308 other host") << false << 308 << u"https://b.example:8443/y"_s << false;
        QTest::newRow("302 other host, file") << true << 302 << u"https://cdn.example/v.mp4"_s << true;
        QTest::newRow("301 other host, file") << true << 301 << u"https://cdn.example/v.mp4"_s << true;
        QTest::newRow("303 other host, file") << true << 303 << u"https://cdn.example/v.mp4"_s << true;
        // The address would be acceptable; the status is not, because the repeated request would
        // lose the fields the service needs.
        QTest::newRow("302 same origin, request") << false << 302 << same << false;
        QTest::newRow("302 to plain HTTP, file") << true << 302 << u"http://cdn.example/v.mp4"_s << false;
        // Host and port match, so only the scheme decides.
        QTest::newRow("307 to plain HTTP, same host")
            << false << 307 << u"http://a.example:8443/x"_s << false;
        // Being in the 300 range isn't enough: neither 300 nor 304 is followed, although the
        // target is on the same origin.
        QTest::newRow("300") << true << 300 << same << false;
        QTest::newRow("304") << true << 304 << same << false;
    }
    void redirectRules()
    {
        QFETCH(bool, file);
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        const auto kind = file ? WebClient::Redirects::FileFromAnyHost : WebClient::Redirects::SameOrigin;
        QCOMPARE(WebClient::followsRedirect(kind, status, QUrl(u"https://a.example:8443/x"_s), QUrl(to)),
                 followed);
    }

    // Over the wire: a followed redirect ends in the answer it leads to; one not followed is an
    // answer with its own status, which fails, and never a fault.
    void requestRedirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("origin"); // empty: the service's own
        QTest::addColumn<int>("expected");
        QTest::newRow("307 to the same origin") << 307 << QString() << 200;
        QTest::newRow("308 to the same origin") << 308 << QString() << 200;
        QTest::newRow("302, which would drop the form") << 302 << QString() << 302;
        // Both names lead to this machine, but origins are compared by name, so localhost isn't
        // 127.0.0.1. The port is known only once the service runs, so the row holds a place for
        // it.
        QTest::newRow("307 to another host name") << 307 << u"https://localhost:%1"_s << 307;
        QTest::newRow("307 to plain HTTP") << 307 << u"http://127.0.0.1:%1"_s << 307;
    }
    void requestRedirects()
    {
        QFETCH(int, status);
        QFETCH(QString, origin);
        QFETCH(int, expected);
        const QString target = origin.isEmpty() ? accountsAt(u"https://127.0.0.1:%1"_s.arg(service->port()))
                                                : accountsAt(origin.arg(service->port()));
        // The redirect leads back to the same handler. The first two rows can end in 200 only
        // because the fault is used up by the first request and the second gets the normal answer.
        QVERIFY(service->addFault({{u"handler"_s, ACCOUNTS},
                                   {u"action"_s, u"redirect"_s},
                                   {u"status"_s, status},
                                   {u"body"_s, target}}));
        WebClient client(trusting());
        const WebResult result = listAccounts(client);
        // An answer with status 302 or 307 still counts as answered; only its status tells that
        // the request didn't succeed.
        QVERIFY2(result.answered, qPrintable(result.fault));
        QCOMPARE(result.status, expected);
        if (expected == 200)
            QCOMPARE(WebServiceProtocol::readAccounts(result.body).accounts.size(), 1);
    }

    void timeOutCountsSilenceNotTheWholeTime_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("answered");
        // The answer takes about twice the time-out in all, but never a twentieth of it without a byte.
        QTest::newRow("bytes keep coming")
            << QJsonObject{{u"action"_s, u"trickle"_s}, {u"bytes"_s, 2}, {u"delayMs"_s, 150}} << true;
        // Silent for 6000 ms against a limit of 3000, so the client gives up long before the first
        // byte, even on a slow machine.
        QTest::newRow("silent for longer")
            << QJsonObject{{u"action"_s, u"delay"_s}, {u"delayMs"_s, 2 * SILENCE_MS}} << false;
    }
    void timeOutCountsSilenceNotTheWholeTime()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, answered);
        fault[u"handler"_s] = ACCOUNTS;
        QVERIFY(service->addFault(fault));
        WebClient::Settings settings = trusting();
        // Only the limit on silence is set here; the limit on the whole time has a test of its
        // own.
        settings.timeoutMs = SILENCE_MS;
        WebClient client(settings);
        QElapsedTimer clock;
        // Started before the request is sent, so the time covers the whole exchange.
        clock.start();
        const WebResult result = listAccounts(client);
        QCOMPARE(result.answered, answered);
        if (answered) {
            QCOMPARE(WebServiceProtocol::readAccounts(result.body).accounts.size(), 1);
            // Longer than the time-out in all, so a bound on the whole time would have ended it.
            QVERIFY2(clock.elapsed() > SILENCE_MS, qPrintable(QString::number(clock.elapsed())));
        }
    }

    // A portion comes every 200 ms, well inside the 1000 ms of silence allowed, so only the total
    // of 1500 ms can end the request. About seven pauses fit into that, some 30 bytes, and the
    // answer has to be longer than this for the test to hold.
    void totalBoundEndsEvenATrickle()
    {
        QVERIFY(service->addFault(
            {{u"handler"_s, ACCOUNTS}, {u"action"_s, u"trickle"_s}, {u"bytes"_s, 4}, {u"delayMs"_s, 200}}));
        WebClient::Settings settings = trusting();
        settings.timeoutMs = 1000;
        settings.totalTimeoutMs = 1500;
        WebClient client(settings);
        const WebResult result = listAccounts(client);
        QVERIFY(!result.answered);
        // A request that is given up must also say why.
        QVERIFY(!result.fault.isEmpty());
    }
};

// No window system is needed, but the client and the waits need the event loop of the
// QCoreApplication made here.
QTEST_GUILESS_MAIN(TestWebClient)
#include "tst_webclient.moc"
