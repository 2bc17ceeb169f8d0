// Sprites live as long as a loaded scene uses them: unloading a scene frees the pixels only it
// used, and keeps what another loaded scene still shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Register.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// One object per sprite, named after the file.
json sceneWith(std::initializer_list<const char*> names) {
    json doc;
    doc["objects"] = json::array();
    for (const char* name : names)
        doc["objects"].push_back(
            {{"name", name},
             {"components", json::array({{{"type", "SpriteRenderer"},
                                          {"sprite", std::string("sprites/test/") + name + ".svg"}}})}});
    return doc;
}

class SpriteReleaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installDataLayer();
        registerRenderTypes();
        docs["river"] = sceneWith({"quadrants", "petal"});
        docs["shore"] = sceneWith({"petal"});
        SceneManager::setLoader(
            [this](const std::string& name, std::string& error) {
                return buildScene(docs.at(name), name, name + ".json", error);
            },
            [this](const std::string& name) { return docs.count(name) != 0; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        installDataLayer();  // the scene files again for the tests after this one
    }
    static std::weak_ptr<Sprite> spriteOf(Scene* scene, const std::string& object) {
        Object* o = scene ? scene->find(object) : nullptr;
        auto* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        return r ? r->sprite : nullptr;
    }
    std::map<std::string, json> docs;
};

}  // namespace

TEST_F(SpriteReleaseTest, UnloadingASceneFreesTheSpritesOnlyItUsed) {
    Scene* river = SceneManager::LoadScene("river", LoadSceneMode::Additive);
    Scene* shore = SceneManager::LoadScene("shore", LoadSceneMode::Additive);
    ASSERT_TRUE(river && shore);
    std::weak_ptr<Sprite> quadrants = spriteOf(river, "quadrants");
    std::weak_ptr<Sprite> petal = spriteOf(river, "petal");
    ASSERT_FALSE(quadrants.expired());
    EXPECT_EQ(petal.lock(), spriteOf(shore, "petal").lock()) << "both scenes share one copy";

    SceneManager::UnloadScene(river);
    EXPECT_TRUE(quadrants.expired());
    EXPECT_FALSE(petal.expired()) << "the shore still shows it";

    // Loading it again brings a fresh copy; a single load replacing every scene frees the rest.
    river = SceneManager::LoadScene("river", LoadSceneMode::Additive);
    quadrants = spriteOf(river, "quadrants");
    EXPECT_FALSE(quadrants.expired());
    ASSERT_TRUE(SceneManager::LoadScene("shore", LoadSceneMode::Single));
    EXPECT_TRUE(quadrants.expired());
    EXPECT_FALSE(petal.expired());
}
