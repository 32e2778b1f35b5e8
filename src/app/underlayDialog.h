#pragma once

#include "dialDesign.h"

#include <QDialog>

#include <vector>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDialDocument;
class TScanPreview;
class TScanUnderlay;

// "Underlay…": a scan of the old plate under the design, in the window only. Picks the file (a
// PNG, JPEG or a PDF page), sets its scale by its resolution or by two points measured on it,
// and its place, opacity and white. Every change is an edit of the document, one step of its
// undo history, and the window follows it at once.
class TUnderlayDialog : public QDialog
{
    Q_OBJECT

public:
    TUnderlayDialog(TDialDocument *document, TScanUnderlay *underlay, QWidget *parent = nullptr);

    // Takes a file as the scan, on page 1, centred on the plate (or the dial) at the resolution
    // the file gives, or the one set. False, with the reason shown, when it cannot be read.
    bool chooseFile(const QString &path);
    // Sets the resolution from the two points measured and the distance typed between them.
    bool applyMeasure();
    // Leaves the design without an underlay.
    void removeUnderlay();

    TScanPreview *preview() const { return m_preview; }
    QDoubleSpinBox *distanceField() const { return m_distance; }
    QWidget *field(const char *objectName) const;
    QString problem() const;

private:
    void browse();
    void refresh();
    void showMeasure();

    TDialDocument *m_document;
    TScanUnderlay *m_underlay;
    QLineEdit *m_file = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pages = nullptr;
    QLabel *m_problem = nullptr;
    TScanPreview *m_preview = nullptr;
    QPushButton *m_measure = nullptr;
    QDoubleSpinBox *m_distance = nullptr;
    QPushButton *m_setDpi = nullptr;
    QLabel *m_measured = nullptr;
    std::vector<std::pair<const DialParameter *, QWidget *>> m_fields;
    QString m_chosenProblem; // why the file last chosen was not taken
    bool m_showing = false;
};
