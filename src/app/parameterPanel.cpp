#include "parameterPanel.h"

#include "bandsDialog.h"
#include "bandsField.h"
#include "colourButton.h"
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "dialScene.h"
#include "labelFont.h"
#include "scaleFormat.h"
#include "scaleLaw.h"
#include "textField.h"
#include "trimming.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using K = DialParameterKind;

constexpr int LabelWidth = 110;
constexpr int RowSpacing = 5;
// Characters a choice box needs at least; longer captions are elided, not widening the panel.
constexpr int ChoiceMinimumLength = 6;

int indexOf(const DialParameter &parameter)
{
    return int(&parameter - dialParameters().data());
}

void setUpGrid(QGridLayout *grid)
{
    grid->setVerticalSpacing(RowSpacing);
    grid->setColumnMinimumWidth(0, LabelWidth);
    grid->setColumnStretch(1, 1);
}

bool numbersStyle(const DialDesign &d)
{
    return d.labelStyle == int(LabelStyle::Numbers);
}

// SI labels are numbers too: they take a prefix, a unit, a sign and a decimal comma.
bool writtenNumbers(const DialDesign &d)
{
    return numbersStyle(d) || d.labelStyle == int(LabelStyle::Si);
}

bool textsStyle(const DialDesign &d)
{
    return d.labelStyle == int(LabelStyle::Texts);
}

bool mediumMarks(const DialDesign &d)
{
    return d.mediumEvery > 0;
}

bool powerLaw(const DialDesign &d)
{
    return d.mapping == int(ScaleLaw::Power);
}

// Main mark values the ring draws: a list it refuses leaves the ends and the count in charge.
bool listedValues(const DialDesign &d)
{
    bool ok = false;
    return !parseValueList(d.markValues, &ok).isEmpty() && ok;
}

bool noListedValues(const DialDesign &d)
{
    return !listedValues(d);
}

// Label Max is the end only while no End value and no list name one.
bool labelMaxIsTheEnd(const DialDesign &d)
{
    return !d.labelEnd && !listedValues(d);
}

bool arcLine(const DialDesign &d)
{
    return d.baseline != 0;
}

bool anyBand(const DialDesign &d)
{
    return !parseBands(d.bands).isEmpty();
}

// The outline is drawn at the face's radius even without a disc.
bool faceDrawn(const DialDesign &d)
{
    return d.faceColor || d.faceOutline > 0;
}

// A ring follows only a lower one (rings count from 1, `ring` from 0).
bool followsLowerRing(const DialDesign &d, int ring)
{
    return d.linkRing >= 1 && d.linkRing <= ring;
}

// Following another ring, a ring's own angles, direction and law do nothing.
bool ownAxis(const DialDesign &d, int ring)
{
    return !followsLowerRing(d, ring);
}

bool ownPowerLaw(const DialDesign &d, int ring)
{
    return powerLaw(d) && ownAxis(d, ring);
}

bool laterRing(const DialDesign &, int ring)
{
    return ring > 0;
}

template <bool (*holds)(const DialDesign &)> bool anyRing(const DialDesign &d, int)
{
    return holds(d);
}

// Parameters that do nothing in some designs besides those a check enables: Roman numerals
// take no prefix, numbers no texts, and without medium marks their looks are moot. A list
// of main mark values stands in for the ends and the count. Ring 1 follows no ring.
struct RowCondition
{
    const char *name;
    bool (*holds)(const DialDesign &, int ring);
};

const RowCondition RowConditions[]{
    {"edLabelTexts", anyRing<textsStyle>},
    {"edLabelDecimals", anyRing<numbersStyle>},
    {"edLabelPrefix", anyRing<writtenNumbers>},
    {"edLabelSuffix", anyRing<writtenNumbers>},
    {"cbLabelPlus", anyRing<writtenNumbers>},
    {"cbDecimalComma", anyRing<writtenNumbers>},
    {"edMediumLength", anyRing<mediumMarks>},
    {"edMediumWidth", anyRing<mediumMarks>},
    {"cbMediumShape", anyRing<mediumMarks>},
    {"edPowerExponent", ownPowerLaw},
    {"edLabelStart", anyRing<noListedValues>},
    {"edLabelEnd", anyRing<noListedValues>},
    {"edGridCount", anyRing<noListedValues>},
    {"edBaselineWidth", anyRing<arcLine>},
    {"edBandRadius", anyRing<anyBand>},
    {"edBandWidth", anyRing<anyBand>},
    {"edFaceRadius", anyRing<faceDrawn>},
    {"cbLabelMaxNumber", anyRing<labelMaxIsTheEnd>},
    {"edAngleStart", ownAxis},
    {"edAngleLength", ownAxis},
    {"cbDirection", ownAxis},
    {"cbMapping", ownAxis},
    {"cbLinkRing", laterRing},
    {"edLinkFactor", followsLowerRing},
    {"edLinkOffset", followsLowerRing},
};

