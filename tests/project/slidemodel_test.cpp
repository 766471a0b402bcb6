/*
 * Tests the slide model below the project file: IsVideoFile and the extension lists, option
 * positions turned into seconds and milliseconds, the transition catalogue, the SlideList
 * operations that keep each file together with its optional record, and the functions that create
 * or change records across the list. MediaFolder makes real empty files because insertFiles takes
 * only existing ones. tagRecords gives each record Duration 100 plus its index, and durations
 * reads them back, so the test can follow where each record went after a move.
 */
#include "project/mediakind.h"
#include "project/optionlists.h"
#include "project/recordcreation.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistarel::project;

namespace {

// A folder with empty media files named a.jpg, b.jpg, ...
struct MediaFolder
{
    QTemporaryDir dir;
    // Names are the letter a plus i, so file(3) is d.jpg.
    QString file(int i) const { return dir.filePath(QString(QChar(u'a' + i)) + u".jpg"_qs); }
    explicit MediaFolder(int count)
    {
        for (int i = 0; i < count; ++i) {
            QFile f(file(i));
            f.open(QIODevice::WriteOnly);
        }
    }
    QStringList files(int count) const
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << file(i);
        return list;
    }
};

// Marks slide i's record with Duration = 100 + i so that moves can be followed.
void tagRecords(SlideList& slides)
{
    for (int i = 0; i < slides.count(); ++i)
        slides.settingsOnDemand(i).Duration = 100 + i;
}

std::vector<int> durations(const SlideList& slides)
{
    std::vector<int> d;
    for (int i = 0; i < slides.count(); ++i)
        d.push_back(slides.settings(i) ? slides.settings(i)->Duration : -1);
    return d;
}

} // namespace

TEST(IsVideoFile, LooksAtTheExtensionOnly)
{
    // Only the final extension of the last path part counts, in any letter case: a folder named
    // .mp4, an inner .mp4 before .jpg or a name ending in a dot is no video.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"Holiday.MP4", true},        {"clip.Mts", true},      {"x.m2ts", true},
        {"/a.mp4/photo.jpeg", false}, {"archive.mp4.jpg", false}, {"README", false},
        {"dir.avi/README", false},    {"trailing.", false},    {"movie.webm", true},
    };
    for (const auto& [name, video] : cases)
        EXPECT_EQ(IsVideoFile(QString::fromUtf8(name)), video) << name;
}

TEST(MediaMask, LastThirteenEntriesAreTheVideoExtensions)
{
    // The counts pin the lists' sizes, so adding an extension means changing them here too.
    EXPECT_EQ(mediaExtensions().size(), 58);
    EXPECT_EQ(videoExtensions().size(), 13);
    for (const QString& ext : videoExtensions())
        EXPECT_TRUE(IsVideoFile(u"x."_qs + ext)) << ext.toStdString();
    for (const QString& ext : pictureExtensions())
        EXPECT_FALSE(IsVideoFile(u"x."_qs + ext)) << ext.toStdString();
}

TEST(OptionLists, PositionsBecomeSecondsAndMilliseconds)
{
    // Duration positions map to seconds, 16 giving 60; positions outside the list, 17 and -1, give
    // 5.
    EXPECT_EQ(displaySecondsOfDuration(0), 1);
    EXPECT_EQ(displaySecondsOfDuration(4), 5);
    EXPECT_EQ(displaySecondsOfDuration(16), 60);
    EXPECT_EQ(displaySecondsOfDuration(17), 5);
    EXPECT_EQ(displaySecondsOfDuration(-1), 5);
    // The shown values fit 500 ms plus 250 ms per step: 9 gives 2750 and 12 gives 3500.
    EXPECT_EQ(transitionMsOfPosition(0), 500);
    EXPECT_EQ(transitionMsOfPosition(9), 2750);
    EXPECT_EQ(transitionMsOfPosition(12), 3500);
    // A damaged project cannot ask for a transition longer than a minute, or a negative one.
    EXPECT_EQ(transitionMsOfPosition(238), 60000);
    // The extreme int values must still come out at the caps, so the arithmetic may not wrap.
    EXPECT_EQ(transitionMsOfPosition(INT32_MAX), 60000);
    EXPECT_EQ(transitionMsOfPosition(-3), 0);
    EXPECT_EQ(transitionMsOfPosition(INT32_MIN), 0);
    // Values with no audio mode of their own, such as 7 and -1, read as OwnSound.
    EXPECT_EQ(audioModeOf(2), AudioMode::OwnSoundAndMusic);
    EXPECT_EQ(audioModeOf(7), AudioMode::OwnSound);
    EXPECT_EQ(audioModeOf(-1), AudioMode::OwnSound);
}

