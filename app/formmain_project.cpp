// The project actions of the main window: new, open, save, the recent list and the
// confirmation panel in front of actions that would drop unsaved changes.
#include "app/formmain.h"

#include "app/edithistory.h"
#include "app/startpanel.h"
#include "app/step3page.h"
#include "app/windowhost.h"
#include "project/projectfile.h"
#include "project/recentprojects.h"

#include <QFileInfo>

namespace vistarel::app {

namespace {
// A remembered save name this short ("" or ".vrj") counts as no name.
constexpr qsizetype kShortestSaveName = 5;
} // namespace

// Only a load keeps the path; any other action clears it, so the load branch of performAction
// never sees a path left over from an earlier request.
void TFormMain::requestAction(TProjectAction action, const QString& projectFile)
{
    m_pendingProjectFile = action == TProjectAction::paLoad ? projectFile : QString();
    // With no unsaved changes there is nothing to confirm: the action runs at once and nothing is
    // parked.
    if (!projectDirty()) {
        performAction(action);
        return;
    }
    // The action is parked until answerConfirmation. The panel title depends on the action; paNone
    // leaves the title as it was.
    FPendingAction = action;
    switch (action) {
    case TProjectAction::paNew:
        m_confirmPanel->setTitle(str(71));
        break;
    case TProjectAction::paLoad:
        m_confirmPanel->setTitle(str(72));
        break;
    case TProjectAction::paQuit:
        m_confirmPanel->setTitle(str(73));
        break;
    case TProjectAction::paNone:
        break;
    }
    m_confirmPanel->showInFront();
}

void TFormMain::performAction(TProjectAction action)
{
    switch (action) {
    case TProjectAction::paNew:
        startNewProject();
        break;
    case TProjectAction::paLoad:
        // An empty path lets the open dialog pick the file. std::exchange hands the path over and
        // empties the member in one step, so a later load without a path goes to the dialog.
        if (m_pendingProjectFile.isEmpty())
            openWithDialog();
        else
            openProjectFile(std::exchange(m_pendingProjectFile, QString()));
        break;
    case TProjectAction::paQuit:
        // This is set before RzBmpButtonCloseClick runs, because the discard has already been
        // confirmed on the panel.
        FDiscardConfirmed = true;
        RzBmpButtonCloseClick();
        break;
    case TProjectAction::paNone:
        break;
    }
}

void TFormMain::answerConfirmation(ConfirmAnswer answer)
{
    // Cancel drops both the parked action and the parked path, so nothing runs later.
    if (answer == ConfirmAnswer::Cancel) {
        FPendingAction = TProjectAction::paNone;
        m_pendingProjectFile.clear();
        m_confirmPanel->hide();
        return;
    }
    // "Speichern" goes on only when the project was written; otherwise the panel stays.
    if (answer == ConfirmAnswer::Save && !saveWithDialog())
        return;
    // Every answer other than Cancel reaches this point, including discarding, and a Save that
    // wrote the file. The exchange resets the parked action before it runs, so a second answer
    // cannot repeat it.
    const TProjectAction action = std::exchange(FPendingAction, TProjectAction::paNone);
    m_confirmPanel->hide();
    performAction(action);
}

bool TFormMain::saveWithDialog()
{
    // The dialog proposes the remembered save name, or else the step-3 job file. For example,
    // after startNewProject the name is ".vrj", which has 4 characters and is no longer than
    // kShortestSaveName. So the job file is tried, and if that too is 5 characters or fewer, the
    // dialog opens with no name.
    QString name = m_saveDialogFileName;
    if (name.size() <= kShortestSaveName && !m_step3->jobFile().isEmpty())
        name = m_step3->jobFile();
    if (name.size() <= kShortestSaveName)
        name.clear();
    const QStringList chosen = chooseFiles(m_saveDialog->request(FileDialogMode::Save, name));
    // An empty list means the dialog was dismissed. Returning false keeps the confirmation panel
    // open.
    if (chosen.isEmpty())
        return false;
    // The name is remembered even if the write below fails, so the next save dialog proposes it
    // again.
    m_saveDialogFileName = chosen.first();
    if (!writeProject(chosen.first()))
        return false;
    m_projectFile = chosen.first();
    return true;
}

bool TFormMain::saveProject()
{
    // A project never saved or opened has no file yet, so it goes through the dialog.
    return m_projectFile.isEmpty() ? saveWithDialog() : writeProject(m_projectFile);
}

bool TFormMain::openWithDialog()
{
    const QStringList chosen =
        chooseFiles(m_openDialog->request(FileDialogMode::Open, m_lastOpenFolder));
    if (chosen.isEmpty())
        return false;
    // The folder of the chosen file becomes the starting folder of the next open dialog.
    m_lastOpenFolder = QFileInfo(chosen.first()).absolutePath();
    // The project is reset first, since the file is read into the current slide list. A failed
    // read leaves this new, empty project, and the method still returns true because a file was
    // chosen.
    startNewProject();
    readProject(chosen.first());
    return true;
}

void TFormMain::startNewProject()
{
    m_slides.clear();
    SlideshowOutput = project::defaultOutputPath(m_services.settings, str(67));
    m_step3->resetForNewProject(SlideshowOutput);
    m_saveDialogFileName = QStringLiteral(".vrj");
    m_projectFile.clear();
    m_history->startOver(false);
    emit projectStarted();
}

bool TFormMain::readProject(const QString& path)
{
    // The save name is cleared before reading, so even a failed read leaves no name remembered.
    m_saveDialogFileName.clear();
    // The reader works on a copy of the current settings. Step 3 receives them only after a
    // successful read.
    project::OutputSettings output = m_step3->outputSettings();
    if (!loadProjectFile(path, output))
        return false;
    m_step3->setOutputSettings(output);
    m_step3->setJobFile(QFileInfo(path).absoluteFilePath(), true);
    m_projectFile = QFileInfo(path).absoluteFilePath();
    // The history restarts as unchanged, because the loaded state matches the file on disk.
    m_history->startOver(false);
    project::putProjectOnTop(m_services.settings, path);
    emit projectLoaded();
    return true;
}

// Reads a project file into the (emptied) slide list and the given output settings;
// reports every problem to the user. True when the file was read.
bool TFormMain::loadProjectFile(const QString& path, project::OutputSettings& output)
{
    // A missing path or a folder gets the not-found message without the reader being called.
    if (!QFileInfo(path).isFile()) {
        messageBox(str(22) + path, MessageKind::Warning);
        return false;
    }
    project::LoadCallbacks callbacks;
    // For each missing media file the user chooses: OK skips the file and reading goes on, and any
    // other answer aborts the whole read.
    callbacks.onMissingMedia = [this](const QString& file) {
        const QString content = str(24) + QStringLiteral("\n\n") + file + QStringLiteral("\n\n") + str(25);
        return askTaskDialog({str(23), content, str(26)}, TaskDialogKind::Error) ==
                       render::DialogResult::Ok
                   ? project::MissingMediaAnswer::Skip
                   : project::MissingMediaAnswer::Abort;
    };
    // This is handed to the reader so the window host can pump events when due while the file is
    // read.
    callbacks.keepAlive = [this] { m_host->pumpIfDue(); };
    const project::LoadResult result = project::readProjectFile(path, m_slides, output, callbacks);
    switch (result.status) {
    case project::LoadResult::Status::Loaded:
        return true;
    case project::LoadResult::Status::FileNotFound:
        messageBox(str(22) + path, MessageKind::Warning);
        return false;
    case project::LoadResult::Status::Unreadable:
        messageBox(str(30) + path + QStringLiteral("\n\n") + result.error, MessageKind::Warning);
        return false;
    case project::LoadResult::Status::Aborted:
        // The reader emptied the list: what remains is the new, unchanged project.
        return false;
    }
    // This is reached only for a status value outside the four listed.
    return false;
}

bool TFormMain::writeProject(const QString& path)
{
    const QByteArray bytes = project::buildProjectFile(m_slides, m_step3->outputSettings());
    const project::SaveResult result = project::saveProjectFile(path, bytes);
    if (!result.ok) {
        taskDialog({str(27), str(28) + QStringLiteral("\n\n") + result.error, str(29)},
                   TaskDialogKind::Error);
        return false;
    }
    // The history is marked saved only after a successful write, so a failed save leaves the
    // project dirty and the error dialog shown.
    m_history->markSaved();
    m_projectFile = QFileInfo(path).absoluteFilePath();
    project::putProjectOnTop(m_services.settings, path);
    return true;
}

void TFormMain::openRecentProject(const QString& path)
{
    openProjectFile(path);
}

bool TFormMain::openProjectFile(const QString& path)
{
    // The start panel is hidden and the window repainted before the load, so the panel is gone
    // while the file is read.
    m_startPanel->hide();
    repaint();
    startNewProject();
    return readProject(path);
}

} // namespace vistarel::app
