#pragma once

#include "dialDesign.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class TComboEdit;
class TComboTrackBar;

// The sixteen parameter controls, built from the parameter table in its order. Each control
// is named after its parameter (objectName), and any real change of any of them, by the user
// or by code, emits parameterChanged().
class TParameterPanel : public QWidget
{
    Q_OBJECT

public:
    // The fonts offered before the installed ones are known.
    static const QStringList DesignFontNames;
    // Marks the controls whose values project files keep.
    static constexpr int PersistedTag = 1978;

    explicit TParameterPanel(QWidget *parent = nullptr);

    DialDesign design() const;
    // Sets every control; each control that really changes emits parameterChanged().
    void setDesign(const DialDesign &design);

    // One control at a time, as project files set them; values follow the file's rules.
    QString valueText(const DialParameter &parameter) const;
    void setValueText(const DialParameter &parameter, const QString &text);

    QWidget *control(const DialParameter &parameter) const;
    // The parameter a control edits, or null for any other widget.
    const DialParameter *parameterOf(const QWidget *control) const;
    TComboEdit *fontBox() const { return m_fontBox; }
    // Offers these installed families in the font box, each drawn in its own face.
    void setInstalledFonts(const QStringList &families);
    // Shows how the labels are drawn now that the model's font is `modelFamily`: a warning
    // beside a name that is not installed, and the face in use while the box is empty.
    void showLabelFont(const QString &modelFamily);

signals:
    void parameterChanged();

private:
    QWidget *addNumberRow(const DialParameter &p);
    QWidget *addCheckRow(const DialParameter &p);
    QWidget *addFontRow(const DialParameter &p);
    void setControl(const DialParameter &p, const DialDesign &design);

    std::array<QWidget *, DialParameterCount> m_controls{};
    TComboEdit *m_fontBox = nullptr;
    QAction *m_fontWarning = nullptr;
};
