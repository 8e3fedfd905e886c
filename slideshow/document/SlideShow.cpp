/*
 * Keeps a slide show in memory: a tree of objects, a list of settings objects, opaque data blocks
 * and the records of pending changes. The constructor builds the settings first and the object
 * list after them, and the other methods rely on both being there. An object's change arrives in
 * ObjectChanged, which marks the show modified and, unless UpdateLock is set, records the change
 * and raises OnUpdate. Whole-tree operations share a few recursive helpers that visit a parent
 * before its children. Copying goes through Assign, which rebuilds the tree object by object. File
 * names are gathered, resolved and replaced across the show, its settings and its objects.
 */
#include "slideshow/document/SlideShow.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/base/RandomGenerator.h"
#include "core/base/StringListImp.h"
#include "core/object/Plugin.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/settings/Properties.h"
#include "core/settings/PropertiesList.h"
#include "slideshow/document/SlideShowInfoProperties.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/document/DataContainerSlideShowObject.h"
#include "slideshow/objects/ExtraData.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectLink.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/UpdateList.h"
#include "slideshow/undo/SlideShowUndoList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace lumivox {

namespace {

// The show's file name as a file-name container: the name alone, which a
// replacement sets unconditionally (a copied document keeps its new name).
class TShowFileName : public Implements<TInterfaceImp, IFilenameContainer> {
public:
    explicit TShowFileName(TSlideShow *show) : show_(show) {}
    QString GetFileName() override { return show_->GetFileName(); }
    void SetFileName(const QString &name) override { show_->SetFileName(name); }
    // The list has exactly one entry, even when the show has no name yet and that entry is empty.
    Ref<IStringList> GetFileNames() override
    {
        Ref<IStringList> list = make<TInterfacedStringList>();
        list->Add(show_->GetFileName());
        return list;
    }
    // Goes through SetFileName, so OnNameChanged is raised; TSlideShow::ReplaceFileName writes the
    // field directly and raises nothing.
    void ReplaceFileName(const QString &, const QString &newName) override { show_->SetFileName(newName); }
    Ref<IStringList> GetRawFileNames() override { return GetFileNames(); }
    QString GetOtherFileName() override { return show_->GetFileName(); }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 1; }

private:
    TSlideShow *show_; // the show holds this object, never the other way round
};

// An event that has no handler is skipped, so callers need no test of their own.
void raise(const TNotifyEvent &event, TObject *sender)
{
    if (event) event(sender);
}

// Calls fn for the list itself before any list below it, empty lists included. Objects without a
// child list end the descent.
void forEachList(TSlideShowObjectList *list, const std::function<void(TSlideShowObjectList *)> &fn)
{
    fn(list);
    for (int i = 0; i < list->Count(); ++i)
        if (TSlideShowObjectList *children = list->GetObject(i)->ChildList()) forEachList(children, fn);
}

// Visits in pre-order: an object, then its descendants, then its next sibling. The child list is
// fetched after fn has run, so children that fn adds to the object are visited too; fn must not
// remove the object it is given.
void forEachObject(TSlideShowObjectList *list, const std::function<void(TSlideShowObject *)> &fn)
{
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        fn(obj);
        if (TSlideShowObjectList *children = obj->ChildList()) forEachObject(children, fn);
    }
}

// An object that is no file-name container, or that answers no list, yields an empty list, so
// callers can append the result without checking.
QStringList fileNamesOf(IInterface *intf)
{
    QStringList names;
    const Ref<IFilenameContainer> files = query<IFilenameContainer>(intf);
    if (!files) return names;
    const Ref<IStringList> list = files->GetFileNames();
    if (!list) return names;
    for (int i = 0; i < list->GetCount(); ++i) names << list->Get(i);
    return names;
}

// Draws the objects one by one without repetition and moves each to the front, so the final order
// is the reverse of the draw. With A, B, C and the draws B, C, A the list goes B A C, then C B A,
// then A C B. Each child list is shuffled by itself; no object changes its parent.
void shuffleList(TSlideShowObjectList *list)
{
    // The draw works on a separate copy of the pointers, because the moves keep changing the
    // positions in the list.
    std::vector<TSlideShowObject *> pending;
    for (int i = 0; i < list->Count(); ++i) pending.push_back(list->GetObject(i));
    while (!pending.empty()) {
        const auto pick = std::size_t(RandomInt(int(pending.size())));
        TSlideShowObject *obj = pending[pick];
        // The position is looked up afresh, since earlier moves have shifted it. An object already
        // at the front needs no move.
        const int at = list->IndexOf(obj);
        if (at > 0) list->Move(at, 0);
        if (TSlideShowObjectList *children = obj->ChildList()) shuffleList(children);
        pending.erase(pending.begin() + std::ptrdiff_t(pick));
    }
}

} // namespace

