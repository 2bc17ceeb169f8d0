// Clips from files and the start-up choice of mixer backend.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Log.hpp"

using namespace engine;
using namespace engine::audio;

namespace {

// A minimal PCM WAV file: 16-bit mono at 22050 Hz, a constant level.
std::filesystem::path writeWav(const std::string& name, int frames, int16_t level) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Mono 16-bit, so two bytes a frame.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    // The space belongs to the four-character chunk id.
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(22050);
    // Bytes per second: the rate times one channel of two bytes.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(level));
    return path;
}

}  // namespace

TEST(AudioClipFiles, WavIsConvertedToTheEngineFormat) {
    // 11025 frames at 22050 Hz are half a second. Resampling doubles the frames but must keep that
    // length.
    auto path = writeWav("rb_audio_test.wav", 11025, 8000);
    std::string error;
    // The last argument is the name the clip reports, in place of the path on disk.
    auto clip = AudioClip::loadFile(path, error, "sfx/test.wav");
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "sfx/test.wav");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    const auto& s = clip->pcm().samples;
    // The level is constant, so a sample from the middle should keep it, away from what resampling
    // does at the ends.
    EXPECT_NEAR(s[s.size() / 2], 8000, 200);
    EXPECT_EQ(s[s.size() / 2], s[s.size() / 2 + 1]);  // mono spread to both sides
    std::filesystem::remove(path);
}

TEST(AudioClipFiles, LoadErrorsNameTheFile) {
    // The mp3 is missing as well, yet its error is about the kind of file, so the kind is judged
    // from the name before reading.
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"/nonexistent/bloop.json", "/nonexistent/bloop.json: cannot read the file"},
        {"/nonexistent/bloop.wav", "/nonexistent/bloop.wav: "},
        {"/nonexistent/bloop.mp3", "/nonexistent/bloop.mp3: not a sound file"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::loadFile(c.file, error)) << c.file;
        // rfind from position 0 tests for a prefix, which leaves the decoder's own wording open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::fromPatchText(R"({"voices": [{"note": "Z1"}]})", "audio/broken.json", error));
    EXPECT_EQ(error, "audio/broken.json: /voices/0/note: bad note name \"Z1\"");
}

TEST(MixerStartup, HeadlessIsNullAndAFailedDeviceFallsBackWithALogLine) {
    startMixer(true);
    EXPECT_TRUE(mixer().isNull());

    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer getenv returned. An unset variable
    // becomes an empty string and is unset again at the end.
    std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The capture has to be in place before startMixer, or the fallback line is missed.
        log::Capture logs;
        startMixer(false);
        EXPECT_TRUE(mixer().isNull());
        EXPECT_TRUE(logs.contains("audio: no sound device")) << "no fallback line";
    }
    if (driver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    shutdownMixer();
}

// On SDL's silent dummy driver the real SDL_mixer backend opens; its voices keep the same clock.
TEST(MixerStartup, SdlBackendPlaysAndKeepsTime) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    startMixer(false);
    ASSERT_FALSE(mixer().isNull());
    EXPECT_STREQ(mixer().backend().name(), "sdl");
    Pcm pcm;
    // One second of stereo at 44100 Hz, at a low constant level.
    pcm.samples.assign(44100 * 2, 100);
    auto clip = std::make_shared<AudioClip>("tone", std::move(pcm));
    PlayParams looped;
    looped.loop = true;
    looped.offset = 0.25;
    looped.pitch = 1.5f;
    VoiceId a = mixer().play(clip, {});
    VoiceId b = mixer().play(clip, looped);
    ASSERT_TRUE(a && b);
    mixer().setGain(a, 0.2f, 0.8f);
    mixer().setPaused(b, true);
    mixer().setPaused(b, false);
    // The clock moves by advance and not by real time, so nothing waits. 0.5 + 0.6 = 1.1 s passes
    // the end of the 1 s clip: the plain voice stops and the looped one goes on.
    mixer().advance(0.5);
    EXPECT_TRUE(mixer().isActive(a));
    mixer().advance(0.6);
    EXPECT_FALSE(mixer().isActive(a));
    EXPECT_TRUE(mixer().isActive(b));
    shutdownMixer();
    // After shutdown mixer() can still be called and answers as the null mixer.
    EXPECT_TRUE(mixer().isNull());
    if (driver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}
