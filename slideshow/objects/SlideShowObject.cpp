/*
 * Implements what show objects have in common: identity, settings, copying, class images, storage
 * and navigation in the tree. An object owns its metadata and its duration scaling info, while
 * OwnerList and Index are plain links that say where it sits; parent, path, level and siblings are
 * worked out from them on each call. Copies start as a new instance of the same class, which takes
 * over settings, then metadata and, if asked for, children. Saving writes metadata, id and enabled
 * flag in that order, and loading has to follow it, leaving out what older format versions lack.
 */
#include "slideshow/objects/SlideShowObject.h"

#include "core/base/DebugLog.h"
#include "core/base/Guarded.h"
#include "core/base/StringListInt.h"
#include "core/base/SystemTools.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "graphics/Bitmap32Imp.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/objects/DurationScalingInfo.h"
#include "slideshow/objects/MetaData.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/ShowStream.h"
#include "ui/images/PluginGlyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <atomic>

namespace lumivox {

namespace {

// The class image of a class (name plus suffix); a null image when the
// resource is missing or unreadable.
QImage classImage(const TObject &obj, const char *suffix)
{
    // The name comes from the object's actual class: a class named TDemo with the suffix Big asks
    // for :/slideshow/TDemoBig.png.
    const QImage image(QStringLiteral(":/slideshow/") + obj.className() + QLatin1String(suffix)
                       + QStringLiteral(".png"));
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

// Rows are read as TColor32 values, so the image must have 32 bits per pixel, which the conversion
// in classImage ensures.
void copyInto(const QImage &image, TBitmap32 &bitmap)
{
    bitmap.SetSize(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(reinterpret_cast<const TColor32 *>(image.constScanLine(y)), image.width(), bitmap.ScanLine(y));
}

// The caller owns the bitmap. A null image gives null, which GetBigBitmap relies on to fall back
// to the small one.
TBitmap32 *newBitmap(const QImage &image)
{
    if (image.isNull()) return nullptr;
    auto *bitmap = create<TBitmap32>();
    copyInto(image, *bitmap);
    return bitmap;
}

Ref<IBitmap32> newImage(const QImage &image)
{
    if (image.isNull()) return {};
    Ref<TBitmap32Imp> bitmap = make<TBitmap32Imp>();
    copyInto(image, *bitmap);
    return bitmap;
}

// The window colour behind class images in the shared lists: the palette's
// when there is a GUI, white without one.
QRgb windowColor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Base).rgb();
    return qRgb(255, 255, 255);
}

int imageIndex(TSlideShowObject &obj, bool small)
{
    TImageIndexList *indexes = small ? GetPluginImageIndexList16() : GetPluginImageIndexList100();
    // The class is the key, so all objects of a class share the image drawn for the first of them.
    // A failure is not remembered: the next call tries again.
    const MetaClass *key = &obj.classType();
    const int known = indexes->Find(key);
    if (known >= 0) return known;
    const std::unique_ptr<TBitmap32> bitmap(small ? obj.GetSmallBitmap() : obj.GetBigBitmap());
    if (!bitmap || bitmap->Empty()) return -1;
    // Composed over the window colour, as the list shows it.
    TGlyphBitmap glyph;
    glyph.Image = QImage(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
    glyph.Image.fill(windowColor());
    {
        // The inner block ends the painter before the image is passed on.
        QPainter painter(&glyph.Image);
        painter.drawImage(0, 0, bitmap->image());
    }
    const QRgb color = windowColor();
    const int index =
        AddGlyphToImageList(&glyph, small ? *GetPluginImageList16() : *GetPluginImageList100(), true, color);
    if (index >= 0) indexes->Add(key, index);
    return index;
}

} // namespace

TSlideShowObject *SlideShowObjectOf(IInterface *intf)
{
    // An object that supports ISlideShowObject but is not built on TSlideShowObject also gives
    // null, through the cast.
    if (!intf) return nullptr;
    if (const Ref<ISlideShowObject> obj = query<ISlideShowObject>(intf))
        return dynamic_cast<TSlideShowObject *>(obj->GetObject());
    return nullptr;
}

TSlideShowObject::TSlideShowObject()
{
    CreateGUID(ObjectID);
    MetaData = create<TMetaData>();
    // Only the pointer is stored at this point. Whether the object names a file is asked later,
    // since derived classes are not constructed yet.
    MetaData->SetOwner(Ref<IInterface>(identity()));
}

TSlideShowObject::~TSlideShowObject()
{
    // The back link is cut first, so the info no longer points to this object while it is being
    // destroyed.
    if (DurationScalingInfo) DurationScalingInfo->Owner = nullptr;
    delete DurationScalingInfo;
    if (MetaData) {
        MetaData->SetOwner(nullptr);
        freeQuietlyAndNil(MetaData);
    }
}

// --- copying -------------------------------------------------------------------

void TSlideShowObject::AssignSettings(TSlideShowObject *source)
{
    // Without a source everything stays as it is. ObjectID and Index are not taken over, so a
    // clone keeps the new id from its own constructor.
    if (!source) return;
    Enabled = source->Enabled;
    // Only the link is copied; the object is not inserted into that list here.
    OwnerList = source->OwnerList;
    // The clone is made before the old info is deleted, so assigning an object to itself works.
    TDurationScalingInfo *info = source->DurationScalingInfo ? source->DurationScalingInfo->Clone() : nullptr;
    if (info) info->Owner = this;
    delete std::exchange(DurationScalingInfo, info);
}

void TSlideShowObject::AssignMetaData(TSlideShowObject *source)
{
    if (!source || !source->MetaData) return;
    // The copy is loaded as if owned by this object, so it receives items only if this object
    // names a file. It is complete before the old metadata goes, which also keeps assignment from
    // itself working.
    TMetaData *copy = source->MetaData->Clone(identity(), true);
    if (MetaData) {
        MetaData->SetOwner(nullptr);
        freeQuietlyAndNil(MetaData);
    }
    MetaData = copy;
    MetaData->SetOwner(Ref<IInterface>(identity()));
}

void TSlideShowObject::AssignAll(TSlideShowObject *source)
{
    AssignSettings(source);
    AssignMetaData(source);
}

void TSlideShowObject::AssignWithChildren(TSlideShowObject *source)
{
    AssignAll(source);
    if (!source) return;
    const Ref<ICollection> mine = query<ICollection>(identity());
    const Ref<ICollection> theirs = query<ICollection>(source->identity());
    // Children are left alone unless both sides are collections.
    if (!mine || !theirs) return;
    // A source with a child list has it copied, even when it is empty. A source without one only
    // empties this object's list, which itself stays.
    if (TSlideShowObjectList *children = theirs->GetCollectionChildren()) {
        mine->CreateCollectionChildren();
        mine->GetCollectionChildren()->Assign(children);
    } else if (TSlideShowObjectList *own = mine->GetCollectionChildren()) {
        own->Clear();
    }
}

TSlideShowObject *TSlideShowObject::Clone()
{
    // The instance is made from the runtime class, so a derived object yields a copy of its own
    // class. The result is null when no instance can be made, and otherwise belongs to the caller.
    TSlideShowObject *copy = newInstanceOf<TSlideShowObject>(classType());
    if (copy) copy->AssignAll(this);
    return copy;
}

TSlideShowObject *TSlideShowObject::CloneWithChildren()
{
    TSlideShowObject *copy = newInstanceOf<TSlideShowObject>(classType());
    if (copy) copy->AssignWithChildren(this);
    return copy;
}

// --- duration and state ----------------------------------------------------------

void TSlideShowObject::SetDurationScalingInfo(TDurationScalingInfo *info)
{
    // Setting the same info again must stop here, or the info about to be kept would be deleted.
    // Any other info is owned by this object from now on.
    if (info == DurationScalingInfo) return;
    delete std::exchange(DurationScalingInfo, info);
}

TDurationScalingInfo *TSlideShowObject::CreateDurationScalingInfo()
{
    // The new info is in place before the old one is deleted. Pointers to the old one become
    // invalid, and the returned one stays owned by this object.
    delete std::exchange(DurationScalingInfo, create<TDurationScalingInfo>(this));
    return DurationScalingInfo;
}

void TSlideShowObject::SetEnabled(bool value)
{
    // Only a real change is reported. AssignSettings and loading write the field directly and so
    // do not send this notice.
    if (value == Enabled) return;
    Enabled = value;
    Changed(ChangeKind::Enabled, 0);
}

void TSlideShowObject::Changed(TChangeKinds kind, std::intptr_t value)
{
    if (OnChange) OnChange(this, kind, value);
}

// --- description -------------------------------------------------------------------

bool TSlideShowObject::SupportsExtension(const QString &ext)
{
    const QStringList extensions = GetExtensions();
    // The whole text has to match apart from case: JPG matches jpg, but .jpg does not.
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const QString &e) { return e.compare(ext, Qt::CaseInsensitive) == 0; });
}

