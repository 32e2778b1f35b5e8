#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// A small file system of its own (tmpfs), to make writes fail for want of space or because
// it is read-only: running as root, permissions alone never stop a write. Needs the right to
// mount; tests QSKIP when it is missing.
class TinyVolume
{
public:
    explicit TinyVolume(int kilobytes = 64)
    {
        if (!m_dir.isValid())
            return;
        m_mounted = run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                         QStringLiteral("-o"), QStringLiteral("size=%1k").arg(kilobytes),
                         QStringLiteral("quorvel-test"), m_dir.path()});
    }
    ~TinyVolume()
    {
        if (m_mounted)
            run({QStringLiteral("umount"), m_dir.path()});
    }

    bool isMounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Takes up the remaining space, so the next write of any size fails.
    void fill()
    {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
        // Whatever the last partial block left: fill it byte by byte.
        while (filler.write("x", 1) == 1 && filler.flush()) {}
    }

    bool makeReadOnly()
    {
        return run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"),
                    m_dir.path()});
    }

private:
    static bool run(const QStringList &command)
    {
        QProcess p;
        p.start(command.first(), command.mid(1));
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};
