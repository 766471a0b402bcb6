#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace vistarel::app {

// A recovery file that a window left behind when it did not end cleanly.
struct RecoveryOffer
{
    QString file;        // the recovery file
    QString projectFile; // the project it stands in for; empty: never saved
    QDateTime written;   // when it was last written
};

// The window's autosave. While the project has unsaved changes it is written every 60 s
// (and when asked, on leaving a step) to a recovery file in the data folder, never over
// the project file. Each running window has a slot of its own ("recovery-<n>.vrj",
// held by "recovery-<n>.lock"), so two windows never write over each other, and a slot
// whose window has gone (its lock is free) holds what that window left. Writing replaces
// the file in one step: a crash in the middle leaves the previous one. A window takes a
// slot without a file, so what an earlier one left waits for the offer. No widgets.
class AutoSave : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 60000;
    static constexpr int kSlots = 16;

    // build: the recovery file's content as of now.
    AutoSave(QString appDataDir, std::function<QByteArray()> build, QObject* parent = nullptr);
    ~AutoSave() override;

    // The own recovery file; empty when no slot could be taken (then nothing is written).
    QString file() const { return m_file; }
    bool isRunning() const { return m_timer.isActive(); }

    // The project has unsaved changes (the timer runs) or not (the file goes).
    void setChanged(bool changed);
    // Writes the file now when there are unsaved changes it does not hold yet. True when
    // the file holds them afterwards.
    bool saveNow();
    // Removes the own file (a clean exit, or nothing left unsaved).
    void removeFile();

    // The newest recovery file worth offering: one of another slot whose window has gone,
    // written after its project file was (or of a project never saved, or whose file is
    // gone). Files older than their project are removed on the way.
    std::optional<RecoveryOffer> findOffer() const;
    // Removes an offered file (the user's "discard", or after restoring it).
    void discard(const RecoveryOffer& offer);

private:
    QString slotFile(int slot, const char* extension) const;
    bool slotIsFree(int slot) const;
    std::optional<RecoveryOffer> offerOf(const QString& file) const;

    QString m_appDataDir;
    std::function<QByteArray()> m_build;
    std::unique_ptr<QLockFile> m_lock;
    QString m_file;
    QTimer m_timer;
    bool m_changed = false;
    QByteArray m_written; // what the file holds; empty when there is none
};

} // namespace vistarel::app
