#include "dialDocument.h"

#include "dialPresets.h"
#include "projectFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>

// Moves the document from one design state to another and back.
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
        m_lastChange.start();
    }

    void redo() override { m_document->setState(m_after); }
    void undo() override { m_document->setState(m_before); }
    int id() const override { return m_mergeId; }

    bool mergeWith(const QUndoCommand *other) override
    {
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
    int m_mergeId;
    QElapsedTimer m_lastChange;
};

namespace {
// Commands that never merge.
constexpr int NoMerge = -1;

int parameterMergeId(const DialParameter &parameter)
{
    return int(&parameter - dialParameters().data()) + 1;
}
} // namespace

TDialDocument::TDialDocument(QObject *parent)
    : QObject(parent)
    , m_state(initialDesignState(defaultDialPreset().design))
    , m_saved(m_state)
    , m_undo(new QUndoStack(this))
{}

TDialDocument::~TDialDocument() = default;

void TDialDocument::editParameter(const DialParameter &parameter, const DialDesign &design)
{
    push(designStateAfter(m_state, design), tr(parameter.caption[0] ? parameter.caption : "Font"),
         parameterMergeId(parameter));
}

bool TDialDocument::applyPreset(const DialPreset &preset)
{
    return push(designStateAfter(m_state, preset.design),
                tr("Preset \"%1\"").arg(QString::fromLatin1(preset.caption)), NoMerge);
}

void TDialDocument::load(const QStringList &lines, const QString &filePath)
{
    DesignState loaded = m_state;
    applyProjectLines(lines, loaded);
    // The file's design is the saved one from now on, so a load leaves nothing unsaved.
    setSaved(loaded);
    push(loaded, tr("Load %1").arg(QFileInfo(filePath).fileName()), NoMerge);
    if (m_filePath != filePath) {
        m_filePath = filePath;
        emit filePathChanged(m_filePath);
    }
}

void TDialDocument::markSaved(const QString &filePath)
{
    setSaved(m_state);
    if (m_filePath != filePath) {
        m_filePath = filePath;
        emit filePathChanged(m_filePath);
    }
}

void TDialDocument::reset(const DialDesign &design)
{
    m_undo->clear();
    const DesignState fresh = initialDesignState(design);
    setSaved(fresh);
    setState(fresh);
    if (!m_filePath.isEmpty()) {
        m_filePath.clear();
        emit filePathChanged(m_filePath);
    }
}

bool TDialDocument::push(const DesignState &after, const QString &text, int mergeId)
{
    if (after == m_state)
        return false; // nothing changes: nothing to undo
    m_undo->push(new TDesignCommand(this, m_state, after, text, mergeId));
    return true;
}

void TDialDocument::setState(const DesignState &state)
{
    if (state == m_state)
        return;
    const bool wasModified = isModified();
    m_state = state;
    emit changed();
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
}

void TDialDocument::setSaved(const DesignState &saved)
{
    const bool wasModified = isModified();
    m_saved = saved;
    if (isModified() != wasModified)
        emit modifiedChanged(isModified());
}
