#pragma once

#include "calibrationTable.h"

#include <QWidget>

class QLabel;
class QToolButton;
class TCalibrationPlot;

// The calibration table's row: a small plot of its points and curve, how many points there are
// (or why the table cannot be drawn by) and a button to edit them. The text is kept as it came
// until the user applies points, which write it anew. changed() fires only for applied points
// that differ from those shown; editRequested() asks the owner to open the editor.
class TTableField : public QWidget
{
    Q_OBJECT

public:
    explicit TTableField(QWidget *parent = nullptr);

    QString value() const { return m_text; }
    // Shows a table as a file holds it; reports no change.
    void setValue(const QString &text);
    // Takes points as the user's edit.
    void apply(const QList<TablePoint> &points);
    QList<TablePoint> points() const { return parseTablePoints(m_text); }
    // What a position at the end of the sweep reads, for the plot and the check.
    void setFullScale(double fullScale);
    double fullScale() const { return m_fullScale; }
    // Why the ring cannot take the table, or "".
    QString problem() const { return m_problem; }

    QToolButton *editButton() const { return m_edit; }

signals:
    void changed();
    void editRequested();

private:
    void showTable();

    QString m_text;
    double m_fullScale = 1;
    QString m_problem;
    TCalibrationPlot *m_plot = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_edit = nullptr;
};
