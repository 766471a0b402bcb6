/*
 * Keeps the ordered slides as items that pair a file path with an optionally owned record, and
 * exposes them as a Qt list model. Every change is wrapped in the matching model signals (insert,
 * remove, reset, layout or dataChanged), so attached views stay in step. Moves go through two pure
 * helpers: moveSelectionOrder computes a permutation, and inverseOrder maps old rows to new ones
 * so that reorder can remap persistent indexes. SlideEntry copies let callers take slides out and
 * put them back with their own records.
 */
#include "project/slidelist.h"

#include "project/recordcreation.h"

#include <QFileInfo>

#include <algorithm>

namespace vistarel::project {

QList<int> normalisedSelection(QList<int> selected, int count)
{
    // Sorting comes first so that unique can drop adjacent duplicates, and the range filter comes
    // last. Example: {5,2,2,-1} with count 4 becomes {2}.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.removeIf([count](int i) { return i < 0 || i >= count; });
    return selected;
}

SlideList::SlideList(QObject* parent)
    : QAbstractListModel(parent)
{
}

SlideList::~SlideList() = default;

QString SlideList::fileName(int index) const
{
    return (index >= 0 && index < count()) ? m_items[index].file : QString();
}

QStringList SlideList::fileNames() const
{
    QStringList names;
    names.reserve(count());
    for (const Item& item : m_items)
        names << item.file;
    return names;
}

const TMyImageInfo* SlideList::settings(int index) const
{
    return (index >= 0 && index < count()) ? m_items[index].record.get() : nullptr;
}

TMyImageInfo* SlideList::settings(int index)
{
    return (index >= 0 && index < count()) ? m_items[index].record.get() : nullptr;
}

TMyImageInfo& SlideList::settingsOnDemand(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    Item& item = m_items[index];
    // Only a newly created record emits dataChanged for HasRecordRole; an existing record is
    // returned without a signal, and edits made through the reference notify nothing.
    if (!item.record) {
        item.record = newRecordForStep2Edit();
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {HasRecordRole});
    }
    return *item.record;
}

void SlideList::setSettings(int index, std::unique_ptr<TMyImageInfo> record)
{
    // For an index out of range the given record is simply freed with its unique_ptr.
    if (index < 0 || index >= count())
        return;
    m_items[index].record = std::move(record);
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {HasRecordRole});
}