TSlideShow::TSlideShow()
{
    ExtraData = create<TExtraData>();
    PropertiesList = create<TPropertiesList>();
    const QString category = SlideShowStrings::ShowSettingsCategory;
    // The order of these calls is the order of the settings in PropertiesList: the three own
    // objects come first, those of plug-ins follow.
    Properties = addOwnSettings<TSlideShowProperties>(category);
    MusicProperties = addOwnSettings<TMusicProperties>(category);
    InfoProperties = addOwnSettings<TSlideShowInfoProperties>(category);
    MusicProperties->Show = this;
    addPluginSettings();
    Objects = create<TSlideShowObjectList>(this);
    LinkList = create<TSlideShowObjectLinkList>(this);
    UpdateList = new TUpdateList;
    UndoList = new TSlideShowUndoList(this);
}

void TSlideShow::beforeDestruction()
{
    // An object still referenced vetoes here, while the show is whole.
    if (Objects) freeAndNil(Objects);
    Implements::beforeDestruction();
}

// Objects are freed before PropertiesList, because GetDefaultDuration reads Properties, which that
// list owns.
TSlideShow::~TSlideShow()
{
    freeQuietlyAndNil(ExtraData);
    if (UpdateList) UpdateList->Clear();
    delete UpdateList;
    freeQuietlyAndNil(LinkList);
    freeQuietlyAndNil(Objects);
    freeQuietlyAndNil(PropertiesList);
    delete UndoList;
}

// Creates a settings object of class T inside PropertiesList and returns a borrowed pointer to it.
// A result of another class throws, so a constructed show has all three of its own settings and
// the accessors below use them without a null check.
template <class T>
T *TSlideShow::addOwnSettings(const QString &category)
{
    auto *settings = dynamic_cast<T *>(PropertiesList->AddClass(&staticClass(), T::staticClass(), true, category));
    if (!settings) throw EInvalidCast(SlideShowStrings::TransitionClassMismatch.text());
    return settings;
}

// Plug-ins that declare IShowSettingsProvider add one settings object each;
// the declaration is checked on the class, so other plug-ins are never made.
void TSlideShow::addPluginSettings()
{
    TPlugins *plugins = Plugins();
    if (!plugins) return;
    for (int i = 0; i < plugins->Count(); ++i) {
        TPluginListItem *item = plugins->Items(i);
        const TPluginClass *cls = item ? item->PluginClass : nullptr;
        if (!cls || !cls->inheritsFrom(TInterfacedPlugin::staticClass())
            || !cls->declaresInterface(IShowSettingsProvider::iid))
            continue;
        // Each plug-in gets a step of its own, so that trouble with one does not end the loop over
        // the others.
        guardedStep(lcSlideShow(), "adding the settings of a plug-in", [&] {
            TPlugin *instance = item->GetInstance();
            const Ref<IShowSettingsProvider> provider =
                instance ? query<IShowSettingsProvider>(instance->objectInterface()) : Ref<IShowSettingsProvider>();
            // A class that declares the interface may still give no instance, or one that does not
            // answer the query; it then adds nothing.
            if (!provider) return;
            if (const MetaClass *settings = provider->GetSettingsClass())
                PropertiesList->AddClass(cls, *settings, true, provider->GetSettingsCaption());
        });
    }
}

// Makes the container on the first request and keeps it for later ones. The Guid is not looked at,
// because IFilenameContainer is the one interface the class delegates.
IInterface *TSlideShow::delegateFor(const Guid &)
{
    if (!fileNameContainer_) fileNameContainer_ = make<TShowFileName>(this);
    return fileNameContainer_.get();
}

// --- changes -----------------------------------------------------------------------