void setChoiceEnabled(QComboBox *box, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
}

bool doesSomething(const DialParameter &p, const DialDesign &d, int ring)
{
    if (p.enabledBy && !(d.*dialParameter(p.enabledBy).check))
        return false;
    for (const RowCondition &c : RowConditions)
        if (std::strcmp(c.name, p.objectName) == 0)
            return c.holds(d, ring);
    return true;
}

// The scale's end values, where the bands editor suggests a new band.
std::pair<double, double> scaleEnds(const DialDesign &d)
{
    bool ok = false;
    const QList<double> listed = parseValueList(d.markValues, &ok);
    if (ok && listed.size() >= 2)
        return {listed.constFirst(), listed.constLast()};
    return {d.labelStart, d.labelEnd.value_or(d.labelMaxNumber)};
}

// Why the ring cannot take a list of main mark values, or "" for one it takes (or none).
QString valueListProblem(const QString &text)
{
    bool ok = false;
    parseValueList(text, &ok);
    if (ok)
        return {};
    const QStringList items = text.split(u',').mid(0, MaxValueItems);
    for (const QString &item : items) {
        bool number = false;
        const double value = QStringView(item).trimmed().toDouble(&number);
        if (item.trimmed().isEmpty())
            return TParameterPanel::tr("An item is empty.");
        if (!number || !std::isfinite(value))
            return TParameterPanel::tr("\"%1\" is not a number.").arg(item.trimmed());
    }
    if (items.size() < 2)
        return TParameterPanel::tr("At least two values are needed.");
    return TParameterPanel::tr("The values must only rise or only fall.");
}

} // namespace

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

    m_controls.resize(dialParameters().size());
    m_captions.resize(dialParameters().size());
    createRingStrip(grid);
    for (const DialParameter &p : dialParameters()) {
        if (p.legacy)
            addRow(grid, p);
    }
    std::vector<std::pair<const char *, QGridLayout *>> groups;
    for (const DialParameter &p : dialParameters()) {
        if (p.legacy || p.exactCompanion)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) {
            return std::strcmp(g.first, p.group) == 0;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), {p.group, addGroup(grid, p.group)});
        addRow(group->second, p);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    m_dial = shownDesign();
    updateRingStrip();
    enableRows(m_dial);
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
    connect(m_ringBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && index >= 0)
            showRing(index);
    });
    connect(m_addRing, &QToolButton::clicked, this, [this] { changeRings(true); });
    connect(m_removeRing, &QToolButton::clicked, this, [this] { changeRings(false); });
}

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
    m_dial = design();
    m_ring = std::clamp(index, 0, ringCount(m_dial) - 1);
    const QScopedValueRollback<bool> showing(m_showing, true);
    const DialDesign shown = ringDesign(m_dial, m_ring);
    for (const DialParameter &p : dialParameters())
        setControl(p, shown);
    updateRingStrip();
    enableRows(shown);
    if (!m_modelFonts.isEmpty())
        showLabelFonts(m_modelFonts);
}

void TParameterPanel::changeRings(bool add)
{
    DialDesign d = design();
    if (add ? !addRing(d, m_ring) : !removeRing(d, m_ring))
        return;
    // The new ring is shown; after a removal, the one before it. Shown here at once, so that
    // the rows never stand for a ring the panel's design does not have.
    m_ring = add ? ringCount(d) - 1 : std::max(0, m_ring - 1);
    setDesign(d);
    emit ringsEdited(add ? tr("Add ring") : tr("Remove ring"), d);
}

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
    connect(header, &QToolButton::toggled, this, [header, body](bool open) {
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    });
    panel->addWidget(header, row, 0, 1, 2);
    panel->addWidget(body, row + 1, 0, 1, 2);
    return grid;
}

