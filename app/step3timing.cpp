/*
 * Builds the step-3 timing row and keeps its lengths label up to date. refresh compares the slide
 * files and music wanted now with the facts in hand and with any work still running, and only
 * starts new work when neither matches. startGathering runs gatherTimingFacts on a pool thread
 * with its own WorkerHost and percent counter, and a 200 ms timer copies that percent into the
 * label. When the future finishes, gathered keeps the result only if that host is still current
 * and not cancelled; showPlan then formats the plan for the chosen mode.
 */
#include "app/step3timing.h"

#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/style.h"
#include "app/widgets.h"
#include "project/slidelist.h"
#include "render/export/timeline.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace vistarel::app {

namespace {

using render::music::TimingPlan;

constexpr int kProgressIntervalMs = 200;
constexpr int kComboWidth = 180;
// Message ids of the lengths line.
constexpr int kAnalysingMessage = 160;
constexpr int kLengthsMessage = 161;
constexpr int kTooShortMessage = 165;
constexpr int kCannotAnalyseMessage = 166;
constexpr int kClipsOnlyMessage = 169;

// Frames become seconds, then the show's time text, so every length on the line has the same
// format.
QString seconds(int frames)
{
    return render::music::formatShowTime(render::secondsOfFrames(frames));
}

} // namespace

Step3Timing::Step3Timing(TFormMain& form, QGridLayout* grid, int row, QWidget* parent)
    : QObject(parent)
    , m_form(form)
{
    m_label = makeLabel(QStringLiteral("LabelStep3Timing"), QStringLiteral("Zeitablauf:"),
                        kBaseFontPixels, QFont::Normal, Qt::white, parent);
    m_choice = new QComboBox(parent);
    m_choice->setObjectName(QStringLiteral("ElComboBoxStep3Timing"));
    m_choice->addItems({QStringLiteral("wie eingestellt"), QStringLiteral("an die Musik anpassen"),
                        QStringLiteral("im Takt")});
    m_choice->setFixedWidth(kComboWidth);
    m_lengths = makeLabel(QStringLiteral("LabelStep3TimingLength"), QString(), kBaseFontPixels,
                          QFont::Normal, colour::kDimText, parent);
    m_lengths->setWordWrap(true);
    markProgramTexts(m_lengths, {QStringLiteral("Caption")});
    grid->addWidget(m_label, row, 0);
    grid->addWidget(m_choice, row, 1);
    grid->addWidget(m_lengths, row, 2);

    // activated fires only on a user's choice, never on setCurrentIndex, so setMode neither
    // refreshes nor emits modeChosen.
    connect(m_choice, &QComboBox::activated, this, [this] {
        refresh();
        emit modeChosen();
    });
    connect(&m_watcher, &QFutureWatcher<render::music::TimingFacts>::finished, this,
            &Step3Timing::gathered);
    connect(&m_progressTimer, &QTimer::timeout, this, &Step3Timing::showProgress);
    m_progressTimer.setInterval(kProgressIntervalMs);
    // The lengths line is built from message texts, so a language change rebuilds it.
    connect(&form, &TFormMain::languageChanged, this, &Step3Timing::refresh);
    // The row starts hidden with no music, so refresh only empties the label.
    setMusic({}, false);
}

Step3Timing::~Step3Timing()
{
    // The host is flagged before the wait, so the worker may stop early instead of running to its
    // end.
    cancelWork();
    m_watcher.waitForFinished();
}

project::TimingMode Step3Timing::mode() const
{
    return project::timingModeOf(m_choice->currentIndex());
}

void Step3Timing::setMode(project::TimingMode mode)
{
    // The enum value is used directly as the list index, so TimingMode's order must match the
    // three entries added in the constructor.
    m_choice->setCurrentIndex(int(mode));
}

void Step3Timing::setMusic(const QStringList& files, bool visible)
{
    m_music = files;
    m_visible = visible;
    for (QWidget* widget : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_choice),
                            static_cast<QWidget*>(m_lengths)})
        widget->setVisible(visible);
    refresh();
}

