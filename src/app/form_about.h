#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The About window: what the program is for, its version and its home page. A click on the
// address opens it in the web browser; when that fails the address goes to the clipboard and
// the user is told to open it by hand. Made afresh for each opening (see execute()).
class TFormAbout : public QDialog
{
    Q_OBJECT

public:
    // Opens an address; TFileLauncher::Open unless replaced.
    using LinkOpener = std::function<bool(const QString &address)>;
    // Tells the user that the link failed; a message box unless replaced.
    using FailureReporter = std::function<void(QWidget *parent, const QString &message)>;

    explicit TFormAbout(QWidget *parent = nullptr);

    // Shows a new About window over owner and waits until it closes; the window goes with it.
    static int execute(QWidget *owner);

    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }
    void setFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createLayout();
    void lblHomepageClick();

    QLabel *lblTitle = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblHomepage = nullptr;
    QPushButton *Button1 = nullptr;

    LinkOpener m_openLink;
    FailureReporter m_reportFailure;
};
