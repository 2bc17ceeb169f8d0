// The credits scene: the camera's drift follows the stick's sideways push, the scene
// goes back to the title menu by itself once the credits have rolled, and either button
// leaves at once with the music faded out.

#include <cmath>

#include "engine/render/Camera.hpp"
#include "menus/AboutMenuController.hpp"
#include "menus/FadeMask.hpp"
#include "menus/MenuFixture.hpp"

namespace menus_test {
namespace {

constexpr float kStartX = -12;
// Despite its name this is the x at which the drift ends, not a length. The way from -12 to 82 is
// 94 units, so kSpeed is 94 / 60, about 1.57 units per second.
constexpr float kDistance = 82;
// The drift covers start to target in 60 s of game time.
constexpr float kSpeed = (kDistance - kStartX) / 60;

class AboutSceneTest : public MenuTest {
protected:
    // Called by the tests that need the credits, not by SetUp. The tagged camera stands at its
    // start before the controller is added, and one frame lets the controller take hold of it.
    void build() {
        cam = Object::create("Main Camera", &scene());
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vec3{kStartX, 0, -10});
        camera = &cam->AddComponent<engine::Camera>();
        about = &Object::create("About", &scene())->AddComponent<AboutMenuController>();
        frames(1);
    }
    float camX() const { return cam->transform().position().x; }

    Object* cam = nullptr;
    engine::Camera* camera = nullptr;
    AboutMenuController* about = nullptr;
};

TEST_F(AboutSceneTest, TheStickSpeedsTheDriftUpAndReleasingItRestoresItAtOnce) {
    build();
    EXPECT_EQ(camera->backgroundColor, Const::LevelColor[0]);
    struct Phase {
        const char* name;
        float xAxis;
        float timeScale;
    };
    const Phase phases[] = {
        {"at rest", 0, 1},
        {"stick fully left", -1, 2},
        {"stick half right", 0.5f, 1.5f},
        {"released", 0, 1},
    };
    // The scale is 1 plus the size of the push, whichever side it goes to: -1 gives 2 and 0.5
    // gives 1.5.
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        MenuInput::inst().xAxis = p.xAxis;
        // The new push needs a frame to reach the time scale, so the distance is measured only
        // after it.
        frames(1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, p.timeScale);
        float before = camX();
        // 30 frames are one unscaled second, so the camera covers about 1.57 units at rest and
        // about 3.13 with the stick fully over.
        frames(30);
        EXPECT_NEAR(camX() - before, kSpeed * p.timeScale, 0.05f);
    }
}

TEST_F(AboutSceneTest, TheCreditsRollOnceRestOnTheEndCardAndGoBackByThemselves) {
    build();
    // The stick is untouched and the time scale stays 1, so 59 s end just before the 60 s drift
    // does and the next 2 s carry past it.
    seconds(59);
    EXPECT_FALSE(about->isClose);
    seconds(2);
    EXPECT_FLOAT_EQ(camX(), kDistance) << "the drift stops on the end card";
    seconds(about->endCardSeconds - 1);
    EXPECT_FALSE(about->isClose) << "the thanks stay a moment";
    seconds(1.5f);
    EXPECT_TRUE(about->isClose);
    EXPECT_FLOAT_EQ(camX(), kDistance);
    // Closing does not change the scene at once; the wait covers the fade before the next scene is
    // named.
    seconds(1.2f);
    EXPECT_EQ(Const::nextSceneName, "LevelSelectScene2");
}

// Runs the same leaving test once for each button.
class AboutLeaveTest : public AboutSceneTest, public ::testing::WithParamInterface<InputType> {};

TEST_P(AboutLeaveTest, ButtonLeavesForTheTitleMenuWithTheMusicFadedOut) {
    build();
    Object* bgm = Object::create("BGM", &scene());
    bgm->AddComponent<engine::AudioSource>().playOnAwake = false;
    // The stick stays pushed to the end of the test, so the last check shows that it is ignored
    // after leaving and not merely released.
    MenuInput::inst().xAxis = 1;
    frames(1);
    ASSERT_FLOAT_EQ(engine::Time::timeScale, 2);
    press(GetParam());
    EXPECT_TRUE(about->isClose);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1) << "leaving puts the time scale back";
    seconds(1.2f);
    EXPECT_EQ(Const::nextSceneName, "LevelSelectScene2");
    EXPECT_EQ(Object::Find("BGM"), nullptr) << "the music fades out and goes";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1) << "the stick no longer counts once leaving";
}

// The generator names each instance after its button. Google Test needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EitherButton, AboutLeaveTest,
                         ::testing::Values(InputType::button0Down, InputType::button1Down),
                         [](const ::testing::TestParamInfo<InputType>& p) {
                             return std::string(inputTypeName(p.param));
                         });

TEST_F(AboutSceneTest, FadeMaskClearsOnRealTimeAndCoversAgainOnFade) {
    Object* o = Object::create("whitemask", &scene());
    auto& img = image(*o);
    img.color = engine::Color(0, 0, 0, 0);
    auto& mask = o->AddComponent<FadeMask>();
    // No frame has run since AddComponent, so the transparent black set above must have been
    // replaced while the component was being added.
    EXPECT_EQ(img.color, engine::Color(1, 1, 1, 1)) << "opaque white from the first frame";
    // Game time stands still from here on, so the mask can only get on by unscaled time; seconds()
    // still runs its frames.
    engine::Time::timeScale = 0;
    seconds(0.7f);
    EXPECT_GT(img.color.a, 0);
    EXPECT_LT(img.color.a, 1) << "still clearing halfway";
    seconds(0.8f);
    EXPECT_FLOAT_EQ(img.color.a, 0) << "clears in a scene that starts paused";
    mask.Fade();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(img.color.a, 1);
}

}  // namespace
}  // namespace menus_test
