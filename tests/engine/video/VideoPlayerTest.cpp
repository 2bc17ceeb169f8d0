// The video player on the sample movie: playing for its length, the end
// event, pause and stop, looping, the clock it runs on, and the pictures it
// draws into its texture.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Register.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/video/Register.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Frame time for the tests: 30 of these make one second, apart from float rounding.
constexpr float kFrame = 1.0f / 30.0f;

// Receives the end event from scene data, where the method is looked up by name, and counts the
// calls.
class EndProbe : public Component {
public:
    int ends = 0;
    void EndReached() { ++ends; }
};

// Makes the method known under the string that the prefab in the data test uses. The two have to
// match.
void reflectEndProbe(TypeBuilder<EndProbe>& t) { t.method("EndReached", &EndProbe::EndReached); }

class VideoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets().setRoot(RB_SOURCE_ASSETS);
        installDataLayer();
        registerRenderTypes();
        registerVideoTypes();
        types().add<EndProbe>("EndProbe", &reflectEndProbe);
        std::string error;
        // The path is relative to the root set above. A failed load returns null and puts its
        // reason into error, which the assertion prints.
        movie = assets().load<Movie>("movies/sample.movie.json", error);
        ASSERT_TRUE(movie) << error;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Sprite::clearCache();
        // Only the drawing test starts the renderer, so it may not be running here. It goes down
        // last, after the scene and the sprite cache.
        if (Renderer::get().isReady()) Renderer::get().shutdown();
    }

    // Builds a player on a new scene object. The object owns the component, so the reference is
    // good only as long as that object lives.
    VideoPlayer& makePlayer() {
        Object* o = Object::create("Video", &scene());
        auto& v = o->AddComponent<VideoPlayer>();
        v.movie = movie;
        return v;
    }

    std::shared_ptr<Movie> movie;
};

}  // namespace

TEST_F(VideoTest, PlaysForItsLengthAndReportsTheEndOnce) {
    VideoPlayer& v = makePlayer();
    int ends = 0;
    v.loopPointReached.push_back([&](VideoPlayer& p) {
        ++ends;
        EXPECT_EQ(&p, &v);
    });
    EXPECT_DOUBLE_EQ(v.length(), 3.0);
    v.Play();
    // 89 frames are about 2.967 s, just before the end at 3. Two more take it past the end, one of
    // them as slack for rounding, and the time must then stop at exactly 3.0.
    frames(89, kFrame);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_EQ(ends, 0);
    frames(2, kFrame);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_DOUBLE_EQ(v.time(), 3.0);
    // Another second of frames after the end must not report it again.
    frames(30, kFrame);
    EXPECT_EQ(ends, 1);

    v.Play();  // from the end it starts over
    EXPECT_DOUBLE_EQ(v.time(), 0.0);
    EXPECT_TRUE(v.isPlaying());
}

TEST_F(VideoTest, PauseHoldsTimeAndStopRewinds) {
    VideoPlayer& v = makePlayer();
    v.Play();
    frames(15, kFrame);
    v.Pause();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_TRUE(v.isPaused());
    // A second of frames in pause leaves the time at 15 / 30 = 0.5 s, and playing on for 15 more
    // frames gives 1.0. The tolerance covers the rounding of summed frame times.
    frames(30, kFrame);
    EXPECT_NEAR(v.time(), 0.5, 1e-4);
    v.Play();
    frames(15, kFrame);
    EXPECT_NEAR(v.time(), 1.0, 1e-4);
    v.Stop();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_DOUBLE_EQ(v.time(), 0.0);
}

TEST_F(VideoTest, LoopingReportsEveryPassAndPlaysOn) {
    VideoPlayer& v = makePlayer();
    v.isLooping = true;
    int ends = 0;
    v.loopPointReached.push_back([&](VideoPlayer&) { ++ends; });
    v.Play();
    // The 3 s movie ends at 3 and at 6 s, so two reports. The time then reads about 0.667: the
    // rest of the frame that crosses the end is carried into the next pass.
    frames(200, kFrame);  // 6.67 s
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(v.time(), 200 * kFrame - 6.0, 1e-3);
}

TEST_F(VideoTest, RunsOnRealTimeUnlessToldToFollowTheGame) {
    VideoPlayer& real = makePlayer();
    VideoPlayer& game = makePlayer();
    // The other player keeps the default mode, which runs on real time.
    game.timeUpdateMode = VideoTimeUpdateMode::GameTime;
    real.Play();
    game.Play();
    // A global setting, put back right after the frames so that later tests do not run with a
    // stopped clock.
    Time::timeScale = 0;
    frames(15, kFrame);
    Time::timeScale = 1;
    EXPECT_NEAR(real.time(), 0.5, 1e-4);
    EXPECT_DOUBLE_EQ(game.time(), 0.0);
}

