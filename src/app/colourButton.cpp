/*
 * Draws colour swatches, asks for colours through QColorDialog and runs TColourButton. The button
 * keeps the shown colour in m_colour, which can be empty only for an optional colour. It also
 * keeps m_lastColour, the last real colour, so the dialog has a start after "None". The user's
 * paths (a click, the menu entries) go through pick and chooseColour, which emits changed().
 * setColour only updates the state and then redraws through showColour, which sets the icon, the
 * text and whether "None" is enabled.
 */
#include "colourButton.h"

#include "valueCodecs.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr QSize SwatchSize(28, 14);
constexpr int ChequerSquare = 4;

} // namespace

QIcon colourSwatch(std::optional<TAlphaColor> colour, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // One pixel in from the right and bottom, so that drawRect's outline stays inside the pixmap.
    const QRect inside = pixmap.rect().adjusted(0, 0, -1, -1);
    if (colour) {
        // A square's shade comes from the parity of its column plus row. At x 4, y 0 the sum is 1,
        // so the square is light grey; at 0, 0 it is white. The colour is then painted over the
        // whole board with its alpha, so a half-transparent colour lets the board show through.
        for (int y = 0; y < size.height(); y += ChequerSquare)
            for (int x = 0; x < size.width(); x += ChequerSquare)
                painter.fillRect(x, y, ChequerSquare, ChequerSquare,
                                 (x / ChequerSquare + y / ChequerSquare) % 2 ? Qt::lightGray
                                                                             : Qt::white);
        painter.fillRect(pixmap.rect(), QColor::fromRgba(*colour));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE0, 0x40, 0x40), 1.5));
        painter.drawLine(inside.bottomLeft(), inside.topRight());
    }
    // Antialiasing is switched off again for the frame, so its one-pixel outline stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::gray);
    painter.drawRect(inside);
    painter.end();
    // A selected table cell would otherwise tint the swatch with the highlight.
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

std::optional<TAlphaColor> askColour(TAlphaColor initial, const QString &title, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba(initial), parent, title,
                                                 QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return std::nullopt;
    return TAlphaColor(chosen.rgba());
}

TColourButton::TColourButton(bool optional, QWidget *parent)
    : QToolButton(parent)
    , m_optional(optional)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(SwatchSize);
    // As wide as the other controls of the panel, whatever the colour's text.
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    if (m_optional) {
        auto *menu = new QMenu(this);
        menu->addAction(tr("Choose colour\u2026"), this, &TColourButton::pick);
        m_none = menu->addAction(tr("None"), this, [this] { chooseColour(std::nullopt); });
        setMenu(menu);
        setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        // A colour that cannot be none starts at m_lastColour, so its m_colour is never empty.
        m_colour = m_lastColour;
    }
    connect(this, &QToolButton::clicked, this, &TColourButton::pick);
    showColour();
}

void TColourButton::setColour(std::optional<TAlphaColor> colour)
{
    // None is ignored for a non-optional button, and the colour shown stays.
    if (!colour && !m_optional)
        return;
    m_colour = colour;
    if (colour)
        m_lastColour = *colour;
    showColour();
}

void TColourButton::chooseColour(std::optional<TAlphaColor> colour)
{
    // Choosing the colour already shown emits nothing, so picking the same colour in the dialog is
    // no change.
    if ((!colour && !m_optional) || colour == m_colour)
        return;
    setColour(colour);
    emit changed();
}

void TColourButton::pick()
{
    // After "None", the dialog starts from m_lastColour. Cancelling changes nothing.
    if (const std::optional<TAlphaColor> chosen = askColour(m_colour.value_or(m_lastColour),
                                                            m_title, this))
        chooseColour(chosen);
}

void TColourButton::showColour()
{
    setIcon(colourSwatch(m_colour, SwatchSize));
    setText(m_colour ? formatColour(*m_colour) : tr("None"));
    // m_none exists only on optional buttons. "None" is disabled while nothing is chosen.
    if (m_none)
        m_none->setEnabled(m_colour.has_value());
}