int SlideList::insertFiles(const QStringList& files, int position)
{
    std::vector<Item> fresh;
    for (const QString& file : files) {
        // Only existing regular files are kept. Nothing is signalled when none qualify, and the
        // position is clamped only after that.
        if (QFileInfo(file).isFile())
            fresh.push_back(Item{file, nullptr});
    }
    if (fresh.empty())
        return 0;
    position = std::clamp(position, 0, count());
    const int n = static_cast<int>(fresh.size());
    beginInsertRows({}, position, position + n - 1);
    m_items.insert(m_items.begin() + position, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    endInsertRows();
    return n;
}

int SlideList::appendFile(const QString& file)
{
    const int index = count();
    beginInsertRows({}, index, index);
    m_items.push_back(Item{file, nullptr});
    endInsertRows();
    return index;
}

std::vector<int> moveSelectionOrder(int count, QList<int> selected, int position)
{
    selected = normalisedSelection(std::move(selected), count);
    position = std::clamp(position, 0, count);
    // The items that stay, with the moving ones inserted where the insertion point ends
    // up once they are taken out.
    std::vector<int> order;
    order.reserve(std::size_t(std::max(count, 0)));
    // target starts at the insertion point and drops by one for each selected row before it,
    // because taking those rows out shifts the point left. Example: count 5, selected {1,3},
    // position 4: the rest is {0,2,4}, target becomes 2, and the result is {0,2,1,3,4}.
    int target = position;
    for (int i = 0, s = 0; i < count; ++i) {
        if (s < selected.size() && selected[s] == i) {
            ++s;
            if (i < position)
                --target;
        } else {
            order.push_back(i);
        }
    }
    order.insert(order.begin() + target, selected.cbegin(), selected.cend());
    return order;
}

std::vector<int> inverseOrder(const std::vector<int>& order)
{
    const int n = int(order.size());
    // -1 marks slots not yet filled, so a repeated source row shows up as an already non-negative
    // slot.
    std::vector<int> inverse(order.size(), -1);
    for (int r = 0; r < n; ++r) {
        const int from = order[std::size_t(r)];
        // Not a permutation: no inverse.
        if (from < 0 || from >= n || inverse[std::size_t(from)] >= 0)
            return {};
        inverse[std::size_t(from)] = r;
    }
    return inverse;
}

void SlideList::moveSelection(QList<int> selected, int position)
{
    // An empty or wholly invalid selection does nothing and sends no layout signals.
    if (normalisedSelection(selected, count()).isEmpty())
        return;
    reorder(moveSelectionOrder(count(), std::move(selected), position));
}

void SlideList::reorder(const std::vector<int>& order)
{
    const std::vector<int> newRowOf = inverseOrder(order);
    // Both the length check and the permutation check must pass; otherwise the list and its views
    // stay untouched.
    if (int(order.size()) != count() || newRowOf.empty())
        return;
    emit layoutAboutToBeChanged();
    std::vector<Item> reordered;
    reordered.reserve(order.size());
    for (const int from : order)
        reordered.push_back(std::move(m_items[std::size_t(from)]));
    // Persistent indexes are mapped from old rows to new ones between the two layout signals,
    // before the reordered items replace the old vector.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& idx : from)
        to << index(newRowOf[std::size_t(idx.row())]);
    changePersistentIndexList(from, to);
    m_items = std::move(reordered);
    emit layoutChanged();
}

void SlideList::deleteSelection(QList<int> selected)
{
    selected = normalisedSelection(std::move(selected), count());
    // From the back, so that earlier indices stay valid.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        // Each row gets its own remove signals rather than one range, since the selection may have
        // gaps.
        beginRemoveRows({}, *it, *it);
        m_items.erase(m_items.begin() + *it);
        endRemoveRows();
    }
}

void SlideList::removeSlides(int first, int count)
{
    first = std::clamp(first, 0, this->count());
    // count is clamped to what remains after first: first 3 and count 10 in a list of 5 remove
    // rows 3 and 4.
    count = std::clamp(count, 0, this->count() - first);
    if (count == 0)
        return;
    beginRemoveRows({}, first, first + count - 1);
    m_items.erase(m_items.begin() + first, m_items.begin() + first + count);
    endRemoveRows();
}

void SlideList::clear()
{
    if (m_items.empty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

SlideEntry SlideList::entry(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const Item& item = m_items[std::size_t(index)];
    // The record is copied into the entry, so later changes to the slide do not reach it.
    return {item.file, item.record ? std::optional<TMyImageInfo>(*item.record) : std::nullopt};
}

void SlideList::insertEntries(int position, const std::vector<SlideEntry>& entries)
{
    if (entries.empty())
        return;
    position = std::clamp(position, 0, count());
    std::vector<Item> fresh;
    fresh.reserve(entries.size());
    for (const SlideEntry& entry : entries)
        fresh.push_back(Item{
            entry.file, entry.record ? std::make_unique<TMyImageInfo>(*entry.record) : nullptr});
    const int n = static_cast<int>(fresh.size());
    beginInsertRows({}, position, position + n - 1);
    m_items.insert(m_items.begin() + position, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    endInsertRows();
}

void SlideList::setRecord(int index, const std::optional<TMyImageInfo>& record)
{
    // An empty optional passes nullptr, which removes the record through setSettings and its
    // signal.
    setSettings(index, record ? std::make_unique<TMyImageInfo>(*record) : nullptr);
}

int SlideList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

Qt::ItemFlags SlideList::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QVariant SlideList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Item& item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(item.file).fileName();
    case FilePathRole:
        return item.file;
    case HasRecordRole:
        return item.record != nullptr;
    default:
        return {};
    }
}

} // namespace vistarel::project
