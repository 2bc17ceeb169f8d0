/*
 * Keeps the state behind immediate-mode debug buttons between two draws. The pointer handler pairs
 * each press with its release into a click; button calls test their rect against those clicks and,
 * like labels, queue an item; the draw call paints the queue in call order, then empties both
 * lists. A click therefore lasts from its release until the next draw, and a button must be asked
 * for in that span to see it.
 */
#include "engine/ui/DebugGui.hpp"

#include <map>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

namespace engine::ui {
namespace {

constexpr int kFontSize = 16;  // frame pixels
const Color kButtonColor{0.15f, 0.15f, 0.15f, 0.85f};
const Color kPressedColor{0.35f, 0.35f, 0.35f, 0.9f};
const Color kTextColor{1, 1, 1, 1};

struct Item {
    Rect rect;
    std::string text;
    bool isButton;
};

struct Click {
    Vec2 down, up;
};

struct State {
    std::vector<Item> items;
    std::vector<Click> clicks;
    // Open presses by pointer id. Unlike items and clicks they survive a draw, so a press can span
    // many frames.
    std::map<int, Vec2> downAt;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool DebugGui::button(Rect rect, std::string_view label) {
    if (!enabled) return false;
    State& s = state();
    s.items.push_back({rect, std::string(label), true});
    for (const Click& c : s.clicks)
        if (rect.contains(c.down) && rect.contains(c.up)) return true;
    return false;
}

void DebugGui::label(Rect rect, std::string_view text) {
    if (!enabled) return;
    state().items.push_back({rect, std::string(text), false});
}

void DebugGui::pointer(int id, Vec2 p, PointerPhase phase) {
    State& s = state();
    switch (phase) {
        case PointerPhase::Down:
            s.downAt[id] = p;
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up:
            // A release without a recorded press makes no click. While disabled, the press is
            // still forgotten.
            if (auto it = s.downAt.find(id); it != s.downAt.end()) {
                if (enabled) s.clicks.push_back({it->second, p});
                s.downAt.erase(it);
            }
            break;
        case PointerPhase::Cancel:
            s.downAt.erase(id);
            break;
    }
}

void DebugGui::draw(DrawContext& ctx) {
    State& s = state();
    if (enabled) {
        Font& font = *fonts::defaultFont();
        TextSettings settings;
        settings.fontSize = kFontSize;
        settings.wrap = false;
        settings.richText = false;
        settings.color = kTextColor;
        // With a target 1080 high, a frame rect at y 10 and height 30 gets world y 1040.
        for (const Item& item : s.items) {
            // Frame rect (y down) to UI world space (y up).
            Rect world{item.rect.x, ctx.targetHeight - item.rect.yMax(), item.rect.width, item.rect.height};
            if (item.isButton) {
                bool held = false;
                // Tests where the press began, since moves are not recorded: the button stays lit
                // until release even if the pointer slides off.
                for (const auto& [id, p] : s.downAt) held = held || item.rect.contains(p);
                ctx.renderer.drawQuad(nullptr, ctx.quad({}, world), {0, 0, 1, 1},
                                      held ? kPressedColor : kButtonColor);
            }
            settings.alignment = item.isButton ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
            TextLayout layout = layoutText(item.text, font, settings, world);
            drawTextLayout(ctx, layout, font, {}, 1);
        }
    }
    s.items.clear();
    s.clicks.clear();
}

void DebugGui::reset() { state() = State{}; }

}  // namespace engine::ui
