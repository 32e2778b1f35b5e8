#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

// The first-paint programs run in a home folder of their own, so that they neither read nor
// change the user's settings; quorvel-process-bench gives it as their first argument.
inline bool useHome(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    const QByteArray home = argv[1];
    QDir().mkpath(QString::fromLocal8Bit(home + "/.config"));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// Once `window` has been painted the first time, and that paint has reached the screen (the
// next turn of the event loop), prints the moment on the monotonic clock, in nanoseconds, and
// quits: quorvel-process-bench compares it with the moment it started the program.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QWidget &window)
        : m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    bool m_seen = false;
};
