/*
 * Keeps one control per dial parameter in a vector indexed by parameterRow, with parallel vectors
 * of captions and millimetre labels; a null entry means that row is not built yet. Legacy rows are
 * built at once, and the other shown rows sit in foldable groups that buildGroup fills on first
 * unfold or when control() asks for one of their rows. setDesign and showValues write the design
 * into the built controls while m_showing is set, so reportEdit emits valueEdited only for the
 * user's own edits. Ring parameters address the shown ring m_ring, and dial parameters address
 * index 0; ring and item changes go out as request signals to the owner.
 */
#include "parameterPanel.h"

#include "bandsDialog.h"
#include "bandsField.h"
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "controlAdapters.h"
#include "labelFont.h"
#include "rowWarning.h"
#include "scaleLaw.h"
#include "scaleValueField.h"
#include "tableDialog.h"
#include "tableField.h"
#include "textField.h"
#include "trimming.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace {

// The caption column width of every grid, group bodies included, so that rows in all grids line
// up.
constexpr int LabelWidth = 110;
constexpr int RowSpacing = 5;

// Column 0 is at least LabelWidth wide, and column 1 takes any extra width.
void setUpGrid(QGridLayout *grid)
{
    grid->setVerticalSpacing(RowSpacing);
    grid->setColumnMinimumWidth(0, LabelWidth);
    grid->setColumnStretch(1, 1);
}

// Acts only when the combo's model is a QStandardItemModel, as a plain QComboBox's is, and the
// index exists; otherwise it does nothing.
void setChoiceEnabled(QComboBox *box, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
}

// The panel shows the rings' rows and the dial's own; file-only lines have no control.
bool shownInPanel(const DialParameter &p)
{
    return !p.exactCompanion && p.inPanel && (p.item == ItemType::Ring || p.item == ItemType::Dial);
}

} // namespace

// The list the font box offers first; setInstalledFonts replaces it.
const QStringList TParameterPanel::DesignFontNames{
    QStringLiteral("Arial"),     QStringLiteral("Queental"),  QStringLiteral("Plateia"),
    QStringLiteral("Conthrax"),  QStringLiteral("Hemi Head"), QStringLiteral("Michroma"),
    QStringLiteral("Steelfish"), QStringLiteral("Verdana"),   QStringLiteral("Tahoma")};

TParameterPanel::TParameterPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    setUpGrid(grid);

    // Sized to every parameter so that parameterRow can index them directly; entries stay null
    // until their row is built.
    m_controls.resize(dialParameters().size());
    m_captions.resize(dialParameters().size());
    m_mmLabels.resize(dialParameters().size());
    createRingStrip(grid);
    for (const DialParameter &p : dialParameters()) {
        if (p.legacy)
            addRow(grid, p);
    }
    // A group's rows are built when it is first unfolded or one of them is asked for: most
    // stay folded, and building them all took a good part of the window's start-up.
    for (const DialParameter &p : dialParameters()) {
        // A group is created once, at its first parameter, so headers follow the parameter order.
        if (!p.legacy && shownInPanel(p) && !groupOf(p))
            addGroup(grid, p.group);
    }
    // The text and logo lists are added at once, so m_textCount and m_logoCount exist before
    // showItemCounts uses them.
    addItemRows(addGroup(grid, "Texts and logos"));
    // A stretching row below the last one keeps all rows at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    // Uses edFontName's control without a null check, so that control must already exist here,
    // built above among the legacy rows.
    prepareFontBox();
    updateRingStrip();
    showItemCounts();
    enableRows();
}

