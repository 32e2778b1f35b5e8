#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A tiny HTTP server on 127.0.0.1 that stands in for the statistics endpoint. It records the
// target of every GET it receives, in order of arrival, and answers online checks
// ("em=auth") and everything else each in its own way.
class StatServer : public QObject
{
    Q_OBJECT

public:
    enum class Answer {
        Body,         // 200 with `body`
        HttpError,    // 500 with `body`
        RedirectLoop, // 302 to "/loop", which redirects to itself
        Huge,         // 200 with several megabytes
        Close,        // drops the connection without a word
        Hang,         // never answers
    };

    struct Reply
    {
        Answer answer = Answer::Body;
        QByteArray body;
    };

    Reply checkReply{Answer::Body, "ok"};
    Reply eventReply{Answer::Body, "thanks"};

    bool listen(quint16 port = 0);
    void close() { m_server.close(); }
    quint16 port() const { return m_port; }
    QString url() const;

    const QStringList &targets() const { return m_targets; }
    QStringList checks() const;
    QStringList events() const;
    int countTargets(const QString &path) const;

    // Answers every request held by Answer::Hang with 200 and `body`.
    void releaseHeld(const QByteArray &body);

private:
    void accept();
    void serve(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QString &target);
    static void write(QTcpSocket *socket, int status, const QByteArray &extraHeaders,
                      const QByteArray &body);

    QTcpServer m_server;
    quint16 m_port = 0;
    QStringList m_targets;
    QList<QPointer<QTcpSocket>> m_held;
};
