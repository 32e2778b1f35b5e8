/*
 * Builds a fixed-size About dialog in code: a band with the title and description, a grid with the
 * version and homepage, and a Close button. FormCreate() then fills in the texts, so it must run
 * after createLayout(). A click on the homepage goes through the event filter to
 * lblHomepageClick(). That method tries m_openLink; when the opener is unset or fails, it copies
 * the link to the clipboard and reports through m_reportFailure.
 */
#include "form_about.h"
#include "FileLauncher.h"
#include "quorvelVersion.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sizes in pixels for the whole window, the top band and the caption column.
constexpr int ClientWidth = 557;
constexpr int ClientHeight = 361;
constexpr int BandHeight = 113;
constexpr int CaptionColumnWidth = 180;

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void showFailureInMessageBox(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QStringLiteral(QUORVEL_DISPLAY_NAME), message);
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent)
    , m_openLink(&TFileLauncher::Open)
    , m_reportFailure(&showFailureInMessageBox)
{
    createLayout();
    FormCreate();
}

// Runs the dialog modally on the stack and returns exec()'s result: Accepted after Close, Rejected
// after Escape. The window is gone when this returns.
int TFormAbout::execute(QWidget *owner)
{
    TFormAbout window(owner);
    return window.exec();
}

void TFormAbout::createLayout()
{
    setFixedSize(ClientWidth, ClientHeight);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("Rectangle1"));
    band->setFixedHeight(BandHeight);
    band->setAutoFillBackground(true);
    // The band fills with the palette's Base colour, setting it apart from the window colour
    // below.
    band->setBackgroundRole(QPalette::Base);
    lblTitle = addLabel(band, "lblTitle", QStringLiteral("About"), true);
    lblDescription = addLabel(band, "lblDescription", QString(), false);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(24, 16, 20, 8);
    bandLayout->setSpacing(12);
    bandLayout->addWidget(lblTitle);
    bandLayout->addWidget(lblDescription, 1);

    auto *details = new QGridLayout;
    details->setContentsMargins(8, 23, 10, 0);
    details->setHorizontalSpacing(4);
    details->setVerticalSpacing(23);
    details->setColumnMinimumWidth(0, CaptionColumnWidth);
    details->setColumnStretch(1, 1);
    const auto rightAligned = Qt::AlignRight | Qt::AlignVCenter;
    details->addWidget(addLabel(this, "Label1", QStringLiteral("Version:"), true), 0, 0,
                       rightAligned);
    lblVersion = addLabel(this, "lblVersion", QString(), false);
    details->addWidget(lblVersion, 0, 1);
    details->addWidget(addLabel(this, "Label2", QStringLiteral("Homepage:"), true), 1, 0,
                       rightAligned);
    lblHomepage = addLabel(this, "lblHomepage", QString(), false);
    lblHomepage->setCursor(Qt::PointingHandCursor);
    lblHomepage->setForegroundRole(QPalette::Link);
    // The label shows the address in the Link colour; clicks on it reach eventFilter(), which
    // turns them into lblHomepageClick().
    lblHomepage->installEventFilter(this);
    // Only the address itself is the link, not the empty room beside it.
    details->addWidget(lblHomepage, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button keeps a fixed size and sits at the right, after the stretch before it.
    Button1->setFixedSize(112, 36);
    // Only Escape and the button itself close the window; Enter does not.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 13, 14);
    buttons->addStretch(1);
    buttons->addWidget(Button1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(details);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TFormAbout::FormCreate()
{
    lblDescription->setText(QStringLiteral(
        "The best program for building complex grids, rulers and lattices. With simple "
        "settings, you can build a grid for a clock, speedometer, thermometer or other tool."));
    setWindowTitle(QStringLiteral("About - ") + QStringLiteral(QUORVEL_DISPLAY_NAME));
    lblVersion->setText(QStringLiteral(QUORVEL_VERSION));
    lblHomepage->setText(QStringLiteral(QUORVEL_HOMEPAGE));
}

bool TFormAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only releases are acted on, so the link opens when the button comes up; presses and all
    // other events pass on to QDialog.
    if (watched == lblHomepage && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press that slides off the label before release is no click.
        if (mouse->button() == Qt::LeftButton
            && lblHomepage->rect().contains(mouse->position().toPoint())) {
            lblHomepageClick();
            // Returning true keeps the release from reaching the label.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::lblHomepageClick()
{
    const QString link = lblHomepage->text();
    // An opener that is unset or returns false falls through to the clipboard.
    if (m_openLink && m_openLink(link))
        return;
    // The link is copied even when no failure reporter is set, so the user can still paste it.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    // The constructor sets m_reportFailure to a warning box titled with the display name.
    if (m_reportFailure) {
        m_reportFailure(
            this,
            QStringLiteral("Can not open link: ") + link
                + QStringLiteral(
                    ", Link copied to clipboard, try to launch web browser and use this link."));
    }
}