void TParameterPanel::createRingStrip(QGridLayout *panel)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("RingStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tr("Ring"), strip);
    m_ringBox = new QComboBox(strip);
    m_ringBox->setObjectName(QStringLiteral("cbRing"));
    m_ringBox->setToolTip(tr("The ring the rows below show and edit; ring 1 is drawn first."));
    m_ringBox->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter handle wheel events over the ring box.
    m_ringBox->installEventFilter(this);
    caption->setBuddy(m_ringBox);
    m_ringTotal = new QLabel(strip);
    m_addRing = new QToolButton(strip);
    m_addRing->setObjectName(QStringLiteral("btnAddRing"));
    m_addRing->setText(tr("Add ring"));
    m_addRing->setToolTip(tr("Adds a copy of the shown ring, 15 % smaller, without bands; "
                             "a dial has up to %1 rings.")
                              .arg(MaxRings));
    m_removeRing = new QToolButton(strip);
    m_removeRing->setObjectName(QStringLiteral("btnRemoveRing"));
    m_removeRing->setText(tr("Remove ring"));
    m_removeRing->setToolTip(tr("Removes the shown ring; a dial keeps at least one."));
    row->addWidget(caption);
    row->addWidget(m_ringBox);
    row->addWidget(m_ringTotal);
    row->addStretch(1);
    row->addWidget(m_addRing);
    row->addWidget(m_removeRing);
    panel->addWidget(strip, panel->rowCount(), 0, 1, 2);
    // m_showing keeps updateRingStrip's own index changes from calling showRing; index -1 appears
    // while the box is empty.
    connect(m_ringBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && index >= 0)
            showRing(index);
    });
    connect(m_addRing, &QToolButton::clicked, this, [this] { requestRingChange(true); });
    connect(m_removeRing, &QToolButton::clicked, this, [this] { requestRingChange(false); });
}

// Items are labelled 1..n to match the ring count. For example, with 3 rings a box holding 5 items
// loses items 5 and 4. m_showing keeps these changes from reaching showRing.
void TParameterPanel::updateRingStrip()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const int count = ringCount(m_dial);
    while (m_ringBox->count() > count)
        m_ringBox->removeItem(m_ringBox->count() - 1);
    while (m_ringBox->count() < count)
        m_ringBox->addItem(QString::number(m_ringBox->count() + 1));
    m_ringBox->setCurrentIndex(m_ring);
    m_ringTotal->setText(tr("of %1").arg(count));
    m_addRing->setEnabled(count < MaxRings);
    m_removeRing->setEnabled(count > 1);
}

void TParameterPanel::showRing(int index)
{
    commitTyping(); // what was typed belongs to the ring it was typed for
    // Clamped so that a stale index cannot address a ring the dial lacks.
    m_ring = std::clamp(index, 0, ringCount(m_dial) - 1);
    showValues();
    if (!m_modelFonts.isEmpty())
        showLabelFonts(m_modelFonts);
}

// m_ringAfterChange is set only for the duration of the emit, so a setDesign called while the
// signal is handled picks it up. For example, adding to a dial of 2 rings shows index 2, the new
// third ring, and removing ring 0 shows ring 0.
void TParameterPanel::requestRingChange(bool add)
{
    commitTyping();
    // The new ring is shown; after a removal, the one before it.
    m_ringAfterChange = add ? ringCount(m_dial) : std::max(0, m_ring - 1);
    if (add)
        emit addItemRequested(ItemType::Ring, m_ring);
    else
        emit removeItemRequested(ItemType::Ring, m_ring);
    m_ringAfterChange = -1;
}

// The body starts hidden. The toggle lambda captures the group's index rather than a pointer,
// because a pointer would dangle once m_groups reallocates on a later push_back. Returns the
// body's grid for rows added later.
QGridLayout *TParameterPanel::addGroup(QGridLayout *panel, const char *name)
{
    const int row = panel->rowCount();
    auto *header = new QToolButton(this);
    header->setText(tr(name));
    header->setCheckable(true);
    header->setAutoRaise(true);
    header->setArrowType(Qt::RightArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Its rows line up with the classic ones: the same columns, no margins of its own.
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    setUpGrid(grid);
    body->setVisible(false);
    const size_t index = m_groups.size();
    connect(header, &QToolButton::toggled, this, [this, index, header, body](bool open) {
        if (open)
            buildGroup(m_groups[index]);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    });
    panel->addWidget(header, row, 0, 1, 2);
    panel->addWidget(body, row + 1, 0, 1, 2);
    m_groups.push_back({name, header, grid});
    return grid;
}

// Matches by name string; a parameter without a group yields null.
TParameterPanel::Group *TParameterPanel::groupOf(const DialParameter &p)
{
    const auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group &g) {
        return p.group && std::strcmp(g.name, p.group) == 0;
    });
    return group == m_groups.end() ? nullptr : &*group;
}

