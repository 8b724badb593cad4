#include "Sound.h"

#include <QFile>
#include <QFileInfo>

#include <canberra.h>

namespace {

// One id for every alarm, so a new alarm cancels the one still playing.
constexpr uint32_t kAlarmId = 1;
constexpr uint32_t kEventId = 2;

class CanberraSound final : public SoundBackend {
public:
    ~CanberraSound() override
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    void PlayFile(const QString& path) override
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

    void PlayEvent(EventSound sound) override
    {
        ca_context* ctx = Context();
        if (!ctx)
            return;
        const QByteArray id = EventSoundId(sound).toLatin1();
        ca_context_play(ctx, kEventId, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_ROLE,
                        "event", nullptr);
    }

private:
    ca_context* Context()
    {
        if (m_failed)
            return nullptr;
        if (!m_context) {
            if (ca_context_create(&m_context) < 0) {
                m_context = nullptr;
                m_failed = true;
                return nullptr;
            }
            ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Lapsor",
                                    CA_PROP_APPLICATION_ID, "lapsor", nullptr);
            // Without a sound server the program simply stays silent.
            if (ca_context_open(m_context) < 0) {
                ca_context_destroy(m_context);
                m_context = nullptr;
                m_failed = true;
            }
        }
        return m_context;
    }

    ca_context* m_context = nullptr;
    bool m_failed = false;
};

SoundBackend* g_backend = nullptr;

} // namespace

SoundBackend& Sound()
{
    if (g_backend)
        return *g_backend;
    static CanberraSound system;
    return system;
}

void SetSoundBackend(SoundBackend* backend)
{
    g_backend = backend;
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
