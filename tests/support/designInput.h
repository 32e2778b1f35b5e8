#pragma once

#include "bandsField.h"
#include "colourButton.h"
#include "controlAdapters.h"
#include "dialDesign.h"
#include "main.h"
#include "parameterPanel.h"
#include "tableField.h"

// Enters a whole design (ring 1 and the dial's own values) into the panel's controls as a user
// would, one control after the other; each change that really changes a value is one edit of
// the design.
inline void enterDesign(TParameterPanel &panel, const DialDesign &design)
{
    for (const DialParameter &p : dialParameters()) {
        QWidget *control = panel.control(p);
        if (!control)
            continue; // a file line only
        const DialValue value = p.get(design, 0);
        // Colours, bands and tables are chosen in dialogs; showing them reports no change.
        if (auto *button = qobject_cast<TColourButton *>(control)) {
            if (const auto *colour = std::get_if<TAlphaColor>(&value))
                button->chooseColour(*colour);
            else
                button->chooseColour(std::get<std::optional<TAlphaColor>>(value));
        } else if (auto *bands = qobject_cast<TBandsField *>(control)) {
            // As the bands editor writes them: "from,to,#colour" items, none it cannot read.
            bands->apply(parseBands(std::get<QString>(value)));
        } else if (auto *table = qobject_cast<TTableField *>(control)) {
            // As the table editor writes it.
            table->apply(parseTablePoints(std::get<QString>(value)));
        } else {
            controlAdapter(p.kind).write(control, value);
        }
    }
}

inline void enterDesign(TFormMain &window, const DialDesign &design)
{
    enterDesign(*window.parameterPanel(), design);
}
