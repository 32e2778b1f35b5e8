#pragma once

#include <QDialog>
#include <QSizeF>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QHBoxLayout;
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
    // For a dial with a size on paper (`mm`: its plate's page, or its square): the picture is
    // that size at a resolution chosen in dots per inch, instead of a number of pixels.
    void setPaperSize(const QSizeF &mm);
    // The resolution chosen; 0 while the dialog asks for pixels.
    int dpi() const;
    void setDpi(int dpi);

private:
    void showResolution();
    void showPictureSize();

    QSpinBox *m_pixels = nullptr;
    QCheckBox *m_blackInk = nullptr;
    QCheckBox *m_recordSize = nullptr;
    QDoubleSpinBox *m_diameter = nullptr;
    QLabel *m_resolution = nullptr;
    QFormLayout *m_form = nullptr;
    QHBoxLayout *m_recordRow = nullptr;
    QHBoxLayout *m_resolutionRow = nullptr;
    QComboBox *m_dpi = nullptr;
    QLabel *m_pictureSize = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QSizeF m_paperMm;
};
