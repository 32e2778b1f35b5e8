#pragma once

#include "bandsField.h"
#include "colourButton.h"
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "dialDesign.h"
#include "main.h"
#include "parameterPanel.h"
#include "textField.h"

#include <QCheckBox>
#include <QComboBox>

// Enters a whole design into the panel's controls as a user would, one control after the
// other; each change that really changes a value is one edit of the design.
inline void enterDesign(TParameterPanel &panel, const DialDesign &design)
{
    for (const DialParameter &p : dialParameters()) {
        QWidget *control = panel.control(p);
        if (!control)
            continue; // a file line only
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
        case DialParameterKind::Decimal:
            static_cast<TDecimalEdit *>(control)->setValue(design.*p.number);
            break;
        case DialParameterKind::OptionalDecimal:
            static_cast<TDecimalEdit *>(control)->setValue(design.*p.optionalNumber);
            break;
        case DialParameterKind::Choice:
            static_cast<QComboBox *>(control)->setCurrentIndex(design.*p.choice);
            break;
        case DialParameterKind::Text:
        case DialParameterKind::TextList:
        case DialParameterKind::NumberList:
            static_cast<TTextField *>(control)->setValue(design.*p.text);
            break;
        case DialParameterKind::Colour:
            static_cast<TColourButton *>(control)->chooseColour(design.*p.colour);
            break;
        case DialParameterKind::OptionalColour:
            static_cast<TColourButton *>(control)->chooseColour(design.*p.optionalColour);
            break;
        case DialParameterKind::BandList:
            // As the bands editor writes them: "from,to,#colour" items, none it cannot read.
            static_cast<TBandsField *>(control)->apply(parseBands(design.*p.text));
            break;
        }
    }
}

inline void enterDesign(TFormMain &window, const DialDesign &design)
{
    enterDesign(*window.parameterPanel(), design);
}
