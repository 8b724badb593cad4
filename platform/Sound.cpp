// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sound.h"

#include <QFile>
#include <QFileInfo>

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// One id for every alarm, so a new alarm cancels the one still playing.
constexpr uint32_t kAlarmId = 1;
constexpr uint32_t kEventId = 2;
// Event sounds asked for while the sound thread is held up beyond this many are
// dropped: a late beep is worse than none.
constexpr size_t kMaxPendingEvents = 8;
// How long the exit waits for the sound thread to let go of the sound library.
constexpr std::chrono::seconds kStopWait{1};

// The sound library's context, used on the sound thread only. It is opened on the
// first sound and never again after a failure, so a machine without any sound
// service pays for the attempt once.
class Canberra {
public:
    Canberra() = default;
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;
    ~Canberra()
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    void PlayFile(const QString& path)
    {
        ca_context* ctx = Context();
        if (!ctx)
            return;
        ca_context_cancel(ctx, kAlarmId);
        int rc = CA_ERROR_NOTFOUND;
        if (QFileInfo(path).isFile()) {
            const QByteArray file = QFile::encodeName(path);
            rc = ca_context_play(ctx, kAlarmId, CA_PROP_MEDIA_FILENAME, file.constData(),
                                 CA_PROP_MEDIA_ROLE, "alarm", CA_PROP_CANBERRA_CACHE_CONTROL,
                                 "never", nullptr);
        }
        if (rc < 0)
            ca_context_play(ctx, kAlarmId, CA_PROP_EVENT_ID, "bell", CA_PROP_MEDIA_ROLE, "alarm",
                            nullptr);
    }

    void PlayEvent(const QByteArray& id)
    {
        if (ca_context* ctx = Context())
            ca_context_play(ctx, kEventId, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_ROLE,
                            "event", nullptr);
    }

private:
    ca_context* Context()
    {
        if (m_context || m_failed)
            return m_context;
        if (ca_context_create(&m_context) < 0) {
            m_context = nullptr;
            m_failed = true;
            return nullptr;
        }
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Lapsor",
                                CA_PROP_APPLICATION_ID, "lapsor", nullptr);
        if (ca_context_open(m_context) < 0) {
            ca_context_destroy(m_context);
            m_context = nullptr;
            m_failed = true;
        }
        return m_context;
    }

    ca_context* m_context = nullptr;
    bool m_failed = false;
};

// What the user-interface thread hands over to the sound thread. Shared, so that a
// sound thread left behind at exit never touches freed memory.
struct Pending {
    std::mutex mutex;
    std::condition_variable wake; // work to do, or stop
    std::condition_variable idle; // nothing left to do, or finished
    std::optional<QString> alarm; // only the newest: it would cut the older one off
    std::deque<QByteArray> events;
    bool busy = false;
    bool stop = false;
    bool finished = false;

    bool Idle() const { return !busy && !alarm && events.empty(); }
};

void Serve(Pending& p, Canberra& canberra)
{
    std::unique_lock lock(p.mutex);
    for (;;) {
        p.wake.wait(lock, [&] { return p.stop || !p.Idle(); });
        if (p.stop)
            return;
        const std::optional<QString> alarm = std::exchange(p.alarm, std::nullopt);
        const std::deque<QByteArray> events = std::exchange(p.events, {});
        p.busy = true;
        lock.unlock();
        if (alarm)
            canberra.PlayFile(*alarm);
        for (const QByteArray& id : events)
            canberra.PlayEvent(id);
        lock.lock();
        p.busy = false;
        p.idle.notify_all();
    }
}

void SoundThread(std::shared_ptr<Pending> p)
{
    {
        Canberra canberra;
        Serve(*p, canberra);
    }
    const std::lock_guard lock(p->mutex);
    p->finished = true;
    p->idle.notify_all();
}

// The sound library can block its caller: the ALSA back end opens the device in
// blocking mode, which waits for as long as another program holds it, and the
// sound-server back end waits for the server's answers. So every call into it is
// made on a thread of its own, started with the first sound, and the
// user-interface thread only leaves a request and goes on.
class CanberraSound final : public SoundBackend {
public:
    CanberraSound() = default;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    ~CanberraSound() override
    {
        if (!m_thread.joinable())
            return;
        std::unique_lock lock(m_pending->mutex);
        m_pending->stop = true;
        m_pending->wake.notify_one();
        // A thread caught in a blocked device must not hold up the program's exit.
        if (!m_pending->idle.wait_for(lock, kStopWait, [&] { return m_pending->finished; })) {
            lock.unlock();
            m_thread.detach();
            return;
        }
        lock.unlock();
        m_thread.join();
    }

    void PlayFile(const QString& path) override
    {
        Post([&](Pending& p) { p.alarm = path; });
    }

    void PlayEvent(EventSound sound) override
    {
        Post([&](Pending& p) {
            if (p.events.size() < kMaxPendingEvents)
                p.events.push_back(EventSoundId(sound).toLatin1());
        });
    }

    bool WaitIdle(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_pending->mutex);
        return m_pending->idle.wait_for(lock, timeout, [&] { return m_pending->Idle(); });
    }

private:
    template <typename Change> void Post(Change&& change)
    {
        const std::lock_guard lock(m_pending->mutex);
        if (!m_thread.joinable())
            m_thread = std::thread(SoundThread, m_pending);
        change(*m_pending);
        m_pending->wake.notify_one();
    }

    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    std::thread m_thread;
};

CanberraSound& SystemSound()
{
    static CanberraSound system;
    return system;
}

SoundBackend* g_backend = nullptr;

} // namespace

SoundBackend& Sound()
{
    return g_backend ? *g_backend : SystemSound();
}

void SetSoundBackend(SoundBackend* backend)
{
    g_backend = backend;
}

bool WaitForSystemSound(int timeoutMs)
{
    return SystemSound().WaitIdle(std::chrono::milliseconds(timeoutMs));
}

QString EventSoundId(EventSound sound)
{
    switch (sound) {
    case EventSound::SystemHand:
        return QStringLiteral("dialog-error");
    case EventSound::SystemExclamation:
        return QStringLiteral("dialog-warning");
    case EventSound::SystemAsterisk:
        return QStringLiteral("dialog-information");
    case EventSound::SystemQuestion:
        return QStringLiteral("dialog-question");
    case EventSound::Default:
        break;
    }
    return QStringLiteral("bell");
}