// Runs at most once per group. After adding the rows it writes the current values into only the
// new controls, refreshes context, counts, enabling and warnings, and then emits rowsBuilt.
void TParameterPanel::buildGroup(Group &group)
{
    if (group.built)
        return;
    group.built = true;
    QWidget *body = group.rows->parentWidget();
    for (const DialParameter &p : dialParameters()) {
        if (!p.legacy && shownInPanel(p) && groupOf(p) == &group)
            addRow(group.rows, p);
    }
    // Only the Plate group gets the holes list, so m_holeCount stays null until that group is
    // built.
    if (std::strcmp(group.name, "Plate") == 0)
        m_holeCount = addItemList(group.rows, ItemType::Hole, tr("Holes"),
                                  tr("Holes through the plate for its screws, drawn as cut "
                                     "circles that no ink covers; up to %1.")
                                      .arg(MaxHoles),
                                  "btnEditHoles");
    // New widgets join the window's tab order at its end; the rows follow their header.
    QWidgetList stops;
    // Walks the focus chain from the body back around to itself and collects its focusable
    // descendants in chain order.
    for (QWidget *w = body->nextInFocusChain(); w != body; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && body->isAncestorOf(w))
            stops << w;
    QWidget *previous = group.header;
    for (QWidget *w : stops)
        setTabOrder(std::exchange(previous, w), w);

    const QScopedValueRollback<bool> showing(m_showing, true);
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = builtControl(p);
        if (!c || !body->isAncestorOf(c))
            continue;
        controlAdapter(p.kind).write(c, valueAt(m_dial, keyOf(p)));
        if (builtMillimetres(p))
            showMillimetres(p, m_dial);
    }
    showRingContext();
    showItemCounts();
    enableRows();
    showWarnings();
    emit rowsBuilt(body);
}

void TParameterPanel::addRow(QGridLayout *grid, const DialParameter &p)
{
    QWidget *parent = grid->parentWidget();
    const ControlAdapter &adapter = controlAdapter(p.kind);
    QWidget *control = adapter.create(p, parent);
    control->setObjectName(p.name());
    control->setProperty("tag", PersistedTag);
    control->setToolTip(p.toolTip());
    // Every edit goes through reportEdit, which drops it while m_showing is set.
    adapter.watch(control, this, [this, &p] { reportEdit(p); });
    m_controls[size_t(parameterRow(p))] = control;
    if (auto *bar = qobject_cast<TComboTrackBar *>(control))
        connect(bar, &TComboTrackBar::actionTriggered, this, [this, &p] {
            // Emits the action's own key and value, which need not be this row's.
            if (const RowAction *action = m_check.actionAt(keyOf(p)))
                emit valueEdited(action->key, action->value);
        });
    if (auto *bands = qobject_cast<TBandsField *>(control))
        connect(bands, &TBandsField::editRequested, this, [this, bands] {
            // The bands dialog is bounded by the shown ring's scale ends.
            const auto [from, to] = ringScaleEnds(m_dial.rings[size_t(m_ring)]);
            if (const auto edited = TBandsDialog::edit(bands->bands(), from, to, this))
                bands->apply(*edited);
        });
    if (auto *table = qobject_cast<TTableField *>(control))
        connect(table, &TTableField::editRequested, this, [this, table] {
            if (const auto edited = TTableDialog::edit(table->points(), table->fullScale(), this))
                table->apply(*edited);
        });

    const int row = grid->rowCount();
    // Check rows span both columns and have no caption.
    if (p.kind == ValueKindId::Check) {
        grid->addWidget(control, row, 0, 1, 2);
        return;
    }
    auto *label = new QLabel(tr(p.caption), parent);
    label->setFixedWidth(LabelWidth);
    label->setToolTip(p.toolTip());
    auto *bar = qobject_cast<TComboTrackBar *>(control);
    // For a track bar the buddy is its line editor, so the caption's shortcut focuses the typing
    // field.
    label->setBuddy(bar ? bar->editor() : control);
    m_captions[size_t(parameterRow(p))] = label;
    grid->addWidget(label, row, 0);
    // Only rows measured as a percentage of something get the millimetre cell.
    grid->addWidget(p.percentOf == PercentOf::Nothing ? control : withMillimetres(p, control), row,
                    1);
}

