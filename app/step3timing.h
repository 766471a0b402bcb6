#pragma once

#include "project/optionlists.h"
#include "render/music/showtiming.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace vistarel::app {

class TFormMain;

// The step-3 row "Zeitablauf:" (ElComboBoxStep3Timing: as set, fit to the music, on the
// beat) with the show's length beside the music's (LabelStep3TimingLength). The lengths
// follow every change of the choice or the music list, and the slides whenever the page
// is shown; the clips are probed and the music analysed on a worker thread (from the cache
// when it can), with the analysis' progress in the label meanwhile.
class Step3Timing : public QObject
{
    Q_OBJECT

public:
    // Builds the row's widgets into `grid` at `row` (label, choice, lengths).
    Step3Timing(TFormMain& form, QGridLayout* grid, int row, QWidget* parent);
    ~Step3Timing() override;

    project::TimingMode mode() const;
    // Sets the choice from data (a loaded or new project): not a user edit. The lengths
    // follow with the next setMusic.
    void setMode(project::TimingMode mode);
    // The music list to time the show to (empty: no music) and whether the row is shown
    // (with the music controls); refreshes the lengths once.
    void setMusic(const QStringList& files, bool visible);
    // Computes the lengths again (the slides may have changed).
    void refresh();

    QComboBox* choice() const { return m_choice; }
    QLabel* lengths() const { return m_lengths; }

signals:
    void modeChosen(); // the user chose another timing

private:
    void startGathering();
    void gathered();
    void showProgress();
    void showPlan();
    void cancelWork();

    TFormMain& m_form;
    QLabel* m_label = nullptr;
    QComboBox* m_choice = nullptr;
    QLabel* m_lengths = nullptr;
    QStringList m_music;
    bool m_visible = false;

    // What the facts in hand were gathered for, and the work gathering new ones.
    struct FactsKey
    {
        QStringList slideFiles;
        QStringList music;
        friend bool operator==(const FactsKey&, const FactsKey&) = default;
    };
    FactsKey m_factsKey;
    std::optional<render::music::TimingFacts> m_facts;
    FactsKey m_workKey;
    std::shared_ptr<render::music::WorkerHost> m_workHost;
    std::shared_ptr<std::atomic<int>> m_workPercent;
    QFutureWatcher<render::music::TimingFacts> m_watcher;
    QTimer m_progressTimer;
};

} // namespace vistarel::app
