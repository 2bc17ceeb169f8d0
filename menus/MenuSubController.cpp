/*
 * Moves a focus border over a grid of numbered items. Start collects the items and puts the
 * invisible border on the first one; setMenuFocus then fades it in or out. Each Update stores the
 * frame's input in keyCode, steps currentIndex through stepIndex and moves the border after it.
 * Derived grids call this Update first and then act on keyCode, currentIndex and isCanInput.
 */
#include "menus/MenuSubController.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuSounds.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {
constexpr float kBorderFade = 0.2f;  // seconds, real time
}

void MenuSubController::Start() {
    isCanInput = false;
    nodes = menu_tweens::collectItems(gameObject());
    // Handles that are already set are kept; only empty ones are looked up by child name.
    if (!focusBorder)
        if (engine::Transform* t = transform().find("FocusBorder")) focusBorder = &t->gameObject();
    if (!focusBack)
        if (engine::Transform* t = transform().find("FocusBack")) focusBack = &t->gameObject();
    currentIndex = 0;
    placeBorder();
    if (auto* border = menu_tweens::imageOf(focusBorder.get())) border->color = engine::Color(1, 1, 1, 0);
    if (Object* back = focusBack.get(); back && focusBorder)
        back->transform().setPosition(focusBorder->transform().position());
    mainMenu = Object::Find("MainMenu");
}

Object* MenuSubController::item(int i) const {
    return i >= 0 && i < count() ? nodes[static_cast<size_t>(i)].get() : nullptr;
}

void MenuSubController::placeBorder() {
    Object* border = focusBorder.get();
    Object* target = item(currentIndex);
    if (border && target) border->transform().setPosition(target->transform().position());
}

// Up and Down wrap through the item count and not within a column: with 7 items in rows of 3, Up
// from 1 gives -2 + 7 = 5, and Down from 5 gives 8 - 7 = 1. Left from 0 gives 6 and Right from 6
// gives 0. The wrap is applied once, so the result stays in range only while columns is not above
// count.
int32_t MenuSubController::stepIndex(int32_t index, InputType input, int32_t count, int32_t columns) {
    if (count <= 0) return index;
    switch (input) {
        case InputType::Up:
            index -= columns;
            if (index < 0) index += count;
            return index;
        case InputType::Down:
            index += columns;
            if (index > count - 1) index -= count;
            return index;
        case InputType::Left:
            if (index <= 0) index = count;
            return std::clamp(index - 1, 0, count - 1);
        case InputType::Right:
            if (index >= count - 1) index = -1;
            return std::clamp(index + 1, 0, count - 1);
        default:
            return index;
    }
}

void MenuSubController::Update() {
    // Reset to None without the focus, so a derived grid does not act on an old press.
    keyCode = isInFocus ? MenuInput::inst().GetInput(0) : InputType::None;
    if (isInFocus) {
        switch (keyCode) {
            case InputType::Up:
            case InputType::Down:
            case InputType::Left:
            case InputType::Right: {
                const int32_t from = currentIndex;
                currentIndex = stepIndex(currentIndex, keyCode, count(), column);
                // In a grid of one item Left and Right land on the same index, and no tick is
                // played.
                if (currentIndex != from) menu_sounds::tick(GetComponent<engine::AudioSource>());
                placeBorder();
                break;
            }
            case InputType::button0Down:
                // The focus is given up here before the main row is asked to take it.
                setMenuFocus(false);
                MenuMainController::focusRow(mainMenu.get());
                break;
            case InputType::button1Up:
                isCanInput = true;
                break;
            default:
                break;
        }
    }
    if (Object* back = focusBack.get(); back && focusBorder)
        back->transform().setPosition(focusBorder->transform().position());
}

void MenuSubController::setMenuFocus(bool isFocus) {
    isInFocus = isFocus;
    // Losing the focus withdraws the permission, so after reopening a new release of the confirm
    // button is needed.
    if (!isFocus) isCanInput = false;
    if (auto* border = menu_tweens::imageOf(focusBorder.get()))
        menu_tweens::fade(*border, isFocus ? 1.0f : 0.0f, kBorderFade);
}
