#pragma once

#include "project/outputsettings.h"

#include <QObject>
#include <QUndoStack>

#include <utility>

namespace vistarel::project {
class SlideList;
}

namespace vistarel::app {

// The project's edits as undoable steps. Every user edit of the slides, a slide's
// settings or a stored step-3 setting is a step pushed here, and the step makes the edit.
// The project counts as changed while the steps stand away from the saved mark: undoing
// back to the saved state clears the mark, a redo sets it again. Steps change the slide
// list only through its own operations, so the list stays the only owner of records.
// Knows no widgets: the pages follow its signals.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // Steps kept; the oldest go beyond that (and with them a saved mark before them).
    static constexpr int kStepLimit = 1000;

    explicit EditHistory(project::SlideList& slides, QObject* parent = nullptr);

    project::SlideList& slides() { return m_slides; }
    const QUndoStack& stack() const { return m_stack; }

    // Makes the edit and keeps the step (or merges it into the last one).
    void push(QUndoCommand* step);
    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }

    bool isChanged() const { return !m_stack.isClean(); }
    // The project was written: the state now is the saved one.
    void markSaved() { m_stack.setClean(); }
    // A new or loaded project: no steps, saved; or changed (a restored recovery file,
    // whose state no file holds).
    void startOver(bool changed);
    // A change without a step of its own: from now on no state is the saved one.
    void markChanged() { m_stack.resetClean(); }

    // For the steps, as they are undone or redone (not when first made).
    void recordsRestored(int first, int count) { emit slideRecordsRestored(first, count); }
    void outputRestored(const project::OutputSettings& settings)
    {
        emit outputSettingsRestored(settings);
    }

signals:
    void changedStateChanged(bool changed);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    // An undo or redo has changed the records of slides first .. first + count - 1.
    void slideRecordsRestored(int first, int count);
    // An undo or redo has brought back these step-3 settings.
    void outputSettingsRestored(const project::OutputSettings& settings);

private:
    project::SlideList& m_slides;
    QUndoStack m_stack;
};

// A step of the history: remembers whether it is being made for the first time (the
// page that pushed it shows the change already) or undone and redone later.
class EditStep : public QUndoCommand
{
public:
    explicit EditStep(EditHistory& history)
        : m_history(history)
    {
    }

protected:
    // True on the first call only: the redo that makes the edit.
    bool firstRedo() { return std::exchange(m_first, false); }
    EditHistory& m_history;

private:
    bool m_first = true;
};

} // namespace vistarel::app
