// The mixer's voices and clocks, heard through the null backend: a headless run must see the
// same playing and stopped states as a run with sound.

#include <gtest/gtest.h>

#include "engine/audio/Mixer.hpp"
#include "engine/core/Log.hpp"

using namespace engine;
using namespace engine::audio;

namespace {

// Checks the Mixer's bookkeeping of voices, with clips whose length is all that matters. Each test
// gets its own Mixer from the fixture, starts voices with play and follows them by the returned
// VoiceId. Time moves only through advance, so every position can be worked out by hand. An id
// stays tied to the one voice it was given for, even after that voice ends.
std::shared_ptr<AudioClip> silentClip(double seconds, const char* name = "clip") {
    Pcm pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * kSampleRate) * kChannels, 0);
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

class NullMixer : public ::testing::Test {
protected:
    void SetUp() override { m.setBackend(std::make_unique<NullMixerBackend>()); }
    Mixer m;
};

}  // namespace

TEST_F(NullMixer, OneShotPlaysForItsLengthThenStops) {
    VoiceId id = m.play(silentClip(1.0), {});
    ASSERT_TRUE(id);
    for (int frame = 0; frame < 29; ++frame) {
        m.advance(1.0 / 30.0);
        ASSERT_TRUE(m.isActive(id)) << "frame " << frame;
    }
    EXPECT_NEAR(m.position(id), 29.0 / 30.0, 1e-9);
    // The extra microsecond carries the clock past 1.0 whatever rounding the thirty additions
    // left.
    m.advance(1.0 / 30.0 + 1e-6);
    EXPECT_FALSE(m.isActive(id));
    EXPECT_EQ(m.position(id), 0.0);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST_F(NullMixer, LoopPlaysForeverAndWrapsItsTime) {
    PlayParams p;
    p.loop = true;
    VoiceId id = m.play(silentClip(2.0), p);
    for (int i = 0; i < 100; ++i) m.advance(0.25);
    EXPECT_TRUE(m.isActive(id));
    EXPECT_NEAR(m.position(id), 1.0, 1e-9);  // 25 s into a 2 s loop
}

TEST_F(NullMixer, PitchOffsetAndPauseMoveTheClock) {
    PlayParams p;
    p.pitch = 2.0f;
    p.offset = 0.5;
    VoiceId id = m.play(silentClip(2.0), p);
    m.advance(0.5);
    // Starting at 0.5, half a second at double speed adds 1.0.
    EXPECT_NEAR(m.position(id), 1.5, 1e-9);
    m.setPaused(id, true);
    m.advance(10.0);
    EXPECT_TRUE(m.isActive(id));
    EXPECT_TRUE(m.isPaused(id));
    EXPECT_NEAR(m.position(id), 1.5, 1e-9);
    m.setPaused(id, false);
    // The mixer-wide pause is separate from the voice's own: this voice is no longer paused
    // itself, yet its clock must hold.
    m.setAllPaused(true);
    m.advance(10.0);
    EXPECT_NEAR(m.position(id), 1.5, 1e-9);
    m.setAllPaused(false);
    // 0.3 s at double speed is 0.6, and 1.5 + 0.6 passes the 2 s end.
    m.advance(0.3);
    EXPECT_FALSE(m.isActive(id));
}

TEST_F(NullMixer, StoppedAndReusedVoicesLeaveOldIdsStale) {
    VoiceId first = m.play(silentClip(1.0), {});
    m.stop(first);
    EXPECT_FALSE(m.isActive(first));
    VoiceId second = m.play(silentClip(1.0), {});
    EXPECT_TRUE(m.isActive(second));
    EXPECT_FALSE(m.isActive(first));
    // The ids must differ even if the second voice takes the slot the first one left.
    EXPECT_NE(first, second);
    m.stop(first);  // a stale id must not stop the voice now in its slot
    EXPECT_TRUE(m.isActive(second));
    EXPECT_FALSE(m.play(nullptr, {}));
}

TEST_F(NullMixer, FullMixerStealsTheOldestOneShotButNeverALoop) {
    PlayParams looped;
    looped.loop = true;
    // Started before the one-shots, so the music is the oldest voice of all and only its loop flag
    // keeps it from being stolen.
    VoiceId music = m.play(silentClip(5.0, "music"), looped);
    VoiceId oldest = m.play(silentClip(5.0, "oldest"), {});
    // Starts at 2 because two voices are already playing; this fills the mixer exactly.
    for (int i = 2; i < kVoiceCount; ++i) ASSERT_TRUE(m.play(silentClip(5.0), {}));
    VoiceId extra = m.play(silentClip(5.0), {});
    EXPECT_TRUE(extra);
    EXPECT_TRUE(m.isActive(music));
    EXPECT_FALSE(m.isActive(oldest));

    m.stopAll();
    // With loops in every slot there is no voice to steal, so the new sound is refused and the log
    // names its clip.
    for (int i = 0; i < kVoiceCount; ++i) ASSERT_TRUE(m.play(silentClip(5.0), looped));
    log::Capture logs;
    EXPECT_FALSE(m.play(silentClip(1.0, "chime"), {}));
    EXPECT_TRUE(logs.contains("\"chime\" is not played"));
}

TEST_F(NullMixer, ZeroLengthClipEndsOnTheNextFrame) {
    PlayParams looped;
    looped.loop = true;
    VoiceId a = m.play(silentClip(0.0), {});
    // A zero-length loop has nothing to wrap around, so it must end like a one-shot.
    VoiceId b = m.play(silentClip(0.0), looped);
    m.advance(1.0 / 30.0);
    EXPECT_FALSE(m.isActive(a));
    EXPECT_FALSE(m.isActive(b));
}
