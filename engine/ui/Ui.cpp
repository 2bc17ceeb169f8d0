/*
 * Draws the UI and turns pointer input into button clicks, both from one flat list. The canvases
 * are walked in draw order, and each enabled graphic is listed with the group state gathered above
 * it. Drawing reads the list from first to last, hit tests from last to first, and it is rebuilt
 * for each use instead of kept. SDL events go through handleEvent to pointerEvent, which records
 * per pointer the button under it and the button it went down on. Those records live in one static
 * state, from which isPressed and isHovered answer.
 */
#include "engine/ui/Ui.hpp"

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/DebugGui.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {
namespace {

// Handles, not raw pointers: the records last between events, and a button may be destroyed in the
// meantime.
struct Pointer {
    Handle<Button> pressed;
    Handle<Button> over;
};

struct State {
    Vec2 screenOverride;
    std::map<int, Pointer> pointers;
};

State& state() {
    static State s;
    return s;
}

// One graphic in draw order with what the canvas groups above it say.
struct Item {
    // Not owned, so an item list must not be kept beyond the call that built it.
    Graphic* graphic;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Lists parents before their children, so children draw on top. The group state is passed by
// value, which keeps one branch's changes away from its siblings; an inactive object drops its
// whole subtree.
void collect(Transform& t, GroupState group, std::vector<Item>& out) {
    Object& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->applySelf();
    for (const CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Forgets everything gathered so far, then applies this group's own values. With a parent
        // at alpha 0.5 and this group at 0.5 the result is 0.25 normally, but 0.5 with the flag
        // set.
        if (g->ignoreParentGroups) group = {};
        group.alpha *= math::clamp01(g->alpha);
        group.interactable = group.interactable && g->interactable;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->enabled()) out.push_back({g, group.alpha, group.interactable, group.blocksRaycasts});
    for (Transform* child : t.children()) collect(*child, group, out);
}

std::vector<Item> itemsInDrawOrder() {
    std::vector<Item> items;
    for (Canvas* canvas : canvasesInDrawOrder()) {
        canvas->apply();
        collect(canvas->transform(), {}, items);
    }
    return items;
}

// Graphics that are no raycast target or sit in a non-blocking group let the point through to what
// lies below. Alpha plays no part here. The result points into items and is valid only as long as
// that vector.
const Item* topItem(const std::vector<Item>& items, Vec2 world) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->graphic->raycast(world)) return &*it;
    return nullptr;
}

// The button a hit belongs to: the nearest one at or above the graphic's object.
Button* buttonOf(const Item* hit) {
    if (!hit) return nullptr;
    // The first enabled button on the way up decides: if it can't be used the answer is null, and
    // buttons further up are not tried.
    for (Transform* t = &hit->graphic->transform(); t; t = t->parent())
        for (Button* b : t->gameObject().GetComponents<Button>())
            if (b->enabled()) return hit->interactable && b->isInteractable() ? b : nullptr;
    return nullptr;
}

void applyButtonTints() {
    for (Button* b : liveButtons()) {
        Graphic* g = b->graphic();
        if (!g) continue;
        Color c = b->normalColor;
        switch (b->state()) {
            case ButtonState::Normal:
                c = b->normalColor;
                break;
            case ButtonState::Highlighted:
                c = b->highlightedColor;
                break;
            case ButtonState::Pressed:
                c = b->pressedColor;
                break;
            case ButtonState::Disabled:
                c = b->disabledColor;
                break;
        }
        g->stateTint = c * b->colorMultiplier;
        // Alpha is capped at 1 while the colour channels may go above it: 0.8 with a multiplier of
        // 2 gives 1, not 1.6.
        g->stateTint.a = std::min(1.0f, c.a * b->colorMultiplier);
    }
}

}  // namespace

Vec2 screenSize() {
    // An override counts only with both sides positive, so {800, 0} is ignored.
    if (state().screenOverride.x > 0 && state().screenOverride.y > 0) return state().screenOverride;
    Renderer& r = Renderer::get();
    if (r.isReady()) return r.size();
    return {1920, 1080};
}

void setScreenSize(Vec2 size) { state().screenOverride = size; }

Vec2 windowToFrame(Vec2 p) {
    Renderer& r = Renderer::get();
    return r.isReady() ? r.windowToFrame(p) : p;
}

Vec2 fingerToFrame(Vec2 n) {
    Renderer& r = Renderer::get();
    Vec2 window = r.isReady() ? r.windowSize() : Vec2{};
    // Without a window the frame is the whole screen.
    if (window.x <= 0 || window.y <= 0) return {n.x * screenSize().x, n.y * screenSize().y};
    // Scaled to window pixels first, so that fingers go through the same mapping as the mouse:
    // (0.5, 0.25) in a 1280x720 window becomes (640, 180) before the conversion.
    return r.windowToFrame({n.x * window.x, n.y * window.y});
}