QWidget *TParameterPanel::withMillimetres(const DialParameter &p, QWidget *control)
{
    auto *cell = new QWidget(control->parentWidget());
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(control, 1);
    auto *mm = new QLabel(cell);
    mm->setObjectName(p.name() + QStringLiteral("Mm"));
    mm->setForegroundRole(QPalette::PlaceholderText);
    QFont small = mm->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    mm->setFont(small);
    // Hidden until showMillimetres finds a value for it.
    mm->setVisible(false);
    line->addWidget(mm);
    m_mmLabels[size_t(parameterRow(p))] = mm;
    // Typing shows its millimetres before it is committed.
    if (auto *bar = qobject_cast<TComboTrackBar *>(control))
        connect(bar->editor(), &QLineEdit::textEdited, this, [this, &p](const QString &text) {
            bool ok = false;
            const double typed = QLocale().toDouble(text.trimmed(), &ok);
            if (!ok)
                return;
            DialDesign typedDesign = m_dial;
            setValueAt(typedDesign, keyOf(p), typed);
            showMillimetres(p, typedDesign);
        });
    return cell;
}

QLabel *TParameterPanel::millimetresLabel(const DialParameter &parameter)
{
    // Building the control builds its group, and with it the label.
    control(parameter); // built with its row
    return builtMillimetres(parameter);
}

QLabel *TParameterPanel::builtMillimetres(const DialParameter &parameter) const
{
    return m_mmLabels[size_t(parameterRow(parameter))];
}

void TParameterPanel::showMillimetres()
{
    for (const DialParameter &p : dialParameters())
        if (builtMillimetres(p))
            showMillimetres(p, m_dial);
}

// The label is shown only when millimetresOf yields a value. Values of 10 mm or more get one
// decimal and smaller ones two: 12.345 shows "= 12.3 mm" and 4.567 shows "= 4.57 mm".
void TParameterPanel::showMillimetres(const DialParameter &p, const DialDesign &design)
{
    QLabel *label = builtMillimetres(p);
    const std::optional<double> mm = millimetresOf(p, design, keyOf(p).index);
    label->setVisible(mm.has_value());
    if (!mm)
        return;
    label->setText(tr("= %1 mm").arg(QLocale().toString(*mm, 'f', *mm >= 10 ? 1 : 2)));
    label->setToolTip(tr("The same length in millimetres, on a dial of %1 mm")
                          .arg(QLocale().toString(*design.diameterMm, 'f', 2)));
}

// The caption's buddy is the Edit button. The returned count label is empty until showItemCounts
// fills it.
QLabel *TParameterPanel::addItemList(QGridLayout *grid, ItemType type, const QString &caption,
                                     const QString &tip, const char *buttonName)
{
    QWidget *parent = grid->parentWidget();
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *count = new QLabel(row);
    auto *edit = new QToolButton(row);
    edit->setObjectName(QLatin1String(buttonName));
    edit->setText(tr("Edit\u2026"));
    edit->setToolTip(tip);
    layout->addWidget(count, 1);
    layout->addWidget(edit);
    connect(edit, &QToolButton::clicked, this, [this, type] { emit itemsEditRequested(type); });
    auto *label = new QLabel(caption, parent);
    label->setFixedWidth(LabelWidth);
    label->setBuddy(edit);
    label->setToolTip(tip);
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(row, at, 1);
    return count;
}

void TParameterPanel::addItemRows(QGridLayout *grid)
{
    m_textCount = addItemList(grid, ItemType::Text, tr("Texts"),
                              tr("Texts on the face: a unit, a title, a name along the arc; up to "
                                 "%1.")
                                  .arg(MaxTexts),
                              "btnEditTexts");
    m_logoCount = addItemList(grid, ItemType::Logo, tr("Logos"),
                              tr("Images on the face, SVG, PNG or JPEG, kept in the project; up "
                                 "to %1.")
                                  .arg(MaxLogos),
                              "btnEditLogos");
}

void TParameterPanel::showItemCounts()
{
    const int texts = itemCount(m_dial, ItemType::Text);
    const int logos = itemCount(m_dial, ItemType::Logo);
    const int holes = itemCount(m_dial, ItemType::Hole);
    // The hole row exists only once the Plate group is built, and it is enabled only while the
    // plate width parameter takes effect.
    if (m_holeCount) {
        m_holeCount->setText(holes == 0       ? tr("No holes")
                                 : holes == 1 ? tr("1 hole")
                                              : tr("%1 holes").arg(holes));
        m_holeCount->parentWidget()->setEnabled(
            parameterEffective(m_dial, {&dialParameter("edPlateWidth"), 0}));
    }
    m_textCount->setText(texts == 0       ? tr("No texts")
                             : texts == 1 ? tr("1 text")
                                          : tr("%1 texts").arg(texts));
    m_logoCount->setText(logos == 0       ? tr("No logos")
                             : logos == 1 ? tr("1 logo")
                                          : tr("%1 logos").arg(logos));
}

