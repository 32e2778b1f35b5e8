#include "cloudStats.h"

#include "trimming.h"
#include "unitSqlHelper.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>

#include <utility>

namespace {

// Anything but a 2xx answer counts as failed, redirects included.
bool succeeded(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
}

// The body of a reply that succeeded; empty for every kind of failure.
QByteArray replyBody(QNetworkReply *reply)
{
    return succeeded(reply) ? reply->readAll() : QByteArray();
}

// The endpoint accepts events when it answers "ok", blanks and control characters aside.
bool acceptsSubmission(const QByteArray &body)
{
    // Latin-1 keeps every byte one character, so bytes up to 32 trim exactly as characters.
    return trimControlAndBlanks(QString::fromLatin1(body)) == QLatin1String("ok");
}

} // namespace

TCloudAbstractStatEngine::TCloudAbstractStatEngine(const QString &aId, const QString &cId,
                                                   QObject *parent)
    : QObject(parent)
    , FapplicationId(aId)
    , FclientId(cId)
{
    FsecretKey = defaultKeyAPI();
    canSubmit = false;
    FbaseURL = defaultBaseURL();
}

TCloudAbstractStatEngine::~TCloudAbstractStatEngine()
{
    queryList.clear();
    if (Fnetwork) {
        // Requests under way die with their manager, without waiting for the network;
        // none of their completions may reach this engine while it is torn down.
        const auto replies = Fnetwork->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies)
            disconnect(reply, nullptr, this, nullptr);
        delete Fnetwork;
    }
}

QString TCloudAbstractStatEngine::defaultBaseURL()
{
    // A host under the reserved ".example" domain: no third party ever gets this traffic.
    return QLatin1String("http://") + QLatin1String("stats.quorvel.example")
        + QLatin1String("/stat.php");
}

QString TCloudAbstractStatEngine::defaultKeyAPI()
{
    // Kept in pieces so the key does not show up as one string in the binary.
    return keyPiece(1) + keyPiece(2) + keyPiece(3);
}

QString TCloudAbstractStatEngine::keyPiece(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Q7RV3LK9T2M");
    case 2:
        return QStringLiteral("X4PZ8WN1C6D");
    case 3:
        return QStringLiteral("H5JB0YF3GA");
    default:
        return {};
    }
}

void TCloudAbstractStatEngine::setBaseURL(const QString &url)
{
    FbaseURL = url.isEmpty() ? defaultBaseURL() : url;
}

void TCloudAbstractStatEngine::setSecretKey(const QString &key)
{
    FsecretKey = key.isEmpty() ? defaultKeyAPI() : key;
}

void TCloudAbstractStatEngine::setEnabled(bool enabled)
{
    Fenabled = enabled;
    if (!enabled) {
        queryList.clear();
        abortRequests();
    }
}

void TCloudAbstractStatEngine::toLog(const QString &txt) const
{
    Q_UNUSED(txt);
}

void TCloudAbstractStatEngine::CheckOnlineStatus()
{
    if (!Fenabled || canSubmit)
        return;
    TSQLHelper query;
    addAuthParams(query);
    query.add(QStringLiteral("em"), QStringLiteral("auth"));
    QNetworkReply *reply = openURL(query.asUrlParams(FbaseURL));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QByteArray body = replyBody(reply);
        toLog(QLatin1String("check reply: ") + QString::fromUtf8(body));
        if (acceptsSubmission(body))
            canSubmit = true;
        checkSubmitQuery();
        emit onlineCheckFinished(canSubmit);
    });
}

void TCloudAbstractStatEngine::sendEventStartApplication()
{
    sendEvent(QStringLiteral("start"), QStringLiteral("1.0"));
}

void TCloudAbstractStatEngine::sendEventNewInstallation()
{
    sendEvent(QStringLiteral("install"), QStringLiteral("1.0"));
}

