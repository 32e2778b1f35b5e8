#pragma once

#include "designCheck.h"
#include "dialDesign.h"

#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QToolButton;
class TComboEdit;

// The parameter controls, built from the parameter table: a strip that picks the ring shown
// ("Ring [1] of 2", "Add ring", "Remove ring"), the sixteen classic rows, then one group for
// each of the table's groups, in its order, folded until its header is clicked. A view of the
// design: setDesign() shows one; a change the user makes to a control is reported by
// valueEdited() as the one value it changed, and nothing else changes until the design comes
// back through setDesign(). The rows show one ring and the dial-wide values; picking another
// ring only shows that ring, it changes nothing. Each control is named after its parameter
// (objectName); a row is disabled while its parameter does nothing. A group's rows are built
// when it is first unfolded, or when control() asks for one of them.
class TParameterPanel : public QWidget
{
    Q_OBJECT

public:
    // The fonts offered before the installed ones are known.
    static const QStringList DesignFontNames;
    // Marks the controls whose values project files keep.
    static constexpr int PersistedTag = 1978;

    explicit TParameterPanel(QWidget *parent = nullptr);

    // The design last shown.
    const DialDesign &design() const { return m_dial; }
    // Shows a design, keeping the shown ring where it still exists; reports no edit.
    void setDesign(const DialDesign &design);
    // The ring the rows show, from 0 for ring 1.
    int shownRing() const { return m_ring; }
    void showRing(int index);
    // The value a parameter's control stands for: its item is the shown ring.
    DialKey keyOf(const DialParameter &parameter) const;
    // Takes whatever was typed into a field and not yet committed, as an edit: a command
    // given by a shortcut must not miss it.
    void commitTyping();

    // The control of a parameter's row, built with its group if it was not yet; null for a
    // parameter the panel has no row for.
    QWidget *control(const DialParameter &parameter);
    // The same by the parameter's name, letter case included.
    QWidget *control(const QString &name);
    // The "= 12.3 mm" beside a length in percent, built with its row; null for other rows.
    QLabel *millimetresLabel(const DialParameter &parameter);
    // The parameter a control of the panel stands for; null for any other widget.
    const DialParameter *parameterOf(const QWidget *control) const;
    TComboEdit *fontBox() const { return m_fontBox; }
    // Shows what is wrong with the design at the rows that mend it (a warning sign, the reason
    // in the tooltip; a folded group's header carries the sign too) and the one-click mends
    // (a button such as "Use 13", which edits the value as the user would).
    void showCheck(const DesignCheck &check);
    // Offers these installed families in the font box, each drawn in its own face.
    void setInstalledFonts(const QStringList &families);
    // Shows how the labels are drawn now that the model's fonts are `modelFamilies`, one for
    // each ring: a warning beside a name that is not installed, and the face in use while the
    // box is empty. The shown ring's entry counts.
    void showLabelFonts(const QStringList &modelFamilies);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user changed one value: the control of `key`'s parameter now holds `value`.
    void valueEdited(const DialKey &key, const DialValue &value);
    // The user asks for a ring after the shown one, a copy of it, or for the shown ring gone.
    void addItemRequested(ItemType type, int from);
    void removeItemRequested(ItemType type, int index);
    // The user asks to edit the texts or the logos.
    void itemsEditRequested(ItemType type);
    // The rows of a group were built, inside `rows`.
    void rowsBuilt(QWidget *rows);

private:
    void createRingStrip(QGridLayout *panel);
    void updateRingStrip();
    void requestRingChange(bool add);
    // A folded group: its header, and the grid its rows go into once built.
    struct Group
    {
        const char *name;
        QToolButton *header;
        QGridLayout *rows;
        bool built = false;
    };
    QGridLayout *addGroup(QGridLayout *panel, const char *name);
    Group *groupOf(const DialParameter &p);
    void buildGroup(Group &group);
    QWidget *builtControl(const DialParameter &parameter) const;
    QLabel *builtMillimetres(const DialParameter &parameter) const;
    void addRow(QGridLayout *grid, const DialParameter &p);
    void addItemRows(QGridLayout *grid);
    QLabel *addItemList(QGridLayout *grid, ItemType type, const QString &caption,
                        const QString &tip, const char *buttonName);
    void showItemCounts();
    void prepareFontBox();
    void showValues();
    // What the shown ring's values mean to rows that show more than a value: the table's full
    // scale, the scale the pointer's slider runs along, why a list does not stand on the ring.
    void showRingContext();
    void reportEdit(const DialParameter &p);
    void enableRows();
    void showWarnings();
    // A length in percent beside its control, in millimetres once the dial has a diameter.
    QWidget *withMillimetres(const DialParameter &p, QWidget *control);
    void showMillimetres();
    void showMillimetres(const DialParameter &p, const DialDesign &design);

    std::vector<QWidget *> m_controls; // by table row; none for file-only rows
    std::vector<QLabel *> m_captions;  // by table row; none where the control has its own
    std::vector<QLabel *> m_mmLabels;  // by table row; for lengths in percent only
    TComboEdit *m_fontBox = nullptr;
    QAction *m_fontWarning = nullptr;
    bool m_showing = false;     // setDesign() at work: control changes are not edits
    DialDesign m_dial;          // the design last shown
    QStringList m_modelFonts;   // the font each ring is drawn in
    int m_ring = 0;             // the ring the rows show
    int m_ringAfterChange = -1; // the ring to show once a requested ring change is shown
    QComboBox *m_ringBox = nullptr;
    QLabel *m_ringTotal = nullptr;
    QToolButton *m_addRing = nullptr;
    QToolButton *m_removeRing = nullptr;
    QLabel *m_textCount = nullptr;
    QLabel *m_logoCount = nullptr;
    QLabel *m_holeCount = nullptr;
    DesignCheck m_check;         // the warnings last shown
    std::vector<Group> m_groups; // in the panel's order
};
