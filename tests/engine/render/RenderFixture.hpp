/*
 * Gives render tests a ready scene: a live renderer, a camera with a black background and one
 * shared white sprite to tint. A test adds sprites with addSprite, then calls renderFrame, which
 * draws through the cameras and hands back the pixels to check. The renderer is started before
 * anything is loaded and shut down after the scene and sprites are let go.
 */
#pragma once
// An empty engine with the software renderer at 1280×720 and a main camera
// at the origin showing 3.6 units above and below: 100 pixels per world unit,
// world (0, 0) at pixel (640, 360).

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Register.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/EngineTest.hpp"
#include "tests/engine/render/RenderTestUtil.hpp"

namespace engine::test {

class RenderFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Renderer::get().init(RendererConfig{}));
        Object* o = Object::create("Main Camera");
        o->setTag("MainCamera");
        camera = &o->AddComponent<Camera>();
        // Half the visible height: 720 / (2 * 3.6) gives the 100 pixels per unit.
        camera->orthographicSize = 3.6f;
        camera->backgroundColor = Color::black();
        std::string error;
        square = Sprite::load("sprites/test/white_square.svg", {}, &error);
        ASSERT_TRUE(square) << error;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Both the fixture's reference and the cache's have to go for the sprite to be freed
        // before the renderer shuts down.
        square.reset();
        Sprite::clearCache();
        Renderer::get().shutdown();
    }
    SpriteRenderer& addSprite(const std::string& name, Color color, Vec3 position, int order = 0) {
        Object* o = Object::create(name);
        o->transform().setPosition(position);
        auto& r = o->AddComponent<SpriteRenderer>();
        r.sprite = square;
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    // Reads the pixels without calling endFrame, so the frame is still open on return.
    Image renderFrame() {
        Renderer::get().beginFrame();
        renderCameras();
        return Renderer::get().readPixels();
    }
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> square;
};

}  // namespace engine::test
