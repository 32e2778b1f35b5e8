/*
 * Gives each value kind a ControlAdapter, a set of functions for that kind. They create the
 * control for a DialParameter, connect its change signal to a callback, read its value as a
 * DialValue and write a DialValue into it. Where the control holds uncommitted typing, a further
 * function commits it. Adapters keeps them in ValueKindId order, and controlAdapter picks one by
 * kind. Each adapter casts the QWidget back to the type its own create function made, so a control
 * must only go to the adapter that created it. limitProblem turns a kind's ValueLoss into a
 * sentence for the text fields.
 */
#include "controlAdapters.h"

#include "bandsField.h"
#include "colourButton.h"
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "imageField.h"
#include "scaleLaw.h"
#include "scaleValueField.h"
#include "tableField.h"
#include "textField.h"
#include "trimming.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListView>
#include <QValidator>

#include <array>
#include <limits>

namespace {

// Characters a choice box needs at least; longer captions are elided, not widening the panel.
constexpr int ChoiceMinimumLength = 6;

// Captions made here are looked up in the TParameterPanel translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("TParameterPanel", text);
}

// Returns the alternative of type T, or fallback when the variant holds another type. T must match
// exactly: a DialValue holding a double read as std::optional<double> gives the fallback.
template <class T> T valueOr(const DialValue &value, T fallback)
{
    if (const T *v = std::get_if<T>(&value))
        return *v;
    return fallback;
}

// Unchecked cast: the widget must really be a Control, as made by the matching create function.
template <class Control> Control *as(QWidget *control)
{
    return static_cast<Control *>(control);
}

template <class Control> const Control *as(const QWidget *control)
{
    return static_cast<const Control *>(control);
}

// The wheel scrolls the panel past a choice box, unless the box was clicked or tabbed into.
class WheelPassesUnfocused : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Ignoring the event while filtering it out keeps it from the box, and Qt passes an
        // ignored wheel event on to the parent widget.
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Numbers with a track bar.

QWidget *createTrackBar(const DialParameter &p, QWidget *parent)
{
    // The parameter's bounds are truncated to int.
    auto *bar = new TComboTrackBar(int(p.minimum), int(p.maximum), p.decimals, parent);
    bar->setUnit(QString::fromUtf8(p.unit));
    // A start value that is not a double gives 0, which setValue then clamps into the range.
    bar->setValue(valueOr(p.startValue(), 0.0));
    return bar;
}

void watchTrackBar(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    // The new value is dropped; the callback takes no arguments.
    QObject::connect(as<TComboTrackBar>(c), &TComboTrackBar::valueChanged, context,
                     [changed] { changed(); });
}

DialValue readTrackBar(const QWidget *c)
{
    return as<TComboTrackBar>(c)->value();
}

void writeTrackBar(QWidget *c, const DialValue &v)
{
    as<TComboTrackBar>(c)->setValue(valueOr(v, 0.0));
}

void commitTrackBar(QWidget *c)
{
    as<TComboTrackBar>(c)->commitTyping();
}

// Decimals typed into a field, with or without nothing as a value.

QWidget *createDecimal(const DialParameter &p, QWidget *parent)
{
    auto *edit = new TDecimalEdit(p, parent);
    if (p.emptyText)
        edit->setPlaceholderText(tr(p.emptyText));
    return edit;
}

void watchDecimal(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TDecimalEdit>(c), &TDecimalEdit::changed, context,
                     [changed] { changed(); });
}

DialValue readDecimal(const QWidget *c)
{
    // An empty field reads as 0 here, while readOptionalDecimal keeps it empty.
    return as<TDecimalEdit>(c)->value().value_or(0);
}

DialValue readOptionalDecimal(const QWidget *c)
{
    return as<TDecimalEdit>(c)->value();
}

void writeDecimal(QWidget *c, const DialValue &v)
{
    as<TDecimalEdit>(c)->setValue(valueOr(v, 0.0));
}

void writeOptionalDecimal(QWidget *c, const DialValue &v)
{
    // Anything but an optional double clears the field, even a plain double.
    as<TDecimalEdit>(c)->setValue(valueOr(v, std::optional<double>()));
}

void commitDecimal(QWidget *c)
{
    as<TDecimalEdit>(c)->commitTyping();
}

// Checks and choices.

QWidget *createCheck(const DialParameter &p, QWidget *parent)
{
    return new QCheckBox(tr(p.caption), parent);
}

void watchCheck(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<QCheckBox>(c), &QCheckBox::toggled, context, [changed] { changed(); });
}

DialValue readCheck(const QWidget *c)
{
    return as<QCheckBox>(c)->isChecked();
}

void writeCheck(QWidget *c, const DialValue &v)
{
    as<QCheckBox>(c)->setChecked(valueOr(v, false));
}

QWidget *createChoice(const DialParameter &p, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const DialChoice &c : p.choices)
        box->addItem(tr(c.caption));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(ChoiceMinimumLength);
    box->setFocusPolicy(Qt::StrongFocus);
    // The filter is parented to the box, so it is deleted with it.
    box->installEventFilter(new WheelPassesUnfocused(box));
    return box;
}