TEST(TransitionCatalogue, OrdinalsAndIdentifiersMapBothWays)
{
    EXPECT_EQ(transitionIdentifier(0), u"iettNone"_qs);
    EXPECT_EQ(transitionIdentifier(3), u"iettFadeIn"_qs);
    // Identifiers run from 0 to 250; 251 and -1 give an empty string, which the writer puts out as
    // an empty TransitionName.
    EXPECT_EQ(transitionIdentifier(240), u"iettCubeRotateFromBottom2"_qs);
    EXPECT_EQ(transitionIdentifier(250), u"iettPanZoom"_qs);
    EXPECT_TRUE(transitionIdentifier(251).isEmpty());
    EXPECT_TRUE(transitionIdentifier(-1).isEmpty());
    // Every ordinal survives the trip to its identifier and back; lookup by name ignores case and
    // gives no value for an unknown name.
    for (int i = 0; i < kTransitionCount; ++i)
        EXPECT_EQ(transitionOrdinal(transitionIdentifier(i)), i);
    EXPECT_EQ(transitionOrdinal(u"IETTFADEIN"_qs), 3);
    EXPECT_FALSE(transitionOrdinal(u"Nonsense"_qs).has_value());
    // For ordinal 1 the list name is the identifier without its iett prefix.
    EXPECT_EQ(transitionListName(1), u"CrossDissolve"_qs);
}

TEST(SlideList, InsertsOnlyExistingFilesAtThePosition)
{
    MediaFolder media(4);
    SlideList slides;
    // insertFiles returns how many it took: in the second call a folder and a missing path are
    // dropped, and b and c go in at position 1, between a and d.
    EXPECT_EQ(slides.insertFiles({media.file(0), media.file(3)}, 0), 2);
    EXPECT_EQ(slides.insertFiles({media.file(1), media.dir.path(), u"/no/such.jpg"_qs,
                                  media.file(2)},
                                 1),
              2);
    EXPECT_EQ(slides.fileNames(), media.files(4));
    EXPECT_EQ(slides.settings(0), nullptr); // dropped files carry no record
    // appendFile does not check the disk: with four slides already in the list it returns 4.
    EXPECT_EQ(slides.appendFile(u"/missing/but/appended.jpg"_qs), 4);
}

TEST(SlideList, MovesKeepRecordsWithTheirItems)
{
    MediaFolder media(6);
    SlideList slides;
    slides.insertFiles(media.files(6), 0);
    tagRecords(slides);

    // Slides 1 and 3 dropped before slide 5 of six.
    slides.moveSelection({3, 1}, 5);
    EXPECT_EQ(durations(slides), (std::vector<int>{100, 102, 104, 101, 103, 105}));
    EXPECT_EQ(slides.fileName(3), media.file(1));

    // To the front and to the end.
    slides.moveSelection({5}, 0);
    EXPECT_EQ(durations(slides), (std::vector<int>{105, 100, 102, 104, 101, 103}));
    // A position equal to count moves the block to the end.
    slides.moveSelection({0, 1}, slides.count());
    EXPECT_EQ(durations(slides), (std::vector<int>{102, 104, 101, 103, 105, 100}));
    // Onto itself: nothing changes.
    slides.moveSelection({2}, 2);
    slides.moveSelection({2}, 3);
    EXPECT_EQ(durations(slides), (std::vector<int>{102, 104, 101, 103, 105, 100}));
}

TEST(SlideList, DeleteAndClearRemoveItemsWithTheirRecords)
{
    MediaFolder media(4);
    SlideList slides;
    slides.insertFiles(media.files(4), 0);
    tagRecords(slides);
    // Duplicates and out-of-range indexes are ignored, so only slides 0 and 2 go.
    slides.deleteSelection({2, 0, 2, 9});
    EXPECT_EQ(durations(slides), (std::vector<int>{101, 103}));
    slides.clear();
    EXPECT_EQ(slides.count(), 0);
}

TEST(SlideList, EveryMoveIsTakenBackByItsInverseOrder)
{
    // Moves of every block shape to every place in a list of six: the inverse order puts
    // every item (and its record) back.
    MediaFolder media(6);
    SlideList slides;
    slides.insertFiles(media.files(6), 0);
    tagRecords(slides);
    const std::vector<int> start = durations(slides);
    const QList<QList<int>> selections{
        {0}, {5}, {1, 3}, {0, 1, 2}, {4, 2, 2}, {0, 5}, {0, 1, 2, 3, 4, 5}};
    for (const QList<int>& selected : selections) {
        for (int position = 0; position <= 6; ++position) {
            // The order is computed for the list before the move; reordering by its inverse must
            // bring back every tag, also for a selection with a repeated index such as {4, 2, 2}.
            const std::vector<int> order = moveSelectionOrder(6, selected, position);
            slides.moveSelection(selected, position);
            slides.reorder(inverseOrder(order));
            ASSERT_EQ(durations(slides), start) << position;
        }
    }
    // Not a permutation: nothing happens.
    slides.reorder({0, 0, 1, 2, 3, 4});
    slides.reorder({0, 1});
    EXPECT_EQ(durations(slides), start);
    // inverseOrder gives an empty result for a list that is no permutation.
    EXPECT_TRUE(inverseOrder({1, 1}).empty());
}