void TSlideShow::ObjectChanged(TObject *sender, TChangeKinds kind, std::intptr_t value)
{
    // The modified flag is set even while updates are locked; the lock holds back just the record
    // and OnUpdate.
    SetModified(true);
    if (UpdateLock != 0) return;
    // A sender that is not a show object is recorded as null.
    UpdateList->AddObject(dynamic_cast<TSlideShowObject *>(sender), kind, UpdateFlag::Changed, value);
    raise(OnUpdate, this);
}

int TSlideShow::CountAll()
{
    return Objects->CountAll();
}

// Adds in 64 bits and clamps at the end, so a long show stops at the 32-bit limit instead of
// wrapping to a negative time. For example 2147480000 ms of objects and 5000 ms of fade give
// 2147483647.
std::int32_t TSlideShow::GetTotalDuration()
{
    std::int64_t total = Objects->EnabledDurationSum();
    if (MusicProperties && MusicProperties->IsMusicActive()) total += MusicProperties->EndFadeDuration;
    return std::int32_t(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

namespace {

// Appends to `to` a copy of every object of `from`, identity included,
// with all of its descendants. A copy takes its children before it joins `to`, whose
// attaching then reaches the whole subtree.
void copyTree(TSlideShowObjectList *to, TSlideShowObjectList *from)
{
    for (int i = 0; i < from->Count(); ++i) {
        TSlideShowObject *obj = from->GetObject(i);
        // The copy has the class of the original and stays in an owning pointer until its subtree
        // is complete, so an exception on the way frees it. A class that yields no instance drops
        // the object together with its descendants.
        OwnedPtr<TSlideShowObject> copy(newInstanceOf<TSlideShowObject>(obj->classType()));
        if (!copy) continue;
        copy->AssignAll(obj);
        // A copy of the document keeps its objects' identities (links and
        // undo steps name objects by them); copied objects elsewhere take
        // new ones.
        copy->ObjectID = obj->ObjectID;
        const Ref<ICollection> theirs = query<ICollection>(obj->identity());
        if (TSlideShowObjectList *children = theirs ? theirs->GetCollectionChildren() : nullptr) {
            const Ref<ICollection> mine = query<ICollection>(copy->identity());
            if (mine) {
                if (!mine->GetCollectionChildren()) mine->CreateCollectionChildren();
                if (TSlideShowObjectList *own = mine->GetCollectionChildren()) {
                    // The children are rebuilt from the source, so whatever the new object or
                    // AssignAll has put there must go first; otherwise it would stand beside the
                    // copies.
                    own->Clear();
                    copyTree(own, children);
                }
            }
        }
        TSlideShowObject *added = copy.release();
        // Index takes the position in the new list, not the source's Index, so the numbers stay
        // without gaps when an object was skipped.
        added->Index = to->Add(added);
    }
}

} // namespace

// A copy holds the whole object tree and the opaque data blocks: saved, it
// gives the bytes the original gives.
void TSlideShow::Assign(TSlideShow *source)
{
    // Without the self test, clearing Objects further down would empty the source before it is
    // copied.
    if (!source || source == this) return;
    // The fields are written directly, so taking over the name and the flag raises no event.
    // Owner, the event handlers and the pending change records are not copied.
    FileName = source->FileName;
    Modified = source->Modified;
    PropertiesList->CopyFrom(source->PropertiesList, 1, 0);
    // The music settings must point to this show after the copy, not to the source.
    if (MusicProperties) MusicProperties->Show = this;
    Objects->Clear();
    copyTree(Objects, source->Objects);
    ExtraData->Clear();
    for (int i = 0; i < source->ExtraData->Count(); ++i) {
        const TExtraDataStream *block = source->ExtraData->Items(i);
        auto *data = new TMemoryStream;
        // A block without data is still added, as an empty stream under its id, so the number and
        // order of blocks match the source.
        if (block->BlockData && block->BlockData->GetSize() > 0)
            data->WriteBuffer(block->BlockData->Memory(), std::int32_t(block->BlockData->GetSize()));
        // Writing leaves the position at the end; it goes back to the start for whoever reads the
        // block next.
        data->SetPosition(0);
        ExtraData->Add(data, block->BlockId);
    }
}

// Calls nest: after two BeginUpdate and one EndUpdate the show is still locked.
void TSlideShow::BeginUpdate()
{
    ++UpdateLock;
}

// An extra call is ignored and cannot make the count negative. Changes that came in under the lock
// are not recorded afterwards, and no event is raised here.
void TSlideShow::EndUpdate()
{
    if (UpdateLock > 0) --UpdateLock;
}

void TSlideShow::ClearUpdates()
{
    UpdateList->Clear();
}

// Writes straight to UpdateList, past ObjectChanged, so neither the modified flag nor OnUpdate is
// touched. The address of the show serves as the number that tells where a record came from.
void TSlideShow::NotifyAll(std::uint8_t flag, TChangeKinds kind)
{
    BeginUpdate();
    forEachObject(Objects, [&](TSlideShowObject *obj) {
        UpdateList->Add(reinterpret_cast<std::intptr_t>(this), obj, nullptr, kind, flag);
    });
    EndUpdate();
}

// Counting restarts at 0 in each list: two top-level objects get 0 and 1, and three children of
// the first get 0, 1 and 2.
void TSlideShow::Renumber()
{
    forEachList(Objects, [](TSlideShowObjectList *list) {
        for (int i = 0; i < list->Count(); ++i) list->GetObject(i)->Index = i;
    });
}

void TSlideShow::MarkModified()
{
    SetModified(true);
}

TSlideShowObject *TSlideShow::NextInTree(TSlideShowObject *current)
{
    return Objects->NextInTree(current, true);
}

TSlideShowObject *TSlideShow::PreviousInTree(TSlideShowObject *current)
{
    return Objects->PreviousInTree(current);
}

// Makes an instance of the actual class, so a derived show stays one; a plain TSlideShow steps in
// when that class gives no instance. The owning pointer frees the copy if Assign throws.
TSlideShow *TSlideShow::Clone()
{
    OwnedPtr<TSlideShow> copy(newInstanceOf<TSlideShow>(classType()));
    if (!copy) copy.reset(create<TSlideShow>());
    copy->Assign(this);
    return copy.release();
}

// The list borrows its objects, so its entries are valid only as long as the show keeps them.
TSlideShowObjectList *TSlideShow::GetAllObjects()
{
    auto *list = create<TSlideShowObjectList>(nullptr, false);
    list->AddFlat(Objects);
    return list;
}

// --- plain operations --------------------------------------------------------------

void TSlideShow::SetFileName(const QString &fileName)
{
    FileName = fileName;
    raise(OnNameChanged, this);
}

void TSlideShow::SetModified(bool value)
{
    // A handler of OnModified still finds the old value in Modified, while one of
    // OnModifiedChanged finds the new one. Setting true twice on an unmodified show raises
    // OnModified twice and OnModifiedChanged once.
    raise(OnModified, this);
    if (value == Modified) return;
    Modified = value;
    raise(OnModifiedChanged, this);
}

QString TSlideShow::ResolveFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('?'))) return name;
    // The folders are tried in the order they are added, and the first hit wins. A FileName
    // without a slash adds none, because its absolute path would be taken from the current
    // directory.
    QStringList folders;
    if (!FileName.isEmpty() && FileName.contains(QLatin1Char('/')))
        folders << QFileInfo(FileName).absolutePath();
    const QString appData = AppDataFolder().isEmpty() ? GetAppDataFolder(false) : AppDataFolder();
    for (const QString &folder : {appData, ProgramFolder()})
        if (!folder.isEmpty()) folders << folder;
    for (const QString &folder : folders) {
        // A folder that does not exist is passed over, not an error.
        if (!QFileInfo(folder).isDir()) continue;
        QString found;
        try {
            if (FindFileInPaths(name, folder, {}, found)) return found;
        } catch (...) {
            // A failure in one folder is logged and the search goes on with the next.
            logFailure(lcSlideShow(), "resolving a file name");
        }
    }
    return {};
}

