/*
 * Shows a count of the bands parsed from the stored text, with a tooltip listing each band, next
 * to an Edit button that only emits editRequested. setValue replaces the text silently. apply
 * compares the new bands with the parsed text and, only if they differ, writes formatBands text
 * and emits changed().
 */
#include "bandsField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TBandsField::TBandsField(QWidget *parent)
    : QWidget(parent)
{
    m_count = new QLabel(this);
    m_edit = new QToolButton(this);
    m_edit->setText(tr("Edit\u2026"));
    m_edit->setObjectName(QStringLiteral("editBands"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_count, 1);
    layout->addWidget(m_edit);
    // Giving the field focus moves it to the Edit button.
    setFocusProxy(m_edit);
    connect(m_edit, &QToolButton::clicked, this, &TBandsField::editRequested);
    showCount();
}

void TBandsField::setValue(const QString &text)
{
    m_text = text;
    showCount();
}

void TBandsField::apply(const QList<ScaleBand> &bands)
{
    // Compared as bands: OK on an unchanged table is no edit, however the text was written.
    if (bands == parseBands(m_text))
        return;
    // The text is rewritten in formatBands' form only on a real change, so unchanged text keeps
    // its original spelling.
    setValue(formatBands(bands));
    emit changed();
}

void TBandsField::showCount()
{
    // Parsed afresh from m_text, so the count and tooltip show only what parseBands accepts.
    const QList<ScaleBand> shown = bands();
    m_count->setText(shown.isEmpty()         ? tr("No bands")
                         : shown.size() == 1 ? tr("1 band")
                                             : tr("%1 bands").arg(shown.size()));
    QStringList lines;
    for (const ScaleBand &band : shown)
        lines << QStringLiteral("%1 \u2013 %2  %3")
                     .arg(plainNumberText(band.from), plainNumberText(band.to),
                          formatColour(band.colour));
    m_count->setToolTip(lines.join(u'\n'));
}
