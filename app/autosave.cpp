#include "app/autosave.h"

#include "lang/textdecoding.h"
#include "project/projectfile.h"
#include "project/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vistarel::app {

AutoSave::AutoSave(QString appDataDir, std::function<QByteArray()> build, QObject* parent)
    : QObject(parent)
    , m_appDataDir(std::move(appDataDir))
    , m_build(std::move(build))
{
    QDir().mkpath(m_appDataDir);
    // A free slot without a file, so that what an earlier window left stays for the offer;
    // only when every slot holds one, the first free slot.
    for (const bool withoutFile : {true, false}) {
        for (int slot = 0; slot < kSlots && !m_lock; ++slot) {
            if (withoutFile && QFileInfo::exists(slotFile(slot, "vrj")))
                continue;
            auto lock = std::make_unique<QLockFile>(slotFile(slot, "lock"));
            // Only a lock whose process has gone is stale, however long a window runs.
            lock->setStaleLockTime(0);
            if (lock->tryLock(0)) {
                m_lock = std::move(lock);
                m_file = slotFile(slot, "vrj");
            }
        }
    }
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AutoSave::saveNow);
}

AutoSave::~AutoSave() = default;

QString AutoSave::slotFile(int slot, const char* extension) const
{
    return QDir(m_appDataDir)
        .filePath(QStringLiteral("recovery-%1.%2").arg(slot).arg(QLatin1String(extension)));
}

void AutoSave::setChanged(bool changed)
{
    m_changed = changed;
    if (!changed) {
        m_timer.stop();
        removeFile();
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

bool AutoSave::saveNow()
{
    if (!m_changed || m_file.isEmpty())
        return false;
    const QByteArray bytes = m_build();
    if (bytes == m_written)
        return true;
    // A failed write leaves the previous file; the next tick tries again.
    if (!project::saveProjectFile(m_file, bytes).ok)
        return false;
    m_written = bytes;
    return true;
}

void AutoSave::removeFile()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_written.clear();
}

bool AutoSave::slotIsFree(int slot) const
{
    QLockFile probe(slotFile(slot, "lock"));
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return false;
    probe.unlock();
    return true;
}

std::optional<RecoveryOffer> AutoSave::findOffer() const
{
    std::optional<RecoveryOffer> newest;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString file = slotFile(slot, "vrj");
        if (file == m_file || !QFileInfo::exists(file) || !slotIsFree(slot))
            continue;
        const std::optional<RecoveryOffer> offer = offerOf(file);
        if (offer && (!newest || offer->written > newest->written))
            newest = offer;
    }
    return newest;
}

std::optional<RecoveryOffer> AutoSave::offerOf(const QString& file) const
{
    QFile in(file);
    if (in.size() > project::kMaxProjectFileBytes || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    RecoveryOffer offer{file, project::recoveredProjectFile(lang::decodeTextFile(in.readAll())),
                        QFileInfo(file).lastModified()};
    // Saved after the recovery file was written: the project file has it all.
    const QFileInfo project(offer.projectFile);
    if (!offer.projectFile.isEmpty() && project.exists() &&
        project.lastModified() >= offer.written) {
        in.close();
        QFile::remove(file);
        return std::nullopt;
    }
    return offer;
}

void AutoSave::discard(const RecoveryOffer& offer)
{
    if (offer.file == m_file)
        removeFile();
    else
        QFile::remove(offer.file);
}

} // namespace vistarel::app
