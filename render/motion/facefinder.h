#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace vistarel::render::motion {

// Finds faces in a picture. Implementations are immutable and callable from several
// threads at once.
class FaceFinder
{
public:
    virtual ~FaceFinder() = default;
    // The faces in the picture, in its pixels; none when it has none or cannot be read.
    virtual std::vector<QRectF> find(const QImage& picture) const = 0;
    // Names the finder and its settings; results cached under another identity are not
    // reused. Empty when the finder cannot work here (its data is missing): its empty
    // results are then not cached either.
    virtual QString identity() const = 0;
};

// OpenCV's cascade detector with the frontal and profile face cascades of the opencv-data
// package (looked for in `cascadeFolder`, by default the package's folder).
std::shared_ptr<const FaceFinder> cascadeFaceFinder(const QString& cascadeFolder = {});

// The finder the render and the preview use: the cascade finder unless replaced.
std::shared_ptr<const FaceFinder> currentFaceFinder();

// Replaces the current finder while it lives (tests).
class ScopedFaceFinder
{
public:
    explicit ScopedFaceFinder(std::shared_ptr<const FaceFinder> finder);
    ~ScopedFaceFinder();
    ScopedFaceFinder(const ScopedFaceFinder&) = delete;
    ScopedFaceFinder& operator=(const ScopedFaceFinder&) = delete;

private:
    std::shared_ptr<const FaceFinder> m_previous;
};

} // namespace vistarel::render::motion
