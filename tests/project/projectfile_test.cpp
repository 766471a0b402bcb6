/*
 * Tests the project file's writer, reader and saver against each other. buildProjectFile turns a
 * SlideList and OutputSettings into the exact bytes of an INI-like file, saveProjectFile puts
 * those bytes on disk, and readProjectFile fills a list and settings from a file and reports a
 * LoadResult status. The fixture makes the media files the reader looks for, writes raw bytes for
 * the reader to meet, and reads saved bytes back. A recovery file from buildRecoveryFile is the
 * project's bytes followed by the name of the project it belongs to, and it loads like a project.
 */
#include "project/optionlists.h"
#include "project/projectfile.h"
#include "project/recoveryfile.h"
#include "project/slidelist.h"
#include "tests/common/writelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vistarel::project;

namespace {

// Written out as Version=2201, its four numbers in a row, as the writer test's expected text
// shows.
const VersionNumbers kVersion{2, 2, 0, 1};

// Each test gets its own QTemporaryDir, removed with the fixture, so file names can repeat from
// test to test.
struct ProjectFixture : ::testing::Test
{
    QTemporaryDir dir;

    // Makes an empty file and returns its path; the reader treats a slide's media as missing
    // unless the file exists, so a Filename a test wants loaded must come from here.
    QString media(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // Truncate matters because a test may write several files under the default name p.vrj, and a
    // shorter second file must not keep the first one's tail.
    QString write(const QByteArray& bytes, const QString& name = u"p.vrj"_qs)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // A project file from "\n"-separated lines, with the given line break.
    QByteArray lines(QString text, const QString& lineBreak = u"\r\n"_qs)
    {
        // One text can be tried as CRLF, LF or CR this way; the default CRLF is the break the
        // writer itself puts out.
        text.replace(u'\n', lineBreak);
        return text.toUtf8();
    }
};

} // namespace

TEST_F(ProjectFixture, WriterProducesTheFileLineForLine)
{
    // Only the first slide gets a record, so the second is written from what a slide without a
    // record gets: Duration=4, TransitionDuration=2, FontSize=0 and white as $00FFFFFF.
    SlideList slides;
    slides.appendFile(u"/m/a.jpg"_qs);
    slides.appendFile(u"/m/b.mp4"_qs);
    TMyImageInfo& r = slides.settingsOnDemand(0);
    r.Duration = 2;
    r.Transition = 1;
    r.TransitionDuration = 0;
    r.BlurBackground = true;
    r.Subtitle = u"{\\rtf1 ä}"_qs;
    r.SubtitleEdit = u"ABCD"_qs;
    r.FontColor = 0x0000FF;
    OutputSettings out;
    out.MusicIndex = 0;
    out.MusicFiles = {u"/m/1.mp3"_qs, u"/m/2.mp3"_qs};
    out.OutputFile = u"/v/Show.mp4"_qs;

    // In the first block 0x0000FF is written by its name clRed, the flags as True and False, and
    // the subtitle as RTF: followed by hex digits.
    const QByteArray expected =
        "[Settings]\r\nVersion=2201\r\nResolutionIndex=0\r\nResolutionX=1920\r\nResolutionY=1080\r\n"
        "MusicIndex=0\r\nMusicRepeat=1\r\nMusicFile=/m/1.mp3|/m/2.mp3\r\nOutputFile=/v/Show.mp4\r\n"
        "\r\n"
        "[Image0]\r\nFilename=/m/a.jpg\r\nDuration=2\r\nTransition=1\r\n"
        "TransitionName=iettCrossDissolve\r\nTransitionDuration=0\r\nStretch=False\r\n"
        "BlurBackground=True\r\nSubtitle=RTF:7B5C7274663120C3A47D\r\nSubtitleEdit=ABCD\r\n"
        "Font=Tahoma\r\nFontColor=clRed\r\nFontSize=1\r\nAudioMode=0\r\n\r\n"
        "[Image1]\r\nFilename=/m/b.mp4\r\nDuration=4\r\nTransition=0\r\nTransitionName=iettNone\r\n"
        "TransitionDuration=2\r\nStretch=False\r\nBlurBackground=False\r\nSubtitle=\r\n"
        "SubtitleEdit=\r\nFont=Tahoma\r\nFontColor=$00FFFFFF\r\nFontSize=0\r\nAudioMode=0\r\n\r\n";
    EXPECT_EQ(buildProjectFile(slides, out, kVersion), expected);

    SlideList empty;
    // With no slides the file is just the [Settings] block and its closing blank line, that is the
    // expected text cut just before [Image0].
    EXPECT_EQ(buildProjectFile(empty, out, kVersion), expected.left(expected.indexOf("[Image0]")));

    // Ordinal 251 lies past the catalogue's last transition, so TransitionName is written empty
    // while Transition keeps the number.
    r.Transition = 251;
    EXPECT_TRUE(buildProjectFile(slides, out, kVersion).contains("TransitionName=\r\n"));

    // The music timing is written, after the output file, only when it is not "as set".
    out.MusicTiming = 2;
    EXPECT_TRUE(buildProjectFile(slides, out, kVersion)
                    .contains("OutputFile=/v/Show.mp4\r\nMusicTiming=2\r\n\r\n[Image0]"));
}

TEST_F(ProjectFixture, RoundTripIsByteIdenticalAndKeepsEveryField)
{
    // Every field is set away from its default and differs from slide to slide, so a field the
    // reader drops, or mixes up between slides, shows in the comparison.
    SlideList slides;
    for (int i = 0; i < 3; ++i) {
        slides.appendFile(media(QStringLiteral("s%1.jpg").arg(i)));
        TMyImageInfo& r = slides.settingsOnDemand(i);
        r.Duration = 16 - i;
        r.Transition = 200 + i;
        r.TransitionDuration = 9 - i;
        r.Stretch = i == 1;
        r.BlurBackground = i == 2;
        r.Subtitle = i == 0 ? u"{\\rtf1\\ansi Zeile\\par »x«}"_qs : u"plain"_qs;
        r.SubtitleEdit = u"00FF"_qs;
        r.Font = u"DejaVu Sans"_qs;
        r.FontColor = 0x123456 * i;
        r.FontSize = i;
        r.AudioMode = i;
    }
    OutputSettings out;
    out.ResolutionIndex = 7;
    out.ResolutionX = u"640"_qs;
    // ResolutionY is held as text: a value that is no number, such as 36x, must go through writer
    // and reader unchanged.
    out.ResolutionY = u"36x"_qs;
    out.MusicIndex = 0;
    out.MusicRepeat = 0;
    out.MusicFiles = {u"/z.mp3"_qs, u"/a.mp3"_qs, u"/m.mp3"_qs};
    out.OutputFile = u"/ü/Show.mp4"_qs;
    out.MusicTiming = 1;

    const QByteArray first = buildProjectFile(slides, out, kVersion);
    // Saving through saveProjectFile makes the round trip cover the saver as well.
    ASSERT_TRUE(saveProjectFile(dir.filePath(u"a.vrj"_qs), first).ok);
    SlideList loaded;
    OutputSettings loadedOut;
    const LoadResult result = readProjectFile(dir.filePath(u"a.vrj"_qs), loaded, loadedOut);
    ASSERT_EQ(result.status, LoadResult::Status::Loaded);
    ASSERT_EQ(loaded.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.fileName(i), slides.fileName(i));
        EXPECT_EQ(*loaded.settings(i), *slides.settings(i)) << i;
    }
    EXPECT_EQ(loadedOut, out);
    // Writing the loaded project again must give the same bytes, which checks key order and number
    // formats as well as values.
    EXPECT_EQ(buildProjectFile(loaded, loadedOut, kVersion), first);
}

