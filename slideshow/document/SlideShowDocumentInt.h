#pragma once

#include "core/base/StringListInt.h"
#include "core/object/Interface.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class MetaClass;
class TSlideShowObject;

// Whether a show has unsaved changes.
struct ISlideShowModified : IInterface {
    static constexpr Guid iid = "{46DB675D-416E-4A7E-B193-4958D23B94A6}"_guid;
    virtual bool GetModified() = 0;
};

// The files a show refers to: its own, those of its settings and of its
// objects.
struct ISlideShowFiles : IInterface {
    static constexpr Guid iid = "{17C9690F-F615-47DE-9FDF-5600B104BDB5}"_guid;
    // A new list without duplicates and without empty names.
    virtual Ref<IStringList> GetUsedFileNames() = 0;
    // Every reference to oldName (compared with case) becomes newName.
    virtual void ReplaceFileName(const QString &oldName, const QString &newName) = 0;
};

// The show document as its host sees it.
struct ISlideShowDocument : IInterface {
    static constexpr Guid iid = "{366FA058-2FB6-4394-B399-AE58C3A8272C}"_guid;
    virtual bool SaveToFile(const QString &fileName) = 0;
    virtual void DocumentHook() = 0;
    virtual void RemoveDisabled() = 0;
    // The default object duration of the show's settings, in ms.
    virtual std::int32_t GetDefaultDuration() = 0;
    virtual void SetDefaultDuration(std::int32_t ms) = 0;
    virtual bool GetModified() = 0;
    // Sets the modified flag without raising any event (after a save).
    virtual void SetModifiedQuietly(bool value) = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString &fileName) = 0;
    // A new data container object that the caller owns (frees with free()).
    virtual TSlideShowObject *CreateDataContainer() = 0;
    virtual std::int32_t GetTotalDuration() = 0;
    // Always empty.
    virtual QString GetDocumentText() = 0;
    // The object's start time on the show's time line; -1 when the object
    // is not playable.
    virtual std::int32_t GetStartTimeOf(TSlideShowObject *obj) = 0;
};

// The same table under the document's second identity.
struct ISlideShowDocument2 : ISlideShowDocument {
    static constexpr Guid iid = "{55692440-FE03-4361-A181-C2E22F17427A}"_guid;
};

// The four descriptive texts of a show.
struct ISlideShowInfo : IInterface {
    static constexpr Guid iid = "{E458FAB2-B6A7-4082-A3DB-58E8FEACFB3A}"_guid;
    virtual QString GetInfoText1() = 0;
    virtual QString GetInfoText2() = 0;
    virtual QString GetInfoText3() = 0;
    virtual QString GetInfoText4() = 0;
    virtual void SetInfoText1(const QString &text) = 0;
    virtual void SetInfoText2(const QString &text) = 0;
    virtual void SetInfoText3(const QString &text) = 0;
    virtual void SetInfoText4(const QString &text) = 0;
};

// A plug-in class that contributes a settings object to every show. The
// class must declare it: the document checks the declaration before it
// asks the registry for the plug-in's instance.
struct IShowSettingsProvider : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-0000000001F0}"_guid;
    // The settings class (a TProperties class) whose object the show keeps.
    virtual const MetaClass *GetSettingsClass() = 0;
    // The category caption of that object.
    virtual QString GetSettingsCaption() = 0;
};

// An object that carries another object (a contained show, for example).
struct IDataContainer : IInterface {
    static constexpr Guid iid = "{5B79B358-A8E4-4341-8313-28938E047F7E}"_guid;
    virtual void SetContainedData(const Ref<IInterface> &data) = 0;
    virtual Ref<IInterface> GetContainedData() = 0;
};

} // namespace lumivox
