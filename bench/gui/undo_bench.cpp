// bench_undo: the memory the undo history holds after 1,000 steps on a list of 2,000
// slides, for a mix of the edits a user makes and for each kind of step alone, and the
// time of the heaviest undo ("Liste leeren" of all 2,000 slides). Goal: under 50 MiB.
//
// The history's share is measured as the heap in use (malloc) with the steps kept minus
// the heap once they are dropped, the slide list being the same both times.
//
// usage: bench_undo [--slides N] [--steps N]
#include "app/edithistory.h"
#include "app/settingssteps.h"
#include "app/slidesteps.h"
#include "project/slidelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace vistarel;

namespace {

constexpr double kGoalMiB = 50;

double heapMiB()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A subtitle as the editor stores it: the RTF and the editor's snapshot in hexadecimal.
QString rtfOf(int n)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Tahoma;}}"
                          "{\\colortbl;\\red255\\green255\\blue255;}\\pard\\qc\\f0\\fs56\\cf1 "
                          "Sommer am Gardasee, Bild %1\\par}")
        .arg(n);
}

QString snapshotHexOf(int n)
{
    // An editor snapshot is a small HTML document: some 1,500 bytes, 3,000 hex digits.
    QString hex;
    hex.reserve(3000);
    for (int i = 0; i < 1500; ++i)
        hex += QStringLiteral("%1").arg((i * 7 + n) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

struct Fixture
{
    QTemporaryDir dir;
    QStringList files; // slides 0..n-1, then spare files for drops

    explicit Fixture(int count)
    {
        for (int i = 0; i < count + 50; ++i) {
            files << dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
            QFile(files.last()).open(QIODevice::WriteOnly);
        }
    }

    // The list of a finished show: every slide with a record, one in four with a subtitle.
    void fill(project::SlideList& slides, int count) const
    {
        slides.clear();
        slides.insertFiles(files.mid(0, count), 0);
        for (int i = 0; i < count; ++i) {
            project::TMyImageInfo& r = slides.settingsOnDemand(i);
            r.Transition = 1 + i % 240;
            if (i % 4 == 0) {
                r.Subtitle = rtfOf(i);
                r.SubtitleEdit = snapshotHexOf(i);
            }
        }
    }
};

// One kind of edit, made on the history as the pages make it.
using Edit = std::function<void(app::EditHistory&, std::mt19937&, int step)>;

void settingEdit(app::EditHistory& h, std::mt19937& random, int)
{
    const int index = int(random() % unsigned(h.slides().count()));
    const project::TMyImageInfo* r = h.slides().settings(index);
    project::TMyImageInfo after = r ? *r : *project::newRecordForStep2Edit();
    after.Duration = int(random() % 17);
    h.push(new app::SlideSettingsStep(h, index, r ? std::optional(*r) : std::nullopt, after));
}

// A burst of five commits of one subtitle: one step.
void subtitleEdit(app::EditHistory& h, std::mt19937& random, int step)
{
    const int index = int(random() % unsigned(h.slides().count()));
    for (int commit = 0; commit < 5; ++commit) {
        const project::TMyImageInfo* r = h.slides().settings(index);
        project::TMyImageInfo after = r ? *r : *project::newRecordForStep2Edit();
        after.Subtitle = rtfOf(step * 10 + commit);
        after.SubtitleEdit = snapshotHexOf(step * 10 + commit);
        h.push(new app::SlideSettingsStep(h, index, r ? std::optional(*r) : std::nullopt, after,
                                          app::SlideSettingsStep::Kind::Subtitle,
                                          commit == 0 ? app::Typing::NewStep
                                                      : app::Typing::Continues));
    }
}

void moveEdit(app::EditHistory& h, std::mt19937& random, int)
{
    const int count = h.slides().count();
    QList<int> rows;
    for (int k = 0; k < 1 + int(random() % 5); ++k)
        rows << int(random() % unsigned(count));
    h.push(new app::MoveSlidesStep(h, rows, int(random() % unsigned(count + 1))));
}

// One or two slides: a thousand such steps leave some of the 2,000.
void deleteEdit(app::EditHistory& h, std::mt19937& random, int)
{
    QList<int> rows;
    for (int k = 0; k < 1 + int(random() % 2) && h.slides().count() > 2; ++k)
        rows << int(random() % unsigned(h.slides().count()));
    h.push(new app::DeleteSlidesStep(h, rows));
}

Edit dropEdit(const Fixture& f, int slides)
{
    return [&f, slides](app::EditHistory& h, std::mt19937& random, int) {
        const int first = slides + int(random() % 45);
        h.push(new app::InsertSlidesStep(h, f.files.mid(first, 5),
                                         int(random() % unsigned(h.slides().count()))));
    };
}

void applyViewEdit(app::EditHistory& h, std::mt19937& random, int)
{
    h.push(new app::ApplyViewToAllStep(h, int(random() % 17), random() % 2, random() % 2,
                                       int(random() % 8), int(random() % 5)));
}

void applyEffectEdit(app::EditHistory& h, std::mt19937& random, int)
{
    h.push(new app::ApplyEffectToAllStep(h, int(random() % 241), int(random() % 10)));
}

void automaticEffectsEdit(app::EditHistory& h, std::mt19937& random, int)
{
    h.push(new app::AutomaticEffectsStep(h, project::AutoEffectTarget::AllSlides, 0,
                                         int(random() % 10), random() % 2 != 0,
                                         [&random] { return int(random() % 241); }));
}

void outputEdit(app::EditHistory& h, std::mt19937& random, int step)
{
    project::OutputSettings before;
    before.MusicFiles = {QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")};
    project::OutputSettings after = before;
    after.ResolutionIndex = int(random() % 8);
    after.OutputFile = QStringLiteral("/videos/Show %1.mp4").arg(step);
    h.push(new app::OutputSettingsStep(h, before, after));
}

// "Liste leeren", then all slides dropped again: two steps.
Edit clearAndDropEdit(const Fixture& f, int slides)
{
    return [&f, slides](app::EditHistory& h, std::mt19937&, int step) {
        if (step % 2 == 0)
            h.push(new app::ClearSlidesStep(h));
        else
            h.push(new app::InsertSlidesStep(h, f.files.mid(0, slides), 0));
    };
}

// A session's mix: mostly one slide's settings, now and then something bigger.
Edit mixedEdit(const Fixture& f, int slides)
{
    const std::vector<std::pair<int, Edit>> kinds{
        {45, settingEdit},    {10, subtitleEdit},        {10, moveEdit},
        {5, deleteEdit},      {5, dropEdit(f, slides)},  {5, applyViewEdit},
        {5, applyEffectEdit}, {5, automaticEffectsEdit}, {10, outputEdit}};
    return [kinds](app::EditHistory& h, std::mt19937& random, int step) {
        int pick = int(random() % 100);
        for (const auto& [weight, edit] : kinds) {
            if (pick < weight) {
                edit(h, random, step);
                return;
            }
            pick -= weight;
        }
    };
}

struct Result
{
    double historyMiB;
    double msPerStep;
    int kept;
};

Result run(const Fixture& f, int slides, int steps, const Edit& edit)
{
    project::SlideList list;
    f.fill(list, slides);
    app::EditHistory history(list);
    std::mt19937 random(20240613);
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; step < steps; ++step)
        edit(history, random, step);
    const double ms = double(clock.nsecsElapsed()) / 1e6 / steps;
    const int kept = history.stack().count();
    const double with = heapMiB();
    history.startOver(false);
    return {with - heapMiB(), ms, kept};
}

void report(const char* name, const Result& r)
{
    std::printf("%-44s %8.2f MiB  %7.3f ms/step  %5d steps kept  %s\n", name, r.historyMiB,
                r.msPerStep, r.kept, r.historyMiB < kGoalMiB ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int slides = 2000;
    int steps = 1000;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--slides")
            slides = args[i + 1].toInt();
        else if (args[i] == u"--steps")
            steps = args[i + 1].toInt();
    }
    const Fixture f(slides);
    std::printf("%d steps on %d slides (goal: under %.0f MiB each)\n", steps, slides, kGoalMiB);
    report("a session's mix", run(f, slides, steps, mixedEdit(f, slides)));
    report("one slide's setting", run(f, slides, steps, settingEdit));
    report("a subtitle (five commits each)", run(f, slides, steps, subtitleEdit));
    report("moving 1-5 slides", run(f, slides, steps, moveEdit));
    report("deleting 1-2 slides", run(f, slides, steps, deleteEdit));
    report("dropping 5 files", run(f, slides, steps, dropEdit(f, slides)));
    report("display settings to all slides", run(f, slides, steps, applyViewEdit));
    report("effect to all slides", run(f, slides, steps, applyEffectEdit));
    report("automatic effects for all slides", run(f, slides, steps, automaticEffectsEdit));
    report("a step-3 setting", run(f, slides, steps, outputEdit));
    report("\"Liste leeren\" and all dropped again",
           run(f, slides, steps, clearAndDropEdit(f, slides)));

    // The heaviest single undo: "Liste leeren" of the whole list, and its redo.
    project::SlideList list;
    f.fill(list, slides);
    app::EditHistory history(list);
    history.push(new app::ClearSlidesStep(history));
    QElapsedTimer clock;
    clock.start();
    history.undo();
    const double undoMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    history.redo();
    std::printf("undo of \"Liste leeren\" of %d slides: %.1f ms, its redo %.1f ms\n", slides,
                undoMs, double(clock.nsecsElapsed()) / 1e6);
    return 0;
}
