#pragma once

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <utility>

// Drives a modal dialog the code under test opens with exec(): once the dialog of type Dialog
// named `name` (of any name when `name` is null) that belongs to `owner` is open, `inDialog`
// runs on it from inside the dialog's own event loop, as a user's clicks would. The dialog is
// noticed the moment it is shown, so nothing waits on a clock, and dialogs that come one after
// another can each have their own watch. Only the first matching dialog is driven.
//
// Should `inDialog` return with the dialog still open, as it does when a check in it fails,
// the dialog is rejected: the test then goes on to report the failure instead of hanging.
template <typename Dialog> class DialogWatch : public QObject
{
public:
    DialogWatch(QWidget &owner, const char *name, std::function<void(Dialog *)> inDialog)
        : m_owner(owner)
        , m_name(name ? QString::fromLatin1(name) : QString())
        , m_inDialog(std::move(inDialog))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~DialogWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Whether the dialog was open, modal, and `inDialog` ran on it.
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_noticed && event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<Dialog *>(watched);
            if (dialog && belongs(dialog)) {
                m_noticed = true;
                // exec() shows the dialog and then starts its event loop: this runs there.
                QMetaObject::invokeMethod(
                    this, [this, dialog = QPointer<Dialog>(dialog)] { drive(dialog); },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool belongs(const Dialog *dialog) const
    {
        if (!m_name.isEmpty() && dialog->objectName() != m_name)
            return false;
        for (const QObject *up = dialog->parent(); up; up = up->parent())
            if (up == &m_owner)
                return true;
        return false;
    }

    void drive(const QPointer<Dialog> &dialog)
    {
        if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        m_seen = true;
        m_inDialog(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }

    QWidget &m_owner;
    const QString m_name;
    const std::function<void(Dialog *)> m_inDialog;
    bool m_noticed = false;
    bool m_seen = false;
};

template <typename T> struct NotDeduced
{
    using Type = T;
};

// Calls `open`, which shows a modal dialog of type Dialog named `name` below `owner`, and runs
// `inDialog` on that dialog while it is open (see DialogWatch). Fails the calling test when
// `open` returns without having shown it.
template <typename Dialog = QFileDialog>
void whileDialogOpen(QWidget &owner, const char *name,
                     typename NotDeduced<std::function<void(Dialog *)>>::Type inDialog,
                     const std::function<void()> &open)
{
    const DialogWatch<Dialog> watch(owner, name, std::move(inDialog));
    open();
    QVERIFY2(watch.seen(), name ? name : Dialog::staticMetaObject.className());
}
