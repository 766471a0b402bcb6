/*
 * Finds faces with OpenCV Haar cascades and holds the finder that the rest of the code asks for.
 * CascadeFaceFinder takes its cascade paths from a folder and has an identity only when the
 * frontal cascade file exists. Its find shrinks the picture to an equalised grey copy and runs the
 * frontal cascade, then the profile cascade on the copy and on its mirror. It maps each box back
 * to picture pixels and drops boxes that mostly overlap one already kept. currentFaceFinder and
 * ScopedFaceFinder share one slot guarded by one mutex, filled on first demand with the default
 * cascade finder.
 */
#include "render/motion/facefinder.h"

#include <QFileInfo>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#ifndef VISTAREL_FACE_CASCADES
// The cascade folder used when the build defines none and the caller passes an empty folder.
#define VISTAREL_FACE_CASCADES "/usr/share/opencv4/haarcascades"
#endif

namespace vistarel::render::motion {

namespace {

// Faces are looked for on a grey copy of at most this many pixels on the long side: a
// face of a twentieth of the picture's height is still 24 pixels there, the cascades'
// smallest size, and the search stays well under a second.
constexpr int kSearchLongSide = 960;
constexpr int kSmallestFace = 24;
// Each detection pass enlarges the search window by 10%, and a candidate counts as a face only
// when at least five overlapping candidates support it.
constexpr double kScaleStep = 1.1;
constexpr int kNeighbours = 5;

const char* const kFrontal = "haarcascade_frontalface_alt2.xml";
const char* const kProfile = "haarcascade_profileface.xml";

cv::Mat greyCopy(const QImage& picture, double& scale)
{
    const double longSide = std::max(picture.width(), picture.height());
    // Example: a 4000×3000 picture gets scale 0.24 and a 960×720 copy; a picture already under 960
    // on its long side keeps scale 1 and is never enlarged.
    scale = std::min(1.0, kSearchLongSide / longSide);
    const QImage small =
        picture
            .scaled(std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale)),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    cv::Mat grey(small.height(), small.width(), CV_8UC1);
    // The copy goes row by row because QImage scanlines may be padded at their ends, while the
    // rows of a freshly made cv::Mat are contiguous.
    for (int y = 0; y < small.height(); ++y)
        std::copy_n(small.constScanLine(y), small.width(), grey.ptr<uchar>(y));
    // Equalising spreads the grey levels over the whole range, so that dim or low-contrast
    // pictures give the cascades more contrast to work with.
    cv::equalizeHist(grey, grey);
    return grey;
}

std::vector<cv::Rect> detect(cv::CascadeClassifier& cascade, const cv::Mat& grey)
{
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(grey, found, kScaleStep, kNeighbours, 0,
                             cv::Size(kSmallestFace, kSmallestFace));
    return found;
}

// Whether two boxes are one face found twice (frontal and profile): their overlap covers
// most of the smaller one.
bool sameFace(const QRectF& a, const QRectF& b)
{
    const QRectF common = a & b;
    const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
    // Example: 100×100 and 80×80 boxes overlapping in 60×60 give 3600 > 0.5 × 6400 = 3200, so they
    // count as one face.
    return !common.isEmpty() && common.width() * common.height() > 0.5 * smaller;
}

class CascadeFaceFinder final : public FaceFinder
{
public:
    explicit CascadeFaceFinder(QString folder)
        : m_frontal(folder + u'/' + QLatin1String(kFrontal))
        , m_profile(folder + u'/' + QLatin1String(kProfile))
    {
        // Without the frontal cascade the identity stays empty, so find returns nothing and
        // cachedFaces does not store that result.
        if (QFileInfo::exists(m_frontal))
            m_identity = QStringLiteral("opencv-cascade-%1:%2,%3").arg(QLatin1String(CV_VERSION),
                                                                       QLatin1String(kFrontal),
                                                                       QLatin1String(kProfile));
    }

    QString identity() const override { return m_identity; }

