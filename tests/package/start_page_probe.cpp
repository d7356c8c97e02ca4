// Starts a Scrivolt program folder's executable as a user would and waits
// until its start page, the folder's own scrivolthelp.html, has finished
// loading in the window's browser.
//
//     start_page_probe <program folder>/scrivolt [timeout seconds, default 60]
//
// Prints one line and exits 0 once the page has loaded; otherwise says what
// it saw last, shows the program's own output and exits 1. The program learns
// nothing of the probe: the browser is asked through its remote debugging
// port (QTWEBENGINE_REMOTE_DEBUGGING), which the probe opens on loopback.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <cstdio>
#include <unistd.h>

namespace {

// A port nobody listens on right now; the browser binds it a moment later.
quint16 freeLoopbackPort()
{
    // Port 0 leaves the choice to the system. The number is read while the server still listens,
    // and the server's destructor then gives the port up so that the browser can bind it.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// Works as a small state machine on the event loop: no page known, socket connecting, socket open
// with a question out or due. The timer's step() pushes it on, and a lost socket takes it back to
// the first state. It ends through succeed() or fail(), both of which leave by finish().
class StartPageProbe : public QObject
{
public:
    StartPageProbe(const QString &program, int timeoutSeconds)
        : program(program), timeoutMs(timeoutSeconds * 1000),
          expectedPage(QUrl::fromLocalFile(QFileInfo(program).canonicalPath() +
                                           QStringLiteral("/scrivolthelp.html")))
    {
    }

    // Must run inside the event loop, since a failure here already ends in
    // QCoreApplication::exit(), which does nothing before exec().
    void start()
    {
        port = freeLoopbackPort();
        if (port == 0)
            return fail(QStringLiteral("no free loopback port for the browser's debugging server"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
                           QStringLiteral("127.0.0.1:%1").arg(port));
        // The browser's sandbox refuses to run as root; only then it runs without.
        if (geteuid() == 0)
            environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        // Both output streams arrive as one, so fail() can show errors and ordinary output from a
        // single buffer.
        process.setProcessChannelMode(QProcess::MergedChannels);
        connect(&process, &QProcess::readyRead, this,
                [this] { programOutput += process.readAll(); });
        // Even an exit with status 0 is a failure at this point. finish() cuts this connection
        // before it stops the program itself.
        connect(&process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            fail(status == QProcess::CrashExit
                     ? QStringLiteral("the program crashed before its start page had loaded")
                     : QStringLiteral("the program ended with status %1 before its start page "
                                      "had loaded")
                           .arg(code));
        });
        // A program that never started emits no finished(), so that case is caught here. A crash
        // emits both signals and is left to the handler above.
        connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                fail(QStringLiteral("the program did not start: %1").arg(process.errorString()));
        });

        connect(&socket, &QWebSocket::connected, this, &StartPageProbe::askPage);
        connect(&socket, &QWebSocket::textMessageReceived, this, &StartPageProbe::onAnswer);
        // A socket that closes or never opens sends the probe back to the list.
        connect(&socket, &QWebSocket::stateChanged, this,
                [this](QAbstractSocket::SocketState state) {
                    if (state != QAbstractSocket::UnconnectedState)
                        return;
                    // An empty address makes the next step() list the pages again. An answer still
                    // awaited on the old socket can't come any more, so asking is cleared too, or
                    // askPage() would stay blocked on the new one.
                    pageSocketUrl.clear();
                    asking = false;
                });

        poll.setInterval(250);
        connect(&poll, &QTimer::timeout, this, &StartPageProbe::step);
        QTimer::singleShot(timeoutMs, this, [this] {
            fail(QStringLiteral("the start page had not loaded after %1 s").arg(timeoutMs / 1000));
        });

        // Started before the launch, so the time that succeed() prints includes the program's own
        // start-up.
        clock.start();
        process.start(program, {});
        poll.start();
    }

private:
    // Until the browser lists its page, ask for the list; then ask the page
    // where it is and whether it has loaded.
    void step()
    {
        if (pageSocketUrl.isEmpty())
            return listPages();
        // While the socket is still connecting, the address is set but nothing can be sent, and
        // the step passes without doing anything.
        if (socket.state() == QAbstractSocket::ConnectedState)
            askPage();
    }

