#pragma once
// Menu scenes built in code: a title row "MainMenu" of items "Item1".. (each with an
// item mark as its first child) and its "FocusBack/click" highlight, page sets with
// their "ui_line" points and lights and the "ui_o"/"ui_x" siblings, grids, and the
// pause panel with its confirm dialogs. Input is fed straight into MenuInput's
// event of stick 1, one frame at a time; frames are 1/30 s of real time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "core/Director.hpp"
#include "core/GameSaveData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Gestures.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuPageBase.hpp"
#include "support/GameTest.hpp"

namespace menus_test {

namespace fs = std::filesystem;
using engine::Object;
using engine::Vec3;

inline constexpr float kFrame = 1.0f / 30.0f;
inline constexpr float kRowY = 600;

/// The pause screen's resume entry point, as the pause screen registers it.
class FakePause : public engine::Component {
public:
    std::vector<bool> calls;
    void setPause(bool isPause) { calls.push_back(isPause); }
};

/// A page set as the level select builds one: pages "page1".. parked off screen at scale 0.
class TestPages : public MenuPageBase {
public:
    void Start() override {
        MenuPageBase::Start();
        for (int i = 1;; ++i) {
            engine::Transform* t = transform().find("page" + std::to_string(i));
            if (!t) break;
            nodes.emplace_back(&t->gameObject());
            t->setPosition(Vec3{1920, 540, 0});
            t->setLocalScale(Vec3{0, 0, 0});
        }
    }
};

class MenuTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        static const bool registered = [] {
            engine::types().add<FakePause>("FakePauseForMenuTests", [](engine::TypeBuilder<FakePause>& t) {
                t.method("setPause", &FakePause::setPause);
            });
            return true;
        }();
        (void)registered;
        engine::device::setScreenSize(1920, 1080);
        GameTest::SetUp();
        // Scene changes end at a director that is never woken: the name is recorded, nothing loads.
        Object* d = Object::create("DirectorStub", &scene());
        d->SetActive(false);
        Const::director = &d->AddComponent<Director>();
    }

    void TearDown() override {
        GameTest::TearDown();
        engine::gestures::setEnabled(true);
        engine::Time::timeScale = 1;
    }

    /// Feeds one input event to the menus for one frame.
    void press(InputType input, int touchIndex = -1) {
        MenuInput::inst().keyCode[0] = input;
        MenuInput::inst().touchObjectIndex = touchIndex;
        frames(1);
        MenuInput::inst().keyCode[0] = InputType::None;
        MenuInput::inst().touchObjectIndex = -1;
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    static Object* child(Object& parent, const std::string& name) {
        return Object::create(name, parent.scene(), &parent.transform());
    }
    static engine::ui::Image& image(Object& o) { return o.AddComponent<engine::ui::Image>(); }
    static engine::ui::Image* imageAt(Object& root, const std::string& path) {
        engine::Transform* t = root.transform().find(path);
        return t ? t->gameObject().GetComponent<engine::ui::Image>() : nullptr;
    }

    /// Items "Item1".."ItemN" 200 px apart at height kRowY, each with an image and an item mark.
    static void addItems(Object& parent, int count, float y = kRowY) {
        for (int i = 1; i <= count; ++i) {
            Object* item = child(parent, "Item" + std::to_string(i));
            item->transform().setPosition(Vec3{200.0f * static_cast<float>(i), y, 0});
            image(*item);
            image(*child(*item, "mark"));
        }
    }

    /// The title row (object "MainMenu"); subMenus in item order, null for a direct action.
    MenuMainController& row(int items, std::vector<Object*> subMenus, bool isPauseMenu = false,
                            Object* parent = nullptr, const std::string& name = "MainMenu") {
        Object* o = Object::create(name, &scene(), parent ? &parent->transform() : nullptr);
        o->SetActive(false);
        addItems(*o, items);
        Object* back = child(*o, "FocusBack");
        image(*back);
        image(*child(*back, "click")).color.a = 0;
        o->AddComponent<engine::AudioSource>().playOnAwake = false;
        auto& m = o->AddComponent<MenuMainController>();
        for (Object* s : subMenus) m.subMenus.emplace_back(s);
        m.isPauseMenu = isPauseMenu;
        o->SetActive(true);
        return m;
    }

    /// A hidden page set of n pages with 2n points and two lights, and its siblings "ui_o" and "ui_x".
    TestPages& pages(int n, const std::string& name = "LevelPages") {
        Object* uiO = Object::create("ui_o", &scene());
        uiO->transform().setPosition(Vec3{960, 900, 0});
        Object* uiX = Object::create("ui_x", &scene());
        image(*uiX).color.a = 0;
        child(*uiX, "label")->AddComponent<engine::ui::Text>().color.a = 0;
        Object* o = Object::create(name, &scene());
        o->SetActive(false);
        for (int i = 1; i <= n; ++i) image(*child(*o, "page" + std::to_string(i)));
        Object* line = child(*o, "ui_line");
        for (int k = 1; k <= 2 * n; ++k)
            image(*child(*line, "ui_levelpoint" + std::to_string(k))).color.a = 0;
        for (int k = 0; k < n; ++k)
            child(*line, "track" + std::to_string(k))
                ->transform()
                .setPosition(Vec3{900.0f + 36.0f * k, 105, 0});
        image(*child(*line, "ui_levelpoint_current")).color.a = 0;
        // The lights are strips down the screen's sides, as in the title scene.
        const std::pair<const char*, float> lights[] = {{"ui_light_left", 128}, {"ui_light_right", 1792}};
        for (const auto& [side, x] : lights) {
            Object* light = child(*line, side);
            image(*light).color.a = 0;
            auto& rect = light->AddComponent<engine::ui::RectTransform>();
            rect.sizeDelta = {256, 1080};
            rect.setAnchoredPosition({x, 540});
        }
        return o->AddComponent<TestPages>();
    }
};

}  // namespace menus_test
