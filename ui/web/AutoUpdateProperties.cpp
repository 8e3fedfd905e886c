#include "ui/web/AutoUpdateProperties.h"

#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "ui/web/AutoUpdatePropertiesEditorFrame.h"

#include <QDate>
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
    ok = ok && WriteSubChunkGuarded(stream, [&] { stream->WriteDouble(LastCheck); });
    ok = ok && WriteSubChunkGuarded(stream, [&] { stream->WriteBoolean(UpdateAvailable); });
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
    return ok;
}

TPropertyEditorFrameClassList TVelmorinAutoUpdateProperties::EditorFrameClasses()
{
    TPropertyEditorFrameClassList list = TAutoUpdateProperties::EditorFrameClasses();
    list.append(&TAutoUpdatePropertiesEditorFrame::staticFrameClass());
    return list;
}

double TodayAsDays()
{
    std::function<double()> hook;
    {
        std::lock_guard guard(clockLock);
        hook = todayHook();
    }
    if (hook) return hook();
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
    return TodayAsDays() - settings.LastCheck >= settings.IntervalDays;
}

} // namespace lumivox
