/*
 * Measures the edge detail of a picture on a coarse grid and finds where a window of a given size
 * holds most of it. measureDetail shrinks the picture to at most 256 pixels on its long side,
 * makes it grey and sums gradients per 4×4 pixel cell. mostDetailedCentre sums every window
 * position through an integral table and returns the best window's centre in picture pixels, or
 * nothing for an empty map or a flat picture.
 */
#include "render/motion/detailmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vistarel::render::motion {

namespace {

constexpr int kGridCells = 64;
constexpr int kPixelsPerCell = 4;
// Below this mean gradient (grey levels per pixel) a picture counts as flat.
constexpr double kFlat = 0.5;

// Sums of a grid, with a zero row and column in front, for window sums in four lookups.
std::vector<double> integralOf(const DetailMap& map)
{
    const int w = map.columns + 1;
    std::vector<double> sums(std::size_t(w * (map.rows + 1)), 0.0);
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.columns; ++c)
            sums[std::size_t((r + 1) * w + c + 1)] = map.at(c, r) + sums[std::size_t(r * w + c + 1)] +
                                                     sums[std::size_t((r + 1) * w + c)] -
                                                     sums[std::size_t(r * w + c)];
    return sums;
}

} // namespace

DetailMap measureDetail(const QImage& picture)
{
    DetailMap map;
    if (picture.isNull())
        return map;
    const double longSide = std::max(picture.width(), picture.height());
    // Never enlarges: a 4000×3000 picture scales by 0.064 to 256×192, that is 64×48 cells.
    const double scale = std::min(1.0, kGridCells * kPixelsPerCell / longSide);
    const QImage grey =
        picture
            .scaled(std::max(kPixelsPerCell, int(std::lround(picture.width() * scale))),
                    std::max(kPixelsPerCell, int(std::lround(picture.height() * scale))),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    // Integer division drops leftover pixels: 130 pixels give 32 cells and 2 unused pixels.
    map.columns = grey.width() / kPixelsPerCell;
    map.rows = grey.height() / kPixelsPerCell;
    map.cell = QSizeF(double(picture.width()) / map.columns, double(picture.height()) / map.rows);
    map.energy.assign(std::size_t(map.columns * map.rows), 0.0);
    // The grid's last pixel row and column have no neighbour below or to the right and add
    // nothing.
    for (int y = 0; y + 1 < map.rows * kPixelsPerCell; ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < map.columns * kPixelsPerCell; ++x) {
            const int gradient = std::abs(row[x + 1] - row[x]) + std::abs(below[x] - row[x]);
            map.energy[std::size_t((y / kPixelsPerCell) * map.columns + x / kPixelsPerCell)] +=
                gradient;
        }
    }
    for (double& e : map.energy)
        e /= kPixelsPerCell * kPixelsPerCell;
    return map;
}

std::optional<QPointF> mostDetailedCentre(const DetailMap& map, QSizeF window)
{
    if (map.columns <= 0 || map.rows <= 0 || map.cell.isEmpty())
        return std::nullopt;
    // Window size in cells, rounded and kept between one cell and the whole grid.
    const int wc = std::clamp(int(std::lround(window.width() / map.cell.width())), 1, map.columns);
    const int wr = std::clamp(int(std::lround(window.height() / map.cell.height())), 1, map.rows);
    const std::vector<double> sums = integralOf(map);
    const int w = map.columns + 1;
    const auto sumAt = [&](int r, int c) { return sums[std::size_t(r * w + c)]; };
    const double middleC = (map.columns - wc) / 2.0;
    const double middleR = (map.rows - wr) / 2.0;
    // A start of -1 lets the first window, whose sum is at least 0, win.
    double best = -1;
    double bestDistance = 0;
    int bestC = 0;
    int bestR = 0;
    for (int r = 0; r + wr <= map.rows; ++r) {
        for (int c = 0; c + wc <= map.columns; ++c) {
            const double sum = sumAt(r + wr, c + wc) - sumAt(r, c + wc) - sumAt(r + wr, c) + sumAt(r, c);
            const double distance = std::hypot(c - middleC, r - middleR);
            // Sums within a thousandth count as equal, so noise does not pull off centre.
            if (sum > best * 1.001 || (sum >= best * 0.999 && distance < bestDistance)) {
                best = sum;
                bestDistance = distance;
                bestC = c;
                bestR = r;
            }
        }
    }
    // Mean gradient per cell of the best window; below 0.5 the picture gives no centre.
    if (best / (wc * wr) < kFlat)
        return std::nullopt;
    // On a 64×48 grid of 62.5-pixel cells, a 32×24 window at column 16, row 12 gives (2000, 1500).
    return QPointF((bestC + wc / 2.0) * map.cell.width(), (bestR + wr / 2.0) * map.cell.height());
}

} // namespace vistarel::render::motion
