#include "input/SubtitleDress.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/ButtonIcon.hpp"
#include "input/TextWithIcon.hpp"

namespace {
// The plate reaches this far past the words on each side, canvas units.
constexpr float kPlatePadX = 70, kPlatePadY = 26;
// The line changes sides only past a margin, so a fish on the edge does not make it flicker.
constexpr float kSideMargin = 0.05f;
constexpr const char* kMainFish = "#fish_zhuyu";
constexpr const char* kPuzzleWrapper = "Canvas/PuzzleWrapper";
// A picture's height as a share of the font size.
constexpr float kIconHeight = 1.2f;
}  // namespace

bool SubtitleDress::puzzlePanelOpen() {
    engine::Object* wrapper = engine::Object::Find(kPuzzleWrapper);
    if (!wrapper) return false;
    for (engine::Transform* panel : wrapper->transform().children())
        if (panel->gameObject().activeSelf()) return true;
    return false;
}

std::string SubtitleDress::actionFor(int sign, int signs) {
    // "Hold $ to swim, press $ to confirm": the stick first when a line has two signs.
    return signs >= 2 && sign == 0 ? "Move" : "Submit";
}

void SubtitleDress::Update() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    if (text->text != dressedText_) {
        dressedText_ = text->text;
        const int signs = static_cast<int>(TextWithIcon::getIndexes(*text).size());
        int i = 0;
        for (ButtonIcon* icon : GetComponentsInChildren<ButtonIcon>(true))
            icon->setAction(actionFor(i++, signs));
    }
    // Pictures without a sign of their own stay hidden; the others fade with the words.
    if (auto* withIcons = dynamic_cast<TextWithIcon*>(text)) {
        for (size_t i = 0; i < withIcons->icons.size(); ++i)
            if (engine::ui::Image* image = withIcons->icons[i].get()) {
                image->color.a =
                    i < withIcons->positions.size() && !text->text.empty() ? text->color.a : 0.0f;
                // A key cap as tall as the words' capitals leaves the words around it readable.
                const float scale = kIconHeight * static_cast<float>(text->fontSize) / withIcons->_fontHeight;
                if (withIcons->_fontHeight > 0) image->transform().setLocalScale({scale, scale, 1});
            }
    }
    placeAwayFromTheFish(*text);
    engine::ui::Image* back = plate.get();
    if (!back) return;
    const bool shown = !text->text.empty() && text->gameObject().activeInHierarchy();
    back->color.a = shown ? plateAlpha * text->color.a : 0.0f;
    if (!shown) return;
    auto* rect = text->GetComponent<engine::ui::RectTransform>();
    auto* plateRect = back->GetComponent<engine::ui::RectTransform>();
    if (!rect || !plateRect) return;
    engine::Vec2 words = text->preferredSize();
    const float width = std::min(words.x, rect->rect().width) + 2 * kPlatePadX;
    const float height = std::max(words.y, static_cast<float>(text->fontSize)) + 2 * kPlatePadY;
    plateRect->anchorMin = rect->anchorMin;
    plateRect->anchorMax = rect->anchorMax;
    plateRect->pivot = rect->pivot;
    plateRect->setSize({width, height});
    plateRect->setAnchoredPosition(rect->anchoredPosition);
}

void SubtitleDress::placeAwayFromTheFish(engine::ui::Text& text) {
    auto* rect = text.GetComponent<engine::ui::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    engine::Object* fish = engine::Object::Find(kMainFish);
    if (!rect || !camera || !fish) return;
    if (puzzlePanelOpen()) {
        // The panel fills the upper screen, its countdown on its top edge: the line goes below it.
        atTop_ = false;
    } else {
        // A share of the camera's own picture, whatever size it renders at.
        const engine::Vec3 view = camera->WorldToViewportPoint(fish->transform().position());
        const float fishY = view.y;  // 0 at the bottom
        // While the camera tours elsewhere the fish is out of the picture: the line keeps to its
        // usual place at the bottom instead of covering what the tour shows.
        if (view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1)
            atTop_ = false;
        else if (!atTop_ && fishY < lowFraction)
            atTop_ = true;
        if (atTop_ && fishY > lowFraction + kSideMargin) atTop_ = false;
    }
    const float y = atTop_ ? 1.0f : 0.0f;
    rect->anchorMin.y = rect->anchorMax.y = y;
    rect->setAnchoredPosition({rect->anchoredPosition.x, atTop_ ? -edgeOffset : edgeOffset});
}