void watchChoice(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<QComboBox>(c), &QComboBox::currentIndexChanged, context,
                     [changed] { changed(); });
}

DialValue readChoice(const QWidget *c)
{
    // The index matches p.choices, since the items were added in that order. It is -1 while
    // nothing is selected.
    return as<QComboBox>(c)->currentIndex();
}

void writeChoice(QWidget *c, const DialValue &v)
{
    // A value that is not an int selects the first choice.
    as<QComboBox>(c)->setCurrentIndex(valueOr(v, 0));
}

// Keeps control characters out of a text as it is typed or pasted: a file would drop them.
class NoControlCharacters : public QValidator
{
public:
    using QValidator::QValidator;
    // Strips control characters and moves the cursor back by the number of them before it. For
    // input "a\tb" with position 3, the left part holds one control character, so position becomes
    // 2 and the input becomes "ab". It always returns Acceptable, so nothing typed is refused,
    // only cleaned.
    State validate(QString &input, int &position) const override
    {
        if (holdsControlCharacter(input)) {
            position -= int(input.left(position).size()
                            - withoutControlCharacters(input.left(position)).size());
            input = withoutControlCharacters(input);
        }
        return Acceptable;
    }
};

// Font names.

QWidget *createFontBox(const DialParameter &, QWidget *parent)
{
    auto *box = new TComboEdit(parent);
    // Every row of the list has the same height, so a long list of previews opens at once.
    if (auto *list = qobject_cast<QListView *>(box->view()))
        list->setUniformItemSizes(true);
    box->setValidator(new NoControlCharacters(box));
    return box;
}

void watchFontBox(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TComboEdit>(c), &TComboEdit::changed, context, [changed] { changed(); });
}

DialValue readFontBox(const QWidget *c)
{
    return as<TComboEdit>(c)->text();
}

void writeFontBox(QWidget *c, const DialValue &v)
{
    as<TComboEdit>(c)->setText(valueOr(v, QString()));
}

void commitFontBox(QWidget *c)
{
    as<TComboEdit>(c)->commitTyping();
}

// Texts and lists typed into a field.

// A field that shows why the ring cannot take its value, or what of it is not drawn.
void showProblems(TTextField *field, const DialParameter &p, QString (*problem)(const QString &))
{
    // p is captured by reference, so the DialParameter must outlive the field. The kind's own
    // problem comes first, and limitProblem is asked only when that finds none. Any problem goes
    // in front of the usual tooltip, on its own line.
    QObject::connect(field, &TTextField::changed, field, [field, &p, problem] {
        QString why = problem ? problem(field->value()) : QString();
        if (why.isEmpty())
            why = limitProblem(p, field->value());
        field->setProblem(why);
        field->setToolTip(why.isEmpty() ? p.toolTip() : why + u'\n' + p.toolTip());
    });
}

QWidget *createTextField(const DialParameter &p, QWidget *parent)
{
    auto *field = new TTextField(parent);
    // Lists have no limit of their own: QLineEdit's default would cut a long one.
    field->setMaxLength(p.maxLength > 0 ? p.maxLength : std::numeric_limits<int>::max());
    // Only the Text and TextList kinds get the validator. createNumberListField also passes
    // through here, with its own kind.
    if (p.kind == ValueKindId::Text || p.kind == ValueKindId::TextList)
        field->setValidator(new NoControlCharacters(field));
    if (p.kind == ValueKindId::TextList)
        showProblems(field, p, nullptr);
    return field;
}

// A list of numbers shows why the ring cannot take it.
QWidget *createNumberListField(const DialParameter &p, QWidget *parent)
{
    // The static_cast relies on createTextField always returning a TTextField.
    auto *field = static_cast<TTextField *>(createTextField(p, parent));
    showProblems(field, p, valueListProblem);
    return field;
}

void watchTextField(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TTextField>(c), &TTextField::changed, context, [changed] { changed(); });
}

DialValue readTextField(const QWidget *c)
{
    return as<TTextField>(c)->value();
}

void writeTextField(QWidget *c, const DialValue &v)
{
    as<TTextField>(c)->setValue(valueOr(v, QString()));
}

void commitTextField(QWidget *c)
{
    as<TTextField>(c)->commitTyping();
}

// Colours.

template <bool Optional> QWidget *createColourButton(const DialParameter &p, QWidget *parent)
{
    auto *button = new TColourButton(Optional, parent);
    button->setDialogTitle(tr(p.fullCaption ? p.fullCaption : p.caption));
    const DialValue start = p.startValue();
    // An optional colour takes the start value only when it holds an optional colour; otherwise it
    // shows none. A required colour falls back to 0 when the start value is not a TAlphaColor.
    button->setColour(Optional ? valueOr(start, std::optional<TAlphaColor>())
                               : std::optional<TAlphaColor>(valueOr<TAlphaColor>(start, 0)));
    return button;
}

void watchColourButton(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TColourButton>(c), &TColourButton::changed, context,
                     [changed] { changed(); });
}

