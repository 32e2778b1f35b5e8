#pragma once

#include <QImage>
#include <QMainWindow>

#include <memory>

class QAction;
class QFileDialog;
class QMenu;
class QPainter;
class QPrinter;
class QScrollArea;
class QSplitter;
class TCloudQuorvelStatEngine;
class TComboEdit;
class TGridHelper;
class TOptionsEngine;
class TPaintBox;
class TParameterPanel;
struct DialPreset;

// The Quorvel window: the parameter panel on the left, the live dial on the right, the
// File, Preset and Help menus. It owns the dial model; the panel is the only way the model
// is edited, through updateGridParams().
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 555;
    static constexpr int MinimumHeight = 444;

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // Copies all sixteen controls into the model and asks for one repaint, unless a batch of
    // control changes is under way (updatingUI).
    void updateGridParams();

    void applyPreset(const DialPreset &preset);

    // Project files, without any dialog. On failure they return false, set *error to a
    // sentence naming the file, and leave the controls and the disk as they were.
    bool saveProject(const QString &path, QString *error);
    bool loadProject(const QString &path, QString *error);
    QString getControlValue(const QWidget *control) const;
    void setControlValue(QWidget *control, const QString &text);
    void setControlValueByName(const QString &name, const QString &text);

    // Draws the dial at `size` pixels a side and writes it; the format follows the extension.
    bool exportImage(const QString &path, float size, QString *error);
    // Writes the dial as SVG or PDF, chosen by the extension, at a diameter in millimetres,
    // in the design's colours or in black.
    bool exportVector(const QString &path, double diameterMm, bool blackInk, QString *error);
    // Prints the dial at its true size in the middle of the page, in black ink: printers
    // have no white. Fails, printing nothing, when the dial does not fit on the paper within
    // the printer's unprintable edges.
    bool printDial(QPrinter &printer, double diameterMm, QString *error);
    // Puts the dial on the clipboard as a 1024 x 1024 image with transparency.
    void copyImage();
    // The diameter the last vector export or print used, and whether the last vector export
    // was in black; the next one starts from them.
    double dialDiameterMm() const;
    bool dialBlackInk() const;

    const TGridHelper &gridModel() const { return *grid; }
    TOptionsEngine *options() const { return Options.get(); }
    TCloudQuorvelStatEngine *statistics() const { return cloudStatistics.get(); }
    TParameterPanel *parameterPanel() const { return m_panel; }
    TPaintBox *paintBox() const { return PaintBox1; }

signals:
    // Every export request, before the user picks a file (and also when they then cancel).
    void exportRequested(int pixels);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormSaveState();
    void startServices();
    void loadOptions();
    void fillFontsList();
    void createHelpActions();
    void setSendStatistics(bool on);
    void actAboutExecute();
    void createLayout();
    void createMenus();
    void createPresetActions();
    void createFileActions();
    void createExportActions();
    QAction *addAction(QMenu *menu, const char *name, const char *caption, const char *hint);
    void showError(const QString &text);
    // The local date and time that suggested file names start with: "2024-03-07 - 09-05-03".
    static QString timeStamp();
    void actSaveAsExecute();
    void actLoadExecute();
    void actExportPNG512Execute();
    void exportPNG(float size);
    void createVectorExportActions();
    void createPrintActions();
    void exportVectorFile(int formatIndex); // an index into the vector formats
    void actPrintExecute();
    // Asks for the dial's diameter (and, when blackInk is given, its ink) in a small dialog
    // titled `title`; false when cancelled.
    bool askDiameter(const QString &title, double *diameterMm, bool *blackInk);
    void updateCaption();
    // Says once in the status bar when the design names a font this machine lacks.
    void reportMissingFont();
    void PaintBox1Paint(QPainter &painter);
    void TrackBarAngleStartChange();

    std::unique_ptr<TCloudQuorvelStatEngine> cloudStatistics;
    bool firstShow = false;
    std::unique_ptr<TGridHelper> grid;
    std::unique_ptr<TOptionsEngine> Options;
    bool updatingUI = false;

    QWidget *LayoutLeft = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *LayoutRight = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TParameterPanel *m_panel = nullptr;

    QMenu *menuFile = nullptr;
    QMenu *menuPreset = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *actPresetDefault = nullptr;
    QAction *actSendStatistics = nullptr;
    QFileDialog *SD = nullptr; // project save dialog; remembers the last file chosen
    QFileDialog *OD = nullptr; // project open dialog
    bool m_projectFileChosen = false;
    QFileDialog *SaveDialog1 = nullptr;    // image export dialog
    QFileDialog *m_vectorDialog = nullptr; // SVG and PDF export dialog
    QImage m_exportCanvas;                 // kept between PNG exports of one size
};
