/*
 * Shows the slide list as one horizontal, non-wrapping row of thumbnails, each cell sized by the
 * zoom percent and drawn by StripDelegate from a ThumbnailCache. The view never changes the list
 * itself. Its own selection dragged and dropped back emits moveRequested, dropped media files emit
 * filesDropped, and the Delete key emits deleteRequested, the drops carrying an insertion point
 * taken from the cursor's x. While the strip's own rows are dragged over it, fDragInsertPos drives
 * a marker drawn in paintEvent, and a timer scrolls the strip when the cursor is near either end.
 * Thumbnails that finish loading repaint only the visible cells showing that file.
 */
#include "app/slidestrip.h"

#include "app/mediadrag.h"
#include "app/mediapaint.h"
#include "app/style.h"
#include "project/mediakind.h"
#include "project/slidelist.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vistarel::app {

namespace {

const QColor kMarker{0xC0, 0xC0, 0xC0};
const QColor kHover{0x52, 0x52, 0x52};
constexpr int kMarkerInset = 10;
constexpr int kMarkerWidth = 2;
// The cache budget is counted in thumbnails of the request size; see the constructor.
constexpr int kCachedThumbnails = 200;
constexpr int kEdgeZone = 28; // pixels at either end where a drag scrolls the strip
constexpr int kEdgeScrollMs = 40;

class StripDelegate : public QStyledItemDelegate
{
public:
    explicit StripDelegate(SlideStrip& strip)
        : QStyledItemDelegate(&strip)
        , m_strip(strip)
    {
    }

    // Every cell gets the same size whatever its index, which matches setUniformItemSizes in the
    // constructor.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_strip.cellSize();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QString path = index.data(project::SlideList::FilePathRole).toString();
        painter->save();
        // A selected cell is filled with the accent colour; only an unselected cell shows the
        // hover fill.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, colour::kAccent);
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, kHover);
        const QRect box = m_strip.thumbnailBox(option.rect);
        // The image is requested at requestBox(), which ignores zoom, and drawn into the zoomed
        // box, so changing the zoom does not request new thumbnails.
        paintCachedThumbnail(*painter, box, m_strip.thumbnails(), path, m_strip.requestBox(),
                             m_strip.devicePixelRatioF());
        painter->restore();
    }

private:
    SlideStrip& m_strip;
};

} // namespace

// Returns the gap before the cell under the x position, counted in content coordinates. With cells
// 100 wide, x = 250 gives 2 (before the third slide), and x = 5000 with 3 slides gives 3 (the
// end). A negative x or a cell width of zero or less gives 0.
int insertionPointAt(int contentX, int cellWidth, int count)
{
    if (cellWidth <= 0 || contentX < 0)
        return 0;
    return std::min(contentX / cellWidth, count);
}

QLine insertionMarkerLine(const QRect& box, bool atEnd)
{
    // Before a slide the line sits just inside the top of its thumbnail; at the end it sits at the
    // bottom of the last one. With top 10 and height 90 that is y = 11, or y = 98 at the end.
    const int y = atEnd ? box.top() + box.height() - kMarkerWidth : box.top() + 1;
    return {box.left() + kMarkerInset, y, box.left() + box.width() - kMarkerInset, y};
}

