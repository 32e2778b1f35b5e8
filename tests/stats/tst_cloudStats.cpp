/*
 * Tests the cloud stats engine against a local StatServer that records every request target and
 * answers as each test sets. An engine queues events until an online check request ("em=auth")
 * gets a body of "ok", apart from surrounding whitespace. Then it opens submission, sends the
 * queue in order, sends later events at once and makes no further checks. Every request starts
 * with ai, ci, fn and h, where h is the MD5 of app id, client id, secret key and fn. A new server
 * is made in init and destroyed in cleanup, so each test or data row starts with no recorded
 * requests.
 */
#include "cloudStats.h"
#include "statServer.h"

#include <QtTest>

#include <QCryptographicHash>
#include <QNetworkProxy>
#include <QRegularExpression>

#include <memory>

namespace {

const QString AppId = QStringLiteral("quorvel");
const QString ClientId = QStringLiteral("client-1");
// The secret key given to every engine; it is also part of the string that is hashed into "h".
const QString TestKey = QStringLiteral("TESTKEY0123456789ABCDEFGHIJKLMNO");
constexpr int NetworkWait = 20000; // generous: the sanitizer build is slow

// Reaches the hash the engine puts into every request.
class ProbeEngine : public TCloudQuorvelStatEngine
{
public:
    using TCloudAbstractStatEngine::calcHash;
    using TCloudQuorvelStatEngine::TCloudQuorvelStatEngine;
};

using Params = QList<QPair<QString, QString>>;

// The query of a recorded request target, decoded the way a form decoder would.
Params queryOf(const QString &target)
{
    // Takes the text after the first '?' and splits it on '&'; the key is the text before the
    // first '=', and the value is everything after it, kept whole. '+' becomes a space before
    // percent-decoding, so "/stat.php?a=1&b=x+y" gives ("a","1"), ("b","x y"). A target without
    // '?' yields one empty pair.
    Params params;
    const QString query = target.section(QLatin1Char('?'), 1);
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        QByteArray value = pair.section(QLatin1Char('='), 1).toLatin1();
        value.replace('+', ' ');
        params.append({pair.section(QLatin1Char('='), 0, 0), QUrl::fromPercentEncoding(value)});
    }
    return params;
}

QStringList keysOf(const Params &params)
{
    QStringList keys;
    for (const auto &p : params)
        keys << p.first;
    return keys;
}

QString valueOf(const Params &params, const QString &key)
{
    // Returns the value of the first pair with this key, or an empty string if there is none.
    for (const auto &p : params) {
        if (p.first == key)
            return p.second;
    }
    return {};
}

// Lets data rows name an event as an int; send maps each one to its engine call.
enum Event { Start, Install, ShowHelp, Export2048, Export512 };

void send(TCloudQuorvelStatEngine &engine, Event event)
{
    switch (event) {
    case Start:
        return engine.sendEventStartApplication();
    case Install:
        return engine.sendEventNewInstallation();
    case ShowHelp:
        return engine.sendEventShowHelp();
    case Export2048:
        return engine.sendEventExportPNG(2048);
    case Export512:
        return engine.sendEventExportPNG(512);
    }
}

} // namespace

class TestCloudStats : public QObject
{
    Q_OBJECT

    std::unique_ptr<StatServer> server;

    std::unique_ptr<ProbeEngine> makeEngine(const QString &clientId = ClientId)
    {
        // Each engine points at this test's server and uses the test key, so the hash can be
        // recomputed here.
        auto engine = std::make_unique<ProbeEngine>(AppId, clientId);
        engine->setBaseURL(server->url());
        engine->setSecretKey(TestKey);
        return engine;
    }

    // Runs one online check and reports whether it opened submission.
    static bool check(TCloudAbstractStatEngine &engine)
    {
        // The spy exists before the check starts, so a signal that arrives quickly is still
        // caught; a timeout counts as not opened.
        QSignalSpy done(&engine, &TCloudAbstractStatEngine::onlineCheckFinished);
        engine.CheckOnlineStatus();
        if (!done.wait(NetworkWait))
            return false;
        return done.last().at(0).toBool();
    }

private slots:
    void initTestCase()
    {
        // Whatever the machine's proxy settings, the tests talk to 127.0.0.1 directly.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void init()
    {
        // init runs before every test function and data row, so each one listens on a new port
        // with empty records.
        server = std::make_unique<StatServer>();
        QVERIFY(server->listen());
    }

    void cleanup() { server.reset(); }

    void defaults()
    {
        QCOMPARE(TCloudAbstractStatEngine::defaultBaseURL(),
                 QStringLiteral("http://stats.quorvel.example/stat.php"));
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{32}$"))
                    .match(TCloudAbstractStatEngine::defaultKeyAPI())
                    .hasMatch());
        TCloudQuorvelStatEngine engine(AppId, ClientId);
        // Setting an empty base URL after a custom one goes back to the default.
        engine.setBaseURL(QStringLiteral("http://127.0.0.1:1/stat.php"));
        engine.setBaseURL(QString());
        QCOMPARE(engine.getBaseURL(), TCloudAbstractStatEngine::defaultBaseURL());
        QCOMPARE(engine.getGlobalKeyAPI(), TCloudAbstractStatEngine::defaultKeyAPI());
    }

