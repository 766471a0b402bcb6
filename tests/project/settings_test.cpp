/*
 * Tests Settings, an ini-backed store made per test in a temporary folder, and the helpers built
 * on it: startGeometry and startLanguage for the first window, putProjectOnTop and
 * recentProjectsForStartPanel for the four recent projects, and defaultOutputPath for a new video.
 * Each setter returns a SaveResult, and a failed write leaves both the file and the values read
 * back as they were. AppDataDir is tested apart, with its environment override.
 */
#include "project/appdata.h"
#include "project/recentprojects.h"
#include "project/settings.h"
#include "tests/common/writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistarel::project;

namespace {

struct SettingsFixture : ::testing::Test
{
    QTemporaryDir dir;
    // Declared after dir, so the folder exists before the store takes a path inside it.
    Settings settings{dir.filePath(u"settings.ini"_qs)};

    QString touch(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // Reads recent slots 1 to 4 and keeps only file names, skipping empty slots, so a list
    // compares in slot order.
    QStringList recent() const
    {
        QStringList list;
        for (int i = 1; i <= 4; ++i)
            if (auto v = settings.text(settingname::recent(i)))
                list << QFileInfo(*v).fileName();
        return list;
    }
};

} // namespace

TEST_F(SettingsFixture, FirstStartDefaults)
{
    EXPECT_EQ(settings.viewOption(), 1);
    EXPECT_EQ(settings.previewOption(), 0);
    EXPECT_EQ(settings.imagesOption(), 0);
    EXPECT_FALSE(settings.windowMaximized());
    EXPECT_TRUE(settings.showStartPanel());
    const StartGeometry g = startGeometry(settings, 96);
    // With nothing stored there is no position, width or height.
    EXPECT_FALSE(g.position || g.width || g.height);
    // While no language is stored it follows the locale: German in any country gives de, a
    // language without a translation gives en; a stored Language wins over the locale.
    EXPECT_EQ(startLanguage(settings, QLocale(QLocale::German, QLocale::Austria)), u"de"_qs);
    EXPECT_EQ(startLanguage(settings, QLocale(QLocale::French)), u"en"_qs);
    settings.setText(settingname::Language, u"en"_qs);
    EXPECT_EQ(startLanguage(settings, QLocale(QLocale::German)), u"en"_qs);
    settings.setInteger(settingname::ShowStartPanel, 0);
    EXPECT_FALSE(settings.showStartPanel());
}

TEST_F(SettingsFixture, WindowSizeIsScaledByThePixelDensityOnce)
{
    settings.setInteger(settingname::WindowWidth, 1200);
    settings.setInteger(settingname::WindowHeight, 800);
    settings.setInteger(settingname::SavedPPI, 96);
    settings.setInteger(settingname::WindowLeft, 10);
    // The size was stored at 96 PPI and is shown at 144, so it is scaled by 1.5: 1200 by 800
    // becomes 1800 by 1200.
    const StartGeometry g = startGeometry(settings, 144);
    EXPECT_EQ(g.width, 1800);
    EXPECT_EQ(g.height, 1200);
    EXPECT_FALSE(g.position.has_value()); // only with both coordinates
    settings.setInteger(settingname::WindowTop, 20);
    settings.setInteger(settingname::WindowWidth, 1001); // 1001 * 1.5 = 1501.5 → 1502 (even)
    EXPECT_EQ(startGeometry(settings, 144).position, QPoint(10, 20));
    EXPECT_EQ(startGeometry(settings, 144).width, 1502);
}

TEST_F(SettingsFixture, RecentListPutsTheNewestOnTopWithoutDuplicates)
{
    for (const char* name : {"A.vrj", "B.vrj", "C.vrj", "D.vrj", "E.vrj"})
        putProjectOnTop(settings, touch(QLatin1String(name)));
    // Five projects into four slots: A, the oldest, falls off the end.
    EXPECT_EQ(recent(), (QStringList{u"E.vrj"_qs, u"D.vrj"_qs, u"C.vrj"_qs, u"B.vrj"_qs}));

    putProjectOnTop(settings, dir.filePath(u"C.vrj"_qs));
    EXPECT_EQ(recent(), (QStringList{u"C.vrj"_qs, u"E.vrj"_qs, u"D.vrj"_qs, u"B.vrj"_qs}));
    // The same file in other letter case replaces its entry.
    putProjectOnTop(settings, dir.filePath(u"b.vrj"_qs));
    EXPECT_EQ(recent(), (QStringList{u"b.vrj"_qs, u"C.vrj"_qs, u"E.vrj"_qs, u"D.vrj"_qs}));
    // An empty path leaves the list as it was.
    putProjectOnTop(settings, QString());
    EXPECT_EQ(recent().size(), 4);
}

TEST_F(SettingsFixture, StartPanelSkipsMissingFilesButKeepsThemStored)
{
    const QString a = touch(u"a.vrj"_qs);
    const QString gone = touch(u"gone.vrj"_qs);
    putProjectOnTop(settings, a);
    putProjectOnTop(settings, gone);
    QFile::remove(gone);
    // Rows come only from files that still exist; gone.vrj is left out of the panel yet stays in
    // its slot.
    const auto rows = recentProjectsForStartPanel(settings, QLocale(QLocale::German));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, u"a.vrj"_qs);
    EXPECT_EQ(rows[0].path, a);
    // The date text holds a comma and a space and ends in the file's modification time as hh:mm.
    EXPECT_TRUE(rows[0].dateText.contains(u", "_qs));
    EXPECT_EQ(rows[0].dateText.right(5), QFileInfo(a).lastModified().toString(u"hh:mm"_qs));
    EXPECT_EQ(recent().size(), 2);
}

