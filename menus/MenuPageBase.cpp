#include "menus/MenuPageBase.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuSounds.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {

constexpr float kSlide = 0.5f;  // seconds: a page slides and scales
constexpr float kPointFade = 0.2f;
constexpr float kLightsOff = 0.1f;
constexpr float kLightMax = 0.2f;  // opacity of a side light with every page on its side
// The other pages' dots stay dimmer than the current page's, which is the one to find.
constexpr float kOtherPoint = 0.55f;
constexpr float kContentsFade = 0.5f;
// "ui_o" rises by 50 of 1080 reference pixels while the pages have the focus.
constexpr float kRaisedFraction = 0.046296295f;
// A page dot takes mouse clicks within half the dot spacing (reference pixels).
constexpr float kDotReach = 18;
// The side lights take mouse clicks only beside the pages, in the band between the bottom row (dots,
// back prompt) and the top edge, fractions of the screen height.
constexpr float kLightBandBottom = 0.15f, kLightBandTop = 0.85f;

void fadePath(const Object& holder, const std::string& path, float alpha, float seconds) {
    engine::Transform* t = holder.transform().find(path);
    if (!t) return;
    if (auto* image = menu_tweens::imageOf(&t->gameObject())) menu_tweens::fade(*image, alpha, seconds);
}

}  // namespace

void MenuPageBase::Awake() {
    if (!aus) aus = GetComponent<engine::AudioSource>();
}

void MenuPageBase::OnEnable() {
    touch_.activate(*this, TouchScheme::SlideH, [this] { return menu_tweens::live(nodes); });
}

void MenuPageBase::OnDisable() { touch_.deactivate(*this); }

void MenuPageBase::Start() {
    mainMenu = Object::Find("MainMenu");
    if (Object* o = menu_tweens::sibling(gameObject(), "ui_o")) originY = o->transform().position().y;
}

Object* MenuPageBase::page(int i) const {
    return i >= 0 && i < count() ? nodes[static_cast<size_t>(i)].get() : nullptr;
}

void MenuPageBase::Update() {
    if (!isInFocus) return;
    if (const int target = pageClicked(); target >= 0) {
        MenuInput::inst().ResetInput();  // the click turned the pages: it backs nothing out
        jumpTo(target);
        return;
    }
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::Left: {
            const int from = currentIndex;
            currentIndex = std::max(currentIndex - 1, 0);
            if (currentIndex != from) menu_sounds::slide(aus.get());
            moveToFocus(false);
            break;
        }
        case InputType::Right: {
            const int from = currentIndex;
            currentIndex = std::min(currentIndex + 1, std::max(count() - 1, 0));
            if (currentIndex != from) menu_sounds::slide(aus.get());
            moveToFocus(true);
            break;
        }
        case InputType::button0Down:
            setMenuFocus(false);
            MenuMainController::focusRow(mainMenu.get());
            break;
        case InputType::button1Down:
            if (auto* source = aus.get()) source->Play();
            break;
        default:
            break;
    }
}

// Only the mouse aims this finely; a fingertip keeps the coarse reading (anywhere near the edge goes
// back), where the small dots would catch taps meant for the edge.
int MenuPageBase::pageClicked() const {
    const MenuInput& in = MenuInput::inst();
    if (!in.existTouchKeyCode || in.GetInput(0) != InputType::button0Down) return -1;
    const engine::Touch* click = nullptr;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == engine::kMouseFingerId && t.phase == engine::TouchPhase::Ended) click = &t;
    if (!click) return -1;
    const engine::Vec2 at = click->position;
    int nearest = -1;
    float best = kDotReach * menu_tweens::canvasScaleFactor();
    for (int k = 0; k < count(); ++k) {
        const engine::Transform* dot = gameObject().transform().find("ui_line/track" + std::to_string(k));
        if (!dot) continue;
        const engine::Vec3 p = dot->position();
        const float d = engine::Vec2::distance(engine::Vec2{p.x, p.y}, at);
        if (d <= best) {
            best = d;
            nearest = k;
        }
    }
    if (nearest >= 0) return nearest;
    const float h = menu_tweens::screenHeight();
    if (at.y < kLightBandBottom * h || at.y > kLightBandTop * h) return -1;
    auto lightHas = [&](const char* path) {
        const engine::Transform* t = gameObject().transform().find(path);
        const auto* rect = t ? t->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        return rect && rect->containsWorldPoint(at);
    };
    // A dark light (no page that way) takes the click and does nothing: clicking on through the
    // pages must not end by leaving them.
    if (lightHas("ui_line/ui_light_left")) return std::max(currentIndex - 1, 0);
    if (lightHas("ui_line/ui_light_right")) return std::min(currentIndex + 1, count() - 1);
    return -1;
}

