#pragma once

#include <QSet>
#include <QString>

#include <condition_variable>
#include <mutex>

namespace vistarel::render {

// Two threads making the same cache file would both run a tool onto it; with a pass of
// the file's gate held around "look in the cache, else make the file", the second waits
// for the first and then finds the file in the cache.
class CacheFileGate
{
public:
    class Pass
    {
    public:
        Pass(CacheFileGate& gate, const QString& file)
            : m_gate(gate)
            , m_file(file)
        {
            std::unique_lock lock(m_gate.m_mutex);
            m_gate.m_changed.wait(lock, [this] { return !m_gate.m_busy.contains(m_file); });
            m_gate.m_busy.insert(m_file);
        }
        ~Pass()
        {
            {
                std::lock_guard lock(m_gate.m_mutex);
                m_gate.m_busy.remove(m_file);
            }
            m_gate.m_changed.notify_all();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        CacheFileGate& m_gate;
        QString m_file;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QSet<QString> m_busy;
};

} // namespace vistarel::render
