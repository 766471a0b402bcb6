/*
 * A lazily read tree of folders for the folder view. It starts from fixed roots, and each node
 * owns its children. A model index carries its Node pointer, and its row is the node's stored row,
 * which has to match the node's position in its parent's list. A node's subfolders are read the
 * first time the view expands it, or when indexOfPath walks through it. From then on the node's
 * folder is watched. Change notices are collected in a set and applied 150 ms after the last one,
 * and each changed node is refreshed against a fresh listing.
 */
#include "app/foldertreemodel.h"

#include "app/foldermodel.h"
#include "app/mediapaint.h"
#include "app/style.h"

#include <QDir>
#include <QIcon>
#include <QStorageInfo>

#include <algorithm>

namespace vistarel::app {

// fetched means the subfolders have been read and the folder is watched. The children are kept in
// compareFileNames order.
struct FolderTreeModel::Node
{
    QString path;
    QString name;
    Node* parent = nullptr;
    int row = 0;
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

bool holdsFiles(const QStorageInfo& volume)
{
    if (!volume.isValid() || !volume.isReady())
        return false;
    // Real devices and network shares; not /proc, /sys, tmpfs and their kin.
    const QByteArray device = volume.device();
    const QByteArray type = volume.fileSystemType();
    static const QList<QByteArray> network{"nfs",   "nfs4",       "cifs", "smb3",    "smbfs",
                                           "sshfs", "fuse.sshfs", "9p",   "virtiofs"};
    // A device under /dev or a known network file system type counts. Anything else is left out of
    // the roots.
    return device.startsWith("/dev/") || network.contains(type);
}

QStringList subfolders(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return compareFileNames(a, b) < 0; });
    return names;
}

QString joined(const QString& folder, const QString& name)
{
    // Avoids a double slash under "/": "/" plus "media" gives "/media".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isInside(const QString& folder, const QString& root)
{
    if (root == u"/")
        return folder.startsWith(u'/');
    // Adding the slash keeps "/home/anna" from counting as inside "/home/ann".
    return folder == root || folder.startsWith(root + u'/');
}

constexpr int kChangeDelayMs = 150;

} // namespace

std::unique_ptr<FolderTreeModel::Node> FolderTreeModel::newChild(Node* parent, const QString& name,
                                                                 int row)
{
    auto child = std::make_unique<Node>();
    child->path = joined(parent->path, name);
    child->name = name;
    child->parent = parent;
    child->row = row;
    return child;
}

FolderTreeModel::Node* FolderTreeModel::childHolding(const Node* node, const QString& folder)
{
    // Returns the child that is the folder itself or one of its ancestors, so a walk moves down
    // one level at a time.
    for (const auto& child : node->children) {
        if (isInside(folder, child->path))
            return child.get();
    }
    return nullptr;
}

QStringList folderTreeRoots()
{
    // Home and "/" come first. A mounted volume is added only when its root is not already in the
    // list.
    QStringList roots{QDir::homePath(), QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (holdsFiles(volume) && !roots.contains(root))
            roots << root;
    }
    return roots;
}

