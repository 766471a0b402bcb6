/*
 * Draws the program's vector artwork with QPainter: line glyphs, the drop arrow, the logo and the
 * two-coloured product name. Each public painting function saves the painter, turns on
 * antialiasing, sets its own pen and brush, draws and restores, so the caller's painter settings
 * come back unchanged. paintGlyph fits a square of the box's shorter side into the centre and
 * dispatches on Glyph to private helpers. Those helpers place every point as a fraction of the
 * given rectangle, so a glyph scales with its box. logoImage renders paintLogo onto a transparent
 * image for programIcon and the about panel. productNameFont is shared by the painter and the
 * width query.
 */
#include "app/artwork.h"

#include "app/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vistarel::app {

namespace {

// A square of side s centred in box, for glyphs that must not stretch.
QRectF centredSquare(const QRectF& box, qreal side)
{
    // Example: box (0,0,40,20) with side 20 gives the square (10,0,20,20).
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

// Draws a floppy-disk outline whose top-right corner is cut at 22% of the width and height. Inside
// it sit a shutter 45% wide and 30% tall at the top, and a label 60% wide that fills the bottom
// 42%.
void paintSave(QPainter& p, const QRectF& r)
{
    QPainterPath body;
    body.moveTo(r.left(), r.top());
    body.lineTo(r.right() - r.width() * 0.22, r.top());
    body.lineTo(r.right(), r.top() + r.height() * 0.22);
    body.lineTo(r.right(), r.bottom());
    body.lineTo(r.left(), r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    const qreal w = r.width();
    p.drawRect(QRectF(r.left() + w * 0.25, r.top(), w * 0.45, r.height() * 0.3));
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + r.height() * 0.58, w * 0.6, r.height() * 0.42));
}

// The fold is 30% of the width. The second moveTo adds the inner fold lines to the same path, so
// one drawPath strokes both the outline and the fold. The plus sits 8% of the height below the
// centre, with arms reaching 20% of the width to each side.
void paintDocument(QPainter& p, const QRectF& r, bool withPlus)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    page.moveTo(r.right() - fold, r.top());
    page.lineTo(r.right() - fold, r.top() + fold);
    page.lineTo(r.right(), r.top() + fold);
    p.drawPath(page);
    if (withPlus) {
        const QPointF c(r.center().x(), r.center().y() + r.height() * 0.08);
        const qreal a = r.width() * 0.2;
        p.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    }
}

// The back path stays open: it runs up the left side, along the tab and over to 92% of the width.
// The front is a closed trapezoid whose top edge is 16% wider than its base on the left. Example
// height 20: top 2.4, tab height 3.2, front top 2.4 + 7.04 = 9.44.
void paintFolder(QPainter& p, const QRectF& r)
{
    const qreal tabW = r.width() * 0.38;
    const qreal tabH = r.height() * 0.16;
    const qreal top = r.top() + r.height() * 0.12;
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), top);
    back.lineTo(r.left() + tabW * 0.8, top);
    back.lineTo(r.left() + tabW, top + tabH);
    back.lineTo(r.right() - r.width() * 0.08, top + tabH);
    back.lineTo(r.right() - r.width() * 0.08, top + tabH * 2.2);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left() + r.width() * 0.16, top + tabH * 2.2);
    front.lineTo(r.right(), top + tabH * 2.2);
    front.lineTo(r.right() - r.width() * 0.16, r.bottom());
    front.closeSubpath();
    p.drawPath(front);
}

// An unticked box is the outline alone. A ticked box adds a check mark from 20% to 42% to 82% of
// the width.
void paintBox(QPainter& p, const QRectF& r, bool ticked)
{
    p.drawRect(r);
    if (!ticked)
        return;
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.74);
    tick.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.28);
    p.drawPath(tick);
}

// The gap is 14% of the width and is used both across and down. Example width 20 with 2 columns:
// gap 2.8, and each cell is (20 - 2.8) / 2 = 8.6 wide. With one row a cell is as tall as r.
// Callers pass at least one column and one row.
void paintSquares(QPainter& p, const QRectF& r, int columns, int rows)
{
    const qreal gap = r.width() * 0.14;
    const qreal w = (r.width() - gap * (columns - 1)) / columns;
    const qreal h = (r.height() - gap * (rows - 1)) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            p.drawRect(QRectF(r.left() + column * (w + gap), r.top() + row * (h + gap), w, h));
    }
}

