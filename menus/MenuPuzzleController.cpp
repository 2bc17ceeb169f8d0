#include "menus/MenuPuzzleController.hpp"

#include <exception>
#include <stdexcept>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {
constexpr float kZoom = 0.5f;  // seconds, real time
constexpr float kZoomScale = 2;
const char* const kHiddenStory = "??????????";

Object* childNamed(Object& parent, const std::string& name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// Page moves are keyed by the transform and scales by the object (MenuTweens).
void killPageTweens(Object& page) {
    engine::tween::killTarget(&page.transform());
    engine::tween::killTarget(&page);
}
}  // namespace

std::array<bool, 4> MenuPuzzleController::foundFragments(const GameSaveData& save, int32_t level) {
    if (level < 0 || static_cast<size_t>(level) >= save.levelSaveDatas.size() ||
        !save.levelSaveDatas[static_cast<size_t>(level)])
        throw std::out_of_range("no record for level " + std::to_string(level + 1));
    const auto& record = save.levelSaveDatas[static_cast<size_t>(level)];
    std::array<bool, 4> found{};
    for (int32_t id : record->puzzles)
        if (id >= 1 && id <= 4) found[static_cast<size_t>(id - 1)] = true;
    return found;
}

void MenuPuzzleController::Start() {
    MenuPageBase::Start();
    nodes.clear();
    float width = menu_tweens::screenWidth();
    for (int32_t i = 1;; ++i) {
        Object* p = childNamed(gameObject(), "pintu" + std::to_string(i));
        if (!p) break;
        nodes.emplace_back(p);
        engine::Vec3 pos = p->transform().position();
        p->transform().setPosition({width, pos.y, pos.z});
        p->transform().setLocalScale({0, 0, 0});
        if (Const::isSaveLoaded) setUpPage(*p, i);
    }
}

void MenuPuzzleController::setUpPage(Object& p, int32_t i) {
    engine::ui::Text* story = nullptr;
    if (Object* s = childNamed(p, "story" + std::to_string(i))) story = s->GetComponent<engine::ui::Text>();
    std::string storyText = story ? story->text : std::string();
    if (story) story->text = kHiddenStory;
    bool complete = true;
    for (int f = 1; f <= 4; ++f)
        if (Object* piece = childNamed(p, "suipian_" + std::to_string(f))) piece->SetActive(false);
    try {
        std::array<bool, 4> found = foundFragments(GameSaveData::current, i);
        for (int f = 1; f <= 4; ++f) {
            bool has = found[static_cast<size_t>(f - 1)];
            if (Object* piece = childNamed(p, "suipian_" + std::to_string(f))) piece->SetActive(has);
            complete = complete && has;
        }
    } catch (const std::exception& e) {
        engine::log::error(std::string("puzzle exception: ") + e.what());
        complete = false;
    }
    if (complete && story) story->text = storyText;
}

void MenuPuzzleController::Update() {
    InputType input = MenuInput::inst().GetInput(0);
    if (input == InputType::button0Down && isBig) {
        zoomOut();
        return;
    }
    if (input == InputType::button1Down && isInFocus) zoomIn();
    MenuPageBase::Update();
}

void MenuPuzzleController::showMainMenuChildren(bool show) {
    Object* row = mainMenu.get();
    if (!row) return;
    for (int k = 0; k < row->transform().childCount(); ++k)
        row->transform().child(k)->gameObject().SetActive(show);
}

void MenuPuzzleController::zoomIn() {
    Object* p = page(currentIndex);
    if (!p) return;
    killPageTweens(*p);
    showMainMenuChildren(false);
    menu_tweens::scaleTo(*p, kZoomScale, kZoom);
    isBig = true;
}

void MenuPuzzleController::zoomOut() {
    Object* p = page(currentIndex);
    if (!p) return;
    killPageTweens(*p);
    engine::Handle<MenuPuzzleController> self(this);
    menu_tweens::scaleTo(*p, 1, kZoom).onComplete([self] {
        if (!self) return;
        self->showMainMenuChildren(true);
        self->isBig = false;
    });
}