    std::vector<QRectF> find(const QImage& picture) const override
    {
        if (m_identity.isEmpty() || picture.isNull())
            return {};
        double scale = 1;
        const cv::Mat grey = greyCopy(picture, scale);
        std::vector<QRectF> faces;
        const auto add = [&](const cv::Rect& r, bool mirrored) {
            // A box found on the mirrored copy is flipped back: in a 960-wide copy, a box at x 100
            // that is 80 wide sits at 960 − 100 − 80 = 780.
            const double x = mirrored ? grey.cols - r.x - r.width : r.x;
            // Dividing by the scale set in greyCopy returns the box to the original picture's
            // pixels.
            const QRectF face(x / scale, r.y / scale, r.width / scale, r.height / scale);
            // Frontal boxes are added first, so when a profile box repeats a face, the frontal box
            // is the one kept.
            if (std::none_of(faces.begin(), faces.end(),
                             [&](const QRectF& known) { return sameFace(known, face); }))
                faces.push_back(face);
        };
        Cascades& cascades = threadCascades();
        for (const cv::Rect& r : detect(cascades.frontal, grey))
            add(r, false);
        // The profile cascade is optional; when it did not load, only the frontal search runs.
        if (!cascades.profile.empty()) {
            // The profile cascade knows faces turned one way; the mirror finds the others.
            for (const cv::Rect& r : detect(cascades.profile, grey))
                add(r, false);
            cv::Mat mirrored;
            cv::flip(grey, mirrored, 1);
            for (const cv::Rect& r : detect(cascades.profile, mirrored))
                add(r, true);
        }
        return faces;
    }

private:
    // A cascade must not be used by two threads at once: each thread loads its own.
    struct Cascades
    {
        cv::CascadeClassifier frontal;
        cv::CascadeClassifier profile;
    };

    Cascades& threadCascades() const
    {
        // The map is per thread and keyed by the frontal path, so each thread loads a folder's
        // cascades once and finders for different folders keep separate classifiers until the
        // thread ends.
        thread_local std::map<QString, Cascades> perFolder;
        Cascades& cascades = perFolder[m_frontal];
        // An empty frontal classifier means not yet loaded; if the load fails it stays empty and
        // the load is tried again on the next call.
        if (cascades.frontal.empty()) {
            cascades.frontal.load(m_frontal.toStdString());
            if (QFileInfo::exists(m_profile))
                cascades.profile.load(m_profile.toStdString());
        }
        return cascades;
    }

    QString m_frontal;
    QString m_profile;
    QString m_identity;
};

std::mutex& finderMutex()
{
    // Function-local statics are built on first use, so the mutex and the slot exist before any
    // caller reaches them.
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const FaceFinder>& finderSlot()
{
    static std::shared_ptr<const FaceFinder> finder;
    return finder;
}

} // namespace

std::shared_ptr<const FaceFinder> cascadeFaceFinder(const QString& cascadeFolder)
{
    return std::make_shared<const CascadeFaceFinder>(
        cascadeFolder.isEmpty() ? QStringLiteral(VISTAREL_FACE_CASCADES) : cascadeFolder);
}

std::shared_ptr<const FaceFinder> currentFaceFinder()
{
    const std::lock_guard lock(finderMutex());
    // An empty slot, including one emptied through a ScopedFaceFinder given no finder, is filled
    // with the default cascade finder.
    if (!finderSlot())
        finderSlot() = cascadeFaceFinder();
    // A copy of the shared pointer is returned, so the caller keeps its finder alive even if the
    // slot is replaced afterwards.
    return finderSlot();
}

ScopedFaceFinder::ScopedFaceFinder(std::shared_ptr<const FaceFinder> finder)
{
    const std::lock_guard lock(finderMutex());
    // The earlier finder is saved and restored by the destructor; nested scopes return the slot to
    // its earlier finder only when they end in reverse order of creation.
    m_previous = std::exchange(finderSlot(), std::move(finder));
}

ScopedFaceFinder::~ScopedFaceFinder()
{
    const std::lock_guard lock(finderMutex());
    finderSlot() = std::move(m_previous);
}

} // namespace vistarel::render::motion