TEST_F(ProjectFixture, MotionKeysFollowTheRecordAndAreWrittenOnlyWhenSet)
{
    SlideList slides;
    for (int i = 0; i < 3; ++i)
        slides.appendFile(media(QStringLiteral("m%1.jpg").arg(i)));
    // Custom with both rectangles and a strength of its own.
    TMyImageInfo& custom = slides.settingsOnDemand(0);
    // Motion 8 is the custom kind: only with it are MotionStrength and both rectangles written,
    // each as x,y,width,height with fractions such as 10.5 and 400.25 kept.
    custom.Motion = 8;
    custom.MotionStrength = 4;
    custom.MotionStart = QRectF(0, 10.5, 1600, 900);
    custom.MotionEnd = QRectF(400.25, 300, 1200, 675);
    // A preset keeps rectangles from an earlier custom choice, which are not written.
    TMyImageInfo& zoom = slides.settingsOnDemand(1);
    zoom.Motion = 2;
    zoom.MotionStart = QRectF(1, 2, 3, 4);
    // Defaults only: the block ends with AudioMode as before.
    slides.settingsOnDemand(2);
    const QByteArray file = buildProjectFile(slides, OutputSettings{}, kVersion);
    EXPECT_TRUE(file.contains("AudioMode=0\r\nMotion=8\r\nMotionStrength=4\r\n"
                              "MotionStart=0,10.5,1600,900\r\nMotionEnd=400.25,300,1200,675\r\n\r\n"
                              "[Image1]"));
    EXPECT_TRUE(file.contains("AudioMode=0\r\nMotion=2\r\n\r\n[Image2]"));
    EXPECT_TRUE(file.endsWith("AudioMode=0\r\n\r\n"));

    const QString path = write(file);
    SlideList loaded;
    OutputSettings out;
    ASSERT_EQ(readProjectFile(path, loaded, out).status, LoadResult::Status::Loaded);
    ASSERT_EQ(loaded.count(), 3);
    // The custom record comes back whole; the preset's rectangle was never written, so it loads
    // null, and a record with no motion keys loads motion 0 with strength 1.
    EXPECT_EQ(*loaded.settings(0), custom);
    EXPECT_EQ(loaded.settings(1)->Motion, 2);
    EXPECT_TRUE(loaded.settings(1)->MotionStart.isNull());
    EXPECT_EQ(loaded.settings(2)->Motion, 0);
    EXPECT_EQ(loaded.settings(2)->MotionStrength, 1);
    // Because the preset's stray rectangle was never written, the rebuilt file still matches byte
    // for byte.
    EXPECT_EQ(buildProjectFile(loaded, out, kVersion), file);
}

