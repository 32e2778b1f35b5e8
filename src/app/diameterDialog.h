#pragma once

#include "canvas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;

// Asks how large a vector export or a print should be, in millimetres, and for exports
// whether the dial is drawn in black instead of its own white, how its labels are written
// (text, outlines or single strokes) and whether the face's outline is a cut line.
class TDiameterDialog : public QDialog
{
    Q_OBJECT

public:
    TDiameterDialog(const QString &title, bool forExport, QWidget *parent = nullptr);

    double diameterMm() const;
    void setDiameterMm(double mm);
    bool blackInk() const;
    void setBlackInk(bool on);
    LabelMode labelMode() const;
    void setLabelMode(LabelMode mode);
    bool cutOutline() const;
    void setCutOutline(bool on);
    // The design gives its size on paper: it is said in place of the diameter asked for.
    void showDesignSize(const QString &text);

private:
    QFormLayout *m_form = nullptr;
    QDoubleSpinBox *m_diameter = nullptr;
    QCheckBox *m_blackInk = nullptr;
    QComboBox *m_labels = nullptr;
    QCheckBox *m_cutOutline = nullptr;
    bool m_forExport;
};

// The fields the export dialogs share: a diameter in millimetres, and the choice of black ink
// instead of the design's colours.
QDoubleSpinBox *newDiameterField(QWidget *parent);
QCheckBox *newBlackInkBox(QWidget *parent);
