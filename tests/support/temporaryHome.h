#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh home folder for as long as it lives: HOME points at it and XDG_CONFIG_HOME at its
// .config, so that nothing the test runs reads or writes the user's own files. With a
// sub-folder, home is that folder inside the temporary one, which leaves room beside it.
// The environment is restored on destruction, so homes may be nested.
class TemporaryHome
{
public:
    explicit TemporaryHome(const QString &subFolder = QString())
        : m_home(subFolder.isEmpty() ? m_dir.path() : m_dir.filePath(subFolder))
        , m_oldHome(qgetenv("HOME"))
        , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
        , m_hadHome(qEnvironmentVariableIsSet("HOME"))
        , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(m_home);
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(QStringLiteral(".config"))));
    }

    ~TemporaryHome()
    {
        restore("HOME", m_hadHome, m_oldHome);
        restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    }

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }

    // The home folder, and a path inside it.
    QString path() const { return m_home; }
    QString filePath(const QString &name) const { return QDir(m_home).filePath(name); }

    // A path inside the temporary folder that holds home (the same as filePath() without a
    // sub-folder).
    QString tempFilePath(const QString &name) const { return m_dir.filePath(name); }

private:
    static void restore(const char *name, bool wasSet, const QByteArray &value)
    {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_dir;
    const QString m_home;
    const QByteArray m_oldHome;
    const QByteArray m_oldConfig;
    const bool m_hadHome;
    const bool m_hadConfig;
};