void TCloudAbstractStatEngine::sendEventShowHelp()
{
    sendEvent(QStringLiteral("show-help"), QStringLiteral("1.0"));
}

void TCloudAbstractStatEngine::sendEvent(const QString &action, const QString &value)
{
    sendEventWith(action, TSQLField(QStringLiteral("ev"), value));
}

void TCloudAbstractStatEngine::sendEvent(const QString &action, int value)
{
    sendEventWith(action, TSQLField(QStringLiteral("ev"), value));
}

void TCloudAbstractStatEngine::sendEventWith(const QString &action, const TSQLField &value)
{
    if (!Fenabled)
        return;
    TSQLHelper query;
    addAuthParams(query);
    query.add(QStringLiteral("em"), QStringLiteral("app"));
    query.add(QStringLiteral("ea"), action);
    query.add(QStringLiteral("ei"), 0);
    query.fields.append(value);
    query.add(QStringLiteral("ee"), QString());
    submitQuery(query.asUrlParams(FbaseURL));
    checkSubmitQuery();
}

QString TCloudAbstractStatEngine::getFakeNum()
{
    QString digits;
    for (int i = 0; i < 10; ++i)
        digits += QChar(u'0' + QRandomGenerator::global()->bounded(1, 10));
    return digits;
}

QString TCloudAbstractStatEngine::calcHash(const QString &fakeNum) const
{
    const QString text = FapplicationId + FclientId + FsecretKey + fakeNum;
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void TCloudAbstractStatEngine::addAuthParams(TSQLHelper &query) const
{
    const QString fakeNum = getFakeNum();
    toLog(QLatin1String("hash of ai, ci, key and fn ") + fakeNum); // never the key itself
    query.add(QStringLiteral("ai"), FapplicationId);
    query.add(QStringLiteral("ci"), FclientId);
    query.add(QStringLiteral("fn"), fakeNum);
    query.add(QStringLiteral("h"), calcHash(fakeNum));
}

void TCloudAbstractStatEngine::submitQuery(const QString &url)
{
    if (canSubmit) {
        toLog(QLatin1String("submitted"));
        openUrlTask(url);
    } else {
        toLog(QLatin1String("queued"));
        queryList.append(url);
    }
}

void TCloudAbstractStatEngine::checkSubmitQuery()
{
    if (!canSubmit || queryList.isEmpty())
        return;
    toLog(QLatin1String("flushing ") + QString::number(queryList.size()));
    // Taken out first, so nothing launched from here can see or send them again.
    const QStringList urls = std::exchange(queryList, {});
    for (const QString &url : urls)
        openUrlTask(url);
}

QNetworkReply *TCloudAbstractStatEngine::openURL(const QString &url)
{
    toLog(QLatin1String("open ") + url);
    if (!Fnetwork)
        Fnetwork = new QNetworkAccessManager(this);
    // QUrl sends "%7E" as "~"; both mean the same to any server, and only a client id
    // edited by hand can hold one.
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(FtransferTimeoutMs);
    // Redirects are not followed: a loop, or Qt replaying the first request when it follows
    // one over a kept-alive connection, could count an event twice.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = Fnetwork->get(request);
    // No answer this engine relies on is long; a flood is cut off instead of buffered.
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > MaxReplyBytes)
            reply->abort();
    });
    return reply;
}

void TCloudAbstractStatEngine::openUrlTask(const QString &url)
{
    QNetworkReply *reply = openURL(url);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const bool delivered = succeeded(reply);
        toLog(QLatin1String("event reply: ") + QString::fromUtf8(replyBody(reply)));
        emit eventRequestFinished(delivered);
    });
}

void TCloudAbstractStatEngine::abortRequests()
{
    if (!Fnetwork)
        return;
    const auto replies = Fnetwork->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

void TCloudQuorvelStatEngine::sendEventExportPNG(int pix)
{
    sendEvent(QStringLiteral("export-png"), pix);
}
