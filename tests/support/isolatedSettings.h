#pragma once

#include "iniFile.h"
#include "platforms.h"
#include "temporaryHome.h"

#include <QDir>

// Points the settings at a fresh home folder, so window tests never read or write the user's
// real settings, and keeps the statistics client off the network: sending is switched off and
// the endpoint is a closed local port. Create it before the first window.
class IsolatedSettings
{
public:
    IsolatedSettings()
    {
        QDir().mkpath(getOptionsFolder(false));
        set(QStringLiteral("send-statistics"), QStringLiteral("0"));
        set(QStringLiteral("stats-url"), QStringLiteral("http://127.0.0.1:9/stat.php"));
    }

    QString fileName() const { return getOptionsFileName(); }

    // Writes a value into the settings file before the window reads it.
    void set(const QString &key, const QString &value,
             const QString &section = QStringLiteral("COMMON"))
    {
        TIniFile(fileName()).writeString(section, key, value);
    }

    QString get(const QString &key, const QString &section = QStringLiteral("COMMON")) const
    {
        return TIniFile(fileName()).readString(section, key, QString());
    }

private:
    TemporaryHome m_home;
};