TEST_F(SettingsFixture, DefaultOutputFollowsTheLastOutputFolderWhileItExists)
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // With no last output stored, a new video goes to the system's Movies folder.
    EXPECT_EQ(defaultOutputPath(settings, u"Slideshow.mp4"_qs),
              QDir(videos).filePath(u"Slideshow.mp4"_qs));
    settings.setText(settingname::LastOutput, dir.filePath(u"old.mp4"_qs));
    EXPECT_EQ(defaultOutputPath(settings, u"Slideshow.mp4"_qs),
              dir.filePath(u"Slideshow.mp4"_qs));
    settings.setText(settingname::LastOutput, u"/no/such/folder/old.mp4"_qs);
    // A last output whose folder no longer exists falls back to the Movies folder.
    EXPECT_EQ(defaultOutputPath(settings, u"Slideshow.mp4"_qs),
              QDir(videos).filePath(u"Slideshow.mp4"_qs));
}

TEST_F(SettingsFixture, AFullDiskKeepsTheOldSettingsAndSaysWhy)
{
    ASSERT_TRUE(settings.setText(settingname::LastFolder, u"/photos"_qs).ok);
    ASSERT_TRUE(settings.setInteger(settingname::ViewOption, 2).ok);
    QFile file(dir.filePath(u"settings.ini"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // The limit allows only eight bytes beyond the current file, less than the 500-character
        // value needs, so the write fails.
        const vistarel::testing::WriteLimit fullDisk(before.size() + 8);
        const SaveResult result = settings.setText(settingname::LastOutput, QString(500, u'x'));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The values read back also stay those of the old file, not the one that failed.
    EXPECT_EQ(settings.lastFolder(), u"/photos"_qs);
    EXPECT_EQ(settings.viewOption(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no copy left over
}

TEST(AppDataDir, IsCreatedWithTrailingSeparatorAndCanBeOverridden)
{
    QTemporaryDir dir;
    const QString wanted = dir.filePath(u"nested/appdata"_qs);
    // The override is removed right after the call so that later tests see the usual location.
    qputenv("VISTAREL_APPDATA", wanted.toUtf8());
    const QString appData = AppDataDir();
    qunsetenv("VISTAREL_APPDATA");
    // AppDataDir creates the missing nested folders and returns the path with a trailing slash.
    EXPECT_EQ(appData, wanted + u'/');
    EXPECT_TRUE(QFileInfo(appData).isDir());
}