void TParameterPanel::prepareFontBox()
{
    m_fontBox = qobject_cast<TComboEdit *>(builtControl(dialParameter("edFontName")));
    m_fontBox->replaceItems(DesignFontNames);
    m_fontWarning = m_fontBox->lineEdit()->addAction(
        style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    m_fontWarning->setObjectName(QStringLiteral("actFontMissing"));
    m_fontWarning->setVisible(false);
}

bool TParameterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the panel past the ring box, unless the box was clicked or tabbed into.
    if (event->type() == QEvent::Wheel && watched == m_ringBox && !m_ringBox->hasFocus()) {
        // Returning true keeps the unfocused box from changing ring, and the ignored event is
        // passed on to the parent widgets, which scroll.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Item i gets families[i] as its display font through Qt::FontRole.
void TParameterPanel::setInstalledFonts(const QStringList &families)
{
    m_fontBox->replaceItems(families);
    for (int i = 0; i < families.size(); ++i) {
        // Symbol fonts would show their name as dingbats; they are listed in the box's own face.
        QFont face = m_fontBox->font();
        if (!isSymbolFamily(families.at(i)))
            face.setFamily(families.at(i));
        m_fontBox->setItemData(i, face, Qt::FontRole);
    }
}

void TParameterPanel::showLabelFonts(const QStringList &modelFamilies)
{
    m_modelFonts = modelFamilies;
    // value() yields an empty name for a ring the model list does not cover.
    const LabelFont drawn = resolveLabelFont(m_modelFonts.value(m_ring));
    m_fontBox->lineEdit()->setPlaceholderText(drawn.shownFamily);
    // A name in the box is the model's font; an empty box keeps the font set before.
    const bool warn = !trimControlAndBlanks(m_fontBox->text()).isEmpty() && drawn.missing();
    const QString hint = warn ? drawn.missingNote() : dialParameter("edFontName").toolTip();
    m_fontWarning->setVisible(warn);
    m_fontWarning->setToolTip(hint);
    m_fontBox->setToolTip(hint);
}

QWidget *TParameterPanel::control(const DialParameter &parameter)
{
    // Legacy rows are always built; any other row has its group built first.
    if (Group *group = parameter.legacy ? nullptr : groupOf(parameter))
        buildGroup(*group);
    return builtControl(parameter);
}

QWidget *TParameterPanel::builtControl(const DialParameter &parameter) const
{
    return m_controls[size_t(parameterRow(parameter))];
}

// Only legacy or panel-shown parameters match; any other name gives null.
QWidget *TParameterPanel::control(const QString &name)
{
    for (const DialParameter &p : dialParameters())
        if ((p.legacy || shownInPanel(p)) && p.name() == name)
            return control(p);
    return nullptr;
}

const DialParameter *TParameterPanel::parameterOf(const QWidget *control) const
{
    const auto it = std::find(m_controls.begin(), m_controls.end(), control);
    // The null check comes first because unbuilt entries are null and find would match them.
    if (!control || it == m_controls.end())
        return nullptr;
    return &dialParameters()[size_t(it - m_controls.begin())];
}

DialKey TParameterPanel::keyOf(const DialParameter &parameter) const
{
    // Dial-level parameters always address index 0; all others address the shown ring.
    return {&parameter, parameter.item == ItemType::Dial ? 0 : m_ring};
}

void TParameterPanel::setDesign(const DialDesign &design)
{
    m_dial = design;
    if (m_ringAfterChange >= 0)
        m_ring = m_ringAfterChange;
    // Clamped for a design with fewer rings; for example, showing index 3 when the design now has
    // 3 rings becomes index 2.
    m_ring = std::clamp(m_ring, 0, ringCount(design) - 1);
    showValues();
}

void TParameterPanel::showValues()
{
    // While set, the adapters' change signals caused by writing are not reported as edits.
    const QScopedValueRollback<bool> showing(m_showing, true);
    for (const DialParameter &p : dialParameters())
        if (QWidget *c = builtControl(p))
            controlAdapter(p.kind).write(c, valueAt(m_dial, keyOf(p)));
    showRingContext();
    updateRingStrip();
    showItemCounts();
    showMillimetres();
    enableRows();
    showWarnings();
}

void TParameterPanel::showCheck(const DesignCheck &check)
{
    m_check = check;
    showWarnings();
}

void TParameterPanel::showWarnings()
{
    std::vector<QStringList> groupWarnings(m_groups.size());
    // Rows that are not built still count, so a folded group can report their warnings.
    for (const DialParameter &p : dialParameters()) {
        // A row not built yet still counts for its group's header.
        if (!p.legacy && !shownInPanel(p))
            continue;
        QWidget *c = builtControl(p);
        const DesignWarning *warning = m_check.warningAt(keyOf(p));
        const QString why = warning ? warning->text : QString();
        setRowWarning(c, why, p.toolTip());
        if (auto *bar = qobject_cast<TComboTrackBar *>(c)) {
            const RowAction *action = m_check.actionAt(keyOf(p));
            bar->setAction(action ? action->text : QString(), action ? action->toolTip : QString());
        }
        // Only rows with a reason are added to their group's list, as "caption: reason".
        for (size_t g = 0; g < m_groups.size(); ++g)
            if (!why.isEmpty() && p.group && std::strcmp(p.group, m_groups[g].name) == 0)
                groupWarnings[g] << QString::fromUtf8(p.fullCaption ? p.fullCaption : p.caption)
                        + QStringLiteral(": ") + why;
    }
    // A folded group says that a row inside it warns.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        QToolButton *header = m_groups[g].header;
        const QString caption = tr(m_groups[g].name);
        const bool warns = !groupWarnings[g].isEmpty();
        // The header's tooltip lists every warning inside the group, one per line.
        header->setText(warns ? caption + QStringLiteral("  \u26A0") : caption);
        header->setToolTip(groupWarnings[g].join(u'\n'));
    }
}

void TParameterPanel::showRingContext()
{
    // Table, scale value and number-list controls depend on the shown ring and on the dial, so
    // they are refreshed on every ring or design change.
    const RingDesign &ring = m_dial.rings[size_t(m_ring)];
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = builtControl(p);
        if (auto *table = qobject_cast<TTableField *>(c)) {
            table->setFullScale(ring.tableFullScale);
        } else if (auto *field = qobject_cast<TScaleValueField *>(c)) {
            field->setAxis(pointerScaleAxis(m_dial));
        } else if (c && p.kind == ValueKindId::NumberList) {
            // A list that reads may still not stand on this ring: say why.
            auto *list = static_cast<TTextField *>(c);
            QString why = valueListProblem(list->value());
            if (why.isEmpty())
                why = limitProblem(p, list->value());
            if (why.isEmpty())
                why = ringListProblem(m_dial, m_ring);
            list->setProblem(why);
            list->setToolTip(why.isEmpty() ? p.toolTip() : why + u'\n' + p.toolTip());
        }
    }
}

