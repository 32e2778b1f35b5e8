#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

// Asks how large a vector export or a print should be, in millimetres, and for exports
// whether the dial is drawn in black instead of its own white.
class TDiameterDialog : public QDialog
{
    Q_OBJECT

public:
    TDiameterDialog(const QString &title, bool offerBlackInk, QWidget *parent = nullptr);

    double diameterMm() const;
    void setDiameterMm(double mm);
    bool blackInk() const;
    void setBlackInk(bool on);

private:
    QDoubleSpinBox *m_diameter = nullptr;
    QCheckBox *m_blackInk = nullptr;
    bool m_offersBlackInk;
};

// The fields the export dialogs share: a diameter in millimetres, and the choice of black ink
// instead of the design's colours.
QDoubleSpinBox *newDiameterField(QWidget *parent);
QCheckBox *newBlackInkBox(QWidget *parent);