void TSlideShowObject::GetCategory(QString &category)
{
    category = SlideShowStrings::DefaultCategory;
}

void TSlideShowObject::GetDisplayNameEx(QString &name)
{
    name = pluginClass().Caption();
    if (name.isEmpty()) name = SlideShowStrings::NoName;
}

TBitmap32 *TSlideShowObject::GetSmallBitmap()
{
    return newBitmap(classImage(*this, ""));
}

TBitmap32 *TSlideShowObject::GetBigBitmap()
{
    if (TBitmap32 *big = newBitmap(classImage(*this, "Big"))) return big;
    return GetSmallBitmap();
}

void TSlideShowObject::LoadSmallImage(Ref<IBitmap32> &image)
{
    image = newImage(classImage(*this, ""));
}

void TSlideShowObject::LoadBigImage(Ref<IBitmap32> &image)
{
    // Unlike GetBigBitmap this does not fall back to the small image; without a big one the
    // reference ends up empty.
    image = newImage(classImage(*this, "Big"));
}

int TSlideShowObject::GetSmallImageIndex()
{
    return imageIndex(*this, true);
}

int TSlideShowObject::GetBigImageIndex()
{
    return imageIndex(*this, false);
}

// --- persistence -------------------------------------------------------------------

bool TSlideShowObject::SaveToVQFStream(IVQFStream *stream)
{
    bool result = false;
    const bool ok = guarded(lcSlideShow(), "saving a show object", [&] {
        // Failed metadata does not stop the save: the id and the flag still follow, and the
        // failure shows only in the result.
        result = MetaData->SaveToStream(stream);
        stream->BeginWriteSubChunk();
        WriteGUID(stream, ObjectID);
        stream->EndWriteSubChunk();
        stream->WriteBoolean(Enabled);
        return true;
    });
    return ok && result;
}

