/*
 * Keeps the folder view's list of entries. A listing is read on a worker thread and installed with
 * a model reset, and a path-to-row hash is built from it. A directory watcher and a single-shot
 * timer turn bursts of changes on disk into one read again. A read asked for while another is in
 * progress is remembered and done once the first finishes.
 */
#include "app/foldermodel.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace vistarel::app {

namespace {
// Changes on disk often come in bursts (a copy of many photos): read once they settle.
constexpr int kChangeSettleMs = 300;
} // namespace

FolderModel::FolderModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_changeDelay.setSingleShot(true);
    m_changeDelay.setInterval(kChangeSettleMs);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &FolderModel::listingRead);
    // Each change restarts the timer, so a steady burst is read 300 ms after its last change.
    connect(&m_diskWatcher, &QFileSystemWatcher::directoryChanged, &m_changeDelay,
            qOverload<>(&QTimer::start));
    connect(&m_changeDelay, &QTimer::timeout, this, [this] { readListing(false); });
}

void FolderModel::setFolder(const QString& folder)
{
    m_changeDelay.stop();
    // Stops watching the previous folder, so only the folder now shown sends changes.
    if (!m_diskWatcher.directories().isEmpty())
        m_diskWatcher.removePaths(m_diskWatcher.directories());
    m_folder = folder;
    beginResetModel();
    m_entries.clear();
    m_rows.clear();
    endResetModel();
    // Only an existing folder is watched, but the listing is read either way, so that isLoading()
    // ends.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_diskWatcher.addPath(folder);
    readListing(true);
}

void FolderModel::readListing(bool fresh)
{
    // A fresh read always goes ahead. A new future given to the watcher replaces the one it
    // followed.
    if (m_watcher.isRunning() && !fresh) {
        // A change while a listing is read: read once more when it is done.
        m_readAgain = true;
        return;
    }
    m_readAgain = false;
    m_readFresh = fresh;
    // A change-triggered read does not set loading, and it does not end a fresh read that is still
    // pending.
    m_loading = m_loading || fresh;
    m_readGeneration = ++m_generation;
    const QString folder = m_folder;
    m_watcher.setFuture(QtConcurrent::run([folder] { return listMediaFolder(folder); }));
}

void FolderModel::listingRead()
{
    if (m_watcher.isCanceled() || m_readGeneration != m_generation)
        return;
    std::vector<FolderEntry> entries = m_watcher.result();
    beginResetModel();
    m_entries = std::move(entries);
    m_rows.clear();
    m_rows.reserve(qsizetype(m_entries.size()));
    // Maps each path to its row, so rowOfPath answers without scanning the list.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_rows.insert(m_entries[i].path, int(i));
    endResetModel();
    m_loading = false;
    emit listingLoaded(m_readFresh);
    // A change reported during the read is caught up here with one more read.
    if (m_readAgain)
        readListing(false);
}

int FolderModel::rowOfPath(const QString& path) const
{
    return m_rows.value(path, -1);
}

int FolderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

Qt::ItemFlags FolderModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QVariant FolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FolderEntry& e = m_entries[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.name;
    case FilePathRole:
        return e.path;
    case IsFolderRole:
        return e.isFolder;
    default:
        return {};
    }
}

} // namespace vistarel::app
