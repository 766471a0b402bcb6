#include "render/motion/facecache.h"
#include "render/motion/facefinder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace vistarel::render::motion;

namespace {

// A finder that reports fixed faces and counts its searches.
class CountingFinder final : public FaceFinder
{
public:
    explicit CountingFinder(QString identity)
        : m_identity(std::move(identity))
    {
    }
    std::vector<QRectF> find(const QImage& picture) const override
    {
        ++searches;
        return {QRectF(picture.width() / 4.0, picture.height() / 8.0, picture.width() / 10.0,
                       picture.height() / 10.0)};
    }
    QString identity() const override { return m_identity; }
    mutable std::atomic<int> searches{0};

private:
    QString m_identity;
};

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

} // namespace

TEST(FaceCache, FindsOncePerFileAndAgainAfterAChange)
{
    QTemporaryDir dir;
    const QString cache = dir.filePath(u"cache"_qs);
    const QString photo = writeFile(dir.filePath(u"photo.jpg"_qs), "one");
    const QImage picture(400, 300, QImage::Format_RGB888);
    CountingFinder finder(u"fake-1"_qs);

    const auto first = cachedFaces(photo, picture, finder, cache);
    ASSERT_EQ(first.size(), 1u);
    // Fractions of the picture, so a picture decoded at another size can use them.
    EXPECT_DOUBLE_EQ(first[0].x(), 0.25);
    EXPECT_DOUBLE_EQ(first[0].width(), 0.1);
    const QImage smaller(200, 150, QImage::Format_RGB888);
    EXPECT_EQ(cachedFaces(photo, smaller, finder, cache), first);
    EXPECT_EQ(finder.searches, 1);
    EXPECT_EQ(facesInPixels(first, smaller.size())[0], QRectF(50, 18.75, 20, 15));

    // Another content (size and time change) or another finder searches again.
    writeFile(photo, "another content");
    cachedFaces(photo, picture, finder, cache);
    EXPECT_EQ(finder.searches, 2);
    CountingFinder other(u"fake-2"_qs);
    cachedFaces(photo, picture, other, cache);
    EXPECT_EQ(other.searches, 1);

    // A finder that cannot work here leaves no entry behind.
    CountingFinder broken{QString()};
    cachedFaces(photo, picture, broken, cache);
    cachedFaces(photo, picture, broken, cache);
    EXPECT_EQ(broken.searches, 2);
    EXPECT_TRUE(cachedFaces(photo, QImage(), finder, cache).empty());
}

TEST(FaceFinder, CascadeFinderWithoutItsDataFindsNothingAndSaysSo)
{
    QTemporaryDir empty;
    const auto finder = cascadeFaceFinder(empty.path());
    EXPECT_TRUE(finder->identity().isEmpty());
    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    EXPECT_TRUE(finder->find(picture).empty());
}

TEST(FaceFinder, TheCurrentFinderCanBeReplacedForAWhile)
{
    const auto fake = std::make_shared<CountingFinder>(u"fake"_qs);
    const auto before = currentFaceFinder();
    {
        ScopedFaceFinder scoped(fake);
        EXPECT_EQ(currentFaceFinder(), fake);
    }
    EXPECT_EQ(currentFaceFinder(), before);
}