bool TSlideShowObject::LoadFromVQFStream(IVQFStream *stream)
{
    bool result = true;
    const bool ok = guarded(lcSlideShow(), "loading a show object", [&] {
        const std::int32_t version = stream->GetFormatVersion();
        // Version 775 has neither metadata nor id, 776 has metadata only, and 777 has both.
        // Without a stored id the object keeps the one it has; the enabled flag is read for every
        // version.
        if (version >= 776) result = MetaData->LoadFromStream(stream);
        if (version > 776) {
            // Read into a local first, so an error within the sub-chunk leaves ObjectID unchanged.
            Guid id;
            stream->BeginReadSubChunk();
            ReadGUID(stream, id);
            stream->EndReadSubChunk();
            ObjectID = id;
        }
        Enabled = stream->ReadBooleanValue();
        return true;
    });
    // Sent after a failed load too, as some of the fields may already have changed.
    Changed(ChangeKind::Loaded, 0);
    return ok && result;
}

bool TSlideShowObject::SaveToStream(TStream *stream)
{
    return guarded(lcSlideShow(), "saving a show object to a stream", [&] {
        const OwnedPtr<TVQFStreamWinTypes> vqf = NewShowStream(stream);
        return SaveToVQFStream(vqf.get());
    });
}

bool TSlideShowObject::LoadFromStream(TStream *stream)
{
    bool result = false;
    const bool ok = guarded(lcSlideShow(), "loading a show object from a stream", [&] {
        const OwnedPtr<TVQFStreamWinTypes> vqf = NewShowStream(stream);
        result = LoadFromVQFStream(vqf.get());
        return true;
    });
    return ok && result;
}

// --- place in the tree -----------------------------------------------------------

namespace {

// The owner of a list as a show object, or none. Asked for every step up
// the tree: a walk over the metaclass chain is a few pointer comparisons,
// where a failed dynamic_cast (the show owns the top-level list) compares
// type names. Only a class from another module's copy of the metaclasses
// needs the cast; the last class that proved no show object is kept.
TSlideShowObject *ownerObject(TObject *owner)
{
    if (!owner) return nullptr;
    const MetaClass *ownerClass = &owner->classType();
    for (const MetaClass *c = ownerClass; c; c = c->parent())
        if (c == &TSlideShowObject::staticClass()) return static_cast<TSlideShowObject *>(owner);
    static std::atomic<const MetaClass *> lastOther{nullptr};
    // Relaxed order is enough, because the pointer is only compared and guards no other data; an
    // outdated value costs one more cast.
    if (lastOther.load(std::memory_order_relaxed) == ownerClass) return nullptr;
    auto *obj = dynamic_cast<TSlideShowObject *>(owner);
    if (!obj) lastOther.store(ownerClass, std::memory_order_relaxed);
    return obj;
}

} // namespace

TSlideShowObject *TSlideShowObject::GetParent() const
{
    // Null means top level: the object is in no list, or its list belongs to something other than
    // a show object.
    if (!OwnerList) return nullptr;
    return ownerObject(OwnerList->Owner);
}

std::unique_ptr<TPath> TSlideShowObject::GetPath()
{
    auto path = std::make_unique<TPath>();
    // The path grows from the object upwards, with each parent put in front. Index 2 below index 0
    // below index 4 gives 2, then 0 2, then 4 0 2.
    path->Add(Index);
    for (TSlideShowObject *parent = GetParent(); parent; parent = parent->GetParent()) path->Insert(0, parent->Index);
    return path;
}

