#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vistarel::render::motion {

// How much detail a picture has where: the mean gradient of a small grey copy over a
// coarse grid of cells (at most 64 on the long side). Cells are in the picture's pixels.
struct DetailMap
{
    int columns = 0;
    int rows = 0;
    QSizeF cell;
    std::vector<double> energy; // row by row

    double at(int column, int row) const { return energy[std::size_t(row * columns + column)]; }
};

// The detail of a picture (any format). An empty picture gives an empty map. Any thread.
DetailMap measureDetail(const QImage& picture);

// The centre of the window of `window` size (picture pixels) that holds the most detail,
// in picture pixels; the window stays inside the picture where it fits. Of equally
// detailed places the one nearest the picture's centre wins. None for an empty map or a
// picture without any detail. Pure.
std::optional<QPointF> mostDetailedCentre(const DetailMap& map, QSizeF window);

} // namespace vistarel::render::motion
