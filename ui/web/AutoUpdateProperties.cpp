/*
 * Stores the update settings, keeps the known-update flag together with the version that found it,
 * and works out when the next check is due. Saving and loading go through the same sub-chunks in
 * the same order, so a change to one needs the same change in the other. The current day comes
 * from TodayAsDays, whose replaceable hook is shared by the whole process and guarded by a mutex.
 */
#include "ui/web/AutoUpdateProperties.h"

#include "core/services/ApplicationInfoInt.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "ui/web/AutoUpdatePropertiesEditorFrame.h"
#include "ui/web/Updater.h"

#include <QDate>
#include <QVersionNumber>
#include <mutex>

namespace lumivox {

namespace {
std::mutex clockLock;
std::function<double()> &todayHook()
{
    static std::function<double()> hook;
    return hook;
}
} // namespace

bool TAutoUpdateProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    bool ok = WriteSubChunkGuarded(stream, [&] {
        stream->WriteInteger(IntervalDays);
        stream->WriteBoolean(AutoCheck);
    });
    // After a failed sub-chunk the remaining ones are skipped, so no later one can take its place
    // in the order.
    ok = ok && WriteSubChunkGuarded(stream, [&] { stream->WriteDouble(LastCheck); });
    ok = ok && WriteSubChunkGuarded(stream, [&] { stream->WriteBoolean(UpdateAvailable); });
    if (UpdateAvailable && !UpdateFoundBy.isEmpty())
        ok = ok && WriteSubChunkGuarded(stream, [&] { stream->WriteAnsiString(UpdateFoundBy); });
    return ok;
}

bool TAutoUpdateProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    bool ok = ReadSubChunkGuarded(stream, [&] {
        IntervalDays = stream->ReadIntegerValue();
        AutoCheck = stream->ReadBooleanValue();
    });
    ok = ok && ReadSubChunkGuarded(stream, [&] { LastCheck = stream->ReadDoubleValue(); });
    ok = ok && ReadSubChunkGuarded(stream, [&] { UpdateAvailable = stream->ReadBooleanValue(); });
    // Cleared first, so loading into a used object cannot keep the finder of earlier settings.
    UpdateFoundBy.clear();
    // Only written with a known update; older writers never wrote it.
    if (ok && !stream->EndOfSubChunk() && !stream->EndOfStream())
        ok = ReadSubChunkGuarded(stream, [&] { UpdateFoundBy = stream->ReadAnsiStringValue(); });
    return ok;
}

void TAutoUpdateProperties::SetUpdateAvailable(bool available)
{
    UpdateAvailable = available;
    // Without application info the finder stays empty, that is unknown, and ForgetInstalledUpdate
    // then leaves the flag alone.
    UpdateFoundBy.clear();
    if (available)
        if (const Ref<IApplicationInfo> info = TryGetApplicationInfo()) UpdateFoundBy = info->GetFullVersion();
}

bool TAutoUpdateProperties::ForgetInstalledUpdate()
{
    if (!UpdateAvailable || UpdateFoundBy.isEmpty()) return false;
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return false;
    const QVersionNumber running = QVersionNumber::fromString(VersionQueryValue(info->GetFullVersion()));
    const QVersionNumber finder = QVersionNumber::fromString(VersionQueryValue(UpdateFoundBy));
    // Versions compare number by number: found by 2.9 and running 2.10 clears the flag, while 2.9
    // running still keeps it. A text that gives no version number keeps it too.
    if (running.isNull() || finder.isNull() || running <= finder) return false;
    UpdateAvailable = false;
    UpdateFoundBy.clear();
    return true;
}

TPropertyEditorFrameClassList TVelmorinAutoUpdateProperties::EditorFrameClasses()
{
    TPropertyEditorFrameClassList list = TAutoUpdateProperties::EditorFrameClasses();
    list.append(&TAutoUpdatePropertiesEditorFrame::staticFrameClass());
    return list;
}

double TodayAsDays()
{
    // The hook is copied under the lock and called after its release; a hook that itself calls
    // SetTodayHook would otherwise lock the same mutex twice.
    std::function<double()> hook;
    {
        std::lock_guard guard(clockLock);
        hook = todayHook();
    }
    if (hook) return hook();
    // 1899-12-30 is day 0, so 1900-01-01 is day 2.
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void SetTodayHook(std::function<double()> hook)
{
    std::lock_guard guard(clockLock);
    todayHook() = std::move(hook);
}

bool IsDue(const TAutoUpdateProperties &settings)
{
    if (settings.LastCheck == -1) return true;
    const double today = TodayAsDays();
    if (settings.LastCheck > today) return true;
    // With LastCheck 45000 and an interval of 7, day 45006 is not due and day 45007 is. An
    // interval of 0 is due on the same day.
    return today - settings.LastCheck >= settings.IntervalDays;
}

} // namespace lumivox
