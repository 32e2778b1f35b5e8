/*
 * Runs the fake statistics endpoint. listen() binds to the loopback address and learns the port.
 * Each accepted socket's readyRead goes to serve(), which cuts the incoming bytes into request
 * heads and records each target. It then hands the target to respond(), which picks an answer and
 * writes it. Sockets told to hang are kept aside until releaseHeld() answers them.
 */
#include "statServer.h"

#include <QHostAddress>
#include <QTcpSocket>

bool StatServer::listen(quint16 port)
{
    // UniqueConnection keeps a second listen() from connecting accept twice.
    connect(&m_server, &QTcpServer::newConnection, this, &StatServer::accept, Qt::UniqueConnection);
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks a free port; this reads back the one actually bound.
    m_port = m_server.serverPort();
    return true;
}

QString StatServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/stat.php").arg(m_port);
}

QStringList StatServer::checks() const
{
    return m_targets.filter(QStringLiteral("em=auth"));
}

QStringList StatServer::events() const
{
    return m_targets.filter(QStringLiteral("em=app"));
}

int StatServer::countTargets(const QString &path) const
{
    int n = 0;
    // Only the part before '?' is compared: "/stat.php?em=app" counts for "/stat.php".
    for (const QString &target : m_targets)
        n += target.section(QLatin1Char('?'), 0, 0) == path;
    return n;
}

void StatServer::releaseHeld(const QByteArray &body)
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_held)) {
        // The QPointer goes null once a socket has been deleted after disconnecting, so such
        // sockets are skipped.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            write(socket, 200, {}, body);
    }
    m_held.clear();
}

void StatServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void StatServer::serve(QTcpSocket *socket)
{
    // Requests are GETs without a body; a connection may carry several in turn.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    qsizetype end;
    while (socket->state() == QAbstractSocket::ConnectedState
           && (end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        // For a request line such as "GET /stat.php?em=auth HTTP/1.1", index 1 is the target;
        // value() gives an empty target when the line is shorter.
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QString target = QString::fromLatin1(requestLine.value(1));
        // The target is recorded before it is answered, so even dropped or held requests appear in
        // the targets.
        m_targets << target;
        respond(socket, target);
    }
    socket->setProperty("pending", buffer);
}

void StatServer::respond(QTcpSocket *socket, const QString &target)
{
    // "/loop" always redirects to itself, whatever reply is configured.
    if (target.startsWith(QLatin1String("/loop"))) {
        write(socket, 302, "Location: /loop\r\n", {});
        return;
    }
    const Reply &reply = target.contains(QLatin1String("em=auth")) ? checkReply : eventReply;
    switch (reply.answer) {
    case Answer::Body:
        write(socket, 200, {}, reply.body);
        break;
    case Answer::HttpError:
        write(socket, 500, {}, reply.body);
        break;
    case Answer::RedirectLoop:
        write(socket, 302, "Location: /loop\r\n", {});
        break;
    case Answer::Huge:
        write(socket, 200, {}, QByteArray(8 * 1024 * 1024, 'x'));
        break;
    case Answer::Close:
        socket->abort();
        break;
    case Answer::Hang:
        m_held << socket;
        break;
    }
}

void StatServer::write(QTcpSocket *socket, int status, const QByteArray &extraHeaders,
                       const QByteArray &body)
{
    // Content-Length tells the client where the body ends on a connection that stays open.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
                  + "Content-Type: text/plain\r\n" + "Content-Length: "
                  + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body);
}