TEST_F(ProjectFixture, MotionValuesThatCannotBeUsedLoadAsNone)
{
    const QString a = media(u"a.jpg"_qs);
    // Image0 and Image1 hold rectangles the reader must refuse: zero width, only three numbers,
    // letters and nan. Image2 has a motion and strength it cannot use but a rectangle that is
    // still read despite the spaces around its numbers.
    const QString path = write(lines(
        u"[Image0]\nFilename=%1\nMotion=8\nMotionStart=1,2,0,4\nMotionEnd=1,2,3\n"
        "[Image1]\nFilename=%1\nMotion=8\nMotionStart=a,b,c,d\nMotionEnd=nan,1,2,3\n"
        "[Image2]\nFilename=%1\nMotion=99\nMotionStrength=x\nMotionStart= 5 , 6 , 7 , 8 \n"_qs.arg(a)));
    SlideList slides;
    OutputSettings out;
    ASSERT_EQ(readProjectFile(path, slides, out).status, LoadResult::Status::Loaded);
    ASSERT_EQ(slides.count(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(slides.settings(i)->MotionStart.isNull()) << i;
        EXPECT_TRUE(slides.settings(i)->MotionEnd.isNull()) << i;
    }
    // An unknown motion is kept as stored (and treated as none), like other numbers.
    EXPECT_EQ(slides.settings(2)->Motion, 99);
    EXPECT_EQ(motionKindOf(slides.settings(2)->Motion), MotionKind::None);
    EXPECT_EQ(slides.settings(2)->MotionStrength, 1);
    EXPECT_EQ(slides.settings(2)->MotionStart, QRectF(5, 6, 7, 8));
    // Motion 99 is not the custom kind, so only the Motion key is written back and the readable
    // MotionStart is left out.
    EXPECT_TRUE(buildProjectFile(slides, out, kVersion).contains("Motion=99\r\n\r\n"));
}

TEST_F(ProjectFixture, ARecoveryFileLoadsAsTheProjectAndNamesItsFile)
{
    SlideList slides;
    slides.appendFile(media(u"a.jpg"_qs));
    slides.settingsOnDemand(0).Transition = 17;
    OutputSettings out;
    out.OutputFile = u"/v/Show.mp4"_qs;
    const QString original = u"/home/u/Urlaub Gardasee.vrj"_qs;
    // The original project's path rides along in the recovery bytes, so whoever loads it can tell
    // which file the recovered project stands for.
    const QByteArray recovery = buildRecoveryFile(slides, out, original);
    // The project file's bytes come first, unchanged.
    EXPECT_TRUE(recovery.startsWith(buildProjectFile(slides, out)));
    // recoveredProjectFile works on decoded text; a recovery file with no original name and a
    // plain project file both give an empty string.
    EXPECT_EQ(recoveredProjectFile(QString::fromUtf8(recovery)), original);
    EXPECT_EQ(recoveredProjectFile(QString::fromUtf8(buildRecoveryFile(slides, out, {}))),
              QString());
    EXPECT_EQ(recoveredProjectFile(QString::fromUtf8(buildProjectFile(slides, out))), QString());

    // The appended name does not disturb the reader: the recovery file loads to the same slide and
    // settings.
    SlideList loaded;
    OutputSettings loadedOut;
    ASSERT_EQ(readProjectFile(write(recovery), loaded, loadedOut).status,
              LoadResult::Status::Loaded);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(*loaded.settings(0), *slides.settings(0));
    EXPECT_EQ(loadedOut, out);
}

TEST_F(ProjectFixture, ReaderRulesForValues)
{
    const QString a = media(u"a.jpg"_qs);
    // MusicFile is split at bars, blank entries are dropped, and a quoted entry may hold a bar and
    // a doubled quote; three paths remain, as the expected list shows.
    const QString path = write(lines(
        u"[Settings]\nMusicFile=C:\\a.mp3| |C:\\b.mp3|\"q|uoted\"\" \"|\nResolutionX=1280\n"
        "[Image0]\nFilename=%1\nTransitionName=iettFadeIn\nTransition=1\nStretch=1\nSubtitle=RTF:7B5C72746631\n"
        "[Image1]\nFilename=%1\nTransitionName=iettfadein\nStretch=yes\nFontColor=255\n"
        "[Image2]\nFilename=%1\nTransitionName=Nonsense\nTransition=5\nFontColor=clRed\nSubtitle=Hello\n"
        "[Image3]\nFilename=%1\nDuration=99999999999\nFontColor=$000000FF\nFontSize=x\n"_qs.arg(a)));
    SlideList slides;
    OutputSettings out;
    ASSERT_EQ(readProjectFile(path, slides, out).status, LoadResult::Status::Loaded);
    ASSERT_EQ(slides.count(), 4);
    // TransitionName wins over Transition and is matched in any letter case, so Image0 and Image1
    // both get 3 (iettFadeIn); an unknown name falls back to the Transition number, 5 for Image2.
    EXPECT_EQ(slides.settings(0)->Transition, 3);
    EXPECT_EQ(slides.settings(1)->Transition, 3);
    EXPECT_EQ(slides.settings(2)->Transition, 5);
    // For Stretch the value 1 loads as true, while yes loads as false.
    EXPECT_TRUE(slides.settings(0)->Stretch);
    EXPECT_FALSE(slides.settings(1)->Stretch);
    // An RTF: value is hex-coded text that the reader turns back into the subtitle; a value
    // without the prefix is taken as it stands.
    EXPECT_EQ(slides.settings(0)->Subtitle, u"{\\rtf1"_qs);
    EXPECT_EQ(slides.settings(2)->Subtitle, u"Hello"_qs);
    // 255, clRed and $000000FF are three spellings that all load as 0x0000FF.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(slides.settings(i)->FontColor, 0x0000FFu) << i;
    // Missing keys take the reader's defaults; unreadable numbers too.
    const TMyImageInfo& d = *slides.settings(3);
    // 99999999999 does not fit the field and x is no number, so Duration and FontSize load the
    // same values they get when the key is absent.
    EXPECT_EQ(d.Duration, 4);
    EXPECT_EQ(d.TransitionDuration, 2);
    EXPECT_EQ(d.FontSize, 1);
    EXPECT_EQ(d.Font, u"Tahoma"_qs);
    // Image0 names no FontColor and so loads white.
    EXPECT_EQ(slides.settings(0)->FontColor, 0xFFFFFFu);
    EXPECT_EQ(out.MusicFiles,
              (QStringList{u"C:\\a.mp3"_qs, u"C:\\b.mp3"_qs, u"q|uoted\""_qs}));
    // Setting ResolutionX alone leaves ResolutionY at 1080, and MusicIndex and MusicTiming, absent
    // from the file, load as 1 and 0.
    EXPECT_EQ(out.ResolutionX, u"1280"_qs);
    EXPECT_EQ(out.ResolutionY, u"1080"_qs);
    EXPECT_EQ(out.MusicIndex, 1);
    EXPECT_EQ(out.MusicTiming, 0);
}

TEST_F(ProjectFixture, SlideSectionsEndAtTheFirstGap)
{
    const QString a = media(u"a.jpg"_qs);
    SlideList slides;
    OutputSettings out;
    // Slide sections are read from [Image0] upward and stop at the first missing number: a file
    // starting at [Image1] gives none, and [Image2] after [Image0] is never reached.
    readProjectFile(write(lines(u"[Image1]\nFilename=%1\n"_qs.arg(a))), slides, out);
    EXPECT_EQ(slides.count(), 0);
    readProjectFile(write(lines(u"[Image0]\nFilename=%1\n[Image2]\nFilename=%1\n"_qs.arg(a))),
                    slides, out);
    EXPECT_EQ(slides.count(), 1);
}

TEST_F(ProjectFixture, LoadsAnyLineBreakEncodingAndKeyCase)
{
    // The media name holds a non-ASCII letter and a space, which every encoding below must carry
    // into Filename intact.
    const QString a = media(u"ä b.jpg"_qs);
    const QString text = u"[SETTINGS]\nresolutionindex=3\n[image0]\nFILENAME=%1\nduration=7\n"_qs.arg(a);
    // UTF-16 little-endian with its byte-order mark, built from the CRLF text's code units.
    QByteArray utf16(QByteArray("\xFF\xFE", 2));
    const QString crlf = QString(text).replace(u'\n', u"\r\n"_qs);
    utf16.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
    // CRLF, LF, CR, UTF-8 with a byte-order mark, UTF-16, and a file mixing all three breaks with
    // no break after its last line; section and key names differ in letter case from the usual
    // spelling.
    const std::vector<QByteArray> variants = {
        lines(text, u"\r\n"_qs), lines(text, u"\n"_qs), lines(text, u"\r"_qs),
        "\xEF\xBB\xBF" + lines(text), utf16,
        lines(u"[Settings]\r\nResolutionIndex=3\n[Image0]\rFilename=%1\r\nDuration=7"_qs.arg(a)),
    };
    for (size_t i = 0; i < variants.size(); ++i) {
        SlideList slides;
        OutputSettings out;
        ASSERT_EQ(readProjectFile(write(variants[i]), slides, out).status,
                  LoadResult::Status::Loaded);
        ASSERT_EQ(slides.count(), 1) << i;
        EXPECT_EQ(slides.fileName(0), a) << i;
        EXPECT_EQ(slides.settings(0)->Duration, 7) << i;
        EXPECT_EQ(out.ResolutionIndex, 3) << i;
    }
}

TEST_F(ProjectFixture, MissingMediaIsSkippedOrEndsTheLoad)
{
    const QString a = media(u"a.jpg"_qs);
    // Image1 names a file that is gone and Image3 has no Filename line; both reach onMissingMedia,
    // the second with an empty name.
    const QString path = write(lines(
        u"[Settings]\nResolutionIndex=2\n[Image0]\nFilename=%1\n[Image1]\nFilename=%2\n"
        "[Image2]\nFilename=%1\n[Image3]\n"_qs.arg(a, dir.filePath(u"gone.jpg"_qs))));
    QStringList asked;
    LoadCallbacks skip;
    skip.onMissingMedia = [&](const QString& f) {
        asked << f;
        return MissingMediaAnswer::Skip;
    };
    SlideList slides;
    OutputSettings out;
    // Skip drops each missing slide and goes on, leaving Image0 and Image2, and the settings are
    // read as usual.
    LoadResult result = readProjectFile(path, slides, out, skip);
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
    EXPECT_EQ(slides.count(), 2);
    EXPECT_EQ(asked, (QStringList{dir.filePath(u"gone.jpg"_qs), QString()}));
    EXPECT_EQ(out.ResolutionIndex, 2);

    LoadCallbacks abort;
    abort.onMissingMedia = [](const QString&) { return MissingMediaAnswer::Abort; };
    SlideList aborted;
    OutputSettings untouched;
    untouched.OutputFile = u"kept"_qs;
    // Abort ends the load with nothing applied: the list stays empty and the settings keep their
    // earlier values, not even ResolutionIndex=2 is taken over.
    result = readProjectFile(path, aborted, untouched, abort);
    EXPECT_EQ(result.status, LoadResult::Status::Aborted);
    EXPECT_EQ(aborted.count(), 0);
    EXPECT_EQ(untouched.OutputFile, u"kept"_qs);
    EXPECT_EQ(untouched.ResolutionIndex, 0);
}

TEST_F(ProjectFixture, RefusesOrSurvivesFilesThatAreNoProject)
{
    SlideList slides;
    OutputSettings out;
    EXPECT_EQ(readProjectFile(dir.filePath(u"none.vrj"_qs), slides, out).status,
              LoadResult::Status::FileNotFound);
    // A folder or a pipe is said to be what it is (and a pipe is never read from).
    const LoadResult folder = readProjectFile(dir.path(), slides, out);
    EXPECT_EQ(folder.status, LoadResult::Status::Unreadable);
    EXPECT_TRUE(folder.error.contains(u"folder"_qs)) << qPrintable(folder.error);
    const QString fifo = dir.filePath(u"pipe.vrj"_qs);
    // Nothing ever writes into the pipe, so a read from it would block the test; the Unreadable
    // result shows the file's type is looked at before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const LoadResult pipe = readProjectFile(fifo, slides, out);
    EXPECT_EQ(pipe.status, LoadResult::Status::Unreadable);
    EXPECT_TRUE(pipe.error.contains(u"not a regular file"_qs)) << qPrintable(pipe.error);

    // 70000 pseudo-random bytes, then broken section headers and a 100000-character Filename: the
    // reader must finish and load nothing rather than fail.
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk.append(char((i * 7919) % 256));
    junk.append("\n[Image0\n[Image0]]\nFilename=" + QByteArray(100000, 'x') + "\n");
    EXPECT_EQ(readProjectFile(write(junk), slides, out).status, LoadResult::Status::Loaded);
    EXPECT_EQ(slides.count(), 0);

    QFile huge(dir.filePath(u"huge.vrj"_qs));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over kMaxProjectFileBytes is enough for the reader to refuse the file as Unreadable
    // with a message.
    ASSERT_TRUE(huge.resize(kMaxProjectFileBytes + 1)); // sparse
    huge.close();
    const LoadResult refused = readProjectFile(huge.fileName(), slides, out);
    EXPECT_EQ(refused.status, LoadResult::Status::Unreadable);
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST_F(ProjectFixture, SavingReplacesTheOldFileWholeOrNotAtAll)
{
    // The new content is shorter than the old, so a leftover tail would show if the file were
    // overwritten in place instead of replaced.
    const QString path = write("old project");
    ASSERT_TRUE(saveProjectFile(path, "new").ok);
    EXPECT_EQ(read(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left over

    // A missing parent folder and a path that is a folder both fail, and neither touches the file
    // saved above.
    const SaveResult failed = saveProjectFile(dir.filePath(u"missing/folder/p.vrj"_qs), "x");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    const SaveResult onFolder = saveProjectFile(dir.path(), "x");
    EXPECT_FALSE(onFolder.ok);
    EXPECT_EQ(read(path), "new");
}

TEST_F(ProjectFixture, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    const QByteArray old = lines(u"[Settings]\nOutputFile=old.mp4\n"_qs);
    const QString path = write(old);
    const QByteArray bigger(4096, 'x');
    {
        // Under a WriteLimit of 1024 bytes the 4096-byte save fails with a message; the inner
        // block ends the limit before the old file is read back.
        const vistarel::testing::WriteLimit fullDisk(1024);
        const SaveResult result = saveProjectFile(path, bigger);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left over
}

TEST_F(ProjectFixture, AStrayByteKeepsTheUtf8Names)
{
    // Umlauts in the media name check that one stray byte elsewhere does not switch the whole file
    // away from UTF-8.
    const QString a = media(u"äöü.jpg"_qs);
    // An older program wrote the output name in an 8-bit code page.
    const QByteArray bytes = lines(u"[Settings]\n"_qs) + "OutputFile=C:\\Vid\xE9o.mp4\r\n" +
                             lines(u"[Image0]\nFilename=%1\n"_qs.arg(a));
    SlideList slides;
    OutputSettings out;
    ASSERT_EQ(readProjectFile(write(bytes), slides, out).status, LoadResult::Status::Loaded);
    ASSERT_EQ(slides.count(), 1);
    EXPECT_EQ(slides.fileName(0), a);
    // The output line's byte 0xE9 is not valid UTF-8, so that line is read in an 8-bit code page
    // and gives é, while the Filename line is still read as UTF-8.
    EXPECT_EQ(out.OutputFile, u"C:\\Vidéo.mp4"_qs);
}
