/*
 * Prepares the engine for animation tests and supplies the objects they animate. SetUp installs
 * the types that controllers and clips refer to by name; after that a test builds a flower,
 * changes its animator's parameters, and advances time by frames or by direct Update calls.
 * Results are read back from the flower's transforms and renderer and from the probe's call list.
 */
#pragma once
// A fresh engine with the render, animation and data registrations, a probe
// component that records the animation events it receives, and a flower
// built like the game's: an animator on the root, petals and a bud below.

#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/anim/Register.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Register.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/EngineTest.hpp"

namespace engine::test {

class EventProbe : public Component {
public:
    // A plain reflected float, so a curve can key it as EventProbe.glow.
    float glow = 0;
    std::vector<std::string> calls;
    void OnPetal(int n) { calls.push_back("OnPetal:" + std::to_string(n)); }
    void StartProgress() { calls.push_back("StartProgress"); }
};

inline void reflectProbe(TypeBuilder<EventProbe>& t) {
    // These strings are the names animation data uses, so renaming one breaks clips even though
    // the C++ still compiles.
    t.field("glow", &EventProbe::glow)
        .method("OnPetal", &EventProbe::OnPetal)
        .method("StartProgress", &EventProbe::StartProgress);
}

class AnimTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root and the registrations must be in place before a test loads a controller.
        assets().setRoot(RB_SOURCE_ASSETS);
        installDataLayer();
        registerRenderTypes();
        registerAnimTypes();
        types().add<EventProbe>("EventProbe", &reflectProbe);
    }

    std::shared_ptr<AnimatorController> controller(const std::string& path) {
        std::string error;
        auto c = assets().load<AnimatorController>(path, error);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded and the caller gets a null controller.
        EXPECT_TRUE(c) << error;
        return c;
    }

    // Plain pointers to the created objects and components; the struct deletes nothing.
    struct Flower {
        Object* root = nullptr;
        Animator* animator = nullptr;
        EventProbe* probe = nullptr;
        Object* petal = nullptr;
        SpriteRenderer* petalRenderer = nullptr;
        Object* bud = nullptr;
    };

    Flower makeFlower() {
        Flower f;
        f.root = Object::create("Flower", &scene());
        f.probe = &f.root->AddComponent<EventProbe>();
        f.animator = &f.root->AddComponent<Animator>();
        f.animator->controller = controller("anim/test/flower.controller.json");
        // Object names form the paths that curves look up below the animator, so they have to
        // match the clip files.
        Object* petals = Object::create("Petals", &scene(), &f.root->transform());
        f.petal = Object::create("Left", &scene(), &petals->transform());
        f.petalRenderer = &f.petal->AddComponent<SpriteRenderer>();
        f.bud = Object::create("Bud", &scene(), &f.root->transform());
        return f;
    }
};

}  // namespace engine::test