    void listPages()
    {
        // A reply may take longer than the 250 ms between steps; the flag keeps to one request at
        // a time.
        if (listing)
            return;
        listing = true;
        QNetworkReply *reply = network.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            listing = false;
            // Refused until the browser's server is up: the next step asks again.
            if (reply->error() != QNetworkReply::NoError)
                return;
            // A body that isn't a JSON array gives an empty one, so the loop finds nothing and a
            // later step asks again.
            const QJsonArray targets = QJsonDocument::fromJson(reply->readAll()).array();
            for (const QJsonValue &target : targets) {
                const QJsonObject page = target.toObject();
                // The list can also hold targets such as workers; the first entry of type "page"
                // is taken.
                if (page.value(QStringLiteral("type")).toString() != QStringLiteral("page"))
                    continue;
                pageSocketUrl = page.value(QStringLiteral("webSocketDebuggerUrl")).toString();
                lastSeen = page.value(QStringLiteral("url")).toString();
                socket.open(QUrl(pageSocketUrl));
                return;
            }
        });
    }

    void askPage()
    {
        // Called both when the socket connects and on later steps, so a question still unanswered
        // must not be sent twice.
        if (asking)
            return;
        asking = true;
        // Without returnByValue the browser would answer with a reference to the array instead of
        // its two strings.
        const QJsonObject request{
            {QStringLiteral("id"), ++requestId},
            {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
            {QStringLiteral("params"),
             QJsonObject{{QStringLiteral("expression"),
                          QStringLiteral("[location.href, document.readyState]")},
                         {QStringLiteral("returnByValue"), true}}}};
        socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    }

    void onAnswer(const QString &message)
    {
        const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
        // Ids start at 1, so a message without one reads as 0 and is dropped, as is an answer to
        // an earlier question.
        if (answer.value(QStringLiteral("id")).toInt() != requestId)
            return;
        asking = false;
        // The outer result belongs to the protocol's reply, the inner one to the evaluated
        // expression. If either is missing, the array is empty, both strings come out empty and
        // the page doesn't match, so the next step asks again.
        const QJsonArray value = answer.value(QStringLiteral("result"))
                                     .toObject()
                                     .value(QStringLiteral("result"))
                                     .toObject()
                                     .value(QStringLiteral("value"))
                                     .toArray();
        const QUrl page(value.at(0).toString());
        const QString state = value.at(1).toString();
        // One arg() call fills both places, so a percent escape in the address isn't taken for a
        // place marker.
        lastSeen = QStringLiteral("%1 (%2)").arg(page.toString(), state);
        // Both tests are needed: a blank first page may be complete already, and the expected page
        // may still be "loading".
        if (page == expectedPage && state == QStringLiteral("complete"))
            succeed();
    }

    void succeed()
    {
        std::printf("start page loaded after %lld ms: %s\n",
                    static_cast<long long>(clock.elapsed()), qPrintable(expectedPage.toString()));
        finish(0);
    }

    void fail(const QString &reason)
    {
        // The timeout stays armed after the outcome is settled, and must not report a second one.
        if (finished)
            return;
        std::fprintf(stderr, "start_page_probe: %s: %s\n", qPrintable(program), qPrintable(reason));
        std::fprintf(stderr, "  expected page: %s\n", qPrintable(expectedPage.toString()));
        std::fprintf(stderr, "  last seen:     %s\n",
                     lastSeen.isEmpty() ? "no page yet" : qPrintable(lastSeen));
        // Collects output not yet signalled by readyRead. What the program writes while being
        // stopped comes too late to be shown.
        programOutput += process.readAll();
        std::fprintf(stderr, "  the program's output:\n%s\n", programOutput.constData());
        finish(1);
    }

    void finish(int code)
    {
        if (finished)
            return;
        finished = true;
        poll.stop();
        // Disconnected before the stop below, so that ending the program and the socket on purpose
        // doesn't call back into the probe.
        process.disconnect(this);
        socket.disconnect(this);
        socket.abort();
        if (process.state() != QProcess::NotRunning) {
            // Asks the program to quit and blocks for up to 10 seconds before killing it, so it
            // isn't left running after the probe.
            process.terminate();
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished();
            }
        }
        QCoreApplication::exit(code);
    }

    const QString program;
    const int timeoutMs;
    const QUrl expectedPage;
    quint16 port = 0;
    QProcess process;
    QByteArray programOutput;
    QNetworkAccessManager network;
    QWebSocket socket;
    QTimer poll;
    QElapsedTimer clock;
    // Empty as long as no page has been chosen; step() decides by this.
    QString pageSocketUrl;
    QString lastSeen;
    int requestId = 0;
    bool listing = false;
    bool asking = false;
    bool finished = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr,
                     "usage: start_page_probe <program folder>/scrivolt [timeout seconds]\n");
        return 2;
    }
    // Text that isn't a whole number, such as "90s", converts to 0 and is refused by the check
    // below.
    const int timeoutSeconds = arguments.size() == 3 ? arguments.at(2).toInt() : 60;
    if (!QFileInfo(arguments.at(1)).isExecutable() || timeoutSeconds <= 0) {
        std::fprintf(stderr,
                     "start_page_probe: %s is not a program, or the timeout is not a "
                     "number of seconds\n",
                     qPrintable(arguments.at(1)));
        return 2;
    }
    StartPageProbe probe(arguments.at(1), timeoutSeconds);
    // Queued so that start() runs once exec() is under way.
    QTimer::singleShot(0, &probe, &StartPageProbe::start);
    return app.exec();
}