std::int32_t TSlideShow::GetStartTimeOf(TSlideShowObject *obj)
{
    const Ref<IPlayable> playable = obj ? query<IPlayable>(obj->identity()) : Ref<IPlayable>();
    return playable ? playable->CalculateStartTime() : -1;
}

// Clone returns an object its caller must free; taking the counted interface passes that duty to
// the references.
Ref<IInterface> TSlideShow::CloneAsInterface()
{
    return Clone()->GetCountedInterface();
}

TSlideShowObject *TSlideShow::CreateDataContainer()
{
    return create<TDataContainerSlideShowObject>();
}

void TSlideShow::RemoveDisabled()
{
    TSlideShowObject *current = Objects->NextInTree(nullptr, true);
    while (current) {
        if (current->Enabled) {
            current = Objects->NextInTree(current, true);
            continue;
        }
        // The walk resumes from the predecessor, since current may no longer be used once it is
        // removed. With A, B disabled and C, removing B goes back to A and on to C; B's children
        // leave with it and are not visited. Without a predecessor the walk starts over at the
        // top.
        TSlideShowObject *before = Objects->PreviousInTree(current);
        current->OwnerList->Remove(current);
        current = before ? Objects->NextInTree(before, true) : Objects->NextInTree(nullptr, true);
    }
}