SlideStrip::SlideStrip(project::SlideList& slides, const QString& appDataDir, QWidget* parent)
    : QListView(parent)
    , m_slides(slides)
    , m_thumbnails(appDataDir,
                   qint64(kCachedThumbnails) * kStripThumbnailSize.width() *
                       kStripThumbnailSize.height() * 4 *
                       qint64(std::ceil(qGuiApp->devicePixelRatio() * qGuiApp->devicePixelRatio())))
{
    setObjectName(QStringLiteral("ImageEnMViewPreview"));
    setModel(&m_slides);
    setItemDelegate(new StripDelegate(*this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The built-in drop indicator is off because paintEvent draws its own marker.
    setDropIndicatorShown(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Without WA_Hover the delegate would never see State_MouseOver.
    viewport()->setAttribute(Qt::WA_Hover);

    m_edgeScroll.setInterval(kEdgeScrollMs);
    connect(&m_edgeScroll, &QTimer::timeout, this, [this] {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_edgeScrollStep);
    });
    connect(&m_thumbnails, &ThumbnailCache::thumbnailReady, this, &SlideStrip::thumbnailArrived);
    // A failed load also repaints the cells, so none keeps waiting for an image.
    connect(&m_thumbnails, &ThumbnailCache::thumbnailFailed, this, &SlideStrip::thumbnailArrived);
    connect(&m_slides, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) { makeCurrent(last); });
    connect(&m_slides, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) {
                // After a removal the row now standing where the first removed one stood becomes
                // current, or the new last row if the removal reached the end. An empty list
                // selects nothing.
                if (m_slides.count() > 0)
                    makeCurrent(std::min(first, m_slides.count() - 1));
            });
}

QSize SlideStrip::requestBox() const
{
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a width of 100 at ratio 1.25 gives 125.
    return {qRound(kStripThumbnailSize.width() * ratio),
            qRound(kStripThumbnailSize.height() * ratio)};
}

