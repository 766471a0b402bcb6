#include "render/motion/facecache.h"
#include "render/motion/facefinder.h"
#include "render/motion/slidemotion.h"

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

namespace {

// A face as a child would draw it, with the light and shade the cascades look for: a skin
// oval, dark eyes under brows, a lighter nose ridge, a mouth.
QImage drawnFace(QSize size, QRect face)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(QColor(70, 90, 60));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 25));
    p.drawEllipse(face.adjusted(-face.width() / 10, -face.height() / 6, face.width() / 10, 0));
    p.setBrush(QColor(225, 185, 160));
    p.drawEllipse(face);
    const int w = face.width();
    const int h = face.height();
    p.setBrush(QColor(60, 40, 35));
    p.drawRect(face.x() + w * 18 / 100, face.y() + h * 30 / 100, w * 24 / 100, h * 5 / 100);
    p.drawRect(face.x() + w * 58 / 100, face.y() + h * 30 / 100, w * 24 / 100, h * 5 / 100);
    p.setBrush(QColor(30, 25, 25));
    p.drawEllipse(QPoint(face.x() + w * 30 / 100, face.y() + h * 42 / 100), w * 8 / 100, h * 5 / 100);
    p.drawEllipse(QPoint(face.x() + w * 70 / 100, face.y() + h * 42 / 100), w * 8 / 100, h * 5 / 100);
    p.setBrush(QColor(245, 210, 190));
    p.drawRect(face.x() + w * 46 / 100, face.y() + h * 40 / 100, w * 8 / 100, h * 25 / 100);
    p.setBrush(QColor(150, 60, 60));
    p.drawEllipse(QPoint(face.x() + w / 2, face.y() + h * 78 / 100), w * 17 / 100, h * 5 / 100);
    return picture;
}

double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a & b;
    const QRectF all = a | b;
    return common.width() * common.height() / (all.width() * all.height());
}

} // namespace

TEST(FaceFinder, TheCascadesFindDrawnFacesOfAnySize)
{
    const auto finder = cascadeFaceFinder();
    ASSERT_FALSE(finder->identity().isEmpty()) << "the opencv-data cascades are missing";
    for (int side : {120, 200, 320}) {
        const QRect drawn(500, 250, side, side * 13 / 10);
        const auto faces = finder->find(drawnFace({1200, 900}, drawn));
        ASSERT_EQ(faces.size(), 1u) << side;
        // The box holds the eyes, nose and mouth: most of the drawn oval.
        EXPECT_GT(overlap(faces[0], QRectF(drawn)), 0.4) << side;
    }
    QImage flat(800, 600, QImage::Format_RGB888);
    flat.fill(Qt::gray);
    EXPECT_TRUE(finder->find(flat).empty());
}

// The whole way of the automatic motion on a picture with a face near its edge: found by
// the cascades, the face stays inside every view from the first to the last.
TEST(FaceFinder, TheAutomaticMotionKeepsAFoundFaceInTheFrame)
{
    QTemporaryDir dir;
    const QRect drawn(1280, 80, 220, 286);
    const QImage picture = drawnFace({1600, 1200}, drawn);
    const QString file = dir.filePath(u"face.png"_qs);
    ASSERT_TRUE(picture.save(file));
    SlideMotion motion;
    motion.kind = vistarel::project::MotionKind::Automatic;
    motion.strength = 0.3;
    const auto faces = facesInPixels(cachedFaces(file, picture, *cascadeFaceFinder(), dir.path()),
                                     picture.size());
    ASSERT_EQ(faces.size(), 1u);
    const MotionPlan plan = planSlideMotion(motion, file, picture, QSize(1920, 1080), false,
                                            *cascadeFaceFinder(), dir.path());
    EXPECT_LT(plan.end.width(), plan.start.width());
    for (int k = 0; k <= 20; ++k) {
        const QRectF view = viewAt(plan, k / 20.0);
        EXPECT_TRUE(view.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(QRectF(drawn))) << k;
    }
}
