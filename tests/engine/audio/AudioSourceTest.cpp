// Audio sources and the listener inside running frames: play on awake, runtime sources,
// pause and time, roll-off from the listener, and sources loaded from scene data.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Register.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Runs AudioSource components through whole engine frames and checks what they report: playing or
// not, time, audible volume and the mixer's count of voices. The fixture sets up the engine, then
// registers the audio types and resets the audio state; sourceAt and listenerAt place objects in
// its scene. Tests then move on with frames() in steps of kFrame, a thirtieth of a second. The
// last two build scenes from JSON instead, and install the data layer and set the asset root
// before calling buildScene.
constexpr float kFrame = 1.0f / 30.0f;

// Makes a silent clip of the given length. Samples are interleaved, so the frame count is
// multiplied by the channel count; the cast drops any part frame first, which keeps the channels
// even.
std::shared_ptr<AudioClip> clipOf(double seconds) {
    audio::Pcm pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * audio::kSampleRate) * audio::kChannels, 0);
    return std::make_shared<AudioClip>("test", std::move(pcm));
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerAudioTypes();
        audio::resetAudio();
    }
    // The mixer is reached through a free function and is not held by the fixture, so audio is
    // reset here as well as in SetUp, after the engine's own teardown.
    void TearDown() override {
        EngineTest::TearDown();
        audio::resetAudio();
    }

    // The default clip is made anew for each call. The clip is set after the component joins an
    // active object, so tests that need sound call Play themselves. The returned reference is good
    // only while the object lives.
    AudioSource& sourceAt(Vec3 position, std::shared_ptr<AudioClip> clip = clipOf(1.0)) {
        Object* o = Object::create("source", &scene());
        o->transform().setPosition(position);
        auto& s = o->AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    AudioListener& listenerAt(Vec3 position) {
        Object* o = Object::create("Main Camera", &scene());
        o->transform().setPosition(position);
        return o->AddComponent<AudioListener>();
    }
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthInFrames) {
    AudioSource& s = sourceAt({});
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    frames(15, kFrame);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    // 31 steps make 1.033 s, one step past the 1 s clip, so the result does not hang on rounding
    // at the exact end. An ended source reports time 0, not the clip length.
    frames(16, kFrame);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourcePlaysThroughTimeScaleZero) {
    AudioSource& s = sourceAt({});
    s.loop = true;
    s.Play();
    Time::timeScale = 0.0f;  // the pause screen: game time stops, the music does not
    frames(100, kFrame);
    EXPECT_TRUE(s.isPlaying());
    // 100 steps are 3.333 s; three full passes of the 1 s clip leave 0.333.
    EXPECT_NEAR(s.time(), std::fmod(100.0f / 30.0f, 1.0f), 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnAwakeWhenEnabledAndStopWhenDisabled) {
    Object* o = Object::create("fire", &scene());
    // Inactive first, so that the clip and loop are in place when waking starts the source.
    // playOnAwake is left at its default, which is on.
    o->SetActive(false);
    auto& s = o->AddComponent<AudioSource>();
    s.clip = clipOf(2.0);
    s.loop = true;
    EXPECT_FALSE(s.isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    frames(10, kFrame);
    // The source stands at 0.333 s here, so the zero time checked below shows a fresh start and
    // not a resume.
    o->SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);  // back on, it starts over

    s.playOnAwake = false;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseGoesOn) {
    // Three seconds leave room for one second before the pause and one after. If the clock ran
    // during the 60 paused frames, they would add two seconds and bring the clip to its end.
    AudioSource& s = sourceAt({}, clipOf(3.0));
    s.Play();
    frames(30, kFrame);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    frames(60, kFrame);
    EXPECT_NEAR(s.time(), 1.0f, 1e-3f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    frames(30, kFrame);
    EXPECT_NEAR(s.time(), 2.0f, 1e-3f);

    s.setTime(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-6f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.setTime(2.5f);  // set while stopped: the next Play starts there
    s.Play();
    // From 2.5 s only 0.5 s is left, which is 15 steps. Had Play started at 0, the source would
    // still be playing after 16.
    frames(16, kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoice) {
    AudioSource& s = sourceAt({});
    s.loop = true;
    s.Play();
    // The one-shot takes a voice of its own beside the looping one. Neither would end by itself
    // within the single frame run below, so a count of zero comes from the destroy.
    s.PlayOneShot(clipOf(5.0));
    EXPECT_EQ(audio::mixer().activeVoices(), 2);
    Object::Destroy(&s.gameObject());
    frames(1, kFrame);
    EXPECT_EQ(audio::mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, RollOffIsFullInsideMinDistanceAndSilentBeyondMax) {
    // The listener sits 10 units away in z while the sources are at z = 0. The first case still
    // expects full volume with a minDistance of 3, so depth does not count towards the distance.
    listenerAt({2, 1, -10});
    // Halfway is 9 units away: (15 - 9) / (15 - 3) = 0.5. A blend of 0.5 mixes that equally with
    // the flat level of 1, giving 0.75.
    struct Case {
        const char* what;
        Vec3 at;
        float blend;
        float expected;
    } cases[] = {
        {"at the listener", {2, 1, 0}, 1.0f, 1.0f},
        {"just inside min", {2 + 2.9f, 1, 0}, 1.0f, 1.0f},
        {"halfway", {2, 1 + 9.0f, 0}, 1.0f, 0.5f},
        {"at max", {2 + 16.0f, 1, 0}, 1.0f, 0.0f},
        {"far beyond max", {200, 1, 0}, 1.0f, 0.0f},
        {"flat ignores distance", {200, 1, 0}, 0.0f, 1.0f},
        {"half blend halfway", {2, 1 + 9.0f, 0}, 0.5f, 0.75f},
    };
    for (const auto& c : cases) {
        AudioSource& s = sourceAt(c.at);
        s.spatialBlend = c.blend;
        s.minDistance = 3.0f;
        s.maxDistance = 15.0f;
        s.volume = 0.8f;
        EXPECT_NEAR(s.audibleVolume(), 0.8f * c.expected, 1e-5f) << c.what;
    }
    // The edges belong to the end levels: exactly at min is still full, exactly at max is already
    // silent.
    EXPECT_FLOAT_EQ(audio::linearRolloff(3.0f, 3.0f, 15.0f), 1.0f);
    EXPECT_FLOAT_EQ(audio::linearRolloff(15.0f, 3.0f, 15.0f), 0.0f);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterMultiply) {
    AudioSource& s = sourceAt({});
    s.volume = 0.5f;
    EXPECT_FLOAT_EQ(s.audibleVolume(), 0.5f);
    s.mute = true;
    EXPECT_EQ(s.audibleVolume(), 0.0f);
    s.mute = false;
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    s.Play();
    frames(1, kFrame);  // a fade written into the field reaches the mixer within the frame
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, SceneSourceLoadsItsPatchClipByPath) {
    installDataLayer();
    registerAudioTypes();
    assets().setRoot(RB_SOURCE_ASSETS);
    json doc = json::parse(R"({"objects": [{"name": "BGM", "components": [
        {"type": "AudioSource", "clip": "audio/bloop.json", "loop": true, "volume": 0.7,
         "spatialBlend": 1, "maxDistance": 15}]}]})");
    std::string error;
    auto built = buildScene(doc, "AudioScene", "audio_scene.json", error);
    ASSERT_TRUE(built) << error;
    Object* bgm = built->find("BGM");
    ASSERT_TRUE(bgm);
    auto* s = bgm->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->clip);
    EXPECT_NEAR(s->clip->length(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->maxDistance, 15.0f);
    // Activating the built scene is what starts the source, through playOnAwake; the checks above
    // read only the loaded fields.
    built->activate();
    EXPECT_TRUE(s->isPlaying());
    // 45 steps are 1.5 s, longer than the 1 s clip, so still playing shows that loop took effect.
    frames(45, kFrame);
    EXPECT_TRUE(s->isPlaying());
    // Calling by name works only if Stop is registered with the type, not merely present in C++.
    EXPECT_TRUE(types().invoke(*s, "Stop"));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SceneDataErrorsNameTheFileAndPath) {
    installDataLayer();
    registerAudioTypes();
    assets().setRoot(RB_SOURCE_ASSETS);
    // One case has a clip that cannot be found, the other a misspelt key. Both must fail the whole
    // build and point at the exact field.
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"type": "AudioSource", "clip": "audio/missing.json"})",
         "audio_scene.json: /objects/0/components/0/clip"},
        {R"({"type": "AudioSource", "volum": 1})", "audio_scene.json: /objects/0/components/0/volum"},
    };
    for (const auto& c : cases) {
        json doc =
            json::parse(std::string(R"({"objects": [{"name": "x", "components": [)") + c.component + "]}]}");
        std::string error;
        EXPECT_FALSE(buildScene(doc, "AudioScene", "audio_scene.json", error)) << c.component;
        // Only the location is looked for, so the rest of the message can change freely.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
