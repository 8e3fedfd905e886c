// The stored form of playable objects, their events and actions: the golden
// files of make_playable_golden.py, unknown classes, damaged data, empty
// lists and settings flags.

#include "slideshow/PlayableTestObjects.h"
#include "slideshow/SlideShowTestObjects.h"

#include <cstring>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Builds playable objects with events and actions in memory, saves them to a stream and compares
// the bytes with golden files, then loads golden, cut or patched bytes and checks the objects that
// result. goldenObject() is the in-memory twin of playable.bin. saved() and loadInto() turn the
// stream calls into byte arrays, so that a test can alter stored data before it is read. The
// fixture registers the event and action classes before each test; loading makes events and
// actions from their stored class names and depends on that.
constexpr Guid GoldenId = "{5A0C3E21-7B44-4F19-9D2E-31C4B5A6D7E8}"_guid;

QByteArray golden(const char *name)
{
    return testData(QStringLiteral("slideshow/") + QLatin1String(name));
}

TTestAction *actionWith(std::int32_t level, const QString &name)
{
    auto *action = create<TTestAction>();
    action->Settings()->Level = level;
    action->Settings()->Name = name;
    return action;
}

// The object of playable.bin.
OwnedPtr<TTestPlayableObject> goldenObject()
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    obj->ObjectID = GoldenId;
    obj->OwnDuration = 3000;
    obj->StartOffset = 250;
    obj->UserText = QStringLiteral("Begrüßung");
    auto *started = create<TSlideShowObjectEventObjectStarted>();
    // A new event has no action list: CreateActions() has to come first, after which the Actions
    // field can be used directly.
    started->CreateActions()->Add(actionWith(9, QStringLiteral("Musik")));
    started->Actions->Add(create<TTestPlainAction>());
    auto *timer = create<TSlideShowObjectEventTimer>();
    timer->TimeOffset = 800; // neither stored nor read
    timer->CreateActions()->Add(actionWith(3, QStringLiteral("Leise")));
    obj->CreateEvents()->Add(started);
    obj->Events->Add(timer);
    return obj;
}

// ok is overwritten by each call and the bytes come back whatever it says, so a test has to look
// at ok before the next call.
QByteArray saved(TSlideShowObject *obj, bool &ok)
{
    TMemoryStream m;
    ok = obj->SaveToStream(&m);
    return bytesOf(m);
}

bool loadInto(TSlideShowObject *obj, const QByteArray &bytes)
{
    TMemoryStream m;
    fill(m, bytes);
    return obj->LoadFromStream(&m);
}

} // namespace

TEST_F(PlayableFixture, WritesTheGoldenLayoutAndReadsItBack)
{
    bool ok = false;
    OwnedPtr<TTestPlayableObject> obj = goldenObject();
    EXPECT_EQ(saved(obj.get(), ok).toHex(' '), golden("playable.bin").toHex(' '));
    EXPECT_TRUE(ok);

    OwnedPtr<TTestPlayableObject> empty(create<TTestPlayableObject>());
    empty->ObjectID = GoldenId;
    EXPECT_EQ(saved(empty.get(), ok).toHex(' '), golden("playable-empty.bin").toHex(' '));
    EXPECT_TRUE(ok);
    EXPECT_EQ(empty->GetEvents(), nullptr);

    OwnedPtr<TTestPlayableObject> loaded(create<TTestPlayableObject>());
    ASSERT_TRUE(loadInto(loaded.get(), golden("playable.bin")));
    EXPECT_EQ(loaded->ObjectID, GoldenId);
    EXPECT_EQ(loaded->OwnDuration, 3000);
    EXPECT_EQ(loaded->StartTime, -1);
    EXPECT_EQ(loaded->StartOffset, 250);
    EXPECT_EQ(loaded->UserText, QStringLiteral("Begrüßung"));
    ASSERT_NE(loaded->Events, nullptr);
    ASSERT_EQ(loaded->Events->Count(), 2);
    TSlideShowObjectEvent *started = loaded->Events->Items(0);
    // Comparing the class objects demands the exact class; a dynamic_cast would accept a derived
    // one as well.
    EXPECT_EQ(&started->classType(), &TSlideShowObjectEventObjectStarted::staticClass());
    ASSERT_NE(started->Actions, nullptr);
    ASSERT_EQ(started->Actions->Count(), 2);
    auto *music = dynamic_cast<TTestAction *>(started->Actions->Items(0));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Settings()->Level, 9);
    EXPECT_EQ(music->Settings()->Name, QStringLiteral("Musik"));
    EXPECT_EQ(started->Actions->Items(1)->className(), QStringLiteral("TTestPlainAction"));
    EXPECT_EQ(started->Actions->Items(1)->ActionSettings, nullptr);
    auto *timer = dynamic_cast<TSlideShowObjectEventTimer *>(loaded->Events->Items(1));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeOffset, -1);
    EXPECT_FALSE(timer->Fired);
    // The loaded timer has a TimeOffset of -1 where goldenObject() had 800, yet the bytes are the
    // same, because that field is not part of them.
    EXPECT_EQ(saved(loaded.get(), ok).toHex(' '), golden("playable.bin").toHex(' '));
}

