#pragma once

#include "core/object/InterfacedPlugin.h"

#include <QList>
#include <cstdint>

namespace lumivox {

class TProperties;
class TRegistry;
class TStream;
class TVQFStream;
struct IStream;

// The class of a settings page. Pages are widgets of the GUI library; the
// core knows them by name (through the class registry), by caption, and as
// the way to open the settings dialog with such a page.
class TPropertyEditorFrameClass : public MetaClass {
public:
    TPropertyEditorFrameClass(const char *name, ModuleHandle module);
    // The page's caption (the category page title).
    virtual QString GetCaption() const = 0;
    // Shows the settings dialog with a page of this class on a copy of
    // properties; OK assigns the copy back. Answers whether OK closed it.
    virtual bool ShowEditor(TProperties &properties, const QString &caption, std::int32_t initValue,
                            bool stayOnTop) const = 0;
};

// Page classes in order; the list owns none of them.
using TPropertyEditorFrameClassList = QList<const TPropertyEditorFrameClass *>;

// The base of every group of program settings. Subclasses add fields with
// their defaults in the constructor and store them in SaveToVQF/LoadFromVQF:
// inherited first, then one sub-chunk per group of fields; fields appended
// later to a group are read only while the sub-chunk has data left. The
// stored form has no container header. Storage never raises: failures
// answer false. Owner-held after construction, like every plug-in.
class TProperties : public TInterfacedPlugin {
    LV_CLASS(TProperties, TInterfacedPlugin)
public:
    // Copies what source stores (another settings object, of any class).
    void Assign(TPlugin *source) override;

    // The page classes of this settings object; empty in the base.
    virtual TPropertyEditorFrameClassList EditorFrameClasses();
    // Page class names, each preceded by CR LF; subclasses append theirs.
    virtual void EditorFrameClassNames(QString &names);

    virtual bool SaveToVQF(TVQFStream *stream);
    virtual bool LoadFromVQF(TVQFStream *stream);
    // The headerless form at the stream's position; formatId and
    // formatVersion are not stored but readers see them in the container.
    virtual bool SaveToStream(TStream *stream, std::int32_t formatId, std::int32_t formatVersion);
    virtual bool LoadFromStream(TStream *stream, std::int32_t formatId, std::int32_t formatVersion);
    virtual bool SaveToIStream(IStream *stream, std::int32_t formatId, std::int32_t formatVersion);
    virtual bool LoadFromIStream(IStream *stream, std::int32_t formatId, std::int32_t formatVersion);
    // A binary value under the registry's open key.
    virtual bool SaveToRegistry(TRegistry &registry, const QString &valueName, std::int32_t formatId,
                                std::int32_t formatVersion);
    // False (nothing changed) when the value does not exist.
    virtual bool LoadFromRegistry(TRegistry &registry, const QString &valueName, std::int32_t formatId,
                                  std::int32_t formatVersion);

    // A new object of this class with this object's settings; the caller owns it.
    virtual OwnedPtr<TProperties> Clone();
    virtual void ResetToDefaults();

    // EditorFrameClasses, or else the registered classes of
    // EditorFrameClassNames (unregistered names skipped).
    virtual TPropertyEditorFrameClassList GetEditorFrameClasses();
    virtual const TPropertyEditorFrameClass *FirstEditorFrameClass();
    virtual void EditorCaption(QString &caption);
    // Edits a copy in the settings dialog with page frameIndex; OK assigns
    // it to this object, Cancel leaves this object as it was. False also
    // when there is no such page.
    virtual bool Edit(const QString &caption, std::int32_t initValue, bool stayOnTop, std::int32_t frameIndex);
    virtual void FrameCaption(const TPropertyEditorFrameClass *frameClass, QString &caption);

protected:
    // A new object of this object's class with its defaults.
    OwnedPtr<TProperties> NewOfSameClass() const;
};

// The separator before each name of EditorFrameClassNames.
inline constexpr const char *EditorFrameNameSeparator = "\r\n";

} // namespace lumivox