void paintListLines(QPainter& p, const QRectF& r)
{
    // Three rows, each a third of the height. Each row has a square mark 55% of the row high,
    // centred in it, and a line from 1.8 mark widths to the right edge. Example height 18: step 6,
    // mark 3.3, first mark at y = 1.35.
    const qreal step = r.height() / 3;
    const qreal mark = step * 0.55;
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + step * i + (step - mark) / 2;
        p.drawRect(QRectF(r.left(), y, mark, mark));
        p.drawLine(QPointF(r.left() + mark * 1.8, y + mark / 2), QPointF(r.right(), y + mark / 2));
    }
}

// A row of thumbnails under a band: the slide strip at the given number of cells.
void paintStrip(QPainter& p, const QRectF& r, int cells)
{
    // Three cells get a band 40% of the height, and two larger cells get 60%. The gap still comes
    // from the full width.
    const qreal h = r.height() * (cells > 2 ? 0.4 : 0.6);
    paintSquares(p, QRectF(r.left(), r.center().y() - h / 2, r.width(), h), cells, 1);
}

void paintPicture(QPainter& p, const QRectF& r)
{
    // The frame is 76% of the height, with a 12% margin above and below. The hills are an open
    // zigzag inside it, and the sun has a radius of 9% of the frame height, centred at 75% across
    // and 30% down.
    const QRectF frame(r.left(), r.top() + r.height() * 0.12, r.width(), r.height() * 0.76);
    p.drawRect(frame);
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom() - frame.height() * 0.15);
    hills.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.4);
    hills.lineTo(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.3);
    hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
    hills.lineTo(frame.right(), frame.bottom() - frame.height() * 0.15);
    p.drawPath(hills);
    const qreal sun = frame.height() * 0.18;
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.3),
                  sun / 2, sun / 2);
}

void paintFilm(QPainter& p, const QRectF& r)
{
    // The frame is 80% of the width. The side bands are each 20% of the frame width, and each band
    // gets four perforation dashes at 14%, 36%, 58% and 80% of the height.
    const QRectF frame(r.left() + r.width() * 0.1, r.top(), r.width() * 0.8, r.height());
    p.drawRect(frame);
    const qreal band = frame.width() * 0.2;
    p.drawLine(QPointF(frame.left() + band, frame.top()),
               QPointF(frame.left() + band, frame.bottom()));
    p.drawLine(QPointF(frame.right() - band, frame.top()),
               QPointF(frame.right() - band, frame.bottom()));
    for (int i = 0; i < 4; ++i) {
        const qreal y = frame.top() + frame.height() * (0.14 + i * 0.22);
        p.drawLine(QPointF(frame.left() + band * 0.3, y), QPointF(frame.left() + band * 0.7, y));
        p.drawLine(QPointF(frame.right() - band * 0.7, y), QPointF(frame.right() - band * 0.3, y));
    }
}

void paintHome(QPainter& p, const QRectF& r)
{
    // The roof is an open stroke, and the walls start under it at 32% of the height. A door 20%
    // wide and 35% tall stands centred on the bottom edge.
    QPainterPath house;
    house.moveTo(r.left(), r.top() + r.height() * 0.45);
    house.lineTo(r.center().x(), r.top() + r.height() * 0.05);
    house.lineTo(r.right(), r.top() + r.height() * 0.45);
    house.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.32);
    house.lineTo(r.left() + r.width() * 0.15, r.bottom());
    house.lineTo(r.right() - r.width() * 0.15, r.bottom());
    house.lineTo(r.right() - r.width() * 0.15, r.top() + r.height() * 0.32);
    p.drawPath(house);
    p.drawRect(QRectF(r.center().x() - r.width() * 0.1, r.bottom() - r.height() * 0.35,
                      r.width() * 0.2, r.height() * 0.35));
}

void paintDrive(QPainter& p, const QRectF& r)
{
    // The body fills the middle 40% of the height. A dot with a radius of 4% of the width sits at
    // 85% of the body's width.
    const QRectF body(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.4);
    p.drawRoundedRect(body, r.width() * 0.06, r.width() * 0.06);
    p.drawEllipse(QPointF(body.right() - body.width() * 0.15, body.center().y()), r.width() * 0.04,
                  r.width() * 0.04);
}

