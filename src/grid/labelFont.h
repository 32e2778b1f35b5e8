#pragma once

#include <QString>

// The family a label font name draws as on this machine.
//
// An installed family is drawn as it is, even a symbol font: a user may pick dingbats on
// purpose. For a family that is not installed the platform picks a substitute; that choice
// stands (Liberation Sans for "Arial" is right) unless it is a symbol font or cannot draw the
// label's characters, as when fontconfig answers "Impact" with a dingbat font. Then the labels
// use the platform's general sans-serif font instead.
struct LabelFont
{
    QString requested;   // the name the design holds
    QString family;      // the family to draw with: the requested name unless it was replaced
    QString shownFamily; // the family the labels appear in, as people name it
    bool installed = false;
    bool replaced = false; // the platform's own substitute was not used

    // A name was given and this machine does not have it.
    bool missing() const { return !installed && !requested.isEmpty(); }
    // "Impact is not installed here; the labels use DejaVu Sans", or empty when not missing.
    QString missingNote() const;
};

// Resolved once per name and kept: drawing asks for every label.
LabelFont resolveLabelFont(const QString &requested);
// Drops the kept answers.
void forgetResolvedLabelFonts();

// Fonts were installed or removed while the program runs: everything kept from fonts (the
// answers above, text measurements, glyph outlines, in every thread) is dropped, and
// fontEpoch() moves on so that pictures drawn before are known to be stale.
void fontsChanged();
unsigned fontEpoch();

// A family made of symbols rather than letters (dingbats, mathematical symbols).
bool isSymbolFamily(const QString &family);