    void firstRunSendsCheckThenInstallThenStart()
    {
        auto engine = makeEngine();
        engine->CheckOnlineStatus();
        engine->sendEventNewInstallation();
        engine->sendEventStartApplication();
        // The check is still under way, so both events wait in the queue.
        QCOMPARE(engine->queuedCount(), 2);

        QTRY_COMPARE_WITH_TIMEOUT(server->targets().size(), 3, NetworkWait);
        const QStringList &targets = server->targets();
        const Params checkRequest = queryOf(targets[0]);
        // The check carries exactly these keys in this order, with no event fields.
        QCOMPARE(keysOf(checkRequest), QStringList({"ai", "ci", "fn", "h", "em"}));
        QCOMPARE(valueOf(checkRequest, "em"), QStringLiteral("auth"));
        QCOMPARE(valueOf(queryOf(targets[1]), "ea"), QStringLiteral("install"));
        QCOMPARE(valueOf(queryOf(targets[2]), "ea"), QStringLiteral("start"));
        // Every request, check or event, begins with the same app id and client id, followed by
        // fn.
        for (const QString &target : targets)
            QVERIFY2(target.startsWith(QLatin1String("/stat.php?ai=quorvel&ci=client-1&fn=")),
                     qPrintable(target));
        QVERIFY(engine->isSubmissionOpen());
        QCOMPARE(engine->queuedCount(), 0);
    }