FolderTreeModel::FolderTreeModel(const QStringList& roots, QObject* parent)
    : QAbstractItemModel(parent)
    , m_home(QDir::homePath())
{
    for (const QString& path : roots) {
        auto node = std::make_unique<Node>();
        node->path = QDir::cleanPath(path);
        // QDir("/").dirName() is empty, so "/" keeps its path as its name.
        node->name = path == u"/" ? path : QDir(path).dirName();
        node->row = int(m_roots.size());
        m_roots.push_back(std::move(node));
    }
    // A burst of changes (a folder copied in, an archive unpacked) is read once.
    m_changeDelay.setSingleShot(true);
    m_changeDelay.setInterval(kChangeDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &FolderTreeModel::folderChangedOnDisk);
    connect(&m_changeDelay, &QTimer::timeout, this, &FolderTreeModel::applyDiskChanges);
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::indexOfNode(const Node* node) const
{
    // createIndex needs a non-const pointer. The model still owns the node.
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QString FolderTreeModel::pathOf(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->path : QString();
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* p = nodeOf(parent);
    const auto& list = p ? p->children : m_roots;
    return row < int(list.size()) ? indexOfNode(list[std::size_t(row)].get()) : QModelIndex();
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    return int(p ? p->children.size() : m_roots.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::ToolTipRole:
    case FolderPathRole:
        return node->path;
    case RootKindRole:
        if (node->parent)
            return int(RootKind::None);
        // Top-level nodes only: the node at the home path is Home and every other root is Drive.
        return int(node->path == m_home ? RootKind::Home : RootKind::Drive);
    case Qt::DecorationRole: {
        // Built once, then shared by every call.
        static const QIcon folder = glyphIcon(Glyph::Folder, colour::kAccent, 16);
        static const QIcon home = glyphIcon(Glyph::Home, colour::kAccent, 16);
        static const QIcon drive = glyphIcon(Glyph::Drive, colour::kAccent, 16);
        if (node->parent)
            return folder;
        return node->path == m_home ? home : drive;
    }
    default:
        return {};
    }
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    if (!p)
        return !m_roots.empty();
    // Not read yet: offer the expander; reading shows whether there is anything.
    return !p->fetched || !p->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    return p && !p->fetched;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    if (Node* p = nodeOf(parent))
        fetch(p);
}

void FolderTreeModel::fetch(Node* node)
{
    if (node->fetched)
        return;
    // Set before reading, so a second call, or a refresh of a node that was never read, does
    // nothing.
    node->fetched = true;
    if (QFileInfo(node->path).isDir())
        m_watcher.addPath(node->path);
    const QStringList names = subfolders(node->path);
    if (names.isEmpty()) {
        // The expander goes away.
        const QModelIndex idx = indexOfNode(node);
        // Asks the view to check hasChildren again, which is now false.
        emit dataChanged(idx, idx);
        return;
    }
    beginInsertRows(indexOfNode(node), 0, int(names.size()) - 1);
    for (const QString& name : names)
        node->children.push_back(newChild(node, name, int(node->children.size())));
    endInsertRows();
}

// Keeps the children that are still there (with what was read below them), drops the
// ones that are gone and inserts new ones in name order. A rename is both.
void FolderTreeModel::refresh(Node* node)
{
    if (!node->fetched)
        return;
    const QStringList names = subfolders(node->path);
    const QSet<QString> present(names.cbegin(), names.cend());
    // Goes backwards so the rows still to be checked keep their numbers after a removal.
    for (int row = int(node->children.size()) - 1; row >= 0; --row) {
        if (!present.contains(node->children[std::size_t(row)]->name))
            removeChild(node, row);
    }
    for (int i = 0; i < names.size(); ++i) {
        // After the removals, the children are an ordered subset of names. With children [a, c]
        // and names [a, b, c], only b fails the check, and it is inserted at row 1.
        const bool known =
            i < int(node->children.size()) && node->children[std::size_t(i)]->name == names[i];
        if (!known)
            insertChild(node, i, names[i]);
    }
    // The expander follows whether anything is left.
    const QModelIndex idx = indexOfNode(node);
    emit dataChanged(idx, idx);
}

void FolderTreeModel::removeChild(Node* node, int row)
{
    beginRemoveRows(indexOfNode(node), row, row);
    // The watched paths of the removed subtree are dropped before the nodes are destroyed.
    unwatch(node->children[std::size_t(row)].get());
    node->children.erase(node->children.begin() + row);
    // The stored rows have to follow the new positions, because indexOfNode takes its row from
    // there.
    for (int r = row; r < int(node->children.size()); ++r)
        node->children[std::size_t(r)]->row = r;
    endRemoveRows();
}

void FolderTreeModel::insertChild(Node* node, int row, const QString& name)
{
    beginInsertRows(indexOfNode(node), row, row);
    node->children.insert(node->children.begin() + row, newChild(node, name, row));
    for (int r = row + 1; r < int(node->children.size()); ++r)
        node->children[std::size_t(r)]->row = r;
    endInsertRows();
}

void FolderTreeModel::unwatch(const Node* node)
{
    // Only nodes that were read were ever added to the watcher.
    if (node->fetched)
        m_watcher.removePath(node->path);
    for (const auto& child : node->children)
        unwatch(child.get());
}

void FolderTreeModel::folderChangedOnDisk(const QString& folder)
{
    // Cleaning the path lets it match the node paths, which were cleaned the same way.
    m_changed.insert(QDir::cleanPath(folder));
    m_changeDelay.start();
}

void FolderTreeModel::applyDiskChanges()
{
    // The set is emptied before the refresh, so notices that arrive during it form the next batch.
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString& folder : changed) {
        // A folder that is gone is taken out by its parent's change.
        if (Node* node = readNodeOf(folder))
            refresh(node);
    }
}

void FolderTreeModel::refreshAll()
{
    // Parents first: a child that is gone is not read again.
    std::vector<Node*> pending;
    for (const auto& root : m_roots)
        pending.push_back(root.get());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (!node->fetched)
            continue;
        refresh(node);
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
}

FolderTreeModel::Node* FolderTreeModel::nearestRoot(const QString& folder) const
{
    // The longest root that holds the folder (home before "/").
    Node* node = nullptr;
    for (const auto& root : m_roots) {
        // "/home/u/x" is inside both "/" and "/home/u". The longer path wins, so it is found under
        // home.
        if (isInside(folder, root->path) && (!node || root->path.size() > node->path.size()))
            node = root.get();
    }
    return node;
}

// The node of a folder among those read so far; nullptr when there is none.
FolderTreeModel::Node* FolderTreeModel::readNodeOf(const QString& folder) const
{
    Node* node = nearestRoot(folder);
    // Each step either goes one level deeper or gives nullptr, so the loop ends.
    while (node && node->path != folder)
        node = childHolding(node, folder);
    return node;
}

QModelIndex FolderTreeModel::indexOfPath(const QString& folder)
{
    const QString wanted = QDir::cleanPath(folder);
    // An empty path or a path that is not a folder gives an invalid index without reading
    // anything.
    if (wanted.isEmpty() || !QFileInfo(wanted).isDir())
        return {};
    Node* node = nearestRoot(wanted);
    while (node && node->path != wanted) {
        // Reads the node's subfolders, if not done yet, and the view receives the row insertions
        // along the way.
        fetch(node);
        Node* next = childHolding(node, wanted);
        if (!next) {
            // Made since the folder was read, and the watcher has not told yet.
            refresh(node);
            next = childHolding(node, wanted);
        }
        // When no child holds the folder even after the refresh, node becomes nullptr and the
        // result is an invalid index.
        node = next;
    }
    return indexOfNode(node);
}

} // namespace vistarel::app
