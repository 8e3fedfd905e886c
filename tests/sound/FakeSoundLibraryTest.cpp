// The recording fake that the tests of the sound system load.

#include "SoundTestSupport.h"

#include "platform/sound/fake/FakeSoundLibrary.h"

#include <gtest/gtest.h>

using namespace lumivox::test;

// Drives the fake library end to end through its two faces: the sound functions that the tests'
// code calls, and the control functions that script answers and read back what was called. Results
// are scripted first, then the sound calls are made, then the log is compared as text in call
// order. After that a scripted block goes through an active unit, and a reset empties the log.
TEST(FakeSoundLibrary, RecordsCallsAndAnswersScriptedResults)
{
    SoundLibrary fake(LUMIVOX_SOUND_FAKE_LIBRARY);
    ASSERT_TRUE(fake.loaded());
    // The control functions are looked up by name in the loaded library. decltype takes only their
    // types from the header, so the test needs no link to them.
    auto reset = reinterpret_cast<decltype(&lvsound_Fake_Reset)>(fake.symbol("lvsound_Fake_Reset"));
    auto count = reinterpret_cast<decltype(&lvsound_Fake_CallCount)>(fake.symbol("lvsound_Fake_CallCount"));
    auto call = reinterpret_cast<decltype(&lvsound_Fake_Call)>(fake.symbol("lvsound_Fake_Call"));
    auto setResult = reinterpret_cast<decltype(&lvsound_Fake_SetResult)>(fake.symbol("lvsound_Fake_SetResult"));
    auto pushResult = reinterpret_cast<decltype(&lvsound_Fake_PushResult)>(fake.symbol("lvsound_Fake_PushResult"));
    auto setBlock = reinterpret_cast<decltype(&lvsound_Fake_SetMixBlock)>(fake.symbol("lvsound_Fake_SetMixBlock"));
    ASSERT_TRUE(reset && count && call && setResult && pushResult && setBlock);

    EXPECT_EQ(fake.FSOUND_Init(44100, 32, 128), 1);
    EXPECT_NE(fake.FSOUND_Stream_Open("/music/a.mp3", 131377, 0, 0), 0u);
    setResult("FSOUND_GetNumDrivers", 0);
    // The pushed 0 is used up by SetDriver(0), so SetDriver(-1) falls back to 1.
    pushResult("FSOUND_SetDriver", 0);
    EXPECT_EQ(fake.FSOUND_GetNumDrivers(), 0);
    EXPECT_EQ(fake.FSOUND_SetDriver(0), 0);
    EXPECT_EQ(fake.FSOUND_SetDriver(-1), 1) << "a pushed result answers once";
    std::vector<std::string> calls;
    for (int i = 0; i < count(); ++i) {
        char text[128];
        ASSERT_GT(call(i, text, sizeof text), 0);
        calls.emplace_back(text);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"FSOUND_Init(44100,32,128)", "FSOUND_Stream_Open(/music/a.mp3,131377,0,0)",
                                               "FSOUND_GetNumDrivers()", "FSOUND_SetDriver(0)", "FSOUND_SetDriver(-1)"}));
    // An index past the log gives -1, even with no buffer to write to.
    EXPECT_EQ(call(99, nullptr, 0), -1);

    // Update runs the active units over the scripted block.
    const std::int16_t block[4] = {7, 8, 9, 10};
    // Two stereo frames, which are the four samples of the block.
    setBlock(block, 2);
    CaptureUnit capture;
    fake.FSOUND_DSP_SetActive(fake.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture), 1);
    fake.FSOUND_Update();
    EXPECT_EQ(capture.frames, (Frames{7, 8, 9, 10}));
    reset();
    EXPECT_EQ(count(), 0);
}