TEST_F(PlayableFixture, EventsAndActionsOfUnknownClassesAreSkippedWithTheirSubChunks)
{
    OwnedPtr<TTestPlayableObject> loaded(create<TTestPlayableObject>());
    ASSERT_TRUE(loadInto(loaded.get(), golden("playable-unknown.bin")));
    ASSERT_NE(loaded->Events, nullptr);
    ASSERT_EQ(loaded->Events->Count(), 2);
    EXPECT_EQ(loaded->Events->Items(0)->Actions->Count(), 2);
    auto *timer = dynamic_cast<TSlideShowObjectEventTimer *>(loaded->Events->Items(1));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer->Actions->Count(), 1);
    EXPECT_EQ(dynamic_cast<TTestAction *>(timer->Actions->Items(0))->Settings()->Name, QStringLiteral("Leise"));
    // What is left is exactly the object of playable.bin.
    bool ok = false;
    EXPECT_EQ(saved(loaded.get(), ok).toHex(' '), golden("playable.bin").toHex(' '));

    // A class that is registered (the test action) but is no event is not
    // made from a stored event's name.
    QByteArray bytes = golden("playable.bin");
    const QByteArray eventName("TSlideShowObjectEventTimer");
    const qsizetype at = bytes.indexOf(eventName);
    ASSERT_GT(at, 0);
    // at is where the text of the name begins. The four bytes before it hold the name's length and
    // the four before those the sub-chunk's length, so this cut drops the old name length together
    // with the name.
    QByteArray renamed = bytes.left(at - 4);
    const QByteArray otherName("TTestPlainAction");
    // The new name has 16 characters, 0x10 with the low byte first. The explicit size of 4 is
    // needed because the zero bytes would otherwise end the string.
    renamed += QByteArray::fromRawData("\x10\x00\x00\x00", 4) + otherName + bytes.mid(at + eventName.size());
    // The sub-chunk length shrinks with the name.
    const qsizetype lengthAt = at - 8;
    std::int32_t length = 0;
    std::memcpy(&length, renamed.constData() + lengthAt, 4);
    // The names have 26 and 16 characters, so the length falls by 10; the old one would reach ten
    // bytes too far.
    length -= std::int32_t(eventName.size() - otherName.size());
    std::memcpy(renamed.data() + lengthAt, &length, 4);
    OwnedPtr<TTestPlayableObject> other(create<TTestPlayableObject>());
    EXPECT_TRUE(loadInto(other.get(), renamed));
    ASSERT_NE(other->Events, nullptr);
    EXPECT_EQ(other->Events->Count(), 1);
}

TEST_F(PlayableFixture, EveryPrefixOfTheGoldenFilesFailsCleanly)
{
    for (const char *name : {"playable.bin", "playable-unknown.bin", "playable-empty.bin"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = golden(name);
        // An empty array would let the prefix loop pass without a single check.
        ASSERT_FALSE(bytes.isEmpty());
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            SCOPED_TRACE(n);
            OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
            EXPECT_FALSE(loadInto(obj.get(), bytes.left(n)));
        }
        // The uncut bytes must load, which shows that the failures above come from the missing
        // tail and not from the file itself.
        OwnedPtr<TTestPlayableObject> whole(create<TTestPlayableObject>());
        EXPECT_TRUE(loadInto(whole.get(), bytes));
    }
}

TEST_F(PlayableFixture, CountsThatTheDataCannotHoldFailBeforeAnythingIsMade)
{
    const QByteArray empty = golden("playable-empty.bin");
    // The last four bytes of the file without events are the event count, replaced here by one
    // that is huge, negative, or just one more than the data holds: no byte follows the count, so
    // even 1 cannot be met.
    for (std::int32_t count : {INT32_MAX, -1, 1}) {
        SCOPED_TRACE(count);
        QByteArray bytes = empty.left(empty.size() - 4);
        bytes.append(reinterpret_cast<const char *>(&count), 4);
        OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
        EXPECT_FALSE(loadInto(obj.get(), bytes));
        EXPECT_EQ(obj->GetEvents(), nullptr);
    }
}

