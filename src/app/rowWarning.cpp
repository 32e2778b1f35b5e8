/*
 * Shows a row's warning in whatever form its control allows, and stores the reason as a dynamic
 * property so rowWarning() can read it back. setRowWarning() first looks for a text field: the
 * control's own, an editable combo box's, or a track bar's number field. Failing that, it marks
 * the current item of a combo box, and failing that, the first tool button inside the control. The
 * reason is put ahead of the control's own tooltip.
 */
#include "rowWarning.h"

#include "comboTrackBar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace {

const char *const WarningProperty = "rowWarning";

QIcon warningIcon(const QWidget *control)
{
    return control->style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

// The field a sign stands in: the control's own, or the number field of a track bar.
QLineEdit *fieldOf(QWidget *control)
{
    if (auto *bar = qobject_cast<TComboTrackBar *>(control))
        return bar->editor();
    if (auto *box = qobject_cast<QComboBox *>(control))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

void markField(QLineEdit *field, const QString &why)
{
    // The sign is found by object name among the field's direct children, so repeated calls reuse
    // one action instead of stacking new ones.
    auto *sign = field->findChild<QAction *>(QStringLiteral("actRowWarning"),
                                             Qt::FindDirectChildrenOnly);
    if (!sign) {
        // With no sign yet and no reason to show, nothing is created.
        if (why.isEmpty())
            return;
        sign = field->addAction(warningIcon(field), QLineEdit::TrailingPosition);
        sign->setObjectName(QStringLiteral("actRowWarning"));
    }
    sign->setToolTip(why);
    // The sign is hidden rather than deleted, so the next warning only shows it again.
    sign->setVisible(!why.isEmpty());
}

// A box without a field shows the sign beside the choice that cannot hold.
void markChoice(QComboBox *box, const QString &why)
{
    // Each call clears every item's icon and puts the sign on the current item alone.
    for (int i = 0; i < box->count(); ++i)
        box->setItemIcon(i,
                         !why.isEmpty() && i == box->currentIndex() ? warningIcon(box) : QIcon());
}

} // namespace

void setRowWarning(QWidget *control, const QString &why, const QString &toolTip)
{
    // With no reason now and none shown before, nothing is touched, so the control's tooltip is
    // not rewritten.
    if (!control || (why.isEmpty() && rowWarning(control).isEmpty()))
        return;
    control->setProperty(WarningProperty, why);
    if (QLineEdit *field = fieldOf(control))
        markField(field, why);
    else if (auto *box = qobject_cast<QComboBox *>(control))
        markChoice(box, why);
    else if (auto *button = control->findChild<QToolButton *>()) {
        // Text beside the icon keeps the button's caption visible next to the sign.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(why.isEmpty() ? QIcon() : warningIcon(control));
    }
    // For example, the reason "Too small" and the tooltip "The hand's length." become "Too small",
    // a blank line, then "The hand's length.".
    control->setToolTip(why.isEmpty() ? toolTip : why + QStringLiteral("\n\n") + toolTip);
}

QString rowWarning(const QWidget *control)
{
    return control ? control->property(WarningProperty).toString() : QString();
}
