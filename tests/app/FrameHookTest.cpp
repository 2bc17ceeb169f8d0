// Frame hooks a behaviour installs must go when the behaviour does: a hook left behind keeps
// running every frame of every later scene, drawing or ticking for an object that is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Reflect.hpp"
#include "support/GameTest.hpp"

namespace {

class FrameHooks : public testing_support::GameTest {};

TEST_F(FrameHooks, NoBehaviourLeavesAHookBehindWhenItIsDisabled) {
    const std::vector<std::string> before = engine::Engine::hookNames();
    for (const std::string& name : engine::types().componentNames()) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::types().find(name);
        ASSERT_NE(info, nullptr);
        if (!info->create) continue;
        // A fresh engine for each: some behaviours change or leave the scene they wake in.
        engine::Engine::reset();
        engine::Object* o = engine::Object::create(name, engine::SceneManager::CreateScene("Hooks"));
        o->SetActive(false);
        o->addComponent(info->create());
        engine::Handle<engine::Object> h(o);
        h->SetActive(true);
        frames(1);
        if (h) h->SetActive(false);
        EXPECT_EQ(engine::Engine::hookNames(), before) << name << " keeps a frame hook while disabled";
    }
}

}  // namespace
