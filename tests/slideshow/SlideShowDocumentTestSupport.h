/*
 * Lets tests save and load whole shows against a known plug-in registry. The settings classes
 * write one integer and one string, the providers offer those classes to the registry, and the
 * test objects carry file names or a start time that a test sets directly. DocumentFixture
 * registers object classes and providers in SetUp and removes them in TearDown, so a show has to
 * be made, saved and loaded in between. savedShow and loadShow turn a show into bytes and back,
 * and settingsOf fetches one settings object from it.
 */
#pragma once

// Test settings classes and their plug-in providers, file-naming and
// playable objects, and a fixture with a plug-in registry that knows them,
// for the tests of the show document.

#include "slideshow/SlideShowTestObjects.h"
#include "support/TestSupport.h"

#include "core/base/StringListImp.h"
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/settings/Properties.h"
#include "core/settings/PropertiesList.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/playable/PlayableSlideShowObject.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

namespace lumivox::test {

// A settings object that stores an integer and a string.
class TTestShowSettings : public TProperties {
    LV_CLASS(TTestShowSettings, TProperties)
public:
    std::int32_t Value = 0;
    QString Text;
    // Both fields are written even when the result is false, so a simulated failure still leaves
    // data in the stream. The comparison is with the object's own class: pointing FailingClass at
    // TTestShowSettingsB makes B fail while A and C still save.
    bool SaveToVQF(TVQFStream *s) override
    {
        s->WriteInteger(Value);
        s->WriteAnsiString(Text);
        return &classType() != FailingClass;
    }
    // Reads in the order SaveToVQF writes. An exception becomes false, but Value may already hold
    // the new number if only the string could not be read.
    bool LoadFromVQF(TVQFStream *s) override
    {
        try {
            Value = s->ReadIntegerValue();
            Text = s->ReadAnsiStringValue();
            return true;
        } catch (...) {
            return false;
        }
    }
    // The class whose saves fail.
    static inline const MetaClass *FailingClass = nullptr;
};

class TTestShowSettingsA : public TTestShowSettings {
    LV_CLASS(TTestShowSettingsA, TTestShowSettings)
};
class TTestShowSettingsB : public TTestShowSettings {
    LV_CLASS(TTestShowSettingsB, TTestShowSettings)
};
class TTestShowSettingsC : public TTestShowSettings {
    LV_CLASS(TTestShowSettingsC, TTestShowSettings)
};

// Settings that name files.
class TTestFileSettings : public Implements<TTestShowSettings, IFilenameContainer> {
    LV_CLASS(TTestFileSettings, TTestShowSettings)
public:
    // The inherited SaveToVQF writes only Value and Text, so these names do not survive saving and
    // loading.
    QStringList Names;
    // value(0) gives an empty string when there are no names, where indexing would be out of
    // range.
    QString GetFileName() override { return Names.value(0); }
    void SetFileName(const QString &name) override { Names = QStringList{name}; }
    Ref<IStringList> GetFileNames() override
    {
        Ref<IStringList> list = make<TInterfacedStringList>();
        for (const QString &n : Names) list->Add(n);
        return list;
    }
    void ReplaceFileName(const QString &oldName, const QString &newName) override
    {
        // Replaces each exact, case-sensitive match, duplicates included: with a replaced by c,
        // {a, b, a} becomes {c, b, c}.
        for (QString &n : Names)
            if (n == oldName) n = newName;
    }
    Ref<IStringList> GetRawFileNames() override { return GetFileNames(); }
    QString GetOtherFileName() override { return GetFileName(); }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }
};

#define LV_TEST_SETTINGS_PROVIDER(Name, Settings, CaptionText)                                  \
    class Name : public Implements<TInterfacedPlugin, IShowSettingsProvider> {                 \
        LV_CLASS(Name, TInterfacedPlugin)                                                        \
    public:                                                                                      \
        const MetaClass *GetSettingsClass() override { return &Settings::staticClass(); }        \
        QString GetSettingsCaption() override { return QStringLiteral(CaptionText); }            \
    };

// SetUp registers A, B and C only. A test that needs the file settings provider must pass it to
// registerPlugin itself.
LV_TEST_SETTINGS_PROVIDER(TTestSettingsProviderA, TTestShowSettingsA, "Test A")
LV_TEST_SETTINGS_PROVIDER(TTestSettingsProviderB, TTestShowSettingsB, "Test B")
LV_TEST_SETTINGS_PROVIDER(TTestSettingsProviderC, TTestShowSettingsC, "Test C")
LV_TEST_SETTINGS_PROVIDER(TTestFileSettingsProvider, TTestFileSettings, "Dateien")
#undef LV_TEST_SETTINGS_PROVIDER

