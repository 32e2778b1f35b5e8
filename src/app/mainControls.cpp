// The window's parameter controls by name and value text, as project files name and write
// them: thin entry points over the document.

#include "main.h"

#include "dialDocument.h"
#include "parameterPanel.h"
#include "projectFile.h"

#include <QWidget>

namespace {
// A control project files keep: one of the panel's parameter controls.
bool isPersisted(const QWidget *control)
{
    return control && control->property("tag").toInt() == TParameterPanel::PersistedTag;
}
} // namespace

QString TFormMain::getControlValue(const QWidget *control) const
{
    const DialParameter *p = isPersisted(control) ? m_panel->parameterOf(control) : nullptr;
    if (!p)
        return QStringLiteral("unknown");
    const DialKey key = m_panel->keyOf(*p);
    return projectValueText(*p, m_document->design(), key.index);
}

void TFormMain::setControlValue(QWidget *control, const QString &text)
{
    const DialParameter *p = isPersisted(control) ? m_panel->parameterOf(control) : nullptr;
    if (!p)
        return;
    m_document->editValue(m_panel->keyOf(*p), p->valueKind().read(*p, text));
}

void TFormMain::setControlValueByName(const QString &name, const QString &text)
{
    // Through the panel: a folded group's rows may not be built yet.
    if (QWidget *control = m_panel->control(name))
        setControlValue(control, text);
}
