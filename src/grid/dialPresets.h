#pragma once

#include "dialDesign.h"

#include <array>

// A built-in design and the action that applies it.
struct DialPreset
{
    const char *actionName;
    const char *caption; // UTF-8
    DialDesign design;

    QString name() const { return QString::fromLatin1(actionName); }
};

inline constexpr int DialPresetCount = 20;
// The first nine: "Default" and the eight that use the sixteen classic parameters only.
inline constexpr int ClassicPresetCount = 9;

// "Default" first (it has no menu item; the window opens with it), then the "Preset" menu's
// designs in menu order: the eight classic ones, then those that use the newer parameters (the
// dual speedometer with two rings, then the meter faces with a pointer).
const std::array<DialPreset, DialPresetCount> &dialPresets();
const DialPreset &defaultDialPreset();
// Finds a preset by its caption as the menu shows it ("Grid 360"); null when none matches.
const DialPreset *findDialPreset(const QString &caption);
