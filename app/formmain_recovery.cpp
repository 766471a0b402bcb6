// The main window's autosave and the offer, at start, of what a window left unsaved.
#include "app/formmain.h"

#include "app/autosave.h"
#include "app/edithistory.h"
#include "app/navigator.h"
#include "app/startpanel.h"
#include "app/step3page.h"
#include "lang/messagelist.h"
#include "project/recoveryfile.h"

#include <QFileInfo>
#include <QLocale>

namespace vistarel::app {

void TFormMain::buildAutoSave()
{
    m_autosave = new AutoSave(
        m_services.appDataDir,
        [this] {
            return project::buildRecoveryFile(m_slides, m_step3->outputSettings(), m_projectFile);
        },
        this);
    connect(m_history, &EditHistory::changedStateChanged, m_autosave, &AutoSave::setChanged);
    // Leaving a step is a pause in the work: a good moment to keep it.
    connect(m_navigator, &Navigator::pageChanged, m_autosave, &AutoSave::saveNow);
    connect(m_startPanel, &StartPanel::restoreRequested, this, &TFormMain::restoreRecovery);
    connect(m_startPanel, &StartPanel::discardRequested, this, &TFormMain::discardRecovery);
    connect(this, &TFormMain::languageChanged, this, [this] {
        if (m_recoveryOffer)
            m_startPanel->setRecoveryOffer(recoveryDetails());
    });
}

// At the first show: a recovery file left behind is offered on the start panel.
void TFormMain::offerRecovery()
{
    m_recoveryOffer = m_autosave->findOffer();
    m_startPanel->showAtStart(m_recoveryOffer ? recoveryDetails() : QString());
}

QString TFormMain::recoveryDetails() const
{
    const lang::MessageList& m = messages();
    const QString project = m_recoveryOffer->projectFile.isEmpty()
                                ? m.message(133)
                                : QFileInfo(m_recoveryOffer->projectFile).fileName();
    const QLocale locale(currentLanguage());
    return m.message(132) + QStringLiteral("\n\n") + project + u'\n' + m.message(134) +
           locale.toString(m_recoveryOffer->written, QLocale::ShortFormat);
}

void TFormMain::restoreRecovery()
{
    if (!m_recoveryOffer)
        return;
    const RecoveryOffer offer = *m_recoveryOffer;
    startNewProject();
    project::OutputSettings output = m_step3->outputSettings();
    // Stopped at a missing media file: the offer stays for another try.
    if (!loadProjectFile(offer.file, output))
        return;
    m_recoveryOffer.reset();
    m_startPanel->setRecoveryOffer({});
    m_startPanel->hide();
    m_step3->setOutputSettings(output);
    m_projectFile = offer.projectFile;
    if (!offer.projectFile.isEmpty()) {
        m_step3->setJobFile(offer.projectFile, true);
        m_saveDialogFileName = offer.projectFile;
    }
    // No file holds this state: it is changed, and kept in this window's own slot before
    // the file it came from goes.
    m_history->startOver(true);
    m_autosave->saveNow();
    if (offer.file != m_autosave->file())
        m_autosave->discard(offer);
    emit projectLoaded();
}

void TFormMain::discardRecovery()
{
    if (!m_recoveryOffer)
        return;
    m_autosave->discard(*m_recoveryOffer);
    m_recoveryOffer.reset();
    m_startPanel->setRecoveryOffer({});
}

} // namespace vistarel::app