TEST_F(PlayableFixture, EmptyListsAreStoredAsCountZeroAndStayWithTheirHolders)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    obj->ObjectID = GoldenId;
    TSlideShowObjectEventList *events = obj->CreateEvents();
    bool ok = false;
    // A list with no entries gives the same bytes as no list at all, so the difference is lost on
    // loading.
    EXPECT_EQ(saved(obj.get(), ok), golden("playable-empty.bin"));
    EXPECT_TRUE(ok);
    // The host still holds the list it made: it stays the object's.
    ASSERT_EQ(obj->GetEvents(), events);
    auto *event = create<TSlideShowObjectEventObjectFinished>();
    events->Add(event);
    TSlideShowObjectEventActionList *actions = event->CreateActions();
    saved(obj.get(), ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(event->Actions, actions);
    actions->Add(create<TTestPlainAction>());
    const QByteArray withAction = saved(obj.get(), ok);
    EXPECT_TRUE(ok);

    // Loading leaves no list where none was stored.
    OwnedPtr<TTestPlayableObject> loaded(create<TTestPlayableObject>());
    // The timer gives the load something to remove; without it a null list afterwards would prove
    // nothing.
    loaded->CreateEvents()->Add(create<TSlideShowObjectEventTimer>());
    ASSERT_TRUE(loadInto(loaded.get(), golden("playable-empty.bin")));
    EXPECT_EQ(loaded->GetEvents(), nullptr);
    // The event now has an empty action list again, which is stored as none and so comes back as a
    // null Actions.
    actions->Clear();
    ASSERT_TRUE(loadInto(loaded.get(), saved(obj.get(), ok)));
    ASSERT_NE(loaded->GetEvents(), nullptr);
    EXPECT_EQ(loaded->GetEvents()->Items(0)->Actions, nullptr);
    // Loading into an object that already has an event replaces it; the one action comes from
    // withAction.
    ASSERT_TRUE(loadInto(loaded.get(), withAction));
    EXPECT_EQ(loaded->GetEvents()->Items(0)->Actions->Count(), 1);
}

TEST_F(PlayableFixture, SettingsFlagsKeepDefaultsOrSkipWhatCannotBeRead)
{
    // Stored without settings (flag 0) although their classes name a
    // settings class: they keep the defaults, and an action reads them.
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    auto *action = create<TTestAction>();
    // create() made settings for this action; freeing them and clearing the field is what leads to
    // flag 0.
    freeAndNil(action->ActionSettings);
    auto *event = create<TTestSettingsEvent>();
    freeAndNil(event->EventSettings);
    event->CreateActions()->Add(action);
    // Stored with settings (flag 1) although its class names none: the
    // data is skipped with its sub-chunk, the next action loads.
    auto *plain = create<TTestPlainAction>();
    plain->ActionSettings = create<TTestActionSettings>();
    event->Actions->Add(plain);
    // Comes after the skipped settings, so its name shows that reading went on at the right byte.
    event->Actions->Add(actionWith(5, QStringLiteral("Danach")));
    obj->CreateEvents()->Add(event);
    bool ok = false;
    const QByteArray bytes = saved(obj.get(), ok);
    ASSERT_TRUE(ok);

    OwnedPtr<TTestPlayableObject> loaded(create<TTestPlayableObject>());
    ASSERT_TRUE(loadInto(loaded.get(), bytes));
    auto *loadedEvent = dynamic_cast<TTestSettingsEvent *>(loaded->Events->Items(0));
    ASSERT_NE(loadedEvent, nullptr);
    ASSERT_NE(loadedEvent->Settings(), nullptr);
    EXPECT_EQ(loadedEvent->Settings()->Name, QStringLiteral("Standard"));
    ASSERT_EQ(loadedEvent->Actions->Count(), 3);
    EXPECT_EQ(loadedEvent->Actions->Items(1)->ActionSettings, nullptr);
    EXPECT_EQ(dynamic_cast<TTestAction *>(loadedEvent->Actions->Items(2))->Settings()->Name,
              QStringLiteral("Danach"));
    loaded->FireEvent(nullptr, loadedEvent);
    ASSERT_EQ(executedActions().size(), 3u);
    // 7 is the default Level of TTestActionSettings, not a stored value. Entry 1 is the plain
    // action, and 5 is the level given above.
    EXPECT_EQ(executedActions()[0].Level, 7);
    EXPECT_EQ(executedActions()[2].Level, 5);
}