TEST(SlideList, EntriesGoBackWithCopiesOfTheirRecords)
{
    MediaFolder media(4);
    SlideList slides;
    slides.insertFiles(media.files(3), 0);
    tagRecords(slides);
    // Slide 1 loses its record, so its entry carries none.
    slides.setRecord(1, std::nullopt);
    const SlideEntry first = slides.entry(0);
    const SlideEntry second = slides.entry(1);
    // removeSlides takes a start and a count, here the first two slides.
    slides.removeSlides(0, 2);
    EXPECT_EQ(durations(slides), (std::vector<int>{102}));
    // Entries need no file on disk: a slide whose file went comes back as it was.
    slides.insertEntries(0, {first, second, {u"/gone.jpg"_qs, std::nullopt}});
    EXPECT_EQ(durations(slides), (std::vector<int>{100, -1, -1, 102}));
    EXPECT_EQ(slides.fileName(2), u"/gone.jpg"_qs);
    // The list owns copies: the entry's record is not the list's.
    slides.settings(0)->Duration = 7;
    EXPECT_EQ(first.record->Duration, 100);
    EXPECT_FALSE(slides.entry(9).record.has_value());
    slides.removeSlides(3, 10); // clamped to the list
    EXPECT_EQ(slides.count(), 3);
}

TEST(RecordCreation, EachPathStartsFromItsOwnValues)
{
    // The record for a step-2 edit starts from Duration 4, TransitionDuration 2, Tahoma, white and
    // font size 1, the same values the reader gives absent keys.
    const auto edit = newRecordForStep2Edit();
    EXPECT_EQ(edit->Duration, 4);
    EXPECT_EQ(edit->TransitionDuration, 2);
    EXPECT_EQ(edit->Font, u"Tahoma"_qs);
    EXPECT_EQ(edit->FontColor, kWhite);
    EXPECT_EQ(edit->FontSize, 1);

    MediaFolder media(3);
    SlideList slides;
    slides.insertFiles(media.files(3), 0);
    slides.settingsOnDemand(1).Transition = 17;
    slides.settings(1)->Subtitle = u"kept"_qs;

    // Slides without a record get a new one whose font colour and size are 0, unlike the step-2
    // defaults; slide 1 keeps its transition and subtitle and takes only the new duration.
    applyViewSettingsToAll(slides, 7, true, false);
    const TMyImageInfo* fresh = slides.settings(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Duration, 7);
    EXPECT_TRUE(fresh->Stretch);
    EXPECT_EQ(fresh->TransitionDuration, 2);
    EXPECT_EQ(fresh->FontColor, 0u);
    EXPECT_EQ(fresh->FontSize, 0);
    EXPECT_EQ(slides.settings(1)->Transition, 17);
    EXPECT_EQ(slides.settings(1)->Subtitle, u"kept"_qs);
    EXPECT_EQ(slides.settings(1)->Duration, 7);

    SlideList others;
    others.insertFiles(media.files(2), 0);
    // Only the transition and its duration come from the call; Duration and Font stay those of a
    // new record.
    applyEffectSettingsToAll(others, 5, 8);
    EXPECT_EQ(others.settings(0)->Duration, 4);
    EXPECT_EQ(others.settings(0)->Transition, 5);
    EXPECT_EQ(others.settings(0)->TransitionDuration, 8);
    EXPECT_EQ(others.settings(0)->Font, u"Tahoma"_qs);
}

TEST(RecordCreation, AutomaticEffectsDrawForEverySlideOfTheTarget)
{
    MediaFolder media(4);
    SlideList slides;
    slides.insertFiles(media.files(4), 0);
    slides.settingsOnDemand(1).Transition = 17;
    slides.settings(1)->TransitionDuration = 9;

    int draws = 0;
    // pick counts its calls and returns 30, 31 and on, so each slide's transition shows which draw
    // it got.
    auto pick = [&draws] { return 30 + draws++; };
    // Target slides without an effect, with transition duration 3: slide 1 keeps 17 and 9, yet a
    // draw is still spent on it, so slide 2 gets 32 rather than 31.
    applyAutomaticEffects(slides, AutoEffectTarget::SlidesWithoutEffect, 0, 3, pick);
    EXPECT_EQ(draws, 4); // one number per slide, kept effects included
    EXPECT_EQ(slides.settings(0)->Transition, 30);
    EXPECT_EQ(slides.settings(1)->Transition, 17);
    EXPECT_EQ(slides.settings(1)->TransitionDuration, 9);
    EXPECT_EQ(slides.settings(2)->Transition, 32);
    EXPECT_EQ(slides.settings(2)->Duration, 4);
    EXPECT_EQ(slides.settings(2)->TransitionDuration, 3);
    EXPECT_EQ(slides.settings(3)->FontColor, 0u);

    // The current slide, index 1, is overwritten though it had an effect, with a single draw and
    // duration 5.
    applyAutomaticEffects(slides, AutoEffectTarget::CurrentSlide, 1, 5, pick);
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(slides.settings(1)->Transition, 34);
    EXPECT_EQ(slides.settings(1)->TransitionDuration, 5);

    // AllSlides replaces every transition, here with 0.
    applyAutomaticEffects(slides, AutoEffectTarget::AllSlides, 0, 1, [] { return 0; });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slides.settings(i)->Transition, 0);
}
