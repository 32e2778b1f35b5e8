#pragma once

#include "dialDesign.h"

#include <QObject>
#include <QString>

#include <optional>

class QUndoStack;
struct DialPreset;

// The one design the window edits: what it draws (the design and the font its labels are drawn
// in), the project file it belongs to, whether it has changed since it was last saved or
// loaded, and the undo history of every change. Views show it and send their edits here.
class TDialDocument : public QObject
{
    Q_OBJECT

public:
    explicit TDialDocument(QObject *parent = nullptr);
    ~TDialDocument() override;

    const DesignState &state() const { return m_state; }
    const DialDesign &design() const { return m_state.design; }
    // The project file, or empty for a design not saved yet.
    const QString &filePath() const { return m_filePath; }
    // True when the design differs from the one last saved or loaded (or started with).
    bool isModified() const { return m_state != m_saved; }
    QUndoStack *undoStack() const { return m_undo; }

    // One value of one item: one undo step, and one for a run of changes of the same value
    // without a pause (a slider dragged, an arrow key held). Runs on different items do not
    // merge. A key naming no item the design holds changes nothing.
    void editValue(const DialKey &key, const DialValue &value);
    // An item added after the others as a copy of item `from` ("Add ring"), or item `index`
    // removed ("Remove ring"): one undo step each. False when the list cannot change so.
    bool addItem(ItemType type, int from);
    bool removeItem(ItemType type, int index);
    // Item `from` moved to place `to` ("Move text"): one undo step.
    bool moveItem(ItemType type, int from, int to);
    // A change of the whole design named `what`: one undo step of its own.
    void editDesign(const QString &what, const DialDesign &design);
    // A preset in place of the design: one undo step. False when it changed nothing.
    bool applyPreset(const DialPreset &preset);
    // A project file's lines over the design: one undo step. The file becomes the document's,
    // saved as it is now; undone, the design belongs to the file it had before again.
    void load(const QStringList &lines, const QString &filePath);
    // The design as saved to `filePath`.
    void markSaved(const QString &filePath);
    // A new design with no file and no history.
    void reset(const DialDesign &design);

    // How long a pause ends a run of changes of one control, in milliseconds.
    static constexpr int MergePauseMs = 1000;

    // The project file a design belongs to, and the design as last saved to it or loaded.
    struct FileState
    {
        QString path;
        DesignState saved;
    };

signals:
    // The design or its label font changed: by an edit, an undo or a redo.
    void changed();
    void modifiedChanged(bool modified);
    void filePathChanged(const QString &filePath);

private:
    friend class TDesignCommand;
    void setState(const DesignState &state, const std::optional<FileState> &file = {});
    bool push(const DesignState &after, const QString &text, int mergeId);

    DesignState m_state;
    DesignState m_saved;
    QString m_filePath;
    QUndoStack *m_undo;
};
