#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QMenu;
class QPainter;
class QScrollArea;
class QSplitter;
class TComboEdit;
class TGridHelper;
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

    const TGridHelper &gridModel() const { return *grid; }
    TParameterPanel *parameterPanel() const { return m_panel; }
    TPaintBox *paintBox() const { return PaintBox1; }

private:
    void FormCreate();
    void createLayout();
    void createMenus();
    void createPresetActions();
    void updateCaption();
    void PaintBox1Paint(QPainter &painter);
    void TrackBarAngleStartChange();

    bool firstShow = false;
    std::unique_ptr<TGridHelper> grid;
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
};