void MenuPageBase::jumpTo(int index) {
    const int from = currentIndex;
    if (index == from) return;
    currentIndex = index;
    menu_sounds::slide(aus.get());
    // Pages passed over are hidden; parked on their new side, a later step slides them in from there.
    const bool forward = index > from;
    const float parkX = forward ? 0.0f : menu_tweens::screenWidth();
    for (int i = std::min(from, index) + 1; i < std::max(from, index); ++i)
        if (Object* p = page(i)) {
            const engine::Vec3 at = p->transform().position();
            p->transform().setPosition({parkX, at.y, at.z});
        }
    slide(from, forward);
}

void MenuPageBase::moveToFocus(bool isLeft) { slide(isLeft ? currentIndex - 1 : currentIndex + 1, isLeft); }

void MenuPageBase::slide(int leavingIndex, bool leavesLeft) {
    Object* current = page(currentIndex);
    if (!current) return;
    float width = menu_tweens::screenWidth();
    engine::Handle<MenuPageBase> self(this);
    engine::Sequence seq =
        engine::tween::sequence().setUpdate(true).setEase(engine::Ease::InOutSine).onStart([self] {
            if (self) self->updatePoints(false);
        });
    seq.append(menu_tweens::moveX(*current, 0.5f * width, kSlide))
        .join(menu_tweens::scaleTo(*current, 1, kSlide));
    if (Object* leaving = page(leavingIndex))
        seq.join(menu_tweens::moveX(*leaving, leavesLeft ? 0.0f : width, kSlide))
            .join(menu_tweens::scaleTo(*leaving, 0, kSlide));
}

void MenuPageBase::updatePoints(bool hideAll) {
    int n = count();
    int c = currentIndex;
    for (int k = 1; k <= n; ++k) {
        fadePath(gameObject(), "ui_line/ui_levelpoint" + std::to_string(k),
                 k <= c && !hideAll ? kOtherPoint : 0.0f, kPointFade);
        fadePath(gameObject(), "ui_line/ui_levelpoint" + std::to_string(n + k),
                 k >= c + 2 && !hideAll ? kOtherPoint : 0.0f, kPointFade);
    }
    // The current page's dot sits on its track mark and is the brightest of the row.
    if (engine::Transform* current = gameObject().transform().find("ui_line/ui_levelpoint_current")) {
        if (engine::Transform* track = gameObject().transform().find("ui_line/track" + std::to_string(c))) {
            engine::Vec3 at = track->position();
            current->setPosition({at.x, at.y, current->position().z});
        }
        fadePath(gameObject(), "ui_line/ui_levelpoint_current", hideAll || n < 1 ? 0.0f : 1.0f, kPointFade);
    }
    if (n < 1) return;
    if (hideAll) {
        fadePath(gameObject(), "ui_line/ui_light_left", 0, kLightsOff);
        fadePath(gameObject(), "ui_line/ui_light_right", 0, kLightsOff);
        return;
    }
    // A single page has nothing beside it: both lights stay dark.
    float ratio = n > 1 ? static_cast<float>(c) / static_cast<float>(n - 1) : 0.0f;
    fadePath(gameObject(), "ui_line/ui_light_left", n > 1 ? kLightMax * ratio : 0.0f, kPointFade);
    fadePath(gameObject(), "ui_line/ui_light_right", n > 1 ? kLightMax * (1 - ratio) : 0.0f, kPointFade);
}

void MenuPageBase::setMenuFocus(bool isFocus) {
    isInFocus = isFocus;
    if (isFocus)
        moveToFocus(true);
    else
        updatePoints(true);
    if (Object* o = menu_tweens::sibling(gameObject(), "ui_o"))
        menu_tweens::moveY(*o, isFocus ? originY + kRaisedFraction * menu_tweens::screenHeight() : originY,
                           kContentsFade);
    fadeContents(isFocus ? 1.0f : 0.0f);
}

void MenuPageBase::fadeContents(float alpha) {
    menu_tweens::fadeContents(gameObject(), menu_tweens::sibling(gameObject(), "ui_x"), alpha, kContentsFade);
}

engine::ui::Text* MenuPageBase::unlockHintLine(engine::Object& page, float y, int fontSize, bool create) {
    engine::Transform* found = page.transform().find("UnlockHint");
    engine::Object* hint = found ? &found->gameObject() : nullptr;
    if (!hint && !create) return nullptr;
    if (!hint) {
        hint = engine::Object::create("UnlockHint", page.scene(), &page.transform());
        auto& rect = hint->AddComponent<engine::ui::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.anchoredPosition = {0, y};
        rect.sizeDelta = {1000, 40};
        rect.apply();
        auto& text = hint->AddComponent<engine::ui::Text>();
        text.fontSize = fontSize;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.color = engine::Color(0.93f, 0.99f, 0.97f, 0);  // faded in with the page's other contents
        text.raycastTarget = false;
        if (LanguageManager::inst().currentFont)
            text.font = LanguageManager::inst().currentFont;
        else
            text.setFont("Fonts/MFYueHei-Light SDF");
    }
    return hint->GetComponent<engine::ui::Text>();
}
