/*
 * Gives the slide show tests objects whose behaviour can be steered and observed through public
 * fields. The show objects extend TSlideShowObject with stored data, a failing save, owned
 * children or a file name, and TFakeShow records the changes they report through their lists. On
 * the metadata side, TFakeReader adds filled items to a list, while TFakeItemMaker creates empty
 * ones that get their text by loading. The register functions put maker and reader into the plugin
 * interface factory. The stream helpers move raw bytes in and out of memory and lay the show
 * format over them at a chosen version.
 */
#pragma once

// Test-only show objects, a show, and counting metadata items and readers.

#include "slideshow/objects/ShowStream.h"
#include "core/base/StringListInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/objects/MetaData.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"

#include <QByteArray>
#include <vector>

namespace lumivox::test {

// An object with a duration of its own, stored after the base data.
class TTestDurationObject : public TSlideShowObject {
    LV_CLASS(TTestDurationObject, TSlideShowObject)
public:
    std::int32_t Duration = 0;
    std::int32_t GetDuration() override { return Duration; }
    // Stores the value without reporting a change, so a test that counts changes is not disturbed
    // by it.
    void SetDuration(std::int32_t ms) override { Duration = ms; }
    bool HasOwnDuration() override { return true; }
    void AssignSettings(TSlideShowObject *source) override
    {
        TSlideShowObject::AssignSettings(source);
        // A source of another class has no duration to give, so the object then keeps its own.
        if (auto *d = dynamic_cast<TTestDurationObject *>(source)) Duration = d->Duration;
    }
    bool SaveToVQFStream(IVQFStream *s) override
    {
        const bool ok = TSlideShowObject::SaveToVQFStream(s);
        // Written even if the base save failed; only the result tells the caller. It must stay
        // after the base data, because loading reads in the same order.
        s->WriteInteger(Duration);
        return ok;
    }
    bool LoadFromVQFStream(IVQFStream *s) override
    {
        // A failed base load ends here, since the position in the stream would no longer match the
        // duration.
        if (!TSlideShowObject::LoadFromVQFStream(s)) return false;
        try {
            Duration = s->ReadIntegerValue();
        } catch (...) {
            // A read that throws becomes a plain false. Duration keeps its old value, but the base
            // data read before it stays in the object.
            return false;
        }
        return true;
    }
    static QString Caption() { return QStringLiteral("Testobjekt"); }
};

// An object whose save always fails.
class TFailingObject : public TSlideShowObject {
    LV_CLASS(TFailingObject, TSlideShowObject)
public:
    bool SaveToVQFStream(IVQFStream *s) override
    {
        // The base data still goes into the stream, so a caller meets a failed save that has
        // already written bytes.
        TSlideShowObject::SaveToVQFStream(s);
        return false;
    }
};

// A collection: owns its child list, made on demand.
class TTestCollection : public Implements<TSlideShowObject, ICollection> {
    LV_CLASS(TTestCollection, TSlideShowObject)
public:
    // After a completed beforeDestruction the pointer is already null. This covers destruction
    // without it, where no exception may leave the destructor.
    ~TTestCollection() override { freeQuietlyAndNil(children_); }
    // Null until the list is first made; asking does not create it.
    TSlideShowObjectList *GetCollectionChildren() override { return children_; }
    void CreateCollectionChildren() override
    {
        // Passing this ties the list to the collection, which is how the children find their
        // parent. Repeated calls keep the existing list.
        if (!children_) children_ = create<TSlideShowObjectList>(this);
    }
    // The object's own veto first, then its children's.
    void beforeDestruction() override
    {
        // This throws if the object is still referenced, and the children are then untouched, so a
        // refused object stays whole.
        Implements<TSlideShowObject, ICollection>::beforeDestruction();
        freeAndNil(children_);
    }
    // Unlike GetCollectionChildren, this creates the list if needed. The collection keeps
    // ownership, so callers must not free the result.
    TSlideShowObjectList *Children()
    {
        CreateCollectionChildren();
        return children_;
    }

private:
    TSlideShowObjectList *children_ = nullptr;
};

// An object that names a file, for the metadata readers.
class TTestFileObject : public Implements<TSlideShowObject, IFilenameContainer> {
    LV_CLASS(TTestFileObject, TSlideShowObject)
public:
    QString FileName;
    QString GetFileName() override { return FileName; }
    void SetFileName(const QString &name) override { FileName = name; }
    Ref<IStringList> GetFileNames() override { return {}; }
    // The old name is ignored: any call replaces the file name, even if the object held a
    // different one.
    void ReplaceFileName(const QString &, const QString &newName) override { FileName = newName; }
    Ref<IStringList> GetRawFileNames() override { return {}; }
    QString GetOtherFileName() override { return FileName; }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }
};

// A show as the lists see it: it records the changes of its objects.
class TFakeShow : public Implements<TInterfaceImp, IGetSlideShow, ISlideShowObjectChanged> {
public:
    struct Change {
        // A plain pointer for comparison; it does not keep the object alive.
        TObject *Sender;
        TChangeKinds Kind;
    };
    TObject *GetSlideShow() override { return this; }
    // Appends in the order of the calls and drops the third argument. Nothing is merged, so two
    // equal changes give two entries.
    void ObjectChanged(TObject *sender, TChangeKinds kind, std::intptr_t) override { Changes.push_back({sender, kind}); }
    std::vector<Change> Changes;
};

