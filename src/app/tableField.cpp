/*
 * Shows a calibration table's text compactly as a small plot, a point count or a warning icon, and
 * an edit button. The text itself is the state. setValue, setFullScale and apply all end in
 * showTable, which parses the text, checks it against the full scale and refreshes the plot and
 * the label. apply writes new text and emits changed only when the parsed points differ. The
 * button only emits editRequested and leaves opening the editor to the owner.
 */
#include "tableField.h"

#include "calibrationPlot.h"
#include "valueCodecs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {
// The fixed size of the thumbnail plot in pixels.
constexpr QSize PlotSize(56, 30);
} // namespace

TTableField::TTableField(QWidget *parent)
    : QWidget(parent)
{
    m_plot = new TCalibrationPlot(this);
    m_plot->setFixedSize(PlotSize);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("tableCount"));
    m_edit = new QToolButton(this);
    m_edit->setText(tr("Edit\u2026"));
    m_edit->setObjectName(QStringLiteral("editTable"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    layout->addWidget(m_count, 1);
    layout->addWidget(m_edit);
    // Focus given to the field goes to the Edit button, so tabbing to the row lands on it.
    setFocusProxy(m_edit);
    connect(m_edit, &QToolButton::clicked, this, &TTableField::editRequested);
    showTable();
}

void TTableField::setValue(const QString &text)
{
    m_text = text;
    showTable();
}

void TTableField::setFullScale(double fullScale)
{
    // A full scale of zero or below falls back to 1, as in the dialog.
    m_fullScale = fullScale > 0 ? fullScale : 1;
    showTable();
}

void TTableField::apply(const QList<TablePoint> &points)
{
    // Compared as points: OK on an unchanged table is no edit, however the text was written.
    if (points == parseTablePoints(m_text))
        return;
    // The text is replaced by the formatted points, so the way it was first written is lost once
    // an edit is applied.
    setValue(formatTablePoints(points));
    emit changed();
}

void TTableField::showTable()
{
    const QList<TablePoint> shown = points();
    // Empty text is not a problem and shows as "No points". Any other text is checked against the
    // current full scale.
    m_problem = m_text.trimmed().isEmpty() ? QString() : tableTextProblem(m_text, m_fullScale);
    m_plot->setTable(shown, m_fullScale);
    // When there is a problem, the label shows only the warning icon with the reason in its
    // tooltip. Setting a pixmap replaces the count text, and setting the text replaces the pixmap.
    if (!m_problem.isEmpty()) {
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
        m_count->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size));
        m_count->setToolTip(m_problem);
        return;
    }
    m_count->setText(shown.isEmpty()         ? tr("No points")
                         : shown.size() == 1 ? tr("1 point")
                                             : tr("%1 points").arg(shown.size()));
    // The tooltip lists each point as "value → position" on a line of its own.
    QStringList lines;
    for (const TablePoint &p : shown)
        lines << QStringLiteral("%1 \u2192 %2")
                     .arg(plainNumberText(p.value), plainNumberText(p.position));
    m_count->setToolTip(lines.join(u'\n'));
}
