#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// Asks for a PNG export of any size: its side in pixels, the ink (the design's own colours, or
// black for paper), and, for a picture meant to be printed or placed at its true size, the
// diameter the dial has there, which the file then records as its resolution.
class TPngExportDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MinPixels = 16;
    static constexpr int MaxPixels = 8192;

    explicit TPngExportDialog(QWidget *parent = nullptr);

    int pixels() const;
    void setPixels(int pixels);
    bool blackInk() const;
    void setBlackInk(bool on);
    // The dial's diameter on paper in millimetres, or 0 when none is to be recorded.
    double diameterMm() const;
    void setDiameterMm(double mm);

private:
    void showResolution();

    QSpinBox *m_pixels = nullptr;
    QCheckBox *m_blackInk = nullptr;
    QCheckBox *m_recordSize = nullptr;
    QDoubleSpinBox *m_diameter = nullptr;
    QLabel *m_resolution = nullptr;
};
