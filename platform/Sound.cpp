// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sound.h"

#include <QFile>
#include <QFileInfo>

#include <canberra.h>
#include <dlfcn.h>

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

// The sound library, opened by name on the sound thread: the program's start
// loads neither it nor the libraries it brings. It stays loaded to the end (a
// sound server's threads of its own may still run in it).
class CanberraLibrary {
public:
    explicit CanberraLibrary(QByteArray file) : m_file(std::move(file)) {}

    // Once; false, and never tried again, when the library or one of its
    // functions is missing.
    bool Load()
    {
        if (std::exchange(m_tried, true))
            return m_loaded;
        void* handle = dlopen(m_file.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        m_loaded = Resolve(handle, "ca_context_create", &create) &&
                   Resolve(handle, "ca_context_destroy", &destroy) &&
                   Resolve(handle, "ca_context_change_props", &change_props) &&
                   Resolve(handle, "ca_context_open", &open) &&
                   Resolve(handle, "ca_context_play", &play) &&
                   Resolve(handle, "ca_context_cancel", &cancel);
        return m_loaded;
    }

    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) change_props = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;

private:
    template <typename F> static bool Resolve(void* handle, const char* name, F* f)
    {
        *f = reinterpret_cast<F>(dlsym(handle, name));
        return *f != nullptr;
    }

    QByteArray m_file;
    bool m_tried = false;
    bool m_loaded = false;
};

// The sound library's context, used on the sound thread only. It is opened on the
// first sound and never again after a failure, so a machine without any sound
// service pays for the attempt once.
class Canberra {
public:
    explicit Canberra(QByteArray library) : m_lib(std::move(library)) {}
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;
    ~Canberra()
    {
        if (m_context)
            m_lib.destroy(m_context);
    }

    void Load() { m_lib.Load(); }

    void PlayFile(const QString& path)
    {
        ca_context* ctx = Context();
        if (!ctx)
            return;
        m_lib.cancel(ctx, kAlarmId);
        int rc = CA_ERROR_NOTFOUND;
        if (QFileInfo(path).isFile()) {
            const QByteArray file = QFile::encodeName(path);
            rc = m_lib.play(ctx, kAlarmId, CA_PROP_MEDIA_FILENAME, file.constData(),
                            CA_PROP_MEDIA_ROLE, "alarm", CA_PROP_CANBERRA_CACHE_CONTROL, "never",
                            nullptr);
        }
        if (rc < 0)
            m_lib.play(ctx, kAlarmId, CA_PROP_EVENT_ID, "bell", CA_PROP_MEDIA_ROLE, "alarm",
                       nullptr);
    }

    void PlayEvent(const QByteArray& id)
    {
        if (ca_context* ctx = Context())
            m_lib.play(ctx, kEventId, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_ROLE, "event",
                       nullptr);
    }

private:
    ca_context* Context()
    {
        if (m_context || m_failed)
            return m_context;
        if (!m_lib.Load() || m_lib.create(&m_context) < 0) {
            m_context = nullptr;
            m_failed = true;
            return nullptr;
        }
        m_lib.change_props(m_context, CA_PROP_APPLICATION_NAME, "Lapsor", CA_PROP_APPLICATION_ID,
                           "lapsor", nullptr);
        if (m_lib.open(m_context) < 0) {
            m_lib.destroy(m_context);
            m_context = nullptr;
            m_failed = true;
        }
        return m_context;
    }

    CanberraLibrary m_lib;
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
    bool load = false; // the library, ahead of the first sound
    bool busy = false;
    bool stop = false;
    bool finished = false;

    bool Idle() const { return !busy && !load && !alarm && events.empty(); }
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
        const bool load = std::exchange(p.load, false);
        p.busy = true;
        lock.unlock();
        if (load)
            canberra.Load();
        if (alarm)
            canberra.PlayFile(*alarm);
        for (const QByteArray& id : events)
            canberra.PlayEvent(id);
        lock.lock();
        p.busy = false;
        p.idle.notify_all();
    }
}

void SoundThread(std::shared_ptr<Pending> p, QByteArray library)
{
    {
        Canberra canberra(std::move(library));
        Serve(*p, canberra);
    }
    const std::lock_guard lock(p->mutex);
    p->finished = true;
    p->idle.notify_all();
}

} // namespace

// The sound library can block its caller: the ALSA back end opens the device in
// blocking mode, which waits for as long as another program holds it, and the
// sound-server back end waits for the server's answers. So every call into it is
// made on a thread of its own, started with the first sound (or the load ahead
// of it), and the user-interface thread only leaves a request and goes on.
struct SystemSoundBackend::Thread {
    QByteArray library;
    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    std::thread thread;

    template <typename Change> void Post(Change&& change)
    {
        const std::lock_guard lock(pending->mutex);
        if (!thread.joinable())
            thread = std::thread(SoundThread, pending, library);
        change(*pending);
        pending->wake.notify_one();
    }
};

SystemSoundBackend::SystemSoundBackend(const QByteArray& library)
    : m_thread(std::make_unique<Thread>())
{
    m_thread->library = library;
}

SystemSoundBackend::~SystemSoundBackend()
{
    if (!m_thread->thread.joinable())
        return;
    Pending& p = *m_thread->pending;
    std::unique_lock lock(p.mutex);
    p.stop = true;
    p.wake.notify_one();
    // A thread caught in a blocked device must not hold up the program's exit.
    if (!p.idle.wait_for(lock, kStopWait, [&] { return p.finished; })) {
        lock.unlock();
        m_thread->thread.detach();
        return;
    }
    lock.unlock();
    m_thread->thread.join();
}

void SystemSoundBackend::PlayFile(const QString& path)
{
    m_thread->Post([&](Pending& p) { p.alarm = path; });
}

void SystemSoundBackend::PlayEvent(EventSound sound)
{
    m_thread->Post([&](Pending& p) {
        if (p.events.size() < kMaxPendingEvents)
            p.events.push_back(EventSoundId(sound).toLatin1());
    });
}

void SystemSoundBackend::Preload()
{
    m_thread->Post([](Pending& p) { p.load = true; });
}

bool SystemSoundBackend::WaitIdle(int timeoutMs)
{
    Pending& p = *m_thread->pending;
    std::unique_lock lock(p.mutex);
    return p.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return p.Idle(); });
}

namespace {

SystemSoundBackend& SystemSound()
{
    static SystemSoundBackend system;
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

void PreloadSystemSound()
{
    // Where another backend stands in (the tests), the system's is not used.
    if (!g_backend)
        SystemSound().Preload();
}

bool WaitForSystemSound(int timeoutMs)
{
    return SystemSound().WaitIdle(timeoutMs);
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