TEST_F(VideoTest, DataPlaysOnAwakeAndCallsTheEndMethod) {
    // Nothing here calls Play(), so the player has to start from its data alone. The event entry
    // names a component on the same object and a method by its registered string.
    Prefab prefab{"video.prefab.json",
                  std::make_shared<const json>(json::parse(R"({"name": "Movie", "components": [
        {"type": "EndProbe"},
        {"type": "VideoPlayer", "movie": "movies/sample.movie.json", "playbackSpeed": 3,
         "loopPointReached": [{"target": ".:EndProbe", "method": "EndReached"}]}]})"))};
    Object* o = instantiate(prefab);
    ASSERT_TRUE(o) << (logs.errors().empty() ? "" : logs.errors()[0]);
    auto* v = o->GetComponent<VideoPlayer>();
    EXPECT_TRUE(v->isPlaying());
    // 30 frames at triple speed are exactly 3 s of movie. The 31st leaves room for rounding.
    frames(31, kFrame);  // three times as fast: one second of frames plays the whole movie
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(o->GetComponent<EndProbe>()->ends, 1);
}

TEST_F(VideoTest, BrokenMoviesAreRefusedWithThePath) {
    // Each document has one mistake, and the message is a part of the error that must appear,
    // starting with the path to the faulty entry.
    const struct {
        const char* name;
        const char* doc;
        const char* message;
    } cases[] = {
        {"no length", R"({"pictures": []})", "/length"},
        {"picture without sprite", R"({"length": 1, "pictures": [{"start": 0}]})",
         "/pictures/0: a picture needs"},
        {"missing sprite", R"({"length": 1, "pictures": [{"sprite": "sprites/none.svg"}]})",
         "/pictures/0/sprite"},
        {"misspelt key", R"({"length": 1, "texts": [{"text": "a", "fadein": 1}]})",
         "/texts/0/fadein: unknown key"},
        {"unknown ease", R"({"length": 1, "texts": [{"text": "a", "ease": "Wobbly"}]})", "/texts/0/ease"},
        {"ends before it starts", R"({"length": 1, "texts": [{"text": "a", "start": 0.5, "end": 0.2}]})",
         "/texts/0/end"},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure, since all cases share the same two checks.
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(parseMovie(c.doc, c.name, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(VideoTest, DrawsTheStoryboardIntoItsTextureShownByARawImage) {
    RendererConfig config;
    // The pixel positions below are worked out for this picture size, so they have to change with
    // it.
    config.width = 320;
    config.height = 180;
    ASSERT_TRUE(Renderer::get().init(config));
    VideoPlayer& v = makePlayer();
    Object* screen = Object::create("Screen", &scene());
    auto& raw = screen->AddComponent<ui::RawImage>();
    v.targetImage = &raw;

    // Draws the movie at a given time without running frames. Pixels are read from the current
    // render target, so the player's texture is set as target for the read and the previous one is
    // put back afterwards.
    auto pixelsAt = [&](double time) {
        v.setTime(time);
        v.renderFrame();
        Renderer& r = Renderer::get();
        TexturePtr previous = r.renderTarget();
        r.setRenderTarget(v.texture());
        Image img = r.readPixels();
        r.setRenderTarget(previous);
        return img;
    };
    const Color bg = movie->background;
    // Compares the three colour channels and leaves alpha out.
    auto near = [](Color a, Color b, float tol) {
        return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
    };

    Image start = pixelsAt(0);
    ASSERT_EQ(start.width, 320);
    // The player hands its texture to the raw image given as targetImage.
    ASSERT_EQ(raw.texture, v.texture());
    EXPECT_TRUE(near(start.colorAt(60, 90), {1, 0, 0}, 0.02f)) << "the red picture starts on the left";
    EXPECT_TRUE(near(start.colorAt(260, 90), bg, 0.02f));
    EXPECT_TRUE(near(start.colorAt(160, 40), bg, 0.02f)) << "the green picture comes later";

    Image moved = pixelsAt(1.0);  // half-way: centre at 160, scale 1.25
    EXPECT_TRUE(near(moved.colorAt(160, 90), {1, 0, 0}, 0.02f));
    EXPECT_TRUE(near(moved.colorAt(60, 90), bg, 0.02f));
    int lit = 0;
    // Counts bright pixels in the 200 by 30 strip where the subtitle stands. A low limit of 50 out
    // of 6000 avoids depending on the exact shape of the letters.
    for (int y = 135; y < 165; ++y)
        for (int x = 60; x < 260; ++x) lit += moved.colorAt(x, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 50) << "the subtitle is drawn";

    Image fading = pixelsAt(1.75);  // green half faded in, red half faded out
    Color g = fading.colorAt(160, 40);
    // Half of the background plus half of full green. The red channel gets nothing from the
    // picture, so only half of the background's red is left.
    EXPECT_NEAR(g.g, 0.5f * bg.g + 0.5f, 0.05f);
    EXPECT_NEAR(g.r, 0.5f * bg.r, 0.05f);
}