// A plug-in that must never be made: its constructor counts and throws.
class TTripwirePlugin : public TInterfacedPlugin {
    LV_CLASS(TTripwirePlugin, TInterfacedPlugin)
public:
    TTripwirePlugin()
    {
        // Counted before the throw, so an attempt shows up even if the caller swallows the
        // exception. The fixture does not reset the count.
        ++Made;
        throw Exception(QStringLiteral("Stolperdraht"));
    }
    static inline int Made = 0;
};

// An object that names files of its own.
class TTestNamedObject : public Implements<TTestDurationObject, IFilenameContainer> {
    LV_CLASS(TTestNamedObject, TTestDurationObject)
public:
    QStringList Names;
    QString GetFileName() override { return Names.value(0); }
    void SetFileName(const QString &name) override { Names = QStringList{name}; }
    Ref<IStringList> GetFileNames() override
    {
        Ref<IStringList> list = make<TInterfacedStringList>();
        for (const QString &n : Names) list->Add(n);
        return list;
    }
    void ReplaceFileName(const QString &oldName, const QString &newName) override
    {
        // Counts calls, not changed names: a call that matches nothing counts too.
        ++Replacements;
        for (QString &n : Names)
            if (n == oldName) n = newName;
    }
    Ref<IStringList> GetRawFileNames() override { return GetFileNames(); }
    QString GetOtherFileName() override { return GetFileName(); }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }
    int Replacements = 0;
};

// A playable object with a fixed start time.
class TTestPlayable : public TPlayableSlideShowObject {
    LV_CLASS(TTestPlayable, TPlayableSlideShowObject)
public:
    std::int32_t CalculateStartTime() override { return StartTime; }
    std::int32_t StartTime = 1234;
};

inline TTestDurationObject *durationObject(std::int32_t ms, bool enabled = true)
{
    auto *obj = create<TTestDurationObject>();
    obj->Duration = ms;
    obj->Enabled = enabled;
    return obj;
}

inline QByteArray savedShow(TSlideShow *show)
{
    TMemoryStream m;
    // An ASSERT cannot be used in a function that returns a value, so after a failed save the
    // bytes written so far are still returned.
    EXPECT_TRUE(show->SaveToStream(&m));
    return bytesOf(m);
}

inline SlideShowFormat::TLoadFlags loadShow(TSlideShow *show, const QByteArray &bytes)
{
    TMemoryStream m;
    fill(m, bytes);
    return show->LoadFromStream(&m);
}

// The core units, the stream creators, the test object classes and the
// three settings providers A, B, C in the plug-in registry (in that order).
class DocumentFixture : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        for (const MetaClass *cls : objectClasses()) RegisterClass(*cls);
        registerPlugin(TTestSettingsProviderA::staticClass());
        registerPlugin(TTestSettingsProviderB::staticClass());
        registerPlugin(TTestSettingsProviderC::staticClass());
        // The field is static and outlives a test, so a value left there would make saves fail in
        // the next one.
        TTestShowSettings::FailingClass = nullptr;
    }
    void TearDown() override
    {
        // Plug-ins leave in reverse order of registration, and before the object classes and the
        // base fixture are taken down.
        for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it) Plugins()->Unregister(**it);
        for (const MetaClass *cls : objectClasses()) UnRegisterClass(*cls);
        TTestShowSettings::FailingClass = nullptr;
        StreamFixture::TearDown();
    }
    void registerPlugin(const TPluginClass &cls)
    {
        // Only the address is kept for TearDown, so cls must outlive the test, as the objects
        // behind staticClass() do.
        Plugins()->Register(cls);
        plugins_.push_back(&cls);
    }
    static std::vector<const MetaClass *> objectClasses()
    {
        return {&TTestCollection::staticClass(), &TTestDurationObject::staticClass(),
                &TTestNamedObject::staticClass(), &TTestPlayable::staticClass()};
    }
    // A new show; the holder frees it.
    static OwnedPtr<TSlideShow> newShow() { return OwnedPtr<TSlideShow>(create<TSlideShow>()); }
    template <class S>
    static S *settingsOf(TSlideShow *show)
    {
        // Null when the show has no settings of class S, since a dynamic_cast of null is null.
        return dynamic_cast<S *>(show->PropertiesList->FindByClass(S::staticClass()));
    }

private:
    std::vector<const TPluginClass *> plugins_;
};

} // namespace lumivox::test