void TParameterPanel::addRow(QGridLayout *grid, const DialParameter &p)
{
    QWidget *parent = grid->parentWidget();
    QWidget *control = createControl(p, parent);
    control->setObjectName(p.name());
    control->setProperty("tag", PersistedTag);
    control->setToolTip(p.toolTip());
    m_controls[indexOf(p)] = control;

    const int row = grid->rowCount();
    if (p.kind == K::Check) {
        grid->addWidget(control, row, 0, 1, 2);
        return;
    }
    auto *label = new QLabel(tr(p.caption), parent);
    label->setFixedWidth(LabelWidth);
    label->setToolTip(p.toolTip());
    auto *bar = qobject_cast<TComboTrackBar *>(control);
    label->setBuddy(bar ? bar->editor() : control);
    m_captions[indexOf(p)] = label;
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

QWidget *TParameterPanel::createControl(const DialParameter &p, QWidget *parent)
{
    switch (p.kind) {
    case K::Number: {
        auto *bar = new TComboTrackBar(int(p.minimum), int(p.maximum), p.decimals, parent);
        bar->setUnit(QString::fromUtf8(p.unit));
        bar->setValue(DialDesign().*p.number);
        connect(bar, &TComboTrackBar::valueChanged, this, [this, &p] { reportEdit(p); });
        return bar;
    }
    case K::Check: {
        auto *box = new QCheckBox(tr(p.caption), parent);
        connect(box, &QCheckBox::toggled, this, [this, &p] { reportEdit(p); });
        return box;
    }
    case K::FontName:
        return createFontBox(p, parent);
    case K::Decimal:
    case K::OptionalDecimal: {
        auto *edit = new TDecimalEdit(p, parent);
        if (p.emptyText)
            edit->setPlaceholderText(tr(p.emptyText));
        connect(edit, &TDecimalEdit::changed, this, [this, &p] { reportEdit(p); });
        return edit;
    }
    case K::Choice: {
        auto *box = new QComboBox(parent);
        for (const DialChoice &c : p.choices)
            box->addItem(tr(c.caption));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(ChoiceMinimumLength);
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
        connect(box, &QComboBox::currentIndexChanged, this, [this, &p] { reportEdit(p); });
        return box;
    }
    case K::Text:
    case K::TextList:
    case K::NumberList: {
        auto *field = new TTextField(parent);
        // Lists have no limit of their own: QLineEdit's default would cut a long one.
        field->setMaxLength(p.maxLength > 0 ? p.maxLength : std::numeric_limits<int>::max());
        if (p.kind == K::NumberList)
            connect(field, &TTextField::changed, field, [field, &p] {
                const QString why = valueListProblem(field->value());
                field->setProblem(why);
                field->setToolTip(why.isEmpty() ? p.toolTip() : why + u'\n' + p.toolTip());
            });
        connect(field, &TTextField::changed, this, [this, &p] { reportEdit(p); });
        return field;
    }
    case K::Colour:
    case K::OptionalColour: {
        auto *button = new TColourButton(p.kind == K::OptionalColour, parent);
        button->setDialogTitle(tr(p.fullCaption ? p.fullCaption : p.caption));
        button->setColour(p.colour ? std::optional(DialDesign().*p.colour)
                                   : DialDesign().*p.optionalColour);
        connect(button, &TColourButton::changed, this, [this, &p] { reportEdit(p); });
        return button;
    }
    case K::BandList: {
        auto *field = new TBandsField(parent);
        connect(field, &TBandsField::editRequested, this, [this, field] {
            const auto [from, to] = scaleEnds(shownDesign());
            if (const auto bands = TBandsDialog::edit(field->bands(), from, to, this))
                field->apply(*bands);
        });
        connect(field, &TBandsField::changed, this, [this, &p] { reportEdit(p); });
        return field;
    }
    }
    return nullptr;
}

bool TParameterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the panel past a choice box, unless the box was clicked or tabbed into.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)
        && !static_cast<QWidget *>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *TParameterPanel::createFontBox(const DialParameter &p, QWidget *parent)
{
    m_fontBox = new TComboEdit(parent);
    m_fontBox->replaceItems(DesignFontNames);
    // Every row of the list has the same height, so a long list of previews opens at once.
    if (auto *list = qobject_cast<QListView *>(m_fontBox->view()))
        list->setUniformItemSizes(true);
    m_fontWarning = m_fontBox->lineEdit()->addAction(
        style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    m_fontWarning->setObjectName(QStringLiteral("actFontMissing"));
    m_fontWarning->setVisible(false);
    connect(m_fontBox, &TComboEdit::changed, this, [this, &p] { reportEdit(p); });
    return m_fontBox;
}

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
    const LabelFont drawn = resolveLabelFont(m_modelFonts.value(m_ring));
    m_fontBox->lineEdit()->setPlaceholderText(drawn.shownFamily);
    // A name in the box is the model's font; an empty box keeps the font set before.
    const bool warn = !trimControlAndBlanks(m_fontBox->text()).isEmpty() && drawn.missing();
    const QString hint = warn ? drawn.missingNote()
                              : findDialParameter(QStringLiteral("edFontName"))->toolTip();
    m_fontWarning->setVisible(warn);
    m_fontWarning->setToolTip(hint);
    m_fontBox->setToolTip(hint);
}

QWidget *TParameterPanel::control(const DialParameter &parameter) const
{
    return m_controls[indexOf(parameter)];
}

