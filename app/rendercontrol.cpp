/*
 * Ties the step 3 render button and the progress page's button to the render job. A render click
 * gathers settings from step 3 and waits in runRenderJob for the result, while a stage hook
 * rewrites the progress page and switches to it when the job starts. Afterwards it unlocks the
 * steps and reports the outcome. m_executing blocks a second start and decides whether the
 * progress button cancels. m_closeWhenDone carries a close request made mid-render until the job
 * returns.
 */
#include "app/rendercontrol.h"

#include "app/formmain.h"
#include "app/navigator.h"
#include "app/progresspage.h"
#include "app/step3page.h"
#include "app/stepcontrol.h"
#include "app/windowhost.h"
#include "lang/messagelist.h"
#include "render/export/renderjob.h"

#include <QDir>
#include <QTimer>

namespace vistarel::app {

namespace {

render::RenderJobSettings jobSettings(const Step3Page& page)
{
    // Starts from the job settings derived from the output settings, then adds the file choices
    // that step 3 keeps apart from them.
    render::RenderJobSettings s = render::jobSettingsOf(page.outputSettings());
    s.outputFile = page.outputFile();
    s.saveJobFile = page.saveJob();
    s.jobFile = page.jobFile();
    return s;
}

// The progress page's heading: its own caption while the job runs, then whether the
// slideshow was made.
int headingMessage(render::RenderStage stage)
{
    // For example, Succeeded gives message 130, Failed and Cancelled both give 131, and every
    // other stage gives 0, which keeps the page's own caption.
    switch (stage) {
    case render::RenderStage::Succeeded:
        return 130;
    case render::RenderStage::Failed:
    case render::RenderStage::Cancelled:
        return 131;
    default:
        return 0;
    }
}

} // namespace

RenderControl::RenderControl(TFormMain& form)
    : QObject(&form)
    , m_form(form)
{
    connect(form.step3(), &Step3Page::renderClicked, this, &RenderControl::RzBmpButtonStep3RenderClick);
    connect(form.progressPage(), &ProgressPage::buttonClicked, this,
            &RenderControl::RzBmpButtonProgressCancelClick);
}

void RenderControl::setRunning(bool running)
{
    m_executing = running;
    m_form.stepControl()->setEnabled(!running);
    m_form.step3()->setRenderRunning(running);
}

void RenderControl::RzBmpButtonStep3RenderClick()
{
    // A cancelled job may still be winding down with step 3 shown again.
    if (m_executing)
        return;
    render::RenderJobSettings settings = jobSettings(*m_form.step3());
    settings.projectFile = m_form.projectFile();
    ProgressPage* progress = m_form.progressPage();
    render::RenderJobHooks hooks;
    hooks.writeJobFile = [this](const QString& file) { m_form.writeProject(file); };
    // Every stage rewrites all three texts, so any stage before the end resets the heading to the
    // caption.
    hooks.stageChanged = [&](render::RenderStage stage) {
        progress->setStateMessage(render::stageStateMessage(stage));
        progress->setButtonMessage(render::stageButtonMessage(stage));
        progress->setHeadingMessage(headingMessage(stage));
        if (stage == render::RenderStage::Started) {
            setRunning(true);
            m_form.navigator()->showPage(WizardPage::Progress);
        }
    };
    const render::RenderJobResult result =
        render::runRenderJob(m_form.host(), m_form.slides(), settings, hooks);
    // On Refused, neither renderFinished nor a pending close follows, and m_closeWhenDone stays as
    // it was.
    if (result.outcome == render::RenderOutcome::Refused)
        return;
    setRunning(false);
    // Without a player for the video the user still learns where it is, after the page
    // has said that the slideshow is finished.
    if (const QString video = m_form.host().takeUnopenedVideo(); !video.isEmpty())
        m_form.messageBox(m_form.messages().message(93) + QStringLiteral("\n\n") +
                              QDir::toNativeSeparators(video),
                          MessageKind::Information);
    emit renderFinished(result.outcome == render::RenderOutcome::Succeeded);
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        // Outside this click: the window closes as the close button does.
        QTimer::singleShot(0, &m_form, [this] { m_form.RzBmpButtonCloseClick(); });
    }
}

void RenderControl::RzBmpButtonProgressCancelClick()
{
    // Only a running job is cancelled; after the end the same button just returns to step 3.
    if (m_executing)
        m_form.host().requestCancel();
    m_form.navigator()->showPage(WizardPage::Step3);
}

void RenderControl::closeRequestedDuringRender()
{
    // A second close request while one is pending asks nothing again.
    if (m_closeWhenDone)
        return;
    const lang::MessageList& messages = m_form.messages();
    const lang::TaskDialogText text{messages.message(90), messages.message(91),
                                    messages.message(92)};
    if (m_form.askTaskDialog(text, TaskDialogKind::Information) != render::DialogResult::Ok)
        return;
    // The close is carried out by the render click once runRenderJob has returned.
    m_closeWhenDone = true;
    m_form.host().requestCancel();
}

} // namespace vistarel::app
