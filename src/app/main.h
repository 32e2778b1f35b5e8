#pragma once

#include "canvas.h"
#include "dialDesign.h"
#include "dialFrame.h"

#include <QImage>
#include <QMainWindow>
#include <QPainterPath>
#include <QStringList>

#include <memory>

class QAction;
class QFileDialog;
class QMenu;
class QPainter;
class QPrinter;
class QScrollArea;
class QSplitter;
class TArcFitClicks;
class TCloudQuorvelStatEngine;
class TDesignRecovery;
class TDialDocument;
class TDialFrame;
class TDialScene;
class TGridHelper;
class TOptionsEngine;
class TPaintBox;
class TParameterPanel;
class TScanUnderlay;
struct DialDesign;
struct DialKey;
struct DialOutputOptions;
struct DialParameter;
struct DialPreset;
struct DialViewFrame;
struct RecoveryCopy;

// The Quorvel window: the parameter panel on the left, the live dial on the right, the File,
// Edit, View, Preset and Help menus. It holds the design document (the design, its file, its undo
// history) and the dial model drawn from it; the panel shows the document and sends the
// user's edits to it.
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 555;
    static constexpr int MinimumHeight = 444;
    // How many project files "Open recent" offers.
    static constexpr int RecentFileCount = 8;

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // Brings the model, the panel and the dial up to date with the document.
    void updateGridParams();

    // Applies a preset as one undoable step.
    void applyPreset(const DialPreset &preset);

    // Project files, without any dialog or question. On failure they return false, set
    // *error to a sentence naming the file, and leave the design and the disk as they were.
    bool saveProject(const QString &path, QString *error);
    bool loadProject(const QString &path, QString *error);
    // Opens a project as a user does (recent files, a dropped file, the command line): asks
    // first when the design has unsaved changes, shows what goes wrong. True when loaded.
    bool openProject(const QString &path);
    // When the design has changes not saved yet, asks whether to save them (Save, Discard,
    // Cancel). False when the user cancels, or saving fails: the caller then stops.
    bool maybeSave();
    // Offers the unsaved changes that a Quorvel no longer running left in a recovery copy:
    // Recover takes them up (marked unsaved, belonging to their file if they had one), Discard
    // deletes the copy, and Decide later (Escape, or closing the question) leaves it as it is
    // for the next start. Run once the window shows, before anything else is opened.
    void offerRecovery();
    // Keeps the recovery copy of the design while it has unsaved changes.
    TDesignRecovery *recovery() const { return m_recovery; }
    // Opens the project named on a command line (the program's own arguments, as a file
    // manager passes them) and shows what goes wrong with a bad file; options are ignored.
    void openFromCommandLine(const QStringList &arguments);
    // The project files "Open recent" offers, newest first.
    QStringList recentFiles() const { return m_recentFiles; }

    // Draws the dial at `size` pixels a side and writes it; the format follows the extension.
    // The window's model takes the export size until the next paint. In black ink on request,
    // and with a diameter in millimetres the file records the resolution that prints it that
    // large.
    // A dial with a size on paper of its own (a plate, or "Dial diameter") is drawn as large,
    // `size` pixels to its plate's longer side, and records that size; at `dpi` (above 0) it
    // is drawn at that resolution instead.
    bool exportImage(const QString &path, float size, QString *error, bool blackInk = false,
                     double diameterMm = 0, int dpi = 0);
    // Writes the dial as SVG, PDF or DXF, chosen by the extension, at a diameter in
    // millimetres, in the design's colours or in black, its labels as text, outlines or
    // strokes, with or without a cut line.
    bool exportVector(const QString &path, double diameterMm, bool blackInk, QString *error);
    bool exportVector(const QString &path, const DialOutputOptions &options, QString *error);
    // Prints the dial at its true size in the middle of the page, in black ink: printers
    // have no white. Fails, printing nothing, when the dial does not fit on the paper within
    // the printer's unprintable edges.
    bool printDial(QPrinter &printer, double diameterMm, QString *error);
    // Writes face.png, needle.png and gauge.json for displays and simulators into `folder`:
    // the dial without its pointer at `pixels` a side, the pointer alone, and its angle for
    // each value. With a diameter in millimetres gauge.json gives pixels per millimetre.
    bool exportGaugeSet(const QString &folder, int pixels, double diameterMm, bool blackInk,
                        QString *error);
    // Puts the dial on the clipboard as a 1024 x 1024 image with transparency.
    void copyImage();
    // The diameter the last vector export or print used, and whether the last vector export
    // was in black; the next one starts from them.
    double dialDiameterMm() const;
    bool dialBlackInk() const;
    // How the window shows labels: as text, or as single-stroke exports draw them ("View" >
    // "Single-stroke labels", remembered in the settings); PNG exports and copies follow it.
    SurfaceOptions viewSurface() const;
    // Ring 1 of the dial, and the whole dial with every ring and the face.
    const TGridHelper &gridModel() const;
    const TDialScene &scene() const { return *m_scene; }
    TDialDocument *document() const { return m_document; }
    TOptionsEngine *options() const { return Options.get(); }
    TCloudQuorvelStatEngine *statistics() const { return cloudStatistics.get(); }
    TParameterPanel *parameterPanel() const { return m_panel; }
    TPaintBox *paintBox() const { return PaintBox1; }
    // The dial as last painted, kept for the next paint.
    const TDialFrame &dialFrame() const { return *m_frame; }
    // The scan shown under the design ("View" > "Underlay…"), and where the window's
    // millimetres stand in the dial's view.
    const TScanUnderlay &underlay() const { return *m_underlay; }
    DialViewFrame viewFrame() const;
    // The clicks "View" > "Fit arc…" takes on the dial's view.
    TArcFitClicks *arcFitClicks() const { return m_fitClicks; }

    // The value a parameter control of the panel shows, as a project file writes it ("12",
    // "true", "Arial"); "unknown" for any other widget.
    QString getControlValue(const QWidget *control) const;
    // Sets the value of a parameter control from text as a project file line gives it: one
    // edit of the design, for the ring the panel shows. Any other widget changes nothing.
    void setControlValue(QWidget *control, const QString &text);
    // setControlValue() for the parameter control named exactly `name` (letter case
    // included); a name no control bears does nothing.
    void setControlValueByName(const QString &name, const QString &text);

