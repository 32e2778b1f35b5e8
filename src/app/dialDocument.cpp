/*
 * Every edit copies the design, changes the copy and, through push(), puts a TDesignCommand
 * holding the states before and after on the QUndoStack, which runs its redo() at once. Undo and
 * redo both go through setState(), the one place where the state, file path and saved state change
 * and the signals are emitted. Changes to one value merge into one step while they come within
 * MergePauseMs. A load also carries the file path and saved state, so undoing it restores them.
 */
#include "dialDocument.h"

#include "dialPresets.h"
#include "projectFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <optional>

// Moves the document from one design state to another and back; a load also from one project
// file to another, so that undoing it returns to the file the design belonged to before.
class TDesignCommand : public QUndoCommand
{
public:
    TDesignCommand(TDialDocument *document, const DesignState &before, const DesignState &after,
                   const QString &text, int mergeId)
        : QUndoCommand(text)
        , m_document(document)
        , m_before(before)
        , m_after(after)
        , m_mergeId(mergeId)
    {
        // The merge pause is measured from the command's latest change: it restarts here and on
        // each merge.
        m_lastChange.start();
    }

    void setFiles(const TDialDocument::FileState &before, const TDialDocument::FileState &after)
    {
        m_fileBefore = before;
        m_fileAfter = after;
    }

    void redo() override { m_document->setState(m_after, m_fileAfter); }
    void undo() override { m_document->setState(m_before, m_fileBefore); }
    int id() const override { return m_mergeId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        // QUndoStack offers a command for merging only when its id() matches this one's and is not
        // -1, so `other` is a TDesignCommand. The id is checked again along with the pause.
        const auto *next = static_cast<const TDesignCommand *>(other);
        if (next->m_mergeId != m_mergeId || m_lastChange.elapsed() > TDialDocument::MergePauseMs)
            return false;
        m_after = next->m_after;
        m_lastChange.start();
        // Dragged back to where it started: nothing left to undo.
        setObsolete(m_after == m_before);
        return true;
    }

private:
    TDialDocument *m_document;
    DesignState m_before;
    DesignState m_after;
    std::optional<TDialDocument::FileState> m_fileBefore;
    std::optional<TDialDocument::FileState> m_fileAfter;
    int m_mergeId;
    QElapsedTimer m_lastChange;
};

namespace {
// Commands that never merge.
constexpr int NoMerge = -1;

int valueMergeId(const DialKey &key)
{
    const int rows = int(dialParameters().size());
    // Example: with 10 rows, item 2's row 3 gets 2*10+3+1 = 24. The +1 puts item 0's row 0 at 1,
    // above NoMerge.
    return key.index * rows + parameterRow(*key.parameter) + 1;
}

// What adding or removing an item of a list is called in the undo history.
QString itemChangeText(ItemType type, bool add)
{
    switch (type) {
    case ItemType::Ring:
        return add ? TDialDocument::tr("Add ring") : TDialDocument::tr("Remove ring");
    case ItemType::Dial:
        break;
    }
    return {};
}
} // namespace

TDialDocument::TDialDocument(QObject *parent)
    : QObject(parent)
    , m_state(initialDesignState(defaultDialPreset().design))
    , m_saved(m_state)
    , m_undo(new QUndoStack(this))
{}

TDialDocument::~TDialDocument() = default;

void TDialDocument::editValue(const DialKey &key, const DialValue &value)
{
    if (!holdsItem(m_state.design, key))
        return;
    DialDesign design = m_state.design;
    setValueAt(design, key, value);
    const DialParameter &p = *key.parameter;
    // A parameter with an empty caption is named "Font" in the undo history.
    push(designStateAfter(m_state, design), tr(p.caption[0] ? p.caption : "Font"),
         valueMergeId(key));
}

bool TDialDocument::addItem(ItemType type, int from)
{
    DialDesign design = m_state.design;
    // The dial list is never added to or removed from; other lists refuse changes they cannot
    // make, and then nothing is pushed.
    if (type == ItemType::Dial || !itemList(type).add(design, from))
        return false;
    return push(designStateAfter(m_state, design), itemChangeText(type, true), NoMerge);
}

bool TDialDocument::removeItem(ItemType type, int index)
{
    DialDesign design = m_state.design;
    if (type == ItemType::Dial || !itemList(type).remove(design, index))
        return false;
    return push(designStateAfter(m_state, design), itemChangeText(type, false), NoMerge);
}

void TDialDocument::editDesign(const QString &what, const DialDesign &design)
{
    push(designStateAfter(m_state, design), what, NoMerge);
}

bool TDialDocument::applyPreset(const DialPreset &preset)
{
    return push(designStateAfter(m_state, preset.design),
                tr("Preset \"%1\"").arg(QString::fromUtf8(preset.caption)), NoMerge);
}

void TDialDocument::load(const QStringList &lines, const QString &filePath)
{
    // applyProjectLines works on a copy of the current state; m_state itself changes only when the
    // command runs.
    DesignState loaded = m_state;
    applyProjectLines(lines, loaded);
    // The file's design is the saved one from now on, so a load leaves nothing unsaved.
    auto *command = new TDesignCommand(this, m_state, loaded,
                                       tr("Load %1").arg(QFileInfo(filePath).fileName()), NoMerge);
    command->setFiles({m_filePath, m_saved}, {filePath, loaded});
    // Pushed even when the design is the same, because the file path and saved state still change;
    // push() would drop such a load.
    m_undo->push(command);
}

void TDialDocument::markSaved(const QString &filePath)
{
    // Same design, new file: only the path and saved state change, so the document reads as
    // unmodified afterwards.
    setState(m_state, FileState{filePath, m_state});
}

void TDialDocument::reset(const DialDesign &design)
{
    // Cleared first, so no command left in the history can bring back a state from before the
    // reset.
    m_undo->clear();
    const DesignState fresh = initialDesignState(design);
    setState(fresh, FileState{QString(), fresh});
}

bool TDialDocument::push(const DesignState &after, const QString &text, int mergeId)
{
    if (after == m_state)
        return false; // nothing changes: nothing to undo
    m_undo->push(new TDesignCommand(this, m_state, after, text, mergeId));
    return true;
}

void TDialDocument::setState(const DesignState &state, const std::optional<FileState> &file)
{
    // Taken before any member changes, so each signal below compares new with old, and listeners
    // already read the new state when it fires.
    const bool wasModified = isModified();
    const bool designChanges = state != m_state;
    const bool pathChanges = file && file->path != m_filePath;
    m_state = state;
    if (file) {
        m_filePath = file->path;
        m_saved = file->saved;
    }
    if (designChanges)
        emit changed();
    if (pathChanges)
        emit filePathChanged(m_filePath);
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
}