void SlideStrip::setZoomPercent(int percent)
{
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    // The cells have to be laid out again because cellSize() changes with m_zoom.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QSize SlideStrip::cellSize() const
{
    // Integer division truncates, so a width of 101 at 50% gives 50 before the padding on both
    // sides is added.
    return {kStripThumbnailSize.width() * m_zoom / 100 + 2 * kStripCellPadding,
            kStripThumbnailSize.height() * m_zoom / 100 + 2 * kStripCellPadding};
}

QRect SlideStrip::thumbnailBox(const QRect& cell) const
{
    return QRect(cell.left() + kStripCellPadding, cell.top() + kStripCellPadding,
                 kStripThumbnailSize.width() * m_zoom / 100,
                 kStripThumbnailSize.height() * m_zoom / 100);
}

int SlideStrip::insertionPointAt(QPoint viewportPos) const
{
    const int count = m_slides.count();
    if (count == 0)
        return 0;
    // The left edge of row 0 on screen turns a viewport x into a content x; it is negative when
    // the strip is scrolled.
    const int origin = visualRect(m_slides.index(0)).left();
    return app::insertionPointAt(viewportPos.x() - origin, cellSize().width(), count);
}

QList<int> SlideStrip::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    // selectedIndexes() has no guaranteed order, and the move and delete steps take the rows
    // ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QMimeData* SlideStrip::mimeForSelection() const
{
    // The mime is tagged with this strip's address, so slideRowsOf() accepts only rows dragged out
    // of this same strip.
    return slideRowsMime(quintptr(this), selectedRows()).release();
}

void SlideStrip::makeCurrent(int row)
{
    const QModelIndex index = m_slides.index(row);
    // ClearAndSelect leaves this row as the only selected one.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool SlideStrip::acceptsDrag(const QMimeData* mime) const
{
    return mediaFilesOf(mime).has_value() || slideRowsOf(mime, quintptr(this)).has_value();
}

void SlideStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SlideStrip::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint pos = event->position().toPoint();
    scrollNearEdge(pos.x());
    // The marker is reset on every move and set only for rows of this strip; media drops are
    // accepted but show no marker.
    fDragInsertPos = -1;
    if (slideRowsOf(event->mimeData(), quintptr(this))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        fDragInsertPos = insertionPointAt(pos);
    } else if (mediaFilesOf(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
    viewport()->update();
}

void SlideStrip::dragLeaveEvent(QDragLeaveEvent* event)
{
    endDragOver();
    QListView::dragLeaveEvent(event);
}

void SlideStrip::endDragOver()
{
    m_edgeScroll.stop();
    fDragInsertPos = -1;
    viewport()->update();
}

void SlideStrip::scrollNearEdge(int x)
{
    // Scrolls a quarter cell per tick, at least 8 pixels: a cell 120 wide moves 30 pixels every 40
    // ms while the cursor stays within 28 pixels of an end.
    const int step = std::max(8, cellSize().width() / 4);
    if (x < kEdgeZone)
        m_edgeScrollStep = -step;
    else if (x > viewport()->width() - kEdgeZone)
        m_edgeScrollStep = step;
    else
        m_edgeScrollStep = 0;
    // An already running timer is not restarted, so moving within the edge zone does not keep
    // delaying the next tick.
    if (m_edgeScrollStep != 0 && !m_edgeScroll.isActive())
        m_edgeScroll.start();
    else if (m_edgeScrollStep == 0)
        m_edgeScroll.stop();
}

void SlideStrip::dropEvent(QDropEvent* event)
{
    // The position is read before endDragOver() so it matches where the cursor was at the drop.
    const int position = insertionPointAt(event->position().toPoint());
    endDragOver();
    // Rows of this strip are checked first, so a drop counts as a move whenever it carries them.
    if (const auto rows = slideRowsOf(event->mimeData(), quintptr(this))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        emit moveRequested(*rows, position);
        return;
    }
    if (const auto files = mediaFilesOf(event->mimeData())) {
        event->acceptProposedAction();
        emit filesDropped(*files, position);
        return;
    }
    event->ignore();
}

void SlideStrip::startDrag(Qt::DropActions)
{
    // The supported actions passed in are ignored; the drag only ever offers a move.
    if (selectedRows().isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeForSelection());
    const QModelIndex current = currentIndex();
    // The drag picture shows the current slide only if its thumbnail is already cached, scaled to
    // fit 80 by 60 logical pixels.
    const QImage picture = m_thumbnails.cached(
        current.data(project::SlideList::FilePathRole).toString(), requestBox());
    if (!picture.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(picture.scaled(
            QSize(80, 60) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        drag->setPixmap(pixmap);
    }
    // exec() returns only when the drag has ended, whether it was dropped here, elsewhere or
    // cancelled.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // The marker goes when the drag ends, wherever it ended.
    endDragOver();
}

void SlideStrip::keyReleaseEvent(QKeyEvent* event)
{
    // Acting on release and skipping auto-repeat makes a held Delete key send one request.
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
        if (const QList<int> rows = selectedRows(); !rows.isEmpty())
            emit deleteRequested(rows);
        // Delete is consumed even with nothing selected, so the base class never sees it.
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void SlideStrip::paintEvent(QPaintEvent* event)
{
    // The marker is drawn after the base class so that it lies on top of the cells.
    QListView::paintEvent(event);
    const int count = m_slides.count();
    if (fDragInsertPos < 0 || count == 0)
        return;
    const bool atEnd = fDragInsertPos >= count;
    // At the end there is no cell at fDragInsertPos, so the last cell carries the marker at its
    // bottom edge.
    const QRect cell = visualRect(m_slides.index(atEnd ? count - 1 : fDragInsertPos));
    QPainter p(viewport());
    p.setPen(QPen(kMarker, kMarkerWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(insertionMarkerLine(thumbnailBox(cell), atEnd));
}

void SlideStrip::thumbnailArrived(const QString& file, QSize box)
{
    const int count = m_slides.count();
    // A thumbnail made at another box size, for example one asked for before the device pixel
    // ratio changed, is not what the cells draw.
    if (box != requestBox() || count == 0)
        return;
    // Only the cells on screen; a file may stand in the list more than once.
    const int y = viewport()->height() / 2;
    // The probes run along the middle of the viewport. An empty spot on the left gives row -1,
    // which becomes 0; an empty spot on the right means the list ends on screen, so the last row
    // is used.
    const int first = std::max(0, indexAt(QPoint(0, y)).row());
    QModelIndex lastShown = indexAt(QPoint(viewport()->width() - 1, y));
    const int last = lastShown.isValid() ? lastShown.row() : count - 1;
    for (int row = first; row <= last; ++row) {
        // Every visible cell with this file is repainted, since one file can stand in several
        // rows.
        if (m_slides.fileName(row) == file)
            viewport()->update(visualRect(m_slides.index(row)));
    }
}

} // namespace vistarel::app
