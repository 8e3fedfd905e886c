#pragma once

#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/stream/StreamInt.h"

namespace lumivox {

namespace detail {
// Answers the stream interfaces I... with the stream operations of Base.
template <class Base, class... I>
class StreamInterfaceOf : public Implements<Base, I...> {
public:
    using Implements<Base, I...>::Implements;
    using Base::CopyFrom;

    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return Base::Seek(offset, origin); }
    std::int32_t Read(void *buffer, std::int32_t count) override { return Base::Read(buffer, count); }
    std::int32_t Write(const void *buffer, std::int32_t count) override { return Base::Write(buffer, count); }
    void ReadBuffer(void *buffer, std::int32_t count) override { Base::ReadBuffer(buffer, count); }
    void WriteBuffer(const void *buffer, std::int32_t count) override { Base::WriteBuffer(buffer, count); }
    std::int64_t CopyFrom(IStream *source, std::int64_t count) override
    {
        return detail::copyStream(*source, *this, count);
    }
    std::int64_t GetPosition() override { return Base::GetPosition(); }
    void SetPosition(std::int64_t pos) override { Base::SetPosition(pos); }
    void SetSize(std::int64_t newSize) override { Base::SetSize(newSize); }
    std::int64_t GetSize() override { return Base::GetSize(); }
};
} // namespace detail

// A platform stream that is also a counted IStream; subclasses supply the
// data. An owner may switch it to owner-held life.
class TStreamImp : public detail::StreamInterfaceOf<CountedObject<TStream>, IStream, IGetTStream> {
    LV_CLASS(TStreamImp, TStream)
public:
    TStream *GetTStream() override { return this; }
    // The first call keeps one reference for the owner, who then frees the
    // stream directly; later calls change nothing.
    void MakeOwnerHeld() { switchToOwnerHeld(); }
    bool IsOwnerHeld() const { return !isCounted(); }
};

class TMemoryStreamImp : public detail::StreamInterfaceOf<CountedObject<TMemoryStream>, IMemoryStream,
                                                           Via<IMemoryStream, IStream>, IGetTStream> {
    LV_CLASS(TMemoryStreamImp, TMemoryStream)
public:
    TStream *GetTStream() override { return this; }
    void *GetMemory() override { return Memory(); }
};

// A memory stream that presents a module's compiled-in data without copying.
class TResourceStreamImp : public detail::StreamInterfaceOf<TMemoryStreamImp, IResourceStream> {
    LV_CLASS(TResourceStreamImp, TMemoryStreamImp)
public:
    // Always raises: the module's data is never written.
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    bool LoadFromResourceID(ModuleHandle instance, std::int32_t id, const QString &resType) override;
    bool LoadFromResourceName(ModuleHandle instance, const QString &name, const QString &resType) override;

private:
    TModuleResource resource_;
};

// An IStream over a platform stream, which it frees when it owns it.
class TTStreamWrapper : public Implements<TInterfaceImp, IStream> {
    LV_CLASS(TTStreamWrapper, TInterfaceImp)
public:
    TTStreamWrapper(TStream *stream, bool ownsStream) : stream_(stream), ownsStream_(ownsStream) {}
    ~TTStreamWrapper() override;

    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return stream_->Seek(offset, origin); }
    std::int32_t Read(void *buffer, std::int32_t count) override { return stream_->Read(buffer, count); }
    std::int32_t Write(const void *buffer, std::int32_t count) override { return stream_->Write(buffer, count); }
    void ReadBuffer(void *buffer, std::int32_t count) override { stream_->ReadBuffer(buffer, count); }
    void WriteBuffer(const void *buffer, std::int32_t count) override { stream_->WriteBuffer(buffer, count); }
    std::int64_t CopyFrom(IStream *source, std::int64_t count) override
    {
        return detail::copyStream(*source, *stream_, count);
    }
    std::int64_t GetPosition() override { return stream_->GetPosition(); }
    void SetPosition(std::int64_t pos) override { stream_->SetPosition(pos); }
    void SetSize(std::int64_t newSize) override { stream_->SetSize(newSize); }
    std::int64_t GetSize() override { return stream_->GetSize(); }

private:
    TStream *stream_;
    bool ownsStream_;
};

// A platform stream over an IStream; holds one reference to it.
class TIStreamWrapper : public TStream {
    LV_CLASS(TIStreamWrapper, TStream)
public:
    explicit TIStreamWrapper(Ref<IStream> stream) : stream_(std::move(stream)) {}

    std::int32_t Read(void *buffer, std::int32_t count) override { return stream_->Read(buffer, count); }
    std::int32_t Write(const void *buffer, std::int32_t count) override { return stream_->Write(buffer, count); }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return stream_->Seek(offset, origin); }
    std::int64_t GetSize() override { return stream_->GetSize(); }
    void SetSize(std::int64_t newSize) override { stream_->SetSize(newSize); }

    IStream *GetIStream() const { return stream_.get(); }

private:
    Ref<IStream> stream_;
};

// The platform stream's IStream: the stream itself when it is one, else a
// wrapper that does not own it.
Ref<IStream> IStreamOf(TStream *stream);

class TIMemoryStreamCreator : public TCreatorOf<TMemoryStreamImp> {};
class TIResourceStreamCreator : public TCreatorOf<TResourceStreamImp> {};

} // namespace lumivox
