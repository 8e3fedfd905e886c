#pragma once

#include "core/object/ObjectListEvent.h"
#include "core/object/NotifyEvent.h"
#include "core/object/SlideShowCloneInt.h"
#include "core/object/SwitchableReference.h"
#include "core/stream/VQFStreamInt.h"
#include "core/tree/TreeInt.h"
#include "slideshow/document/FileNameResolverInt.h"
#include "slideshow/document/SlideShowDocumentInt.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowFormat.h"
#include "slideshow/objects/SlideShowObjectInt.h"
#include "slideshow/objects/SlideShowUpdatesInt.h"
#include "slideshow/undo/SlideShowUndoInt.h"

#include <QString>
#include <functional>

namespace lumivox {

class TExtraData;
class TMusicProperties;
class TPropertiesList;
class TSlideShowInfoProperties;
class TSlideShowProperties;
class TSlideShowObject;
class TSlideShowObjectLinkList;
class TSlideShowObjectList;
class TStream;
class TUpdateList;
class TSlideShowUndoList;
class TVQFStream;

// The slide-show document: the tree of show objects, the show's settings
// objects, the links, the pending change records and the opaque extra
// data of its file. Object changes mark it modified and, while it is not
// locked, become change records. It stores itself as document kind 1281,
// version 778 (see SlideShowFormat.h). Owner-held after construction;
// CloneAsInterface hands out counted copies.
class TSlideShow
    : public Implements<TSwitchableReference, ISlideShowModified, ISlideShowFiles, ISlideShowDocument2,
                        Via<ISlideShowDocument2, ISlideShowDocument>, ISlideShowInfo, Delegated<IFilenameContainer>,
                        ISlideShowClone, IGetSlideShow, IHasOwner, ITree, ISlideShowObjectChanged, ISlideShowUpdates,
                        ISlideShowUndo, IFileNameResolver, IShowDefaultDuration> {
    LV_CLASS(TSlideShow, TSwitchableReference)
public:
    using TExtraDataEvent = std::function<void(TVQFStream *stream)>;

    TSlideShow();
    ~TSlideShow() override;
    void beforeDestruction() override;

    TNotifyEvent OnNameChanged;
    TNotifyEvent OnModifiedChanged;
    // Raised by every SetModified, before the comparison.
    TNotifyEvent OnModified;
    TSlideShowObjectList *Objects = nullptr;   // owned; its Owner is the show
    // The show's own settings, owned by PropertiesList.
    TSlideShowProperties *Properties = nullptr;
    TMusicProperties *MusicProperties = nullptr; // its Show is this show
    TSlideShowInfoProperties *InfoProperties = nullptr;
    // Every settings object of the show, in order: Properties,
    // MusicProperties, InfoProperties, then those of plug-ins. Owned.
    TPropertiesList *PropertiesList = nullptr;
    TSlideShowObjectLinkList *LinkList = nullptr; // owned
    QString FileName;
    bool Modified = false;
    // Raised after each recorded object change and before saving to a file.
    TNotifyEvent OnUpdate;
    std::int32_t UpdateLock = 0;
    TUpdateList *UpdateList = nullptr; // owned
    TSlideShowUndoList *UndoList = nullptr; // owned: the undo steps
    // The host's own blocks in the extra-data container.
    TExtraDataEvent OnWriteExtraData;
    TExtraDataEvent OnReadExtraData;
    TExtraData *ExtraData = nullptr; // owned: the blocks kept for saving
    Ref<IInterface> Owner;

    // --- changes
    // Every attached object's change event ends here.
    void ObjectChanged(TObject *sender, TChangeKinds kind, std::intptr_t value) override;
    virtual int CountAll();
    // The enabled top-level objects' durations, plus the music's end fade
    // when music plays after the last object.
    std::int32_t GetTotalDuration() override;
    // File name, modified flag, the settings (by class) and the top-level
    // objects without their children.
    virtual void Assign(TSlideShow *source);
    void BeginUpdate() override;
    void EndUpdate() override;
    virtual void ClearUpdates();
    // A record {the show, the object, no path, kind, flag} for every object.
    virtual void NotifyAll(std::uint8_t flag, TChangeKinds kind);
    // Every object's Index := its position, in every list.
    virtual void Renumber();
    virtual void MarkModified();
    virtual TSlideShowObject *NextInTree(TSlideShowObject *current);
    virtual TSlideShowObject *PreviousInTree(TSlideShowObject *current);
    // A new document of this class assigned from this one; the caller owns it.
    virtual TSlideShow *Clone();
    void DocumentHook() override {}
    // A new non-owning list of every object in pre-order; the caller owns it.
    virtual TSlideShowObjectList *GetAllObjects();

    // --- storage; failures answer false or lack the Finished flag, never raise
    virtual bool SaveToVQFStream(TVQFStream *stream);
    virtual bool SaveToStream(TStream *stream);
    // Raises OnUpdate (when not locked), then writes a temporary file that
    // replaces fileName only when the whole show was written.
    bool SaveToFile(const QString &fileName) override;
    virtual SlideShowFormat::TLoadFlags LoadFromVQFStream(TVQFStream *stream);
    virtual SlideShowFormat::TLoadFlags LoadFromStream(TStream *stream);

    // --- plain operations
    void SetFileName(const QString &fileName) override;
    QString GetFileName() override { return FileName; }
    void SetModified(bool value);
    bool GetModified() override { return Modified; }
    void SetModifiedQuietly(bool value) override { Modified = value; }
    // The full name of a file the show refers to: the folder of FileName,
    // then the program's data folder, then the program folder; empty when
    // it is nowhere. An empty name stays empty, a name beginning with "?"
    // as it is.
    QString ResolveFileName(const QString &name) override;
    std::int32_t GetStartTimeOf(TSlideShowObject *obj) override;
    Ref<IInterface> CloneAsInterface() override;
    TSlideShowObject *CreateDataContainer() override;
    void RemoveDisabled() override;
    // Every list in random order (the seeded process-wide generator).
    virtual void Shuffle();
    Ref<IStringList> GetUsedFileNames() override;
    void ReplaceFileName(const QString &oldName, const QString &newName) override;
    // Keeps the content of a chunk of the extra-data container.
    void RecordExtraChunk(const TVQFChunkHeader &header, TVQFStream *stream);

    // ISlideShowDocument; also answers IShowDefaultDuration for the
    // playable objects of the show.
    std::int32_t GetDefaultDuration() override;
    void SetDefaultDuration(std::int32_t ms) override;
    QString GetDocumentText() override { return {}; }
    // ISlideShowInfo
    QString GetInfoText1() override;
    QString GetInfoText2() override;
    QString GetInfoText3() override;
    QString GetInfoText4() override;
    void SetInfoText1(const QString &text) override;
    void SetInfoText2(const QString &text) override;
    void SetInfoText3(const QString &text) override;
    void SetInfoText4(const QString &text) override;
    // IGetSlideShow, ITree
    TObject *GetSlideShow() override { return this; }
    Ref<ITreeItemList> GetItems() override;
    TObject *GetObject() override { return this; }
    // A new empty owning list without owner, counted.
    Ref<ITreeItemList> CreateItemList() override;
    // IHasOwner
    Ref<IInterface> GetOwner() override { return Owner; }
    void SetOwner(const Ref<IInterface> &owner) override { Owner = owner; }
    // ISlideShowUpdates
    TUpdateList *GetUpdateList() override { return UpdateList; }
    // ISlideShowUndo
    TSlideShowUndoList *GetUndoList() override { return UndoList; }

protected:
    // The stream a file is saved through (a seam for tests); the default
    // is file itself.
    virtual TStream *SaveStreamFor(TStream *file) { return file; }

private:
    IInterface *delegateFor(const Guid &iid) override;
    template <class T>
    T *addOwnSettings(const QString &category);
    void addPluginSettings();
    void writeExtraData(TVQFStream *stream);
    void readExtraData(TVQFStream *stream, std::int32_t contentSize);

    Ref<IFilenameContainer> fileNameContainer_;
};

} // namespace lumivox
