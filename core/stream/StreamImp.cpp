/*
 * Fills a read-only stream from a module resource, and lets a plain stream be handed out as an
 * IStream, wrapped only when it has no interface of its own.
 */
#include "core/stream/StreamImp.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

std::int32_t TResourceStreamImp::Write(const void *, std::int32_t)
{
    throw EStreamError(CoreStrings::ResourceStreamWrite);
}

bool TResourceStreamImp::LoadFromResourceID(ModuleHandle instance, std::int32_t id, const QString &resType)
{
    return LoadFromResourceName(instance, QString::number(id), resType);
}

bool TResourceStreamImp::LoadFromResourceName(ModuleHandle instance, const QString &name, const QString &resType)
{
    TModuleResource found;
    // A failed lookup returns before anything changes, so earlier contents stay.
    if (!FindModuleResource(instance, resType, name, found)) return false;
    resource_ = std::move(found);
    SetPointer(resource_.data, resource_.size);
    return true;
}

TTStreamWrapper::~TTStreamWrapper()
{
    if (!ownsStream_) return;
    // An exception escaping a destructor ends the program, so it is caught and logged.
    try {
        stream_->free();
    } catch (...) {
        logFailure(lcStream(), "~TTStreamWrapper");
        // A stream that still has references outlives its wrapper.
    }
}

Ref<IStream> IStreamOf(TStream *stream)
{
    if (!stream) return {};
    // A wrapper is asked for the interface it holds before anything else is tried, which avoids
    // wrapping a wrapper.
    if (auto *wrapper = dynamic_cast<TIStreamWrapper *>(stream)) return Ref<IStream>(wrapper->GetIStream());
    if (Ref<IStream> own = queryObject<IStream>(stream)) return own;
    return Ref<IStream>(make<TTStreamWrapper>(stream, false));
}

} // namespace lumivox
