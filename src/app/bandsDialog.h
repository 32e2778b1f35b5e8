#pragma once

#include "valueCodecs.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Edits a ring's colour bands as a table of from, to and colour, at most MaxBands rows. A row
// whose from or to is empty or no number keeps OK disabled and is named under the table, so
// nothing typed is dropped unseen. A band whose "to" is below its "from" is kept as typed: it
// covers the values between them, as the drawing does.
class TBandsDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column { FromColumn, ToColumn, ColourColumn };

    // `scaleFrom` and `scaleTo` are the scale's end values; a new band takes its last fifth.
    TBandsDialog(const QList<ScaleBand> &bands, double scaleFrom, double scaleTo,
                 QWidget *parent = nullptr);

    // Opens the dialog: the bands as OK leaves them, nothing when cancelled.
    static std::optional<QList<ScaleBand>> edit(const QList<ScaleBand> &bands, double scaleFrom,
                                                double scaleTo, QWidget *parent);

    // The bands of the table's rows, in its order; rows that are not complete are left out.
    QList<ScaleBand> bands() const;
    // Why the table cannot be taken as it is ("Row 2: "To" is not a number."), or "".
    QString problem() const;

    QTableWidget *table() const { return m_table; }
    // What the Add and Remove buttons do: a band after the last, or the current row removed.
    void addBand();
    void removeBand();
    void setBandColour(int row, TAlphaColor colour);

private:
    void appendRow(const ScaleBand &band);
    void pickColour(int row);
    void showState();

    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_colour = nullptr;
    QLabel *m_problem = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    double m_scaleFrom;
    double m_scaleTo;
};