// Answered by both the item and its maker, so that the two can be matched; they must keep using
// the same id.
inline constexpr Guid FakeItemIdent = "{0F6C2B7E-4D11-4C55-9A3E-7E1D2C3B4A50}"_guid;

// A metadata item that stores one text; counts its instances.
class TFakeMetaItem : public Implements<TInterfaceImp, IMetaDataItem, IInterfaceIdent, IVQFStreamable> {
public:
    explicit TFakeMetaItem(QString value = {}) : Value(std::move(value)) { ++Live; }
    ~TFakeMetaItem() override { --Live; }
    Ref<IInterfaceList> GetEntries() override { return Entries; }
    bool GetPersistent() override { return Persistent; }
    bool GetListEntries() override { return ListEntries; }
    // Only an exact match with Key gives a text. With Value "abc", the key "Titel" gives "abc"
    // here and "abc/2" from GetValueText2, so a test can tell which of them was asked.
    QString GetValueText(const QString &key, const QString &) override { return key == Key ? Value : QString(); }
    QString GetValueText2(const QString &key, const QString &) override
    {
        return key == Key ? Value + QStringLiteral("/2") : QString();
    }
    Guid GetIdent() override { return FakeItemIdent; }
    bool SaveToStream(IVQFStream *s) override
    {
        s->WriteAnsiString(Value);
        // The text is written before the failure is reported, so a failed save leaves bytes
        // behind.
        return !FailSave;
    }
    bool LoadFromStream(IVQFStream *s) override
    {
        // Only Value is stored. Key and the flags keep their defaults in a newly made item, and an
        // exception from the read goes on to the caller.
        Value = s->ReadAnsiStringValue();
        return true;
    }

    QString Key = QStringLiteral("Titel");
    QString Value;
    bool Persistent = true;
    bool ListEntries = true;
    bool FailSave = false;
    Ref<IInterfaceList> Entries;
    // Shared by all instances and not reset between tests. It returns to its earlier value only
    // when each item made since has been released.
    static inline int Live = 0;
};

// An item that cannot be stored (no identity).
class TPlainMetaItem : public Implements<TInterfaceImp, IMetaDataItem> {
public:
    Ref<IInterfaceList> GetEntries() override { return {}; }
    // Claims to be persistent while offering neither IInterfaceIdent nor IVQFStreamable, so code
    // that saves items has to cope with the contradiction.
    bool GetPersistent() override { return true; }
    bool GetListEntries() override { return false; }
    QString GetValueText(const QString &, const QString &) override { return {}; }
    QString GetValueText2(const QString &, const QString &) override { return {}; }
};

class TFakeItemMaker : public Implements<TInterfaceImp, ICreator, IInterfaceIdent> {
public:
    Guid GetIdent() override { return FakeItemIdent; }
    Ref<IInterface> CreateInstance() override { return Ref<IInterface>(make<TFakeMetaItem>()); }
};

// A reader that adds one item per file it accepts; counts its calls.
class TFakeReader : public Implements<TInterfaceImp, IMetaDataReader> {
public:
    bool CanRead(const QString &fileName) override
    {
        // Counted before the test, so refused files count too. The comparison is case-sensitive:
        // "a.jpg" is accepted and "a.JPG" is not. An empty Accepts takes every name.
        ++CanReadCalls;
        return fileName.endsWith(Accepts);
    }
    void Read(const QString &text, IInterfaceList *items) override
    {
        // Counted before the possible throw, so failed reads count as well, and they leave the
        // list as it was. Otherwise the text passed in becomes the new item's Value.
        ++ReadCalls;
        if (Throws) throw Exception(QStringLiteral("Lesefehler"));
        items->Add(Ref<IInterface>(make<TFakeMetaItem>(text)));
    }
    QString Accepts = QStringLiteral(".jpg");
    bool Throws = false;
    int CanReadCalls = 0;
    int ReadCalls = 0;
};

inline void registerFakeItems()
{
    GetPluginInterfaceFactory()->RegisterSingleton(IInterfaceIdent::iid, make<TFakeItemMaker>(), thisModuleHandle());
}

inline void registerReader(const Ref<TFakeReader> &reader)
{
    // The factory gets the caller's own reader, so the test can go on changing its fields and
    // reading its counters.
    GetPluginInterfaceFactory()->RegisterSingleton(IMetaDataReader::iid, reader, thisModuleHandle());
}

inline QByteArray bytesOf(TMemoryStream &m)
{
    // Copies the whole content whatever the current position is, so the result stays valid when
    // the stream changes or goes away.
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

inline void fill(TMemoryStream &m, const QByteArray &bytes)
{
    // Emptied first, or a shorter content would leave the tail of the previous one behind. The
    // final rewind lets the next read begin at the first byte.
    m.SetSize(0);
    m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
}

// A headerless container of the show format over m, freed with the holder.
inline OwnedPtr<TVQFStreamWinTypes> showStream(TMemoryStream &m, std::int32_t version = VQFFormat::SlideShowVersion)
{
    // Works on m by pointer, so m must outlive the returned stream.
    OwnedPtr<TVQFStreamWinTypes> s = NewShowStream(&m);
    // With no header in the data, the version has to be set here, before anything is read or
    // written.
    s->SetFormatVersion(version);
    return s;
}

} // namespace lumivox::test