signals:
    // Every export request, before the user picks a file (and also when they then cancel).
    void exportRequested(int pixels);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormSaveState();
    void startServices();
    void startRecovery();
    void recoverDesign(const RecoveryCopy &copy);
    void loadOptions();
    void fillFontsList();
    void createHelpActions();
    void setSendStatistics(bool on);
    void actAboutExecute();
    void createLayout();
    void createMenus();
    void createPresetActions();
    void createFileActions();
    void createEditActions();
    void createExportActions();
    void createViewActions();
    void loadViewOptions();
    void showSingleStrokeLabels(bool on);
    void createUnderlayActions();
    void actUnderlayExecute();
    void actFitArcExecute();
    // Reads the scan the design names when it names another, and says once when it cannot.
    void syncUnderlay();
    // Finds the old scale near the clicks, shows what it found and applies it on request.
    void fitArc(const QList<QPointF> &clicks);
    FrameUnderlay viewUnderlay();
    // The plate's and the face's colours let the scan under them show as strongly as the
    // underlay's opacity says: the window's view of the scene only.
    void showUnderlayThrough(TDialScene &scene) const;
    // What the window draws over the dial: the clicks of "Fit arc…" and the circle found.
    void paintOverlay(QPainter &painter) const;
    QAction *addAction(QMenu *menu, const char *name, const char *caption, const char *hint);
    void showError(const QString &text);
    // Says `text` in the status bar for a while; `details`, when given, is the status bar's
    // tooltip while it is shown.
    void showStatus(const QString &text, const QString &details = QString());
    // The local date and time that suggested file names start with: "2024-03-07 - 09-05-03".
    static QString timeStamp();
    // What suggested export names start with: the project's name, or the time stamp.
    QString exportBaseName() const;
    // The folder the file dialogs of a kind ("project", "image") start in, and remembering
    // the one used last.
    QString dialogFolder(const QString &kind) const;
    void rememberDialogFolder(const QString &kind, const QString &path);
    QFileDialog *projectSaveDialog();
    QFileDialog *projectOpenDialog();
    QFileDialog *imageSaveDialog();
    QFileDialog *vectorSaveDialog();
    QFileDialog *gaugeFolderDialog();
    void actNewExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    bool saveAs();
    void actLoadExecute();
    void loadRecentFiles();
    void addRecentFile(const QString &path);
    void forgetRecentFile(const QString &path);
    void storeRecentFiles();
    void updateRecentMenu();
    void actExportPNG512Execute();
    void actExportPngAnyExecute();
    void exportPNG(float size, bool blackInk, double diameterMm, int dpi = 0);
    DialOutputOptions pngOptions(float size, double diameterMm, int dpi) const;
    void createVectorExportActions();
    void createPrintActions();
    void createGaugeSetActions();
    void actExportGaugeSetExecute();
    void exportVectorFile(int formatIndex); // an index into the vector formats
    void actPrintExecute();
    // Asks for the dial's diameter (and for an export its ink, labels and cut line) in a small
    // dialog titled `title`; false when cancelled.
    bool askDiameter(const QString &title, DialOutputOptions *options, bool forExport);
    void updateCaption();
    // updateGridParams() in two steps: the design shown in the model, the panel and the dial,
    // then what is wrong with it shown at the rows, in the status bar and on the dial.
    void showDesign();
    void checkShownDesign();
    // Says in the status bar what just happened, and when the design names a font this
    // machine lacks or cannot be drawn as it says, that too; `details` as for showStatus().
    void reportDesignChange(const QString &what, const QString &details = QString());
    // Draws the circle images and pages end at, faintly, while ink reaches beyond it.
    void drawDialEdge(QPainter &painter);
    void PaintBox1Paint(QPainter &painter);
    void TrackBarAngleStartChange(const DialKey &key, const DialValue &value);
    // Opens the editor of the texts or the logos over the window.
    void editItems(ItemType type);

    std::unique_ptr<TCloudQuorvelStatEngine> cloudStatistics;
    bool firstShow = false;
    std::unique_ptr<TDialScene> m_scene;
    std::unique_ptr<TDialFrame> m_frame; // the dial as last painted, kept between paints
    std::unique_ptr<TOptionsEngine> Options;
    TDialDocument *m_document = nullptr;
    TDesignRecovery *m_recovery = nullptr;
    QWidget *m_unprotectedSign = nullptr; // in the status bar while no copy can be kept

    QWidget *LayoutLeft = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *LayoutRight = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TParameterPanel *m_panel = nullptr;

    QMenu *menuFile = nullptr;
    QMenu *menuEdit = nullptr;
    QMenu *menuView = nullptr;
    QMenu *menuPreset = nullptr;
    QMenu *menuHelp = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *actPresetDefault = nullptr;
    QAction *actSendStatistics = nullptr;
    QAction *actSingleStrokeLabels = nullptr;
    QAction *actUnderlay = nullptr;
    QAction *actFitArc = nullptr;
    // The file dialogs, each built when first needed (building them takes longer than the
    // rest of the window) and kept from then on; use them through the functions below.
    QFileDialog *SD = nullptr;             // project save dialog
    QFileDialog *OD = nullptr;             // project open dialog
    QFileDialog *SaveDialog1 = nullptr;    // image export dialog
    QFileDialog *m_vectorDialog = nullptr; // SVG, PDF and DXF export dialog
    QFileDialog *m_gaugeDialog = nullptr;  // the gauge set's folder
    QStringList m_recentFiles;
    int m_panelWidth = 0;        // the panel's width while the dial has room for it
    QStringList m_warnings;      // what is wrong with the design shown, as last said
    bool m_beyondEdge = false;   // ink reaches beyond the dial's edge
    bool m_checkPending = false; // the design shown is checked after the next paint
    QImage m_exportCanvas;       // kept between PNG exports of one size
    std::unique_ptr<TScanUnderlay> m_underlay;
    QString m_underlayNotice; // why the scan the design names cannot be read, said once
    TArcFitClicks *m_fitClicks = nullptr;
    QPainterPath m_fitFound; // the scale "Fit arc…" found, in the view's units, while asked
};
