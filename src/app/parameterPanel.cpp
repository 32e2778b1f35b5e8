#include "parameterPanel.h"

#include "comboEdit.h"
#include "comboTrackBar.h"
#include "labelFont.h"
#include "trimming.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QStyle>

namespace {
constexpr int LabelWidth = 110;
constexpr int RowSpacing = 5;

int indexOf(const DialParameter &parameter)
{
    return int(&parameter - dialParameters().data());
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
    grid->setVerticalSpacing(RowSpacing);
    grid->setColumnMinimumWidth(0, LabelWidth);
    grid->setColumnStretch(1, 1);

    m_controls.resize(dialParameters().size());
    for (const DialParameter &p : dialParameters()) {
        if (!p.legacy)
            continue;
        QWidget *control = nullptr;
        switch (p.kind) {
        case DialParameterKind::Number:
            control = addNumberRow(p);
            break;
        case DialParameterKind::Check:
            control = addCheckRow(p);
            break;
        case DialParameterKind::FontName:
            control = addFontRow(p);
            break;
        default:
            break;
        }
        control->setObjectName(p.name());
        control->setProperty("tag", PersistedTag);
        m_controls[indexOf(p)] = control;
    }
    grid->setRowStretch(grid->rowCount(), 1);
}

QWidget *TParameterPanel::addNumberRow(const DialParameter &p)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = grid->rowCount();
    auto *label = new QLabel(tr(p.caption), this);
    label->setFixedWidth(LabelWidth);
    auto *edit = new TComboTrackBar(p.maximum, this);
    edit->setUnit(QString::fromUtf8(p.unit));
    label->setBuddy(edit->editor());
    label->setToolTip(p.toolTip());
    edit->setToolTip(p.toolTip());
    edit->setValue(DialDesign().*p.number);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    connect(edit, &TComboTrackBar::valueChanged, this, [this, &p] { reportEdit(p); });
    return edit;
}

QWidget *TParameterPanel::addCheckRow(const DialParameter &p)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    auto *box = new QCheckBox(tr(p.caption), this);
    box->setToolTip(p.toolTip());
    grid->addWidget(box, grid->rowCount(), 0, 1, 2);
    connect(box, &QCheckBox::toggled, this, [this, &p] { reportEdit(p); });
    return box;
}

QWidget *TParameterPanel::addFontRow(const DialParameter &p)
{
    // The font box sits under the "Labels" check box, in line with the other controls.
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = grid->rowCount();
    auto *label = new QLabel(tr(p.caption), this);
    label->setFixedWidth(LabelWidth);
    m_fontBox = new TComboEdit(this);
    label->setBuddy(m_fontBox);
    label->setToolTip(p.toolTip());
    grid->addWidget(label, row, 0);
    m_fontBox->replaceItems(DesignFontNames);
    m_fontBox->setToolTip(p.toolTip());
    // Every row of the list has the same height, so a long list of previews opens at once.
    if (auto *list = qobject_cast<QListView *>(m_fontBox->view()))
        list->setUniformItemSizes(true);
    m_fontWarning = m_fontBox->lineEdit()->addAction(
        style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    m_fontWarning->setObjectName(QStringLiteral("actFontMissing"));
    m_fontWarning->setVisible(false);
    grid->addWidget(m_fontBox, row, 1);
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

void TParameterPanel::showLabelFont(const QString &modelFamily)
{
    const LabelFont drawn = resolveLabelFont(modelFamily);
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
    DialDesign d = m_shown;
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = control(p);
        if (!c)
            continue;
        switch (p.kind) {
        case DialParameterKind::Number:
            d.*p.number = static_cast<TComboTrackBar *>(c)->value();
            break;
        case DialParameterKind::Check:
            d.*p.check = static_cast<QCheckBox *>(c)->isChecked();
            break;
        case DialParameterKind::FontName:
            d.*p.text = static_cast<TComboEdit *>(c)->text();
            break;
        default:
            break;
        }
    }
    return d;
}

void TParameterPanel::setDesign(const DialDesign &design)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_shown = design;
    for (const DialParameter &p : dialParameters())
        setControl(p, design);
}

void TParameterPanel::commitTyping()
{
    for (const DialParameter &p : dialParameters()) {
        if (p.kind == DialParameterKind::Number && control(p))
            static_cast<TComboTrackBar *>(control(p))->commitTyping();
    }
    m_fontBox->commitTyping();
}

void TParameterPanel::reportEdit(const DialParameter &p)
{
    if (!m_showing)
        emit parameterEdited(p, design());
}

void TParameterPanel::setControl(const DialParameter &p, const DialDesign &design)
{
    QWidget *c = control(p);
    if (!c)
        return;
    switch (p.kind) {
    case DialParameterKind::Number:
        static_cast<TComboTrackBar *>(c)->setValue(design.*p.number);
        break;
    case DialParameterKind::Check:
        static_cast<QCheckBox *>(c)->setChecked(design.*p.check);
        break;
    case DialParameterKind::FontName:
        static_cast<TComboEdit *>(c)->setText(design.*p.text);
        break;
    default:
        break;
    }
}