void Step3Timing::refresh()
{
    // Facts in hand are kept here, so showing the same music again later can reuse them with no
    // new work.
    if (!m_visible || m_music.isEmpty()) {
        cancelWork();
        m_lengths->clear();
        return;
    }
    // The music is analysed for every choice: its decoded length is the one to show, and
    // a change of the choice then needs no work.
    const FactsKey wanted{m_form.slides().fileNames(), m_music};
    if (m_facts && m_factsKey == wanted) {
        // Work for an older key may still be running; it is cancelled so its result cannot replace
        // the matching facts.
        cancelWork();
        showPlan();
        return;
    }
    // m_workHost is non-null only while work runs, because gathered and cancelWork both reset it.
    if (m_workHost && m_workKey == wanted)
        return; // already being gathered
    startGathering();
}

void Step3Timing::startGathering()
{
    // The previous host is flagged before it is replaced, so that run's late result is rejected in
    // gathered.
    cancelWork();
    m_workKey = {m_form.slides().fileNames(), m_music};
    m_workHost = std::make_shared<render::music::WorkerHost>(m_form.appDataDir());
    // The lambda holds its own copies of these shared pointers, so they stay valid after this
    // object drops or replaces them.
    m_workPercent = std::make_shared<std::atomic<int>>(0);
    m_watcher.setFuture(
        QtConcurrent::run([host = m_workHost, percent = m_workPercent, key = m_workKey] {
            return render::music::gatherTimingFacts(
                *host, key.slideFiles, key.music,
                [percent](double fraction) { *percent = int(std::lround(fraction * 100)); });
        }));
    m_progressTimer.start();
    // Shows 0 % at once instead of an empty label for the timer's first 200 ms.
    showProgress();
}

void Step3Timing::cancelWork()
{
    if (m_workHost)
        m_workHost->ActionCanceled = true;
    m_workHost.reset();
    m_progressTimer.stop();
}

void Step3Timing::gathered()
{
    // A result of work that was cancelled or overtaken is not shown.
    if (!m_workHost || m_workHost->ActionCanceled.load())
        return;
    m_facts = m_watcher.result();
    // m_workKey still names what this run gathered, because a new run would have replaced the host
    // first and been rejected above.
    m_factsKey = m_workKey;
    m_workHost.reset();
    m_progressTimer.stop();
    showPlan();
}

void Step3Timing::showProgress()
{
    if (m_workPercent)
        m_lengths->setText(m_form.messages().message(kAnalysingMessage) +
                           QStringLiteral(" %1 %").arg(m_workPercent->load()));
}

void Step3Timing::showPlan()
{
    // Only the failed file's name, without its folder, is appended to the message.
    if (!m_facts->musicComplete()) {
        m_lengths->setText(m_form.messages().message(kCannotAnalyseMessage) + u' ' +
                           QFileInfo(m_facts->failedMusic).fileName());
        return;
    }
    const TimingPlan plan = render::music::planShow(m_form.slides(), mode(), *m_facts);
    double musicSeconds = 0;
    // The show is compared with the length of the whole music list, file lengths added up.
    for (const render::music::MusicAnalysis& file : m_facts->music)
        musicSeconds += file.seconds;
    const QString music = render::music::formatShowTime(musicSeconds);
    // Planned and NothingToFit show the total frame count, and MusicTooShort shows the shortest
    // one. Each message takes the show length as %1 and the music length as %2.
    switch (plan.status) {
    case TimingPlan::Status::Planned:
        m_lengths->setText(
            m_form.messages().message(kLengthsMessage).arg(seconds(plan.totalFrames), music));
        break;
    case TimingPlan::Status::MusicTooShort:
        m_lengths->setText(
            m_form.messages().message(kTooShortMessage).arg(seconds(plan.shortestFrames), music));
        break;
    case TimingPlan::Status::NothingToFit:
        m_lengths->setText(
            m_form.messages().message(kClipsOnlyMessage).arg(seconds(plan.totalFrames), music));
        break;
    }
}

} // namespace vistarel::app
