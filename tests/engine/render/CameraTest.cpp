/*
 * Checks how cameras map coordinates, choose what to draw and combine into one picture, mostly by
 * rendering a frame and sampling its pixels. The tests change the fixture's camera, place coloured
 * squares with addSprite and read back what renderFrame returns. The frame is 1280 x 720 and the
 * usual orthographic size of 3.6 is half the visible height, so one world unit covers 100 pixels
 * and the world origin lands on (640, 360). Screen points count y from the bottom, while image
 * rows count from the top.
 */
#include <gtest/gtest.h>

#include "engine/render/PostProcessVolume.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace engine;
using engine::test::luma;
using CameraTest = engine::test::RenderFixture;

// Pixels per unit are half the viewport height over the orthographic size, and z is the distance
// from the camera. Zoomed out, 360 / 7.2 = 50, so world (-2, 1) lands at 640 - 100 = 540 and 360 +
// 50 = 410. The moved camera sits at z -10, so a point at z 5 has depth 15. The right half
// viewport starts at 640 and is 640 wide, which puts its centre at 960.
TEST_F(CameraTest, WorldScreenViewportConversions) {
    struct Case {
        const char* name;
        Vec3 cameraPos;
        float size;
        Rect rect;
        Vec3 world;
        Vec3 screen;  // bottom-left origin
    };
    const Case cases[] = {
        {"origin", {0, 0, -10}, 3.6f, {0, 0, 1, 1}, {0, 0, 0}, {640, 360, 10}},
        {"up-right", {0, 0, -10}, 3.6f, {0, 0, 1, 1}, {1, 1, 0}, {740, 460, 10}},
        {"moved camera", {2, -1, -10}, 3.6f, {0, 0, 1, 1}, {2, -1, 5}, {640, 360, 15}},
        {"zoomed out", {0, 0, -10}, 7.2f, {0, 0, 1, 1}, {-2, 1, 0}, {540, 410, 10}},
        {"right half viewport", {0, 0, -10}, 3.6f, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {960, 360, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().setPosition(c.cameraPos);
        camera->orthographicSize = c.size;
        camera->rect = c.rect;
        Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        EXPECT_NEAR(s.z, c.screen.z, 0.01f);
        // The way back needs the z that WorldToScreenPoint returned: the depth is what restores
        // the world z.
        Vec3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
        Vec3 vp = camera->WorldToViewportPoint(c.world);
        Vec3 w2 = camera->ViewportToWorldPoint(vp);
        EXPECT_NEAR(w2.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w2.y, c.world.y, 1e-4f);
    }
    // The last case left the camera on the right half of the frame, so the full view is set again
    // before the corner is measured.
    camera->transform().setPosition(Vec3{0, 0, -10});
    camera->orthographicSize = 3.6f;
    camera->rect = {0, 0, 1, 1};
    // Viewport (1, 1) is the top right corner: 3.6 units up and 3.6 * 16 / 9 = 6.4 units across
    // from the camera.
    Vec3 corner = camera->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(corner.x, 6.4f, 1e-4f);
    EXPECT_NEAR(corner.y, 3.6f, 1e-4f);
    EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-4f);
}

// Walks down the order of choice: the tagged camera, then the first enabled one, then none. Each
// step takes away the reason for the previous answer.
TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Object* other = Object::create("Other");
    Camera& second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().setTag("Untagged");
    EXPECT_EQ(Camera::main(), camera) << "first enabled camera";
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // Deactivating the object rules its camera out just as disabling the component does.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The camera looks along positive z from -10, so a smaller z is nearer. Both squares cover the
// frame's centre, and the colour there tells which was drawn last. In the first two cases the
// sorting orders argue for the opposite result, which shows that z is compared first.
TEST_F(CameraTest, SortsByZThenOrderThenCreation) {
    struct Case {
        const char* name;
        Vec3 redPos;
        int redOrder;
        Vec3 bluePos;
        int blueOrder;
        bool redOnTop;
    };
    const Case cases[] = {
        {"nearer z wins", {0, 0, 0}, 0, {0, 0, 1}, 5, true},
        {"further z loses", {0, 0, 2}, 9, {0, 0, 1}, 0, false},
        {"same z: higher order on top", {0, 0, 0}, 3, {0, 0, 0}, 1, true},
        {"same z and order: later created on top", {0, 0, 0}, 0, {0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& red = addSprite("red", Color(1, 0, 0, 1), c.redPos, c.redOrder);
        auto& blue = addSprite("blue", Color(0, 0, 1, 1), c.bluePos, c.blueOrder);
        Image img = renderFrame();
        if (c.redOnTop) {
            EXPECT_PIXEL_NEAR(img, 640, 360, 255, 0, 0);
        } else {
            EXPECT_PIXEL_NEAR(img, 640, 360, 0, 0, 255);
        }
        // Both squares go at once, so they cannot appear in the next case's frame.
        Object::DestroyImmediate(&red.gameObject());
        Object::DestroyImmediate(&blue.gameObject());
    }
}

TEST_F(CameraTest, CullingMaskBackgroundAndCameraOrder) {
    auto& onLayer5 = addSprite("fx", Color(0, 1, 0, 1), {0, 0, 0});
    onLayer5.gameObject().setLayer(5);
    camera->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1);
    Image all = renderFrame();
    EXPECT_PIXEL_NEAR(all, 640, 360, 0, 255, 0);
    // The corner lies outside the square and shows the background: 0.2 * 255 = 51.
    EXPECT_PIXEL_NEAR(all, 10, 10, 51, 51, 51);

    // Every bit but bit 5 stays set, so only the square's layer drops out.
    camera->cullingMask = ~(1 << 5);
    EXPECT_PIXEL_NEAR(renderFrame(), 640, 360, 51, 51, 51);

    // An overlay camera with a higher depth draws only layer 5, over the first, without clearing.
    Object* o = Object::create("Overlay");
    Camera& overlay = o->AddComponent<Camera>();
    overlay.orthographicSize = 3.6f;
    overlay.depth = 1;
    overlay.cullingMask = 1 << 5;
    overlay.clearFlags = CameraClearFlags::Nothing;
    Image both = renderFrame();
    EXPECT_PIXEL_NEAR(both, 640, 360, 0, 255, 0);
    EXPECT_PIXEL_NEAR(both, 10, 10, 51, 51, 51);
    overlay.depth = -1;  // now underneath: the main camera clears over it
    EXPECT_PIXEL_NEAR(renderFrame(), 640, 360, 51, 51, 51);
}

// Cameras draw in order of rising depth, and a camera clears only its own viewport, so what it
// leaves uncleared still shows the cameras before it.
TEST_F(CameraTest, ACameraUnderAnotherShowsWhereverThatOneLeavesRoom) {
    addSprite("fx", Color(0, 1, 0, 1), {0, 0, 0});
    camera->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1);
    Object* o = Object::create("Above");
    Camera& above = o->AddComponent<Camera>();
    above.depth = 1;
    // With an empty mask this camera draws no object, so its clear is all that can change the
    // picture.
    above.cullingMask = 0;
    above.backgroundColor = Color(0, 0, 1, 1);
    // Clearing all of the frame, the camera above hides the one under it.
    Image hidden = renderFrame();
    EXPECT_PIXEL_NEAR(hidden, 640, 360, 0, 0, 255);
    EXPECT_PIXEL_NEAR(hidden, 10, 10, 0, 0, 255);
    // Clearing only its half, or nothing, it leaves the rest of the one under it in view.
    above.rect = {0, 0, 0.5f, 1};
    Image half = renderFrame();
    EXPECT_PIXEL_NEAR(half, 10, 10, 0, 0, 255);
    // The square spans x 590 to 690 and the upper camera clears up to 640, so 660 lies in the part
    // of the square that remains.
    EXPECT_PIXEL_NEAR(half, 660, 360, 0, 255, 0);
    EXPECT_PIXEL_NEAR(half, 1270, 10, 51, 51, 51);
    above.rect = {0, 0, 1, 1};
    above.clearFlags = CameraClearFlags::Nothing;
    Image over = renderFrame();
    EXPECT_PIXEL_NEAR(over, 640, 360, 0, 255, 0);
    EXPECT_PIXEL_NEAR(over, 10, 10, 51, 51, 51);
}

TEST_F(CameraTest, RendersIntoATargetTexture) {
    addSprite("sq", Color(1, 1, 0, 1), {0, 0, 0});
    TexturePtr target = Renderer::get().createRenderTarget(320, 180);
    camera->setTargetTexture(target);
    Image frame = renderFrame();
    EXPECT_PIXEL_NEAR(frame, 640, 360, 0, 0, 0) << "nothing reaches the frame";
    // readPixels reads from the current render target, so the texture is selected for the read and
    // the frame is put back afterwards.
    Renderer::get().setRenderTarget(target);
    Image inside = Renderer::get().readPixels();
    Renderer::get().setRenderTarget(nullptr);
    ASSERT_EQ(inside.width, 320);
    // 180 px for 7.2 units: the 1-unit square is 25 px wide around (160, 90).
    EXPECT_PIXEL_NEAR(inside, 160, 90, 255, 255, 0);
    EXPECT_PIXEL_NEAR(inside, 160 + 20, 90, 0, 0, 0);
    // Screen points follow the size of the target, not of the window: 90 / 3.6 = 25 pixels per
    // unit, so one unit right of the centre is 160 + 25 = 185.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 0}).x, 185, 0.01f);
}

TEST_F(CameraTest, DepthOfFieldSoftensEdges) {
    addSprite("sq", Color::white(), {0, 0, 0});
    Object* v = Object::create("Volume");
    auto& volume = v->AddComponent<PostProcessVolume>();
    // The square's left edge is at x = 590: compare a few pixels either side.
    auto edge = [&] {
        Image img = renderFrame();
        return std::make_pair(luma(img, 586, 360), luma(img, 594, 360));
    };
    volume.depthOfField.active = false;
    // Set to a strongly blurring distance while the effect is off, so the first measurement shows
    // that the active flag alone keeps the edge sharp.
    volume.depthOfField.focusDistance = 0.1f;
    auto [offOut, offIn] = edge();
    EXPECT_LT(offOut, 2);
    EXPECT_GT(offIn, 253);

    volume.depthOfField.active = true;
    auto [blurOut, blurIn] = edge();
    EXPECT_GT(blurOut, 20) << "light spreads outside the edge";
    EXPECT_LT(blurIn, 235) << "and the inside darkens";
    EXPECT_GT(luma(renderFrame(), 640, 360), 150) << "the centre stays bright";

    // The effect stays active here; at this distance the blur amount falls to 0 and the edge is as
    // sharp as with the effect off.
    volume.depthOfField.focusDistance = 3;
    auto [sharpOut, sharpIn] = edge();
    EXPECT_LT(sharpOut, 2);
    EXPECT_GT(sharpIn, 253);
    EXPECT_FLOAT_EQ(volume.blurAmount(), 0);
}

// Each stop doubles the colour: 0.25 * 255 is about 64, one stop gives 128, two just reach 255,
// and one stop down gives 32. The tolerance of 4 leaves room for rounding.
TEST_F(CameraTest, PostExposureBrightensInStops) {
    addSprite("sq", Color(0.25f, 0.25f, 0.25f, 1), {0, 0, 0});
    Object* v = Object::create("Volume");
    auto& volume = v->AddComponent<PostProcessVolume>();
    struct Case {
        float stops;
        int expected;
    };
    for (Case c : {Case{0, 64}, Case{1, 128}, Case{2, 255}, Case{-1, 32}}) {
        SCOPED_TRACE(c.stops);
        volume.colorAdjustments.postExposure = c.stops;
        Image img = renderFrame();
        EXPECT_NEAR(img.at(640, 360).r, c.expected, 4);
    }
}

TEST_F(CameraTest, FrameHooksDrawAndPresent) {
    // From here the engine's own frame loop draws and presents; the test does not call
    // renderFrame.
    installRenderHooks();
    addSprite("sq", Color(0, 1, 0, 1), {0, 0, 0});
    frames(1);
    EXPECT_PIXEL_NEAR(Renderer::get().readPixels(), 640, 360, 0, 255, 0);
    EXPECT_EQ(Renderer::get().frameIndex(), 1);
    // The hooks are registered with the engine by name, not with this test's objects, so they are
    // removed by name before other tests run frames.
    Engine::removeHook("render.world");
    Engine::removeHook("render.present");
}
