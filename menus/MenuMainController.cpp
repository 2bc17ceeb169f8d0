#include "menus/MenuMainController.hpp"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuConfirmController.hpp"
#include "menus/MenuPageBase.hpp"
#include "menus/MenuSounds.hpp"
#include "menus/MenuTweens.hpp"

using engine::Handle;
using engine::Object;

namespace {

constexpr float kMarkFade = 0.4f;       // seconds: item mark fades
constexpr float kHighlightMove = 0.2f;  // seconds: the highlight slides to the next item
constexpr float kClickFlash = 0.2f;
constexpr float kHandOverDelay = 0.2f;  // seconds from the row rising to the sub-menu taking the focus
constexpr float kCloseDelay = 0.5f;     // seconds before the left sub-menu is hidden
constexpr float kItemFade = 0.5f;
// The row rises by 400 of 1080 reference pixels while a sub-menu has the focus.
constexpr float kRaisedFraction = 0.37037036f;

// The pause screen's back prompt ("Esc  Back") shows while its row is open: back resumes the game
// there, and leaves a dialog or the options, which fade it out when they hand the focus back.
void showBackPrompt(Object& row) {
    engine::Transform* prompt = row.transform().find("ui_x");
    if (!prompt) return;
    if (auto* image = menu_tweens::imageOf(&prompt->gameObject())) menu_tweens::fade(*image, 1, kItemFade);
    if (auto* label = menu_tweens::firstChildText(&prompt->gameObject()))
        menu_tweens::fade(*label, 1, kItemFade);
}

// The pause screen lives above the menus, so the resume goes through its registered method.
void resumeGame() {
    Object* pauseMenu = Object::Find("PauseMenu");
    if (!pauseMenu) return;
    for (const auto& c : pauseMenu->components()) engine::types().invoke(*c, "setPause", false);
}

}  // namespace

void MenuMainController::Awake() {
    if (!aus) aus = GetComponent<engine::AudioSource>();
}

void MenuMainController::OnEnable() {
    if (isPauseMenu) showBackPrompt(gameObject());
    // The pause row is first switched on by a key press, so the touch objects are taken at the end of that
    // frame, before Start has gathered the items; without them the first pause ignored every click.
    touch_.activate(*this, TouchScheme::Focus, [this] {
        if (nodes.empty()) Init(1);
        return menu_tweens::live(nodes);
    });
}

void MenuMainController::OnDisable() { touch_.deactivate(*this); }

void MenuMainController::Start() { Init(1); }

void MenuMainController::Init(int32_t i) {
    nodes.clear();
    for (int32_t n = i;; ++n) {
        engine::Transform* item = transform().find("Item" + std::to_string(n));
        if (!item) break;
        nodes.emplace_back(&item->gameObject());
        if (n >= 1 && n <= kMaxItems)
            originPositions[static_cast<size_t>(n - 1)] = item->position();
        else
            engine::log::warning("MenuMainController '" + gameObject().name() + "': item " +
                                 std::to_string(n) + " has no resting place (at most 7 items)");
        originY = item->position().y;
    }
    currentIndex = focusIndex;
    if (engine::Transform* fb = transform().find("FocusBack")) focusBack = &fb->gameObject();
    if (Object* fb = focusBack.get(); fb && currentIndex >= 0 && currentIndex < kMaxItems)
        fb->transform().setPosition(originPositions[static_cast<size_t>(currentIndex)]);
    isMainMenu = true;
    if (Object* account = userAccount.get()) account->SetActive(false);
}

Object* MenuMainController::node(int i) const {
    return i >= 0 && i < count() ? nodes[static_cast<size_t>(i)].get() : nullptr;
}

float MenuMainController::itemDuration(int i) const {
    return static_cast<float>(std::abs(currentIndex - i)) * 0.1f + 0.5f;
}

void MenuMainController::Update() {
    if (!isMainMenu) return;
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::button1Down:
            confirm();
            break;
        case InputType::Right:
            step(+1);
            break;
        case InputType::Left:
            step(-1);
            break;
        default:
            break;
    }
    if (isActiveImmediately) showOnly(currentIndex);
}

void MenuMainController::step(int delta) {
    if (count() == 0) return;
    const int from = currentIndex;
    if (auto* mark = menu_tweens::markOf(node(currentIndex))) menu_tweens::flash(*mark, 0, kMarkFade);
    currentIndex = std::clamp(currentIndex + delta, 0, count() - 1);
    if (currentIndex != from) menu_sounds::tick(aus.get());
    if (Object* fb = focusBack.get(); fb && currentIndex < kMaxItems)
        menu_tweens::move(*fb, originPositions[static_cast<size_t>(currentIndex)], kHighlightMove);
}

void MenuMainController::showOnly(int index) {
    for (size_t i = 0; i < subMenus.size(); ++i)
        if (Object* sub = subMenus[i].get()) sub->SetActive(static_cast<int>(i) == index);
}

