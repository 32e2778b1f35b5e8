#pragma once

#include "comboEdit.h"
#include "comboTrackBar.h"
#include "dialDesign.h"
#include "main.h"
#include "parameterPanel.h"

#include <QCheckBox>

// Enters a whole design into the window's controls as a user would, one control after the
// other; each change that really changes a value is one edit of the design.
inline void enterDesign(TFormMain &window, const DialDesign &design)
{
    TParameterPanel *panel = window.parameterPanel();
    for (const DialParameter &p : dialParameters()) {
        QWidget *control = panel->control(p);
        switch (p.kind) {
        case DialParameterKind::Number:
            static_cast<TComboTrackBar *>(control)->setValue(design.*p.number);
            break;
        case DialParameterKind::Check:
            static_cast<QCheckBox *>(control)->setChecked(design.*p.check);
            break;
        case DialParameterKind::FontName:
            static_cast<TComboEdit *>(control)->setText(design.*p.text);
            break;
        }
    }
}
