#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;
class TSQLHelper;
class TSQLField;

// Reports usage events to the statistics endpoint, one HTTP GET per event. Events wait in a
// queue until an online check has been answered "ok"; from then on they go out at once.
//
// Redirects are not followed; like any answer but 2xx they count as failed.
//
// Lives on the thread that creates it and must be used there only. Every request is
// asynchronous and its completion runs on that thread, so the caller never waits on the
// network. Failures are swallowed. Destroying the engine drops whatever is queued and
// abandons requests under way without waiting for them.
class TCloudAbstractStatEngine : public QObject
{
    Q_OBJECT

public:
    // A request that receives nothing for this long is abandoned as failed.
    static constexpr int DefaultTransferTimeoutMs = 15000;
    // Larger replies are cut off and count as failed; "ok" needs two bytes.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;

    TCloudAbstractStatEngine(const QString &aId, const QString &cId, QObject *parent = nullptr);
    ~TCloudAbstractStatEngine() override;

    // Built-in endpoint and API key, used until the caller configures its own.
    static QString defaultBaseURL();
    static QString defaultKeyAPI();

    // The endpoint and key in use: the configured ones, else the defaults.
    QString getBaseURL() const { return FbaseURL; }
    QString getGlobalKeyAPI() const { return FsecretKey; }
    // An empty text restores the default. Only requests built afterwards are affected;
    // queued URLs keep the endpoint and hash they were built with.
    void setBaseURL(const QString &url);
    void setSecretKey(const QString &key);

    QString applicationId() const { return FapplicationId; }
    QString clientId() const { return FclientId; }

    // The user's opt-out. Switching off drops the queue and abandons requests under way;
    // while off, nothing is queued or sent. Switching on again starts no check by itself.
    bool isEnabled() const { return Fenabled; }
    void setEnabled(bool enabled);

    void setTransferTimeout(int milliseconds) { FtransferTimeoutMs = milliseconds; }

    // True once an online check has been answered "ok"; it never closes again.
    bool isSubmissionOpen() const { return canSubmit; }
    int queuedCount() const { return int(queryList.size()); }

    // Asks the endpoint whether it accepts events, unless it already has.
    void CheckOnlineStatus();
    void sendEventStartApplication();
    void sendEventNewInstallation();
    void sendEventShowHelp();

    // Diagnostic hook; writes nothing.
    void toLog(const QString &txt) const;

signals:
    // After each online check, once any queued events have been launched.
    void onlineCheckFinished(bool submissionOpen);
    // After each event request, whether or not it reached the endpoint.
    void eventRequestFinished(bool delivered);

protected:
    // Builds the event's URL ("ev" carries `value`) and sends or queues it.
    void sendEvent(const QString &action, const QString &value);
    void sendEvent(const QString &action, int value);

    // Ten digits 1 to 9, drawn anew for every request.
    static QString getFakeNum();
    // MD5 (lower-case hex) of application id, client id, key and fake number, joined.
    QString calcHash(const QString &fakeNum) const;

private:
    void sendEventWith(const QString &action, const TSQLField &value);
    void addAuthParams(TSQLHelper &query) const;
    void submitQuery(const QString &url);
    void checkSubmitQuery();
    QNetworkReply *openURL(const QString &url);
    void openUrlTask(const QString &url);
    void abortRequests();
    static QString keyPiece(int number);

    bool canSubmit = false;
    QString FapplicationId;
    QString FbaseURL;
    QString FclientId;
    QString FsecretKey;
    QStringList queryList;
    bool Fenabled = true;
    int FtransferTimeoutMs = DefaultTransferTimeoutMs;
    QNetworkAccessManager *Fnetwork = nullptr; // made on the first request
};

// The engine of this program: adds the export report.
class TCloudQuorvelStatEngine : public TCloudAbstractStatEngine
{
    Q_OBJECT

public:
    using TCloudAbstractStatEngine::TCloudAbstractStatEngine;

    // Reported for every export request, before the user picks a file.
    void sendEventExportPNG(int pix);
};