    void checkReply_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opens");
        const int body = int(StatServer::Answer::Body);
        // Only a lower-case "ok" opens submission, with blanks, tabs or line breaks around it
        // allowed. An HTTP error, redirect loop, oversized reply or dropped connection does not
        // open it, even with "ok" as the body.
        QTest::newRow("ok") << body << QByteArray("ok") << true;
        QTest::newRow("ok between blanks") << body << QByteArray("  ok  ") << true;
        QTest::newRow("ok between tabs") << body << QByteArray("\tok\t") << true;
        QTest::newRow("ok and CR LF") << body << QByteArray("ok\r\n") << true;
        QTest::newRow("ok and line feed") << body << QByteArray("\nok\n") << true;
        QTest::newRow("upper case") << body << QByteArray("OK") << false;
        QTest::newRow("full stop") << body << QByteArray("ok.") << false;
        QTest::newRow("html page") << body << QByteArray("<html><body>ok</body></html>") << false;
        QTest::newRow("empty body") << body << QByteArray() << false;
        QTest::newRow("http error saying ok")
            << int(StatServer::Answer::HttpError) << QByteArray("ok") << false;
        QTest::newRow("redirect loop")
            << int(StatServer::Answer::RedirectLoop) << QByteArray() << false;
        QTest::newRow("huge reply") << int(StatServer::Answer::Huge) << QByteArray() << false;
        QTest::newRow("dropped connection")
            << int(StatServer::Answer::Close) << QByteArray() << false;
    }

    void checkReply()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, body);
        QFETCH(bool, opens);
        // Sets how the server answers checks before the engine exists, so the very first check
        // gets it.
        server->checkReply = {StatServer::Answer(answer), body};
        auto engine = makeEngine();
        QSignalSpy events(engine.get(), &TCloudAbstractStatEngine::eventRequestFinished);
        // Sent before the check, so the event is queued; it must stay queued when the check fails
        // and be sent once when it opens.
        engine->sendEventStartApplication();

        QCOMPARE(check(*engine), opens);
        QCOMPARE(engine->isSubmissionOpen(), opens);
        QCOMPARE(engine->queuedCount(), opens ? 0 : 1);
        if (opens)
            QVERIFY(events.wait(NetworkWait));
        QCOMPARE(server->events().size(), opens ? 1 : 0);
        // No request may ever reach the server's "/loop" target.
        QCOMPARE(server->countTargets("/loop"), 0);
    }

    void unreachableEndpointKeepsEventsQueued()
    {
        // The port is kept so the server can come back on the address the engine already uses.
        const quint16 port = server->port();
        server->close();
        auto engine = makeEngine();
        engine->sendEventNewInstallation();
        engine->sendEventStartApplication();
        QVERIFY(!check(*engine));
        QCOMPARE(engine->queuedCount(), 2);

        // Submission opens on the same engine, and both queued events are then sent in one go.
        QVERIFY(server->listen(port));
        QVERIFY(check(*engine));
        QTRY_COMPARE_WITH_TIMEOUT(server->events().size(), 2, NetworkWait);
        engine->sendEventExportPNG(1024);
        // Once submission is open, a new event is sent straight away instead of waiting in the
        // queue.
        QCOMPARE(engine->queuedCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(server->events().size(), 3, NetworkWait);
        // The first check found the server closed, so only the second one was recorded.
        QCOMPARE(server->checks().size(), 1);
    }

    void openSubmissionMakesNoMoreChecks()
    {
        auto engine = makeEngine();
        QVERIFY(check(*engine));
        QSignalSpy checks(engine.get(), &TCloudAbstractStatEngine::onlineCheckFinished);
        QSignalSpy events(engine.get(), &TCloudAbstractStatEngine::eventRequestFinished);
        engine->CheckOnlineStatus();
        engine->sendEventStartApplication();
        QVERIFY(events.wait(NetworkWait));
        // A check asked for while submission is open makes no request and emits no signal.
        QCOMPARE(checks.size(), 0);
        QCOMPARE(server->checks().size(), 1);
    }

    void eventUrls_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("value");
        // Each row pairs an event with its "ea" action and "ev" value; only PNG exports carry the
        // size, and the other events carry "1.0".
        QTest::newRow("start") << int(Start) << "start"
                               << "1.0";
        QTest::newRow("install") << int(Install) << "install"
                                 << "1.0";
        QTest::newRow("show help") << int(ShowHelp) << "show-help"
                                   << "1.0";
        QTest::newRow("export 2048") << int(Export2048) << "export-png"
                                     << "2048";
        QTest::newRow("export 512") << int(Export512) << "export-png"
                                    << "512";
    }

    void eventUrls()
    {
        QFETCH(int, event);
        QFETCH(QString, action);
        QFETCH(QString, value);
        auto engine = makeEngine();
        QVERIFY(check(*engine));
        send(*engine, Event(event));
        QTRY_COMPARE_WITH_TIMEOUT(server->events().size(), 1, NetworkWait);

        const Params params = queryOf(server->events().first());
        // No "ee": its empty value keeps it out of the URL.
        QCOMPARE(keysOf(params), QStringList({"ai", "ci", "fn", "h", "em", "ea", "ei", "ev"}));
        QCOMPARE(valueOf(params, "em"), QStringLiteral("app"));
        QCOMPARE(valueOf(params, "ea"), action);
        QCOMPARE(valueOf(params, "ei"), QStringLiteral("0"));
        QCOMPARE(valueOf(params, "ev"), value);
    }

    void hashCoversTheFakeNumberOfItsUrl()
    {
        // A client id edited by hand: encoded in the URL, hashed as it is.
        const QString clientId = QStringLiteral("J\u00f6rg & Co");
        auto engine = makeEngine(clientId);
        // printf '%s' 'quorvelJörg & CoTESTKEY0123456789ABCDEFGHIJKLMNO1234567891' | md5sum
        QCOMPARE(engine->calcHash(QStringLiteral("1234567891")),
                 QStringLiteral("5e0919d9fe8678920b637117539ccf35"));

        QVERIFY(check(*engine));
        // One check plus six events gives seven requests, and each needs its own fn.
        for (int i = 0; i < 6; ++i)
            engine->sendEventExportPNG(512);
        QTRY_COMPARE_WITH_TIMEOUT(server->events().size(), 6, NetworkWait);

        // fn is ten digits from 1 to 9, never 0.
        const QRegularExpression fakeNumber(QStringLiteral("^[1-9]{10}$"));
        QSet<QString> seen;
        for (const QString &target : server->targets()) {
            const Params params = queryOf(target);
            const QString fn = valueOf(params, "fn");
            QVERIFY2(fakeNumber.match(fn).hasMatch(), qPrintable(fn));
            QCOMPARE(valueOf(params, "ci"), clientId);
            // The hash input is app id, client id, key and fn joined together and encoded as UTF-8
            // before MD5; the client id goes in as it is, not in its URL-encoded form.
            const QByteArray hashed = (AppId + clientId + TestKey + fn).toUtf8();
            QCOMPARE(valueOf(params, "h"),
                     QString::fromLatin1(
                         QCryptographicHash::hash(hashed, QCryptographicHash::Md5).toHex()));
            seen.insert(fn);
        }
        QCOMPARE(seen.size(), 7); // every request draws its own number
    }

    void destroyedEngineSendsNothingMore()
    {
        // The check hangs, so the events stay queued and the check is still under way when
        // the engine goes. The server runs on this thread: it can only record the check
        // because the engine never blocks the thread.
        server->checkReply = {StatServer::Answer::Hang, {}};
        auto engine = makeEngine();
        engine->CheckOnlineStatus();
        engine->sendEventNewInstallation();
        engine->sendEventStartApplication();
        // Waits until the server holds the check, so the engine is destroyed while that request is
        // still under way.
        QTRY_COMPARE_WITH_TIMEOUT(server->checks().size(), 1, NetworkWait);
        engine.reset();

        // A late "ok" must reach no one; a second engine's check marks the end of the road.
        server->releaseHeld("ok");
        server->checkReply = {StatServer::Answer::Body, "ok"};
        auto witness = makeEngine();
        QVERIFY(check(*witness));
        // The witness's check is the second one recorded, and no event from the destroyed engine's
        // queue ever arrived.
        QCOMPARE(server->checks().size(), 2);
        QCOMPARE(server->events().size(), 0);
    }

    void hungCheckIsAbandonedAfterTheTimeout()
    {
        server->checkReply = {StatServer::Answer::Hang, {}};
        auto engine = makeEngine();
        // At 300 ms the held check fails well before NetworkWait, and the queued event is kept for
        // the next check on the same engine.
        engine->setTransferTimeout(300);
        engine->sendEventStartApplication();
        QVERIFY(!check(*engine));
        QCOMPARE(engine->queuedCount(), 1);

        server->checkReply = {StatServer::Answer::Body, "ok"};
        QVERIFY(check(*engine));
        QTRY_COMPARE_WITH_TIMEOUT(server->events().size(), 1, NetworkWait);
    }

    void failedEventsAreSentOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("http error") << int(StatServer::Answer::HttpError);
        QTest::newRow("redirect loop") << int(StatServer::Answer::RedirectLoop);
        QTest::newRow("huge reply") << int(StatServer::Answer::Huge);
        QTest::newRow("no answer until the timeout") << int(StatServer::Answer::Hang);
    }

    void failedEventsAreSentOnce()
    {
        QFETCH(int, answer);
        // Checks still succeed, but every event reply fails in the row's way; "ok" is the body the
        // reply carries.
        server->eventReply = {StatServer::Answer(answer), "ok"};
        auto engine = makeEngine();
        engine->setTransferTimeout(500);
        QVERIFY(check(*engine));
        QSignalSpy finished(engine.get(), &TCloudAbstractStatEngine::eventRequestFinished);
        engine->sendEventNewInstallation();
        engine->sendEventStartApplication();
        engine->sendEventExportPNG(1600);
        // Each of the three events finishes exactly once, and each reports it was not delivered.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, NetworkWait);

        for (const QList<QVariant> &delivered : std::as_const(finished))
            QVERIFY(!delivered.at(0).toBool());
        QStringList actions;
        for (const QString &target : server->events())
            actions << valueOf(queryOf(target), "ea");
        // Sorted because the order of arrival is not checked; the three actions show that each
        // event was sent exactly once.
        actions.sort();
        QCOMPARE(actions, QStringList({"export-png", "install", "start"}));
        QCOMPARE(server->countTargets("/loop"), 0);
        // Failed events are dropped, not queued again.
        QCOMPARE(engine->queuedCount(), 0);
    }

    void optOutSendsNothing()
    {
        auto engine = makeEngine();
        engine->sendEventNewInstallation(); // queued before the switch: dropped too
        engine->setEnabled(false);
        engine->CheckOnlineStatus();
        engine->sendEventStartApplication();
        engine->sendEventExportPNG(512);
        // Switching off empties the queue, and events sent while off are not queued.
        QCOMPARE(engine->queuedCount(), 0);

        engine->setEnabled(true);
        QVERIFY(check(*engine));
        QCOMPARE(engine->queuedCount(), 0);
        // Only the final check reached the server.
        QCOMPARE(server->targets().size(), 1);
    }

    void optOutAbandonsARequestUnderWay()
    {
        server->checkReply = {StatServer::Answer::Hang, {}};
        auto engine = makeEngine();
        engine->setTransferTimeout(10 * 60 * 1000); // only the switch can end it in time
        QSignalSpy done(engine.get(), &TCloudAbstractStatEngine::onlineCheckFinished);
        engine->CheckOnlineStatus();
        QTRY_COMPARE_WITH_TIMEOUT(server->checks().size(), 1, NetworkWait);
        // Switching off must end the held check at once, with a false result.
        engine->setEnabled(false);
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, NetworkWait);
        QCOMPARE(done.first().at(0).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestCloudStats)
#include "tst_cloudStats.moc"
