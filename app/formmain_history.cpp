// The main window's undo and redo: the keys, the title bar's buttons, and what the pages
// show after a step was taken back or made again.
#include "app/formmain.h"

#include "app/edithistory.h"
#include "app/navigator.h"
#include "app/rendercontrol.h"
#include "app/step2page.h"
#include "app/titlebar.h"

#include <QShortcut>

namespace vistarel::app {

bool TFormMain::projectDirty() const
{
    return m_history->isChanged();
}

void TFormMain::markProjectChanged()
{
    m_history->markChanged();
}

void TFormMain::buildShortcuts()
{
    // A text field that has the focus takes these keys for its own typing first.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    auto* redo = new QShortcut(this);
    redo->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QShortcut::activated, this, &TFormMain::undoEdit);
    connect(redo, &QShortcut::activated, this, &TFormMain::redoEdit);
    connect(m_titleBar, &TitleBar::undoClicked, this, &TFormMain::undoEdit);
    connect(m_titleBar, &TitleBar::redoClicked, this, &TFormMain::redoEdit);
    connect(m_history, &EditHistory::canUndoChanged, m_titleBar, &TitleBar::setUndoEnabled);
    connect(m_history, &EditHistory::canRedoChanged, m_titleBar, &TitleBar::setRedoEnabled);
    m_titleBar->setUndoEnabled(false);
    m_titleBar->setRedoEnabled(false);
}

void TFormMain::undoEdit()
{
    stepThroughHistory(false);
}

void TFormMain::redoEdit()
{
    stepThroughHistory(true);
}

void TFormMain::stepThroughHistory(bool forward)
{
    // The render reads the slides while it runs.
    if (m_render->ActionExecuting())
        return;
    // A subtitle still being typed is an edit of its own: it is the one undone.
    m_step2->commitSubtitleEdit();
    if (forward ? !m_history->canRedo() : !m_history->canUndo())
        return;
    int rearranged = 0;
    const auto count = [&rearranged] { ++rearranged; };
    const QMetaObject::Connection connections[] = {
        connect(&m_slides, &QAbstractItemModel::rowsInserted, this, count),
        connect(&m_slides, &QAbstractItemModel::rowsRemoved, this, count),
        connect(&m_slides, &QAbstractItemModel::layoutChanged, this, count),
        connect(&m_slides, &QAbstractItemModel::modelReset, this, count)};
    if (forward)
        m_history->redo();
    else
        m_history->undo();
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    if (rearranged > 0)
        m_navigator->slidesRearranged();
}

} // namespace vistarel::app