Vec2 frameToWindow(Vec2 p) {
    Renderer& r = Renderer::get();
    return r.isReady() ? r.frameToWindow(p) : p;
}

// The flip is its own inverse, hence the same formula in both directions: at height 1080, y 100
// becomes 980 and 980 becomes 100 again.
Vec2 frameToWorld(Vec2 p) { return {p.x, screenSize().y - p.y}; }
Vec2 worldToFrame(Vec2 p) { return {p.x, screenSize().y - p.y}; }

// Called for its side effect: building the list places the canvases and rects, and the list itself
// is dropped.
void layoutCanvases() { itemsInDrawOrder(); }

Graphic* raycast(Vec2 framePoint) {
    auto items = itemsInDrawOrder();
    const Item* hit = topItem(items, frameToWorld(framePoint));
    return hit ? hit->graphic : nullptr;
}

// The result tells whether a graphic was hit, even one without a usable button, and in each phase.
// The debug GUI is told of the event first, whatever lies under the point.
bool pointerEvent(int id, Vec2 framePoint, PointerPhase phase) {
    DebugGui::pointer(id, framePoint, phase);
    auto items = itemsInDrawOrder();
    const Item* hit = topItem(items, frameToWorld(framePoint));
    Button* button = buttonOf(hit);
    Pointer& p = state().pointers[id];
    switch (phase) {
        case PointerPhase::Down:
            p.over = button;
            p.pressed = button;
            break;
        case PointerPhase::Move:
            p.over = button;
            break;
        case PointerPhase::Up: {
            // Copied out before the erase below, which destroys the record p refers to.
            Button* pressed = p.pressed.get();
            p.pressed.reset();
            // Fingers leave the screen; the mouse stays where it is.
            if (id == kMousePointer)
                p.over = button;
            else
                state().pointers.erase(id);
            // Clicks last, once the pointer record is settled, because the handler may run
            // arbitrary code. Down on A and Up on B gives no click, nor does a button that stopped
            // being interactable in between.
            if (pressed && pressed == button) pressed->Click();
            break;
        }
        case PointerPhase::Cancel:
            state().pointers.erase(id);
            break;
    }
    return hit != nullptr;
}

bool handleEvent(const SDL_Event& e) {
    auto fromWindow = [](int x, int y) {
        return windowToFrame({static_cast<float>(x), static_cast<float>(y)});
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            return pointerEvent(kMousePointer, fromWindow(e.button.x, e.button.y),
                                e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            return pointerEvent(kMousePointer, fromWindow(e.motion.x, e.motion.y), PointerPhase::Move);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 p = fingerToFrame({e.tfinger.x, e.tfinger.y});
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // Keeping the low 31 bits makes the id non-negative, so a finger can't collide with
            // kMousePointer, which is -1.
            return pointerEvent(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), p, phase);
        }
        default:
            return false;
    }
}

void drawCanvases() {
    Renderer& r = Renderer::get();
    // Tints are set before the pixel check, so they stay current in a headless run too.
    applyButtonTints();
    DrawContext ctx{r, r.isReady() ? r.targetSize().y : screenSize().y, 1};
    if (!r.drawsPixels()) {
        // Nothing would show (headless without pictures): no canvas walk, no layout of texts.
        DebugGui::draw(ctx);
        return;
    }
    auto items = itemsInDrawOrder();
    for (const Item& item : items) {
        ctx.alpha = item.alpha;
        if (ctx.alpha > 0) item.graphic->draw(ctx);
    }
    // Still holds the last item's alpha, which would otherwise fade the debug buttons.
    ctx.alpha = 1;
    DebugGui::draw(ctx);
}

void install() {
    Engine::addHook(
        FramePhase::Render, "ui.canvases",
        [] {
            if (Renderer::get().frameWanted()) drawCanvases();
        },
        hook_priority::kCanvases);
}

void reset() {
    state() = State{};
    DebugGui::reset();
}

namespace detail {

// Both must match on the same pointer: dragging off a held button releases its look, and dragging
// back presses it again.
bool isPressed(const Button& b) {
    for (const auto& [id, p] : state().pointers)
        if (p.pressed.get() == &b && p.over.get() == &b) return true;
    return false;
}

bool isHovered(const Button& b) {
    for (const auto& [id, p] : state().pointers)
        if (p.over.get() == &b) return true;
    return false;
}

}  // namespace detail
}  // namespace engine::ui
