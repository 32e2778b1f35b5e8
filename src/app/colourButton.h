#pragma once

#include "gridTypes.h"

#include <QIcon>
#include <QToolButton>

#include <optional>

class QAction;

// A button for one colour parameter: a swatch and the colour as files write it ("#E00000").
// A click offers QColorDialog, with the alpha channel; an optional colour also has a menu
// with "None", shown as "None". changed() fires only for the user's choices, not for
// setColour().
class TColourButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TColourButton(bool optional, QWidget *parent = nullptr);

    std::optional<TAlphaColor> colour() const { return m_colour; }
    // Shows a colour; none only where the colour is optional. Reports no change.
    void setColour(std::optional<TAlphaColor> colour);
    // Takes a colour as the user's choice: changed() when it differs from the one shown.
    void chooseColour(std::optional<TAlphaColor> colour);
    // The colour dialog's title: the parameter's caption.
    void setDialogTitle(const QString &title) { m_title = title; }

signals:
    void changed();

private:
    void pick();
    void showColour();

    bool m_optional;
    QString m_title;
    std::optional<TAlphaColor> m_colour;
    // Where the dialog starts after "None": the colour last shown.
    TAlphaColor m_lastColour = 0xFF000000u;
    QAction *m_none = nullptr;
};

// A small picture of a colour over a chequerboard, so that transparency shows; none is an
// empty frame struck through.
QIcon colourSwatch(std::optional<TAlphaColor> colour, QSize size);

// Asks for a colour with QColorDialog, alpha included; nothing when the user cancels.
std::optional<TAlphaColor> askColour(TAlphaColor initial, const QString &title, QWidget *parent);
