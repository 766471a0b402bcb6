#pragma once

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace vistarel::app {

// The roots the folder tree starts with: the user's home folder, the file system's root
// and every other mounted drive that holds files (pseudo file systems such as /proc are
// left out), without repeats.
QStringList folderTreeRoots();

// The folder tree's model: the given root folders at the top, each with its subfolders
// (hidden ones included, sorted by name), read from disk when a folder is first
// expanded. Folders already read are watched: subfolders made, renamed or removed on
// disk appear and disappear while the program runs.
class FolderTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role { FolderPathRole = Qt::UserRole + 1, RootKindRole };
    enum class RootKind { None, Home, Drive };

    explicit FolderTreeModel(const QStringList& roots, QObject* parent = nullptr);
    ~FolderTreeModel() override;

    QString pathOf(const QModelIndex& index) const;
    // The item of a folder, reading the folders on its way from the nearest root; an
    // invalid index when no root holds it or it does not exist.
    QModelIndex indexOfPath(const QString& folder);
    // Reads every folder read so far again (F5), for changes the watcher missed.
    void refreshAll();
    // The folders being watched for changes.
    QStringList watchedFolders() const { return m_watcher.directories(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    static std::unique_ptr<Node> newChild(Node* parent, const QString& name, int row);
    static Node* childHolding(const Node* node, const QString& folder);
    Node* nearestRoot(const QString& folder) const;
    Node* readNodeOf(const QString& folder) const;
    void fetch(Node* node);
    // Brings a read folder's children in line with the disk.
    void refresh(Node* node);
    void removeChild(Node* node, int row);
    void insertChild(Node* node, int row, const QString& name);
    void unwatch(const Node* node);
    void folderChangedOnDisk(const QString& folder);
    void applyDiskChanges();

    std::vector<std::unique_ptr<Node>> m_roots;
    QString m_home;
    QFileSystemWatcher m_watcher;
    QTimer m_changeDelay;
    QSet<QString> m_changed;
};

} // namespace vistarel::app