void TSlideShowObject::GetPathText(QString &text)
{
    const std::unique_ptr<TPath> path = GetPath();
    QStringList parts;
    // Positions are shown counting from one, so the path 4 0 2 becomes 5.1.3. Widening before the
    // addition keeps a 32-bit index from overflowing.
    for (int i = 0; i < path->Count(); ++i) parts << QString::number(qint64(path->Get(i)) + 1);
    text = parts.join(QLatin1Char('.'));
}

int TSlideShowObject::GetLevel()
{
    // A top-level object has level 0, so the path always holds one entry more than the level.
    int level = 0;
    for (TSlideShowObject *parent = GetParent(); parent; parent = parent->GetParent()) ++level;
    return level;
}

bool TSlideShowObject::IsChildOf(TSlideShowObject *ancestor)
{
    if (!ancestor) return false;
    // The walk starts at the parent, so an object is not its own child, while ancestors at any
    // depth count.
    for (TSlideShowObject *parent = GetParent(); parent; parent = parent->GetParent())
        if (parent == ancestor) return true;
    return false;
}

TSlideShowObject *TSlideShowObject::GetPrevious()
{
    if (!OwnerList || Index <= 0) return nullptr;
    return OwnerList->GetObject(Index - 1);
}

TSlideShowObject *TSlideShowObject::GetNext()
{
    if (!OwnerList || Index < 0) return nullptr;
    // There is no check for the end here: for the last object the answer is whatever GetObject
    // gives for the index after it.
    return OwnerList->GetObject(Index + 1);
}

TObject *TSlideShowObject::GetSlideShow()
{
    return OwnerList ? OwnerList->GetSlideShow() : nullptr;
}

void TSlideShowObject::RefreshMetaData(bool force)
{
    MetaData->Refresh(force);
}

TSlideShowObjectList *TSlideShowObject::ChildList()
{
    // Never creates the list, so HasChildren, GetChildList and FreeChildren can ask without
    // changing the object. Null means no collection or no list yet.
    const Ref<ICollection> collection = query<ICollection>(identity());
    return collection ? collection->GetCollectionChildren() : nullptr;
}

// --- forwarded metadata interfaces -----------------------------------------------

bool TSlideShowObject::FindItem(const Guid &iid, Ref<IInterface> &item)
{
    return MetaData->FindItem(iid, item);
}

void TSlideShowObject::GetEntries(Ref<IInterfaceList> &list)
{
    MetaData->GetEntries(list);
}

bool TSlideShowObject::HasPersistentItems()
{
    return MetaData->HasPersistentItems();
}

void TSlideShowObject::GetValueText(const QString &key, const QString &subKey, QString &text)
{
    MetaData->GetValueText(key, subKey, text);
}

void TSlideShowObject::GetValueText2(const QString &key, const QString &subKey, QString &text)
{
    if (const Ref<IFilenameContainer> files = query<IFilenameContainer>(identity()))
        DebugLog::output(files->GetFileName());
    MetaData->GetValueText2(key, subKey, text);
}

// --- tree item ---------------------------------------------------------------------

Ref<IInterface> TSlideShowObject::GetOwner()
{
    // The owner in the tree interfaces is the list that holds the object, not the parent object.
    return OwnerList ? Ref<IInterface>(OwnerList->identity()) : Ref<IInterface>();
}

void TSlideShowObject::SetOwner(const Ref<IInterface> &owner)
{
    const Ref<ITreeItemList> list = query<ITreeItemList>(owner);
    // An owner that is not a TSlideShowObjectList clears the link. Neither Index nor the list's
    // contents are touched.
    OwnerList = list ? dynamic_cast<TSlideShowObjectList *>(list->GetObject()) : nullptr;
}

Ref<ITreeItemList> TSlideShowObject::GetChildren()
{
    const Ref<ICollection> collection = query<ICollection>(identity());
    if (!collection) return {};
    // Unlike GetChildList this creates the list when needed, so a collection can be given its
    // first child through the result.
    collection->CreateCollectionChildren();
    TSlideShowObjectList *children = collection->GetCollectionChildren();
    return children ? Ref<ITreeItemList>(static_cast<ITreeItemList *>(children)) : Ref<ITreeItemList>();
}

void TSlideShowObject::FreeChildren()
{
    if (TSlideShowObjectList *children = ChildList()) children->Clear();
}

Ref<ITreeItemList> TSlideShowObject::GetChildList()
{
    TSlideShowObjectList *children = ChildList();
    return children ? Ref<ITreeItemList>(static_cast<ITreeItemList *>(children)) : Ref<ITreeItemList>();
}

bool TSlideShowObject::HasChildren()
{
    TSlideShowObjectList *children = ChildList();
    return children && children->Count() > 0;
}

} // namespace lumivox
