// vistarel-cli rtf and subtitle, run as a user would.
#include "clirun.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vistarel::cli::test::CliRun;

namespace {

// Thin wrapper so each test reads as a command line; every call starts a fresh vistarel-cli run
// through runCli.
CliRun cli(const QStringList& args)
{
    return vistarel::cli::test::runCli(args);
}

// Writes the bytes into the temporary folder and returns the full path. The QFile closes as the
// function returns, so the data is on disk before the CLI reads it. A failed open only marks the
// test failed, and the path is still returned.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(CliSubtitle, RtfJsonShowsTheParsedDocument)
{
    QTemporaryDir dir;
    // Two fonts, then a colour table whose first entry is empty. A centred, bold, highlighted run
    // at size 48 in font 1 and colour 1 ends the first paragraph. The \\par after \\fs30 makes an
    // empty second paragraph, and the trailing x starts a third.
    const QString path = writeFile(dir, u"s.rtf"_qs,
                                   "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                                   "{\\colortbl ;\\red255\\green0\\blue0;}"
                                   "\\qc\\f1\\fs48\\cf1\\b\\highlight1 Hi\\par\\fs30\\par x}");
    const CliRun run = cli({u"rtf"_qs, u"--json"_qs, path});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(doc[u"fonts"_qs][1][u"name"_qs].toString(), u"Courier New"_qs);
    EXPECT_EQ(doc[u"fonts"_qs][1][u"number"_qs].toInt(), 1);
    // The empty first colour-table entry comes back as -1, and the pure red entry as 255.
    EXPECT_EQ(doc[u"colors"_qs].toArray(), (QJsonArray{-1, 255}));
    const QJsonArray paras = doc[u"paragraphs"_qs].toArray();
    ASSERT_EQ(paras.size(), 3);
    EXPECT_EQ(paras[0][u"align"_qs].toInt(), 1);
    EXPECT_EQ(paras[1][u"runs"_qs].toArray().size(), 0);
    // An empty paragraph has no runs, so it keeps the size and font in force at its \\par: 30 from
    // \\fs30, and font 1 from the earlier \\f1.
    EXPECT_EQ(paras[1][u"emptySize"_qs].toInt(), 30);
    EXPECT_EQ(paras[1][u"emptyFont"_qs].toInt(), 1);
    const QJsonObject run0 = paras[0][u"runs"_qs][0].toObject();
    EXPECT_EQ(run0, (QJsonObject{{u"text"_qs, u"Hi"_qs},
                                 {u"fontIdx"_qs, 1},
                                 {u"size"_qs, 48},
                                 {u"colorIdx"_qs, 1},
                                 {u"hlIdx"_qs, 1},
                                 {u"bold"_qs, true},
                                 {u"italic"_qs, false},
                                 {u"underline"_qs, false},
                                 {u"strike"_qs, false}}));

    const CliRun readable = cli({u"rtf"_qs, path});
    EXPECT_EQ(readable.exitCode, 0);
    EXPECT_TRUE(readable.out.contains("Courier New"));
    // An unreadable file exits with 1 and a missing argument with 2, the usage-error code used
    // throughout these tests.
    EXPECT_EQ(cli({u"rtf"_qs, dir.filePath(u"missing.rtf"_qs)}).exitCode, 1);
    EXPECT_EQ(cli({u"rtf"_qs}).exitCode, 2);
}

TEST(CliSubtitle, DrawsOntoAGreyPicture)
{
    QTemporaryDir dir;
    const QString rtfFile = writeFile(dir, u"s.rtf"_qs, "{\\rtf1\\qc\\fs48 Hi there}");
    const QString out = dir.filePath(u"out.png"_qs);
    // The first argument is either an RTF file or literal text; without --size, size class 2 is
    // expected to give 1920x1080.
    const struct
    {
        QStringList args;
        QSize size;
    } cases[] = {
        {{rtfFile, u"--size"_qs, u"320x180"_qs}, {320, 180}},
        {{u"Plain text"_qs, u"--color"_qs, u"FF0000"_qs, u"--size-class=2"_qs}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        // Removed first so that a picture left by the previous case cannot pass this case's
        // checks.
        QFile::remove(out);
        ASSERT_EQ(
            cli(QStringList{u"subtitle"_qs} + c.args + QStringList{u"--out"_qs, out}).exitCode, 0);
        const QImage image(out);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
        // Counts the pixels that differ from the grey background; more than 20 shows that text was
        // drawn. The first argument is printed to tell the cases apart.
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                changed += image.pixelColor(x, y) != QColor(128, 128, 128);
        EXPECT_GT(changed, 20) << c.args.first().toStdString();
    }
    // The plain text is red.
    const QImage plain(out);
    // out still holds the last case, the text drawn in FF0000, and only the lower half of the rows
    // is searched for a pure red pixel.
    bool red = false;
    for (int y = plain.height() / 2; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            red |= plain.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    // Each list is a usage error: no --out, --out without a value, a zero width, a colour name
    // instead of hex, a size class out of range, and a JPEG output name.
    for (const QStringList& bad : {QStringList{u"x"_qs},
                                   {u"x"_qs, u"--out"_qs},
                                   {u"x"_qs, u"--out"_qs, out, u"--size"_qs, u"0x5"_qs},
                                   {u"x"_qs, u"--out"_qs, out, u"--color"_qs, u"red"_qs},
                                   {u"x"_qs, u"--out"_qs, out, u"--size-class"_qs, u"99"_qs},
                                   {u"x"_qs, u"--out"_qs, dir.filePath(u"x.jpg"_qs)}})
        EXPECT_EQ(cli(QStringList{u"subtitle"_qs} + bad).exitCode, 2)
            << bad.join(u' ').toStdString();
    // Valid arguments whose output folder does not exist fail while writing, so they exit with 1
    // rather than 2.
    EXPECT_EQ(
        cli({u"subtitle"_qs, u"x"_qs, u"--out"_qs, dir.filePath(u"no/dir/x.png"_qs)}).exitCode, 1);
}
