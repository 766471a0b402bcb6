// vistarel-cli new, set and list: projects made from files and folders, settings changed
// in place, and the slide table.
#include "clirun.h"
#include "project/projectfile.h"
#include "project/recordcreation.h"
#include "project/slidelist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRectF>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vistarel::project;

using vistarel::cli::test::CliRun;
using vistarel::cli::test::runCli;

namespace {

// An EXIF block holding only DateTimeOriginal, as an APP1 segment.
QByteArray exifSegment(const QByteArray& takenAt)
{
    // The header is 8 bytes, so the first directory starts at offset 8; every offset below counts
    // from the first byte of this header, not from the start of the segment.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    // Values are written most significant byte first; u32 is built from two u16 calls in that
    // order.
    const auto u16 = [&](quint16 v) { tiff.append(char(v >> 8)).append(char(v & 0xFF)); };
    const auto u32 = [&](quint32 v) {
        u16(quint16(v >> 16));
        u16(quint16(v & 0xFFFF));
    };
    u16(1); // IFD0: one entry, the EXIF IFD's offset
    u16(0x8769);
    // Each entry is tag, type, count and a 4-byte value; with type 4 and count 1 the EXIF
    // directory's offset fits directly in the value field.
    u16(4);
    u32(1);
    // 26 = 8 (header) + 2 (entry count) + 12 (one entry) + 4 (next-directory offset), so the EXIF
    // directory follows IFD0 with no gap.
    u32(26);
    // A zero next-directory offset ends the chain after IFD0.
    u32(0);
    u16(1); // EXIF IFD: DateTimeOriginal, 20 ASCII bytes at 44
    u16(0x9003);
    u16(2);
    // 20 is the 19 characters of "YYYY:MM:DD HH:MM:SS" plus the NUL appended below, so takenAt
    // must be exactly 19 bytes for the count to match.
    u32(20);
    // 44 = 26 + 2 + 12 + 4, the first byte after the EXIF directory, which is where the date
    // string is appended.
    u32(44);
    u32(0);
    tiff.append(takenAt).append('\0');
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes and the body but not the two marker bytes: a 19-byte
    // date gives a 64-byte TIFF part, a 70-byte body and a length of 72.
    const quint16 length = quint16(body.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return segment + body;
}

struct NewFixture : ::testing::Test
{
    // Each test gets its own empty folder, removed with the fixture, so project names never
    // collide across tests.
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A small JPEG; with takenAt ("YYYY:MM:DD HH:MM:SS") it carries that EXIF date.
    QString picture(const QString& name, const QByteArray& takenAt = {})
    {
        // Parent folders are made first so nested names such as "f/sub/d.jpg" can be saved;
        // QImage::save does not create them.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        // EXPECT rather than ASSERT because this helper returns a value; a failed save lets the
        // test go on and fail on its own checks.
        EXPECT_TRUE(image.save(path(name), "JPEG"));
        if (!takenAt.isEmpty()) {
            QFile file(path(name));
            // The file is read whole, patched in memory and rewritten from offset 0; the content
            // only grows, so nothing needs truncating.
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            bytes.insert(2, exifSegment(takenAt)); // after the start-of-image marker
            file.seek(0);
            file.write(bytes);
        }
        return path(name);
    }

    // An ASSERT here returns only from this helper, so the calling test keeps running after a
    // failure.
    void setFileDate(const QString& file, const QDateTime& date)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }

    // Loads the project the way the program reads it and returns the slide paths in order; a load
    // failure is reported but whatever was read is still returned.
    QStringList slidesOf(const QString& project)
    {
        SlideList slides;
        OutputSettings output;
        EXPECT_EQ(readProjectFile(project, slides, output).status, LoadResult::Status::Loaded);
        return slides.fileNames();
    }

    QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(NewFixture, WritesRecordsAsTheStep2EditorCreatesThem)
{
    // Created with 10 before 2, so the expected order below shows folders are sorted numerically,
    // not by plain text comparison, where "img10" sorts before "img2".
    picture(u"pics/img10.jpg"_qs);
    picture(u"pics/img2.jpg"_qs);
    const QString song = picture(u"song.mp3"_qs); // only its existence counts here
    const QString show = path(u"show.vrj"_qs);
    const CliRun run = runCli({u"new"_qs,
                               show,
                               path(u"pics"_qs),
                               u"--duration"_qs,
                               u"4"_qs,
                               u"--transition"_qs,
                               u"CrossDissolve"_qs,
                               u"--transition-time"_qs,
                               u"500"_qs,
                               u"--fit"_qs,
                               u"blur"_qs,
                               u"--clip-sound"_qs,
                               u"both"_qs,
                               u"--subtitle-from"_qs,
                               u"name"_qs,
                               u"--font"_qs,
                               u"DejaVu Sans"_qs,
                               u"--font-color"_qs,
                               u"FF8000"_qs,
                               u"--font-size"_qs,
                               u"2"_qs,
                               u"--music"_qs,
                               song,
                               u"--repeat"_qs,
                               u"yes"_qs,
                               u"--size"_qs,
                               u"720p"_qs});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    SlideList slides;
    OutputSettings output;
    ASSERT_EQ(readProjectFile(show, slides, output).status, LoadResult::Status::Loaded);
    ASSERT_EQ(slides.fileNames(),
              (QStringList{path(u"pics/img2.jpg"_qs), path(u"pics/img10.jpg"_qs)}));
    for (int i = 0; i < 2; ++i) {
        // Starts from the defaults the editor gives a new record, so the comparison covers every
        // field, not only those the options set.
        TMyImageInfo expected = *newRecordForStep2Edit();
        expected.Duration = 3; // "4" in the duration list
        // CrossDissolve is stored as transition 1, the same Transition=1 line the set test looks
        // for.
        expected.Transition = 1;
        // Like the duration, the 500 ms transition time is stored as a list position, here
        // position 0.
        expected.TransitionDuration = 0;
        expected.BlurBackground = true;
        // "--clip-sound both" becomes AudioMode 2 and "--fit blur" becomes BlurBackground.
        expected.AudioMode = 2;
        // "--subtitle-from name" gives each slide its file name without folder or extension, in
        // slide order.
        expected.Subtitle = i == 0 ? u"img2"_qs : u"img10"_qs;
        expected.Font = u"DejaVu Sans"_qs;
        // Trace: "FF8000" is RR=FF, GG=80, BB=00; stored as 0xBBGGRR this is 0x0080FF.
        expected.FontColor = 0x0080FF; // red in the low byte
        expected.FontSize = 2;
        ASSERT_NE(slides.settings(i), nullptr);
        EXPECT_EQ(*slides.settings(i), expected) << i;
    }
    OutputSettings expectedOutput;
    // "720p" selects index 2 and also fills the explicit width and height strings.
    expectedOutput.ResolutionIndex = 2;
    expectedOutput.ResolutionX = u"1280"_qs;
    expectedOutput.ResolutionY = u"720"_qs;
    expectedOutput.MusicIndex = 0;
    // "--repeat yes" is stored as 0.
    expectedOutput.MusicRepeat = 0;
    expectedOutput.MusicFiles = {song};
    // Without an output option the video goes next to the project, with the same base name and
    // .mp4.
    expectedOutput.OutputFile = path(u"show.mp4"_qs);
    EXPECT_EQ(output, expectedOutput);

    // Without slide settings the slides stay as dropped files, without records, and
    // step 3 is as in a new project of the window (Full HD, no music).
    const QString plain = path(u"plain.vrj"_qs);
    ASSERT_EQ(runCli({u"new"_qs, plain, path(u"pics/img10.jpg"_qs)}).exitCode, 0);
    SlideList bare;
    bare.appendFile(path(u"pics/img10.jpg"_qs));
    OutputSettings fresh;
    fresh.ResolutionIndex = 3;
    fresh.OutputFile = path(u"plain.mp4"_qs);
    // The comparison is byte for byte with buildProjectFile, so the command must write exactly
    // what the library builds, not merely something that loads to equal values.
    EXPECT_EQ(bytesOf(plain), buildProjectFile(bare, fresh));
}

TEST_F(NewFixture, FoldersAreSortedByNameDateOrExifDate)
{
    // Each picture gets an EXIF date and a file date that order differently, so each sort key
    // yields its own sequence.
    const QString a = picture(u"f/a.jpg"_qs, "2021:06:01 12:00:00");
    const QString b = picture(u"f/b.jpg"_qs, "2019:06:01 12:00:00");
    const QString c = picture(u"f/c.jpg"_qs); // no EXIF: its file date counts
    const QString deep = picture(u"f/sub/d.jpg"_qs);
    picture(u"f/.hidden/e.jpg"_qs);
    // Opening for writing creates an empty non-media file; it never appears in any expected list,
    // nor does the picture in the hidden folder, even with --recursive.
    QFile(path(u"f/notes.txt"_qs)).open(QIODevice::WriteOnly);
    setFileDate(a, QDateTime(QDate(2018, 1, 1), QTime(12, 0)));
    setFileDate(b, QDateTime(QDate(2022, 1, 1), QTime(12, 0)));
    setFileDate(c, QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    setFileDate(deep, QDateTime(QDate(2017, 1, 1), QTime(12, 0)));

    struct Case
    {
        QStringList options;
        QStringList slides;
    };
    // Traces: by date, a (2018) < c (2020) < b (2022); by EXIF date, b (2019) < c (no EXIF, file
    // date 2020) < a (2021); with --recursive and date, deep (2017) comes first, so subfolder
    // files are sorted together with the top folder's.
    const Case cases[] = {
        {{}, {a, b, c}},
        {{u"--sort"_qs, u"date"_qs}, {a, c, b}},
        {{u"--sort"_qs, u"exif-date"_qs}, {b, c, a}},
        {{u"--recursive"_qs}, {a, b, c, deep}},
        {{u"--recursive"_qs, u"--sort"_qs, u"date"_qs}, {deep, a, c, b}},
    };
    // Each case writes its own project, since a second new on an existing path fails without
    // --force.
    int n = 0;
    for (const Case& test : cases) {
        const QString show = path(QStringLiteral("show%1.vrj").arg(n++));
        const CliRun run = runCli(QStringList{u"new"_qs, show, path(u"f"_qs)} + test.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(slidesOf(show), test.slides) << test.options.join(u' ').toStdString();
    }
    // Files named on the command line keep their order, around a folder's media.
    const QString mixed = path(u"mixed.vrj"_qs);
    ASSERT_EQ(runCli({u"new"_qs, mixed, c, path(u"f/sub"_qs), a}).exitCode, 0);
    // c and a keep their command-line places, and f/sub contributes its one picture between them.
    EXPECT_EQ(slidesOf(mixed), (QStringList{c, deep, a}));
}

TEST_F(NewFixture, BadInputIsRefusedBeforeAnythingIsWritten)
{
    const QString pic = picture(u"p.jpg"_qs);
    const QString show = path(u"show.vrj"_qs);
    // Each bad option: the option and one accepted value are named.
    const struct
    {
        QStringList args;
        const char* named;
        const char* accepted;
    } usage[] = {
        {{u"--duration"_qs, u"11"_qs}, "--duration", "15"},
        {{u"--transition-time"_qs, u"600"_qs}, "--transition-time", "750"},
        {{u"--transition"_qs, u"Wobble"_qs}, "--transition", "random"},
        {{u"--transition"_qs, u"241"_qs}, "--transition", "240"},
        {{u"--fit"_qs, u"zoom"_qs}, "--fit", "letterbox"},
        {{u"--clip-sound"_qs, u"loud"_qs}, "--clip-sound", "both"},
        {{u"--size"_qs, u"1081x720"_qs}, "--size", "1080p"},
        {{u"--size"_qs, u"9000x720"_qs}, "--size", "8192"},
        {{u"--sort"_qs, u"size"_qs}, "--sort", "exif-date"},
        {{u"--font-color"_qs, u"red"_qs}, "--font-color", "RRGGBB"},
        {{u"--font-size"_qs, u"3"_qs}, "--font-size", "2"},
        {{u"--repeat"_qs, u"often"_qs}, "--repeat", "yes"},
        {{u"--subtitle-from"_qs, u"exif"_qs}, "--subtitle-from", "name"},
        {{u"--motion"_qs, u"spin"_qs}, "--motion", "zoom-in"},
        {{u"--motion"_qs, u"custom:0,0,10,10"_qs}, "--motion", "X,Y,W,H"},
        {{u"--motion-strength"_qs, u"25"_qs}, "--motion-strength", "30"},
        {{u"--progress"_qs, u"fancy"_qs}, "--progress", "json"},
        {{u"--duration"_qs}, "--duration", "value"},
        {{u"--zoom"_qs, u"2"_qs}, "--zoom", "not an option"},
    };
    // Each case has a valid project name and picture, so only the bad option can cause the usage
    // exit code 2.
    for (const auto& test : usage) {
        const CliRun run = runCli(QStringList{u"new"_qs, show, pic} + test.args);
        EXPECT_EQ(run.exitCode, 2) << test.named;
        EXPECT_TRUE(run.err.contains(test.named) && run.err.contains(test.accepted))
            << run.err.toStdString();
    }
    // Not a project name: the first file is never taken as one.
    EXPECT_EQ(runCli({u"new"_qs, pic, path(u"q.jpg"_qs)}).exitCode, 2);
    // A project name with no media is a usage error too.
    EXPECT_EQ(runCli({u"new"_qs, show}).exitCode, 2);
    // Missing things are failures that name them.
    const CliRun missing = runCli({u"new"_qs, show, path(u"nowhere"_qs)});
    // A missing input is a run failure, exit 1, not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("nowhere"));
    const CliRun noMusic = runCli({u"new"_qs, show, pic, u"--music"_qs, path(u"gone.mp3"_qs)});
    EXPECT_EQ(noMusic.exitCode, 1);
    EXPECT_TRUE(noMusic.err.contains("gone.mp3"));
    QFile(path(u"notes.txt"_qs)).open(QIODevice::WriteOnly);
    // A file that exists but is not media is refused with 1 as well.
    EXPECT_EQ(runCli({u"new"_qs, show, path(u"notes.txt"_qs)}).exitCode, 1);
    // No run above left a project behind, so every check happens before the file is written.
    EXPECT_FALSE(QFile::exists(show));

    // An existing project is kept unless --force.
    ASSERT_EQ(runCli({u"new"_qs, show, pic}).exitCode, 0);
    const QByteArray before = bytesOf(show);
    // Two slides instead of one, so unchanged bytes below prove the file was not rewritten.
    const CliRun again = runCli({u"new"_qs, show, pic, pic});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("--force"));
    EXPECT_EQ(bytesOf(show), before);
    ASSERT_EQ(runCli({u"new"_qs, show, pic, pic, u"--force"_qs}).exitCode, 0);
    // With --force the old project is replaced and now holds two slides.
    EXPECT_EQ(slidesOf(show).size(), 2);
}

TEST_F(NewFixture, SetChangesOnlyTheChosenSlidesAndListShowsThem)
{
    QStringList pictures;
    for (int i = 1; i <= 4; ++i)
        pictures << picture(QStringLiteral("p%1.jpg").arg(i));
    const QString show = path(u"show.vrj"_qs);
    // All four slides share the fit "stretch", which the list checks in column 5.
    ASSERT_EQ(
        runCli(QStringList{u"new"_qs, show} + pictures + QStringList{u"--fit"_qs, u"stretch"_qs})
            .exitCode,
        0);
    const QByteArray before = bytesOf(show);
    const CliRun set = runCli(
        {u"set"_qs, show, u"--slides"_qs, u"2-3"_qs, u"--transition"_qs, u"CrossDissolve"_qs});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();

    // Everything but the transition lines of slides 2 and 3 stays byte for byte.
    const QList<QByteArray> oldLines = before.split('\n');
    const QList<QByteArray> newLines = bytesOf(show).split('\n');
    // Equal counts mean set rewrote values in place without adding or removing keys.
    ASSERT_EQ(oldLines.size(), newLines.size());
    QList<int> changed;
    for (int i = 0; i < oldLines.size(); ++i) {
        if (oldLines[i] != newLines[i])
            changed << i;
    }
    // Four is two slides times the two keys a transition sets, Transition and TransitionName.
    ASSERT_EQ(changed.size(), 4);
    for (const int line : changed)
        EXPECT_TRUE(newLines[line].startsWith("Transition=1\r") ||
                    newLines[line].startsWith("TransitionName=iettCrossDissolve\r"))
            << newLines[line].toStdString();

    const CliRun list = runCli({u"list"_qs, show});
    ASSERT_EQ(list.exitCode, 0);
    // One header row starting with "#" and one row per slide.
    const QList<QByteArray> rows = list.out.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].startsWith("#"));
    for (int slide = 1; slide <= 4; ++slide) {
        // simplified collapses the padding between columns, so cells split on single blanks
        // whatever the column widths.
        const QList<QByteArray> cells = rows[slide].simplified().split(' ');
        ASSERT_GE(cells.size(), 10) << rows[slide].toStdString();
        EXPECT_EQ(cells[0], QByteArray::number(slide));
        EXPECT_EQ(cells[3], slide == 2 || slide == 3 ? "CrossDissolve" : "none");
        EXPECT_EQ(cells[5], "stretch");
        EXPECT_EQ(cells[9], pictures[slide - 1].toUtf8());
    }

    // Bad ranges name the option; nothing is written.
    const QByteArray afterSet = bytesOf(show);
    // 0 is below the first slide (slides count from 1), 5 is past the last of four, "3-2" is
    // reversed and "x" is not a number.
    for (const QString& range : {u"0"_qs, u"5"_qs, u"3-2"_qs, u"x"_qs}) {
        const CliRun bad =
            runCli({u"set"_qs, show, u"--slides"_qs, range, u"--duration"_qs, u"2"_qs});
        EXPECT_EQ(bad.exitCode, 2) << range.toStdString();
        EXPECT_TRUE(bad.err.contains("--slides")) << bad.err.toStdString();
    }
    // A set with nothing to change is a usage error.
    EXPECT_EQ(runCli({u"set"_qs, show}).exitCode, 2); // nothing to change
    // A slide whose media is gone would vanish from the file: set refuses.
    ASSERT_TRUE(QFile::remove(pictures[0]));
    // Without --slides the change covers every slide, including the one whose picture was removed.
    EXPECT_EQ(runCli({u"set"_qs, show, u"--duration"_qs, u"2"_qs}).exitCode, 1);
    // Compared with the bytes after the successful set, so neither the bad ranges nor the refused
    // set wrote anything.
    EXPECT_EQ(bytesOf(show), afterSet);
}

TEST_F(NewFixture, MotionIsSetByNameAndShownByInfo)
{
    const QString show = path(u"show.vrj"_qs);
    // Motion names are matched regardless of case: "Zoom-In" is accepted and info shows it as
    // "zoom-in".
    ASSERT_EQ(runCli({u"new"_qs, show, picture(u"a.jpg"_qs), picture(u"b.jpg"_qs), u"--motion"_qs,
                      u"Zoom-In"_qs, u"--motion-strength"_qs, u"20"_qs})
                  .exitCode,
              0);
    // A custom motion takes start and end rectangles separated by ':'; a single rectangle such as
    // "custom:0,0,10,10" is a usage error.
    ASSERT_EQ(runCli({u"set"_qs, show, u"--slides"_qs, u"2"_qs, u"--motion"_qs,
                      u"custom:0,0,32,18:10.5,8,16,9"_qs})
                  .exitCode,
              0);
    SlideList slides;
    OutputSettings output;
    ASSERT_EQ(readProjectFile(show, slides, output).status, LoadResult::Status::Loaded);
    // zoom-in is stored as 2 and a strength of 20% as 3, which info prints back as "20%".
    EXPECT_EQ(slides.settings(0)->Motion, 2);
    EXPECT_EQ(slides.settings(0)->MotionStrength, 3);
    // custom is stored as 8; the end rectangle keeps fractional values such as 10.5.
    EXPECT_EQ(slides.settings(1)->Motion, 8);
    EXPECT_EQ(slides.settings(1)->MotionStrength, 3); // kept from new
    EXPECT_EQ(slides.settings(1)->MotionEnd, QRectF(10.5, 8, 16, 9));

    const CliRun json = runCli({u"info"_qs, u"--json"_qs, show});
    ASSERT_EQ(json.exitCode, 0);
    // JSON output shows the stored numbers and the rectangles as "X,Y,W,H" strings; text output
    // shows the name and the percentage.
    EXPECT_TRUE(json.out.contains("\"motion\": 2"));
    EXPECT_TRUE(json.out.contains("\"motionStrength\": 3"));
    EXPECT_TRUE(json.out.contains("\"motionStart\": \"0,0,32,18\""));
    EXPECT_TRUE(json.out.contains("\"motionEnd\": \"10.5,8,16,9\""));
    const CliRun text = runCli({u"info"_qs, show});
    EXPECT_TRUE(text.out.contains("motion zoom-in 20%"));
    EXPECT_TRUE(text.out.contains("motion custom"));
    // Back to none: the keys go from the file.
    ASSERT_EQ(runCli({u"set"_qs, show, u"--motion"_qs, u"none"_qs, u"--motion-strength"_qs,
                      u"10"_qs})
                  .exitCode,
              0);
    // MotionStrength goes as well, even though a strength is given in the same call.
    EXPECT_FALSE(bytesOf(show).contains("Motion"));
}
