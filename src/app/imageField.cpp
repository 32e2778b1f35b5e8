/*
 * Shows a logo's stored base64 image as a 32-pixel thumbnail beside a line giving its kind and
 * size, and lets the user replace it from a file. A file comes in through chooseFile() or
 * takeFile(): readLogoFile reads the bytes, logoData turns them into the stored form, and
 * setValue() stores that and redraws through showImage(). Only takeFile() emits changed(), and
 * only when the stored form differs.
 */
#include "imageField.h"

#include "faceLogo.h"
#include "projectFile.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QToolButton>

namespace {
// Side of the thumbnail in device-independent pixels; the label is fixed to this size and the
// image is scaled to fit inside it.
constexpr int PictureSide = 32;
} // namespace

TImageField::TImageField(QWidget *parent)
    : QWidget(parent)
{
    m_picture = new QLabel(this);
    m_picture->setFixedSize(PictureSide, PictureSide);
    m_text = new QLabel(this);
    m_choose = new QToolButton(this);
    m_choose->setObjectName(QStringLiteral("chooseLogoFile"));
    m_choose->setText(tr("Choose file\u2026"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_choose);
    // Focus given to the field passes to the button, the one part the user can act on.
    setFocusProxy(m_choose);
    connect(m_choose, &QToolButton::clicked, this, &TImageField::chooseFile);
    // Draws the empty state at once, so the text reads "No image" before any setValue().
    showImage();
}

void TImageField::setValue(const QString &data)
{
    // An equal value returns early, skipping the decode and repaint in showImage().
    if (data == m_data)
        return;
    m_data = data;
    showImage();
}

bool TImageField::takeFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!readLogoFile(path, &bytes, error))
        return false;
    const QString data = logoData(bytes);
    // Choosing the same image again succeeds without emitting changed(), so listeners never see a
    // change that changes nothing.
    if (data == m_data)
        return true;
    setValue(data);
    emit changed();
    return true;
}

void TImageField::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Choose the logo's image"), QString(),
        tr("Images (*.svg *.png *.jpg *.jpeg);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!takeFile(path, &error))
        QMessageBox::warning(this, tr("Logo"), error);
}

void TImageField::showImage()
{
    const auto image = LogoImage::fromBase64(m_data);
    // The pixmap is sized in device pixels and tagged with the ratio: at ratio 2 it holds 64×64
    // pixels but lays out as 32×32.
    QPixmap picture(PictureSide * devicePixelRatioF(), PictureSide * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    if (image->valid()) {
        QPainter painter(&picture);
        QSizeF size = image->size();
        // Fitted with its aspect kept, then centred: a 100×50 image becomes 32×16 and is drawn
        // from (0, 8).
        size.scale(PictureSide, PictureSide, Qt::KeepAspectRatio);
        image->paint(
            painter,
            QRectF(QPointF((PictureSide - size.width()) / 2, (PictureSide - size.height()) / 2),
                   size),
            false);
    }
    m_picture->setPixmap(picture);
    const std::optional<QByteArray> bytes = logoBytes(m_data);
    // Whitespace-only data counts as no image; data that does not decode reads "Unreadable";
    // otherwise the size is the decoded byte count, or 0 when logoBytes gives nothing.
    if (m_data.trimmed().isEmpty())
        m_text->setText(tr("No image"));
    else if (!image->valid())
        m_text->setText(tr("Unreadable"));
    else
        m_text->setText(tr("%1, %2").arg(image->isSvg() ? QStringLiteral("SVG") : tr("Picture"),
                                         QLocale().formattedDataSize(bytes ? bytes->size() : 0)));
    m_text->setToolTip(image->valid() ? image->warning() : image->problem());
}
