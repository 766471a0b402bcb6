/*
 * Puts the project's undo steps on a QUndoStack with a step limit, and reports the stack's clean
 * state inverted as the project's changed state.
 */
#include "app/edithistory.h"

namespace vistarel::app {

EditHistory::EditHistory(project::SlideList& slides, QObject* parent)
    : QObject(parent)
    , m_slides(slides)
{
    m_stack.setUndoLimit(kStepLimit);
    connect(&m_stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit changedStateChanged(!clean); });
    connect(&m_stack, &QUndoStack::canUndoChanged, this, &EditHistory::canUndoChanged);
    connect(&m_stack, &QUndoStack::canRedoChanged, this, &EditHistory::canRedoChanged);
}

void EditHistory::push(QUndoCommand* step)
{
    m_stack.push(step);
}

void EditHistory::startOver(bool changed)
{
    // Clearing first means no old step can be undone into a project that was replaced.
    m_stack.clear();
    // clear() leaves an empty stack's mark alone: set it either way.
    if (changed)
        m_stack.resetClean();
    else
        m_stack.setClean();
}

} // namespace vistarel::app
