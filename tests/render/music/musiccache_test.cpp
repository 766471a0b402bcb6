// The music analysis with the real tools, and its cache.
#include "musicfixtures.h"

#include "render/music/musiccache.h"
#include "tools/testhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace vistarel;
using namespace vistarel::render::music;

namespace {

// Lists only the files ending in .beats directly inside the cache folder under the given app-data
// path. The tests count these to tell whether an analysis was stored.
QStringList cacheEntries(const QString& appData)
{
    return QDir(appData + u"/cache"_qs).entryList({u"*.beats"_qs}, QDir::Files);
}

} // namespace

TEST(MusicCache, EntriesReadBackOnlyForTheirOwnKey)
{
    const MusicAnalysis analysis{12.5, 120, {0.5, 1.0, 1.5}};
    const QByteArray entry = encodeMusicCacheEntry(u"/m/a.mp3|key"_qs, analysis);
    EXPECT_EQ(decodeMusicCacheEntry(entry, u"/m/a.mp3|key"_qs), analysis);
    EXPECT_EQ(decodeMusicCacheEntry(entry, u"/m/b.mp3|key"_qs), std::nullopt);

    QByteArray older = entry;
    // These replacements change the text only if the encoder writes "version":1 and the beats as
    // 0.5,1,1.5. Otherwise the copy equals `entry`, it still decodes, and the loop below fails, so
    // the test also pins the entry's text form.
    older.replace("\"version\":1", "\"version\":0");
    QByteArray unordered = entry;
    // Swapping the first two beats leaves them out of order, and decoding must reject such an
    // entry.
    unordered.replace("0.5,1,1.5", "1,0.5,1.5");
    for (const QByteArray& bad : {older, unordered, QByteArray("{"), QByteArray()})
        EXPECT_EQ(decodeMusicCacheEntry(bad, u"/m/a.mp3|key"_qs), std::nullopt) << bad.constData();

    // The key changes with the path, the size and the time.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // The last comparison moves the time by one millisecond, so the key must resolve times at
    // least that finely.
    const QString key = musicCacheKey(u"/m/a.mp3"_qs, 100, time);
    EXPECT_NE(key, musicCacheKey(u"/m/b.mp3"_qs, 100, time));
    EXPECT_NE(key, musicCacheKey(u"/m/a.mp3"_qs, 101, time));
    EXPECT_NE(key, musicCacheKey(u"/m/a.mp3"_qs, 100, time.addMSecs(1)));
}

TEST(MusicCache, AnalysesOnceAndAgainWhenTheFileChanges)
{
    tooltest::HostInTempDir env;
    const QString file = env.appData.filePath(u"beat 'one'.mp3"_qs);
    // At 120 BPM over 8 s the true beats are 0, 0.5, …, 7.5: 16 of them. The check below accepts
    // 14 or more found beats.
    const musictest::ClickTrack track{120, 8};
    ASSERT_TRUE(track.write(file));

    std::vector<double> progress;
    QString error;
    const auto first = cachedMusicAnalysis(
        env.host, file, [&](double fraction) { progress.push_back(fraction); }, &error);
    ASSERT_TRUE(first) << error.toStdString();
    EXPECT_NEAR(first->seconds, 8.0, 0.001);
    EXPECT_NEAR(first->bpm, 120, 1);
    EXPECT_GE(first->beats.size(), 14u);
    EXPECT_LT(musictest::worstMiss(first->beats, track.beats()), 0.01);
    ASSERT_FALSE(progress.empty());
    // The reported fractions must never go down and must end at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
    ASSERT_EQ(cacheEntries(env.appData.path()).size(), 1);

    // The second call reads the entry: one planted there is what comes back.
    const QString entry = env.appData.filePath(u"cache/"_qs + cacheEntries(env.appData.path())[0]);
    const QFileInfo info(file);
    const MusicAnalysis planted{8.0, 60, {1.0, 2.0}};
    {
        QFile out(entry);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(encodeMusicCacheEntry(
            musicCacheKey(info.absoluteFilePath(), info.size(), info.lastModified()), planted));
    }
    // The progress callback may be empty and the error pointer left out.
    EXPECT_EQ(cachedMusicAnalysis(env.host, file, {}), planted);

    // A file changed since is analysed again.
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // Moving the modification time 5 s later gives a new key. The analysis runs again, gives the
    // first result, and is stored as a second entry beside the old one.
    touched.setFileTime(info.lastModified().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    EXPECT_EQ(cachedMusicAnalysis(env.host, file, {}), first);
    EXPECT_EQ(cacheEntries(env.appData.path()).size(), 2);
}

TEST(MusicCache, WhatIsNoMusicFailsWithAReasonAndIsNotCached)
{
    tooltest::HostInTempDir env;
    const QString text = env.appData.filePath(u"notes.mp3"_qs);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no sound in here");
    file.close();
    // Text posing as MP3 and a missing file both fail with a non-empty reason, and neither leaves
    // a cache entry.
    for (const QString& path : {text, env.appData.filePath(u"missing.mp3"_qs)}) {
        QString error;
        EXPECT_EQ(cachedMusicAnalysis(env.host, path, {}, &error), std::nullopt);
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(cacheEntries(env.appData.path()).isEmpty());
}