void MenuMainController::confirm() {
    if (!isActiveImmediately) {
        menu_tweens::takeTap(nodes, currentIndex, focusBack.get(), MenuInput::inst().touchObjectIndex);
        for (size_t i = 0; i < subMenus.size(); ++i) {
            if (Object* sub = subMenus[i].get()) {
                sub->SetActive(static_cast<int>(i) == currentIndex);
                closeMenuSeq.kill(false);
            } else if (isPauseMenu) {
                if (currentIndex == 1) {
                    // Resuming closes the pause panel; the row keeps the focus for the next pause.
                    resumeGame();
                    return;
                }
            } else if (currentIndex == 0) {
                Const::loadNextScene(Const::getAboutSceneName(), true);
                break;
            }
        }
    }
    setMenuFocus(false);
}

void MenuMainController::focusRow(Object* row) {
    if (auto* main = row ? row->GetComponent<MenuMainController>() : nullptr) main->setMenuFocus(true);
}

void MenuMainController::setMenuFocus(bool isFocus) {
    if (isFocus == isMainMenu) return;
    if (auto* source = aus.get()) source->Play();
    // The tap or press that caused the change must not act again on the piece taking over.
    MenuInput::inst().blockCurrentScheme();
    isMainMenu = isFocus;
    if (!isFocus) {
        engine::Transform* click = transform().find("FocusBack/click");
        if (!click && focusBack) click = focusBack->transform().find("click");
        auto* flashImage = click ? menu_tweens::imageOf(&click->gameObject()) : nullptr;
        if (!flashImage) {
            handOver();
            return;
        }
        Handle<MenuMainController> self(this);
        menu_tweens::flash(*flashImage, 0, kClickFlash).onComplete([self] {
            if (self) self->handOver();
        });
        return;
    }

    if (isPauseMenu) showBackPrompt(gameObject());
    if (auto* mark = menu_tweens::markOf(node(currentIndex))) menu_tweens::flash(*mark, 1, kMarkFade);
    if (auto* border = menu_tweens::imageOf(outerBorder.get())) menu_tweens::fade(*border, 1, kMarkFade);
    auto* highlight = menu_tweens::imageOf(focusBack.get());
    for (int i = 0; i < count(); ++i) {
        Object* item = node(i);
        if (!item) continue;
        float d = itemDuration(i);
        menu_tweens::moveY(*item, originY, d, true).setEase(engine::Ease::OutExpo);
        if (auto* image = menu_tweens::imageOf(item)) menu_tweens::fade(*image, 1, kItemFade);
        if (isPauseMenu) {
            if (auto* label = menu_tweens::firstChildText(item)) menu_tweens::fade(*label, 1, kItemFade);
            if (auto* label = item->GetComponent<engine::ui::Text>()) menu_tweens::fade(*label, 1, kItemFade);
        }
        if (i == currentIndex && highlight) menu_tweens::fade(*highlight, 1, 0.1f).setDelay(d);
    }
    closeMenuSeq.kill(false);
    Handle<MenuMainController> self(this);
    int open = currentIndex;
    closeMenuSeq =
        engine::tween::sequence().setUpdate(true).appendInterval(kCloseDelay).appendCallback([self, open] {
            if (!self || open < 0 || open >= static_cast<int>(self->subMenus.size())) return;
            if (Object* sub = self->subMenus[static_cast<size_t>(open)].get()) sub->SetActive(false);
        });
}

void MenuMainController::handOver() {
    // Taken back before the click flash ended: the row stays where it is.
    if (isMainMenu) return;
    if (auto* highlight = menu_tweens::imageOf(focusBack.get())) menu_tweens::fade(*highlight, 0, 0.1f);
    if (auto* mark = menu_tweens::markOf(node(currentIndex))) menu_tweens::flash(*mark, 0.1f, kMarkFade);
    float raised = originY + kRaisedFraction * menu_tweens::screenHeight();
    for (int i = 0; i < count(); ++i) {
        Object* item = node(i);
        if (!item) continue;
        // A pause dialog brings its own heading and answers: the pause row steps aside in place
        // instead of rising over the "Paused" heading.
        if (isPauseMenu) {
            if (auto* image = menu_tweens::imageOf(item)) menu_tweens::fade(*image, 0, kItemFade);
            if (auto* label = menu_tweens::firstChildText(item)) menu_tweens::fade(*label, 0, kItemFade);
            if (auto* label = item->GetComponent<engine::ui::Text>()) menu_tweens::fade(*label, 0, kItemFade);
            continue;
        }
        menu_tweens::moveY(*item, raised, itemDuration(i), true).setEase(engine::Ease::OutExpo);
        if (auto* image = menu_tweens::imageOf(item)) menu_tweens::fade(*image, 0.4f, kItemFade);
    }
    if (currentIndex < 0 || currentIndex >= static_cast<int>(subMenus.size())) return;
    Object* sub = subMenus[static_cast<size_t>(currentIndex)].get();
    if (!sub) return;
    if (auto* pages = sub->GetComponent<MenuPageBase>()) {
        Handle<MenuPageBase> h(pages);
        engine::tween::delayedCall(
            kHandOverDelay,
            [h] {
                if (h) h->setMenuFocus(true);
            },
            true);
    } else if (auto* dialog = sub->GetComponent<MenuConfirmController>()) {
        Handle<MenuConfirmController> h(dialog);
        engine::tween::delayedCall(
            kHandOverDelay,
            [h] {
                if (h) h->setMenuFocus(true);
            },
            true);
    }
}