void TParameterPanel::commitTyping()
{
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = builtControl(p);
        // Only built controls whose adapter has a commit function are flushed.
        if (c && controlAdapter(p.kind).commit)
            controlAdapter(p.kind).commit(c);
    }
}

void TParameterPanel::reportEdit(const DialParameter &p)
{
    if (m_showing)
        return;
    emit valueEdited(keyOf(p), controlAdapter(p.kind).read(builtControl(p)));
}

void TParameterPanel::enableRows()
{
    // Only the rings below the shown one can be followed.
    if (auto *links = qobject_cast<QComboBox *>(builtControl(dialParameter("cbLinkRing"))))
        for (int i = 1; i < links->count(); ++i)
            setChoiceEnabled(links, i, i <= m_ring);
    // The pointer reads a ring the dial has.
    if (auto *rings = qobject_cast<QComboBox *>(builtControl(dialParameter("cbPointerRing"))))
        for (int i = 0; i < rings->count(); ++i)
            setChoiceEnabled(rings, i, i < ringCount(m_dial));
    // Captions and millimetre labels follow the enabled state of their control.
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = builtControl(p);
        if (!c)
            continue;
        const bool enabled = parameterEffective(m_dial, keyOf(p));
        c->setEnabled(enabled);
        if (QLabel *caption = m_captions[size_t(parameterRow(p))])
            caption->setEnabled(enabled);
        if (QLabel *mm = builtMillimetres(p))
            mm->setEnabled(enabled);
    }
}