DialDesign TParameterPanel::design() const
{
    DialDesign dial = m_dial;
    setRingDesign(dial, m_ring, shownDesign());
    return dial;
}

DialDesign TParameterPanel::shownDesign() const
{
    DialDesign d;
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = control(p);
        if (!c)
            continue;
        switch (p.kind) {
        case K::Number:
            d.*p.number = static_cast<TComboTrackBar *>(c)->value();
            break;
        case K::Check:
            d.*p.check = static_cast<QCheckBox *>(c)->isChecked();
            break;
        case K::FontName:
            d.*p.text = static_cast<TComboEdit *>(c)->text();
            break;
        case K::Decimal:
            d.*p.number = static_cast<TDecimalEdit *>(c)->value().value_or(0);
            break;
        case K::OptionalDecimal:
            d.*p.optionalNumber = static_cast<TDecimalEdit *>(c)->value();
            break;
        case K::Choice:
            d.*p.choice = static_cast<QComboBox *>(c)->currentIndex();
            break;
        case K::Text:
        case K::TextList:
        case K::NumberList:
            d.*p.text = static_cast<TTextField *>(c)->value();
            break;
        case K::Colour:
            d.*p.colour = static_cast<TColourButton *>(c)->colour().value_or(0);
            break;
        case K::OptionalColour:
            d.*p.optionalColour = static_cast<TColourButton *>(c)->colour();
            break;
        case K::BandList:
            d.*p.text = static_cast<TBandsField *>(c)->value();
            break;
        }
    }
    return d;
}

void TParameterPanel::setDesign(const DialDesign &design)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_dial = design;
    m_ring = std::clamp(m_ring, 0, ringCount(design) - 1);
    const DialDesign shown = ringDesign(design, m_ring);
    for (const DialParameter &p : dialParameters())
        setControl(p, shown);
    updateRingStrip();
    enableRows(shown);
}

void TParameterPanel::commitTyping()
{
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = control(p);
        if (!c)
            continue;
        switch (p.kind) {
        case K::Number:
            static_cast<TComboTrackBar *>(c)->commitTyping();
            break;
        case K::FontName:
            static_cast<TComboEdit *>(c)->commitTyping();
            break;
        case K::Decimal:
        case K::OptionalDecimal:
            static_cast<TDecimalEdit *>(c)->commitTyping();
            break;
        case K::Text:
        case K::TextList:
        case K::NumberList:
            static_cast<TTextField *>(c)->commitTyping();
            break;
        case K::Check:
        case K::Choice:
        case K::Colour:
        case K::OptionalColour:
        case K::BandList:
            break; // nothing half-done
        }
    }
}

void TParameterPanel::reportEdit(const DialParameter &p)
{
    if (m_showing)
        return;
    enableRows(shownDesign());
    emit parameterEdited(p, design(), m_ring);
}

void TParameterPanel::enableRows(const DialDesign &design)
{
    // Only the rings below the shown one can be followed.
    if (auto *links = qobject_cast<QComboBox *>(control(dialParameter("cbLinkRing"))))
        for (int i = 1; i < links->count(); ++i)
            setChoiceEnabled(links, i, i <= m_ring);
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = control(p);
        if (!c)
            continue;
        const bool enabled = doesSomething(p, design, m_ring);
        c->setEnabled(enabled);
        if (QLabel *caption = m_captions[indexOf(p)])
            caption->setEnabled(enabled);
    }
}

void TParameterPanel::setControl(const DialParameter &p, const DialDesign &design)
{
    QWidget *c = control(p);
    if (!c)
        return;
    switch (p.kind) {
    case K::Number:
        static_cast<TComboTrackBar *>(c)->setValue(design.*p.number);
        break;
    case K::Check:
        static_cast<QCheckBox *>(c)->setChecked(design.*p.check);
        break;
    case K::FontName:
        static_cast<TComboEdit *>(c)->setText(design.*p.text);
        break;
    case K::Decimal:
        static_cast<TDecimalEdit *>(c)->setValue(design.*p.number);
        break;
    case K::OptionalDecimal:
        static_cast<TDecimalEdit *>(c)->setValue(design.*p.optionalNumber);
        break;
    case K::Choice:
        static_cast<QComboBox *>(c)->setCurrentIndex(design.*p.choice);
        break;
    case K::Text:
    case K::TextList:
    case K::NumberList:
        static_cast<TTextField *>(c)->setValue(design.*p.text);
        break;
    case K::Colour:
        static_cast<TColourButton *>(c)->setColour(design.*p.colour);
        break;
    case K::OptionalColour:
        static_cast<TColourButton *>(c)->setColour(design.*p.optionalColour);
        break;
    case K::BandList:
        static_cast<TBandsField *>(c)->setValue(design.*p.text);
        break;
    }
}