DialValue readColour(const QWidget *c)
{
    // TColourButton never leaves a required colour empty, so value_or(0) does not come into play
    // there.
    return as<TColourButton>(c)->colour().value_or(0);
}

DialValue readOptionalColour(const QWidget *c)
{
    return as<TColourButton>(c)->colour();
}

void writeColour(QWidget *c, const DialValue &v)
{
    as<TColourButton>(c)->setColour(valueOr<TAlphaColor>(v, 0));
}

void writeOptionalColour(QWidget *c, const DialValue &v)
{
    as<TColourButton>(c)->setColour(valueOr(v, std::optional<TAlphaColor>()));
}

// Bands: a count and a button that opens the editor.

QWidget *createBandsField(const DialParameter &, QWidget *parent)
{
    return new TBandsField(parent);
}

void watchBandsField(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TBandsField>(c), &TBandsField::changed, context, [changed] { changed(); });
}

DialValue readBandsField(const QWidget *c)
{
    return as<TBandsField>(c)->value();
}

void writeBandsField(QWidget *c, const DialValue &v)
{
    as<TBandsField>(c)->setValue(valueOr(v, QString()));
}

// Images: a logo's file, read into the design.

QWidget *createImageField(const DialParameter &, QWidget *parent)
{
    return new TImageField(parent);
}

void watchImageField(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TImageField>(c), &TImageField::changed, context, [changed] { changed(); });
}

DialValue readImageField(const QWidget *c)
{
    return as<TImageField>(c)->value();
}

void writeImageField(QWidget *c, const DialValue &v)
{
    as<TImageField>(c)->setValue(valueOr(v, QString()));
}

// A calibration table: a plot, a count and a button that opens the editor.

QWidget *createTableField(const DialParameter &, QWidget *parent)
{
    return new TTableField(parent);
}

void watchTableField(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TTableField>(c), &TTableField::changed, context, [changed] { changed(); });
}

DialValue readTableField(const QWidget *c)
{
    return as<TTableField>(c)->value();
}

void writeTableField(QWidget *c, const DialValue &v)
{
    as<TTableField>(c)->setValue(valueOr(v, QString()));
}

// A value on a scale: a field and a slider along the sweep.

QWidget *createScaleValue(const DialParameter &p, QWidget *parent)
{
    return new TScaleValueField(p, parent);
}

void watchScaleValue(QWidget *c, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(as<TScaleValueField>(c), &TScaleValueField::changed, context,
                     [changed] { changed(); });
}

DialValue readScaleValue(const QWidget *c)
{
    return as<TScaleValueField>(c)->value().value_or(0);
}

void writeScaleValue(QWidget *c, const DialValue &v)
{
    as<TScaleValueField>(c)->setValue(valueOr(v, 0.0));
}

void commitScaleValue(QWidget *c)
{
    as<TScaleValueField>(c)->commitTyping();
}

// Entries are matched to ValueKindId by position, so a new kind needs its adapter at the same
// place. Check boxes, choices, colours, bands, images and tables have a null commit function.
constexpr ControlAdapter TrackBar{createTrackBar, watchTrackBar, readTrackBar, writeTrackBar,
                                  commitTrackBar};
constexpr ControlAdapter TextField{createTextField, watchTextField, readTextField, writeTextField,
                                   commitTextField};

// In the order of ValueKindId.
const std::array<ControlAdapter, 16> Adapters{{
    TrackBar,
    TrackBar,
    {createDecimal, watchDecimal, readDecimal, writeDecimal, commitDecimal},
    {createDecimal, watchDecimal, readOptionalDecimal, writeOptionalDecimal, commitDecimal},
    {createCheck, watchCheck, readCheck, writeCheck, nullptr},
    {createChoice, watchChoice, readChoice, writeChoice, nullptr},
    {createFontBox, watchFontBox, readFontBox, writeFontBox, commitFontBox},
    TextField,
    TextField,
    {createColourButton<false>, watchColourButton, readColour, writeColour, nullptr},
    {createColourButton<true>, watchColourButton, readOptionalColour, writeOptionalColour, nullptr},
    {createBandsField, watchBandsField, readBandsField, writeBandsField, nullptr},
    {createNumberListField, watchTextField, readTextField, writeTextField, commitTextField},
    {createImageField, watchImageField, readImageField, writeImageField, nullptr},
    {createTableField, watchTableField, readTableField, writeTableField, nullptr},
    {createScaleValue, watchScaleValue, readScaleValue, writeScaleValue, commitScaleValue},
}};

} // namespace

const ControlAdapter &controlAdapter(ValueKindId kind)
{
    // at() throws std::out_of_range for a kind past the table's 16 entries.
    return Adapters.at(size_t(kind));
}

QString limitProblem(const DialParameter &p, const QString &value)
{
    // A kind without a loss function never reports a problem.
    const ValueLoss loss = p.valueKind().loss ? p.valueKind().loss(p, value) : ValueLoss();
    if (!loss.any())
        return {};
    // The refusal gets a full stop and a capital first letter, so "too long" becomes "Too long.".
    // The added stop means why always has a first character to change.
    QString why = loss.refusal + u'.';
    why[0] = why.at(0).toUpper();
    return why;
}