void TSlideShow::Shuffle()
{
    shuffleList(Objects);
}

Ref<IStringList> TSlideShow::GetUsedFileNames()
{
    // The show's own name comes first, then those of the settings, then those of the objects in
    // tree order. A repeated name keeps its first place, and names that differ in case count as
    // different.
    QStringList names{FileName};
    for (int i = 0; i < PropertiesList->Count(); ++i)
        if (TInterfacedPlugin *settings = PropertiesList->GetObject(i)) names << fileNamesOf(settings->objectInterface());
    forEachObject(Objects, [&](TSlideShowObject *obj) { names << fileNamesOf(obj->identity()); });
    Ref<IStringList> list = make<TInterfacedStringList>();
    QStringList seen;
    for (const QString &name : names) {
        if (name.isEmpty() || seen.contains(name)) continue;
        seen << name;
        list->Add(name);
    }
    return list;
}

void TSlideShow::ReplaceFileName(const QString &oldName, const QString &newName)
{
    if (FileName == oldName) FileName = newName;
    auto replaceIn = [&](IInterface *intf) {
        // A container may replace without comparing, as TShowFileName does, so an object is asked
        // to replace only when it lists the old name.
        if (!fileNamesOf(intf).contains(oldName)) return;
        if (const Ref<IFilenameContainer> files = query<IFilenameContainer>(intf))
            files->ReplaceFileName(oldName, newName);
    };
    // Settings replace only the names they hold; the music compares both the
    // stored and the resolved names.
    for (int i = 0; i < PropertiesList->Count(); ++i)
        if (TInterfacedPlugin *settings = PropertiesList->GetObject(i))
            if (const Ref<IFilenameContainer> files = query<IFilenameContainer>(settings->objectInterface()))
                files->ReplaceFileName(oldName, newName);
    forEachObject(Objects, [&](TSlideShowObject *obj) { replaceIn(obj->identity()); });
}

// --- interfaces --------------------------------------------------------------------

std::int32_t TSlideShow::GetDefaultDuration()
{
    return Properties->DefaultDuration;
}

void TSlideShow::SetDefaultDuration(std::int32_t ms)
{
    Properties->DefaultDuration = ms;
}

QString TSlideShow::GetInfoText1() { return InfoProperties->InfoText1; }
QString TSlideShow::GetInfoText2() { return InfoProperties->InfoText2; }
QString TSlideShow::GetInfoText3() { return InfoProperties->InfoText3; }
QString TSlideShow::GetInfoText4() { return InfoProperties->InfoText4; }
// These setters store the text and nothing more; the modified flag and the events are left to the
// caller.
void TSlideShow::SetInfoText1(const QString &text) { InfoProperties->InfoText1 = text; }
void TSlideShow::SetInfoText2(const QString &text) { InfoProperties->InfoText2 = text; }
void TSlideShow::SetInfoText3(const QString &text) { InfoProperties->InfoText3 = text; }
void TSlideShow::SetInfoText4(const QString &text) { InfoProperties->InfoText4 = text; }

Ref<ITreeItemList> TSlideShow::GetItems()
{
    // This is the live list of the show, not a copy, so edits made through it change the show.
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(Objects));
}

Ref<ITreeItemList> TSlideShow::CreateItemList()
{
    auto *list = create<TSlideShowObjectList>();
    // Set before the list is handed out, so that it holds from the first object added.
    list->KeepIndexes = false;
    return query<ITreeItemList>(list->GetCountedInterface());
}

} // namespace lumivox
