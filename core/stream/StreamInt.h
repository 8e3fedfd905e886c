#pragma once

#include "core/object/InterfaceImp.h"
#include "core/stream/Stream.h"

#include <QString>

namespace lumivox {

// The system's own byte stream interface (not the COM one).
struct IStream : IInterface {
    static constexpr Guid iid = "{732CCCF4-1682-4C92-A086-C925281EED4F}"_guid;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int32_t Read(void *buffer, std::int32_t count) = 0;
    virtual std::int32_t Write(const void *buffer, std::int32_t count) = 0;
    // Exactly count bytes, else EReadError / EWriteError.
    virtual void ReadBuffer(void *buffer, std::int32_t count) = 0;
    virtual void WriteBuffer(const void *buffer, std::int32_t count) = 0;
    // Count 0 copies the whole source from its beginning; answers the bytes copied.
    virtual std::int64_t CopyFrom(IStream *source, std::int64_t count) = 0;
    virtual std::int64_t GetPosition() = 0;
    virtual void SetPosition(std::int64_t pos) = 0;
    virtual void SetSize(std::int64_t newSize) = 0;
    virtual std::int64_t GetSize() = 0;
};

struct IMemoryStream : IStream {
    static constexpr Guid iid = "{A5168D8D-C87E-4374-8DF3-B24AA7F15C1F}"_guid;
    virtual void *GetMemory() = 0;
};

// A read-only view of data compiled into a module.
struct IResourceStream : IStream {
    static constexpr Guid iid = "{A178BDA1-E8C6-4271-9492-413B071F913D}"_guid;
    // Looks the resource up by the decimal text of id.
    virtual bool LoadFromResourceID(ModuleHandle instance, std::int32_t id, const QString &resType) = 0;
    // False, leaving the stream as it was, when the module has no such resource.
    virtual bool LoadFromResourceName(ModuleHandle instance, const QString &name, const QString &resType) = 0;
};

struct IPartialStream : IStream {
    static constexpr Guid iid = "{F9AA7C47-6091-4CC5-B150-BB075781B239}"_guid;
};

// The plain stream object behind an interface.
struct IGetTStream : IInterface {
    static constexpr Guid iid = "{7211DA19-771F-422F-A7A1-B26112D84241}"_guid;
    virtual TStream *GetTStream() = 0;
};

} // namespace lumivox
