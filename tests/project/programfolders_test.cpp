// Where the program looks for its language files and video tools: beside the executable
// in the build tree, in its own folders once installed, whatever the prefix.
#include "project/programfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistarel::project;

namespace {

QString withSlash(const QString& path)
{
    return QDir::cleanPath(path) + u'/';
}

} // namespace

TEST(ProgramFolders, BesideTheExecutableUnlessInstalled)
{
    QTemporaryDir dir;
    const ProgramFolders installed = installedFoldersFromExecutable();
    // An installed prefix: bin/ with the program's own folders next to it.
    const QString prefixBin = dir.filePath(u"a prefix/bin"_qs);
    ASSERT_TRUE(QDir().mkpath(QDir(prefixBin).filePath(installed.tools)));
    ASSERT_TRUE(QDir().mkpath(QDir(prefixBin).filePath(installed.languages)));
    const ProgramFolders inPrefix{withSlash(prefixBin + u'/' + installed.languages),
                                  withSlash(prefixBin + u'/' + installed.tools)};
    // The build tree: everything beside the executables.
    const QString buildBin = dir.filePath(u"build/bin"_qs);
    ASSERT_TRUE(QDir().mkpath(buildBin));
    // A file where the tools' folder would be is no installation.
    const QString oddBin = dir.filePath(u"odd/bin"_qs);
    const QString blockerPath = QDir::cleanPath(QDir(oddBin).filePath(installed.tools));
    ASSERT_TRUE(QDir().mkpath(oddBin));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blockerPath).absolutePath()));
    QFile blocker(blockerPath);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    const struct
    {
        QString executableDir;
        ProgramFolders expected;
    } cases[] = {
        {prefixBin, inPrefix},
        {prefixBin + u'/', inPrefix},
        {buildBin, {withSlash(buildBin), withSlash(buildBin)}},
        {buildBin + u'/', {withSlash(buildBin), withSlash(buildBin)}},
        {oddBin, {withSlash(oddBin), withSlash(oddBin)}},
    };
    for (const auto& c : cases) {
        const ProgramFolders found = programFoldersFor(c.executableDir);
        EXPECT_EQ(found.languages, c.expected.languages) << c.executableDir.toStdString();
        EXPECT_EQ(found.tools, c.expected.tools) << c.executableDir.toStdString();
    }
    // The installed folders lie outside bin/, so nothing the program needs sits there.
    EXPECT_TRUE(installed.tools.startsWith(u"../"_qs));
    EXPECT_TRUE(installed.languages.startsWith(u"../"_qs));
}