// A hook-shaped arrow: a half turn over the top that ends in a head pointing back down
// and to the left (undo); mirrored it points to the right (redo).
void paintTurnArrow(QPainter& p, const QRectF& r, bool mirrored)
{
    // The transform and pen changes below stay inside this save and restore.
    p.save();
    if (mirrored) {
        // Translating by twice the centre and then scaling x by -1 maps x to 2·cx − x, which
        // mirrors the shape about the square's vertical centre line. Example: left 0 and width 20
        // give cx 10, so x 0.8 becomes 19.2.
        p.translate(r.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    QPen pen = p.pen();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const qreal w = r.width();
    const qreal h = r.height();
    // The path runs right from the tip to 62% of the width. arcTo then joins the top of an ellipse
    // spanning 32% to 96% in both directions and sweeps 180° clockwise to its bottom. From there
    // the path runs back left to 30% of the width. The two head strokes open to the right from the
    // tip.
    const QPointF tip(r.left() + w * 0.04, r.top() + h * 0.32);
    QPainterPath path(tip);
    path.lineTo(r.left() + w * 0.62, r.top() + h * 0.32);
    path.arcTo(QRectF(r.left() + w * 0.32, r.top() + h * 0.32, w * 0.64, h * 0.64), 90, -180);
    path.lineTo(r.left() + w * 0.3, r.top() + h * 0.96);
    p.drawPath(path);
    const qreal head = w * 0.3;
    p.drawLine(tip, tip + QPointF(head, -head));
    p.drawLine(tip, tip + QPointF(head, head));
    p.restore();
}

} // namespace

void paintDropArrow(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a fourteenth of the height, but never thinner than 1.5. Example: height 42 gives
    // 3.
    QPen pen(colour, std::max<qreal>(1.5, box.height() / 14));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A swash from the right that bends down to the strip below.
    const QPointF start(box.right(), box.top() + box.height() * 0.25);
    // Raising the tip by the pen width keeps its round cap inside the box's bottom edge.
    const QPointF tip(box.left() + box.width() * 0.2, box.bottom() - pen.widthF());
    QPainterPath arrow(start);
    arrow.cubicTo(QPointF(box.left() + box.width() * 0.5, box.top()),
                  QPointF(box.left() + box.width() * 0.15, box.top() + box.height() * 0.3), tip);
    painter.drawPath(arrow);
    // The head strokes scale with 30% of the height and point up to the left and up to the right,
    // so the head sits on the tip.
    const qreal head = box.height() * 0.3;
    painter.drawLine(tip, tip + QPointF(-head * 0.55, -head * 0.8));
    painter.drawLine(tip, tip + QPointF(head * 0.7, -head * 0.6));
    painter.restore();
}

void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(box.width(), box.height());
    // The pen is a tenth of the square's side, but at least 1. Example: side 24 gives 2.4, and
    // side 8 gives 1.0.
    QPen pen(colour, std::max<qreal>(1.0, side / 10.0));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square = centredSquare(box, side);
    switch (glyph) {
    case Glyph::Save:
        paintSave(painter, square.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Glyph::Minimize:
        painter.drawLine(QPointF(square.left(), square.center().y() + 0.5),
                         QPointF(square.right(), square.center().y() + 0.5));
        break;
    case Glyph::Maximize:
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    // The front window is pushed down and left by d, a quarter of the side. The back window draws
    // only its visible top and right edges. Example side 16, d 4: the polyline runs (4,4),
    // (4,0.5), (15.5,0.5), (15.5,12), (12,12).
    case Glyph::Restore: {
        const qreal d = side * 0.25;
        painter.drawRect(square.adjusted(0.5, d, -d, -0.5));
        painter.drawPolyline(QList<QPointF>{{square.left() + d, square.top() + d},
                                            {square.left() + d, square.top() + 0.5},
                                            {square.right() - 0.5, square.top() + 0.5},
                                            {square.right() - 0.5, square.bottom() - d},
                                            {square.right() - d, square.bottom() - d}});
        break;
    }
    case Glyph::Close:
        painter.drawLine(square.topLeft(), square.bottomRight());
        painter.drawLine(square.topRight(), square.bottomLeft());
        break;
    case Glyph::NewProject:
        // The page is narrowed by 15% of the side on each side. Example side 20: a 14 by 20 page.
        paintDocument(painter, centredSquare(box, side).adjusted(side * 0.15, 0, -side * 0.15, 0),
                      true);
        break;
    case Glyph::OpenProject:
        // OpenProject draws the same folder as Glyph::Folder.
        paintFolder(painter, square);
        break;
    case Glyph::BoxTicked:
    case Glyph::BoxEmpty:
        paintBox(painter, square.adjusted(0.5, 0.5, -0.5, -0.5), glyph == Glyph::BoxTicked);
        break;
    case Glyph::Undo:
    case Glyph::Redo:
        paintTurnArrow(painter, square, glyph == Glyph::Redo);
        break;
    case Glyph::ViewList:
        paintListLines(painter, square);
        break;
    case Glyph::ViewGallery:
        paintSquares(painter, square.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    case Glyph::ViewLarge:
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Glyph::StripNormal:
        // The normal strip shows three thin cells, and the large strip shows two taller ones.
        paintStrip(painter, square, 3);
        break;
    case Glyph::StripLarge:
        paintStrip(painter, square, 2);
        break;
    case Glyph::Picture:
        paintPicture(painter, square);
        break;
    case Glyph::Film:
        paintFilm(painter, square);
        break;
    case Glyph::Folder:
        paintFolder(painter, square);
        break;
    case Glyph::Home:
        paintHome(painter, square);
        break;
    case Glyph::Drive:
        paintDrive(painter, square);
        break;
    }
    painter.restore();
}

void paintLogo(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile's corners are rounded by 22% of the side. The perforation holes sit at 17% + i·19%
    // across, are 9% wide and 8% tall, and lie 10% from the top and bottom edges. They are white
    // at alpha 110 over the accent colour.
    const QRectF r = centredSquare(box, std::min(box.width(), box.height()));
    const qreal s = r.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::kAccent);
    painter.drawRoundedRect(r, s * 0.22, s * 0.22);
    // Perforation of a film strip along the top and bottom edge.
    painter.setBrush(QColor(255, 255, 255, 110));
    for (int i = 0; i < 4; ++i) {
        const qreal x = r.left() + s * (0.17 + i * 0.19);
        painter.drawRect(QRectF(x, r.top() + s * 0.1, s * 0.09, s * 0.08));
        painter.drawRect(QRectF(x, r.bottom() - s * 0.18, s * 0.09, s * 0.08));
    }
    // The play triangle spans 40% to 70% of the width and stays 32% clear of the top and bottom.
    QPainterPath play;
    play.moveTo(r.left() + s * 0.4, r.top() + s * 0.32);
    play.lineTo(r.left() + s * 0.7, r.center().y());
    play.lineTo(r.left() + s * 0.4, r.bottom() - s * 0.32);
    play.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(play);
    painter.restore();
}

QImage logoImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps the corners outside the rounded tile see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLogo(painter, QRectF(0, 0, size, size));
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    // Each of the seven sizes is drawn fresh, so small icons are never scaled down from a large
    // one.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(logoImage(size)));
    return icon;
}

namespace {

// Keeps the family of the base font and fixes the size at 18 pixels, the weight at DemiBold and
// the letter spacing at 0.5.
QFont productNameFont(QFont font)
{
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

} // namespace

qreal productNameWidth(const QFont& base)
{
    return QFontMetricsF(productNameFont(base)).horizontalAdvance(QStringLiteral("Vistarel"));
}

qreal paintProductName(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = productNameFont(painter.font());
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const QString first = QStringLiteral("Vista");
    const QString second = QStringLiteral("rel");
    // Centres the text's ascent and descent on the box's middle. Example: ascent 17, descent 4 and
    // centre 15 give a baseline at 21.5.
    const qreal baseline = box.center().y() + (fm.ascent() - fm.descent()) / 2;
    painter.setPen(Qt::white);
    painter.drawText(QPointF(box.left(), baseline), first);
    // The second part starts where the first part's advance ends and is drawn in the accent
    // colour.
    const qreal x = box.left() + fm.horizontalAdvance(first);
    painter.setPen(colour::kAccent);
    painter.drawText(QPointF(x, baseline), second);
    painter.restore();
    // The result is measured from box.left(), so it is the total advance of both parts.
    return x + fm.horizontalAdvance(second) - box.left();
}

} // namespace vistarel::app
