#include "core/object/ClassRegistry.h"
#include "core/settings/Properties.h"
#include "core/stream/Stream.h"
#include "platform/Registry.h"

#include "support/SettingsFixture.h"

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The bytes are copied into the array, because the stream and its memory end with this function.
QByteArray bytesOf(TProperties &props)
{
    TMemoryStream stream;
    EXPECT_TRUE(props.SaveToStream(&stream, 0, 0));
    return QByteArray(static_cast<const char *>(stream.Memory()), qsizetype(stream.GetSize()));
}

bool loadBytes(TProperties &props, const QByteArray &data)
{
    TMemoryStream stream;
    if (!data.isEmpty()) stream.WriteBuffer(data.constData(), std::int32_t(data.size()));
    // Writing leaves the position at the end; without going back to the start the load would find
    // nothing to read.
    stream.SetPosition(0);
    return props.LoadFromStream(&stream, 0, 0);
}

// A page class as the GUI library would register it.
class TFakeFrameClass : public TPropertyEditorFrameClass {
public:
    TFakeFrameClass(const char *name, QString caption)
        : TPropertyEditorFrameClass(name, thisModuleHandle()), caption_(std::move(caption))
    {
    }
    QString GetCaption() const override { return caption_; }
    // Plays the user's edit: the start value ends up in Value, so a test can tell that the page
    // was really shown. Objects that are no TTestSettings are refused with false.
    bool ShowEditor(TProperties &properties, const QString &, std::int32_t initValue, bool) const override
    {
        auto *settings = dynamic_cast<TTestSettings *>(&properties);
        if (settings) settings->Value = initValue;
        return settings != nullptr;
    }

private:
    QString caption_;
};

// Names three more lines than its base: a class nobody registers, an empty line, and the page that
// the test registers. Only the last may turn into a page.
class TNamedPages : public TTestSettings {
    LV_CLASS(TNamedPages, TTestSettings)
public:
    void EditorFrameClassNames(QString &names) override
    {
        TTestSettings::EditorFrameClassNames(names);
        // The leading line break separates these names from those the base class has put in.
        names += QStringLiteral("\r\nTUnregisteredFrame\r\n\r\nTFakeTempFrame");
    }
};

using Properties = SettingsFixture;

} // namespace

TEST_F(Properties, StoredFormIsHeaderlessAndEmptyWithoutFields)
{
    // With no fields not even a length is written, and loading from an empty stream counts as
    // success.
    OwnedPtr<TProperties> plain(create<TProperties>());
    EXPECT_TRUE(bytesOf(*plain).isEmpty());
    EXPECT_TRUE(loadBytes(*plain, {}));

    OwnedPtr<TTestSettings> s(create<TTestSettings>());
    s->Value = 0x01020304;
    s->Text = QStringLiteral("ab");
    // Length 0x0e = 14 counts itself: 4 for the length, 4 for Value with its low byte first, 4 for
    // the text length 2, and 2 for "ab".
    EXPECT_EQ(bytesOf(*s).toHex(' '), QByteArray("0e 00 00 00 04 03 02 01 02 00 00 00 61 62"));
}

TEST_F(Properties, AssignCloneAndResetCopyWhatIsStored)
{
    OwnedPtr<TTestSettings> a(create<TTestSettings>());
    a->Value = 42;
    a->Text = QStringLiteral("changed");
    const OwnedPtr<TProperties> copy = a->Clone();
    auto *b = dynamic_cast<TTestSettings *>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Value, 42);
    EXPECT_EQ(b->Text, QStringLiteral("changed"));
    EXPECT_FALSE(b->isCounted()) << "the caller owns the copy";

    // Another class reads what it understands, in the same order.
    OwnedPtr<TValueOnly> other(create<TValueOnly>());
    // TValueOnly reads the first field, Value, and leaves the text behind it unread.
    other->Assign(a.get());
    EXPECT_EQ(other->Value, 42);
    other->Value = 5;
    a->Assign(other.get());
    EXPECT_EQ(a->Value, 5);
    EXPECT_EQ(a->Text, QStringLiteral("changed")) << "a trailing field missing from the source keeps its value";

    a->ResetToDefaults();
    EXPECT_EQ(a->Value, 7);
    EXPECT_EQ(a->Text, QStringLiteral("default"));
}

TEST_F(Properties, RegistryValueRoundTripsAndAMissingValueChangesNothing)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Test"), true));
    OwnedPtr<TTestSettings> s(create<TTestSettings>());
    s->Value = 99;
    ASSERT_TRUE(s->SaveToRegistry(reg, QStringLiteral("Settings"), 0, 0));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Settings")), REG_BINARY);

    OwnedPtr<TTestSettings> t(create<TTestSettings>());
    t->Value = 1;
    // A missing value answers false and leaves the object alone, so a caller can keep its current
    // settings.
    EXPECT_FALSE(t->LoadFromRegistry(reg, QStringLiteral("Missing"), 0, 0));
    EXPECT_EQ(t->Value, 1);
    // A value of another type cannot be read.
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Text"), QStringLiteral("x")));
    EXPECT_FALSE(t->LoadFromRegistry(reg, QStringLiteral("Text"), 0, 0));
    // Value names are matched without regard to case: it was saved as "Settings".
    EXPECT_TRUE(t->LoadFromRegistry(reg, QStringLiteral("settings"), 0, 0));
    EXPECT_EQ(t->Value, 99);
    // A value cut short loads as far as it goes and answers false.
    QByteArray cut = reg.ReadBinaryData(QStringLiteral("Settings"));
    // Three bytes do not even complete the four-byte length at the start.
    ASSERT_TRUE(reg.WriteBinaryData(QStringLiteral("Cut"), cut.left(3)));
    EXPECT_FALSE(t->LoadFromRegistry(reg, QStringLiteral("Cut"), 0, 0));
}

TEST_F(Properties, EditorPagesComeFromRegisteredNamesAndEditUsesTheChosenPage)
{
    // Static, so its address stays valid while the class registry refers to it.
    static const TFakeFrameClass frame("TFakeTempFrame", QStringLiteral("Temporäres Verzeichnis"));
    OwnedPtr<TNamedPages> s(create<TNamedPages>());
    EXPECT_TRUE(s->GetEditorFrameClasses().isEmpty()) << "no page class registered by name yet";
    EXPECT_EQ(s->FirstEditorFrameClass(), nullptr);
    EXPECT_FALSE(s->Edit(QString(), 0, false, 0));

    RegisterClass(frame);
    const TPropertyEditorFrameClassList classes = s->GetEditorFrameClasses();
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes.first(), &frame);
    QString caption;
    s->EditorCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("Temporäres Verzeichnis"));
    // The second argument reaches ShowEditor as the start value, the last one picks the page by
    // index. With one registered page, index 0 works and index 1 below answers false.
    EXPECT_TRUE(s->Edit(QString(), 31, false, 0));
    EXPECT_EQ(s->Value, 31);
    EXPECT_FALSE(s->Edit(QString(), 32, false, 1)) << "no second page";
    // Registration is program-wide; left in place, the page would turn up in other tests of the
    // same process.
    UnRegisterClass(frame);
}
