/*
 * Fills one page per puzzle from the save, showing the pieces found and the story once all four
 * are there, and lets the current page be zoomed. Start gathers the pages and has each filled
 * once; after that Update sees the input first, handles zooming, and passes what is left to the
 * base's paging. The zoom state is shared: zoomIn records the page and its resting height, and
 * restoreZoomedPage and zoomOut use them to put it back.
 */
#include "menus/MenuPuzzleController.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {
constexpr float kZoom = 0.5f;    // seconds, real time
constexpr float kZoomScale = 2;  // at most; a large page zooms only as far as the screen allows
// Where a zoomed page may lie, fractions of the screen: clear of the edges, and above "Back" and
// the page dots at the bottom.
constexpr float kZoomMargin = 0.04f;
constexpr float kZoomBottom = 0.16f;
const char* const kHiddenStory = "??????????";

Object* childNamed(Object& parent, const std::string& name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// The drawn extent of a page around its pivot at scale 1: its own rect and its shown children's.
struct Extent {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
};

Extent extentAtScale1(const Object& page) {
    Extent e;
    const engine::Vec3 pivot = page.transform().position();
    const float scale = page.transform().localScale().x;
    // A parked page has scale 0, so dividing by it is impossible; the empty extent tells zoomFor
    // to use its default.
    if (scale <= 0.01f) return e;
    for (const engine::ui::RectTransform* rect : page.GetComponentsInChildren<engine::ui::RectTransform>()) {
        for (engine::Vec2 c : rect->worldCorners()) {
            // Undoes the current scale, so a page caught mid-slide measures the same as one at
            // rest: at scale 0.5 with the pivot at x 960, a corner at 1160 gives 400.
            const float x = (c.x - pivot.x) / scale, y = (c.y - pivot.y) / scale;
            if (!e.any) {
                e = {x, y, x, y, true};
                continue;
            }
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    }
    return e;
}

// Page moves are keyed by the transform and scales by the object (MenuTweens).
void killPageTweens(Object& page) {
    engine::tween::killTarget(&page.transform());
    engine::tween::killTarget(&page);
}
}  // namespace

// Throws when the level is out of range or its record is null; setUpPage catches that. Ids outside
// 1 to 4 are skipped and repeats do no harm: {3, 1, 3, 9} gives pieces 1 and 3.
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
        // Without a loaded save the pages keep the pieces and story text they came with.
        if (Const::isSaveLoaded) setUpPage(*p, i);
    }
}

void MenuPuzzleController::setUpPage(Object& p, int32_t i) {
    engine::ui::Text* story = nullptr;
    if (Object* s = childNamed(p, "story" + std::to_string(i))) story = s->GetComponent<engine::ui::Text>();
    // Copied before the placeholder overwrites it, as the label is the only other holder of the
    // text.
    std::string storyText = story ? story->text : std::string();
    if (story) story->text = kHiddenStory;
    // Pieces are switched off before the save is read, so a failed read leaves a page with no
    // pieces and a hidden story.
    bool complete = true;
    for (int f = 1; f <= 4; ++f)
        if (Object* piece = childNamed(p, "suipian_" + std::to_string(f))) piece->SetActive(false);
    try {
        std::array<bool, 4> found = foundFragments(GameSaveData::current, i);
        for (int f = 1; f <= 4; ++f) {
            bool has = found[static_cast<size_t>(f - 1)];
            if (Object* piece = childNamed(p, "suipian_" + std::to_string(f))) piece->SetActive(has);
            // Completeness follows the save alone; a piece object missing from the page does not
            // hold the story back.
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
    // Back while zoomed must return here, or the base would take the same press as leaving the
    // pages.
    if (input == InputType::button0Down && isBig) {
        zoomOut();
        return;
    }
    if (input == InputType::button1Down && isInFocus) zoomIn();
    // A page change while zoomed: the zoomed page goes back to its row as it slides away.
    if (isBig && isInFocus && (input == InputType::Left || input == InputType::Right)) restoreZoomedPage();
    // Comes after the restore, which kills the page's moves and would otherwise stop the slide
    // started here.
    MenuPageBase::Update();
}

// Switches only the row's children; the row object itself stays active.
void MenuPuzzleController::showMainMenuChildren(bool show) {
    Object* row = mainMenu.get();
    if (!row) return;
    for (int k = 0; k < row->transform().childCount(); ++k)
        row->transform().child(k)->gameObject().SetActive(show);
}

MenuPuzzleController::Zoom MenuPuzzleController::zoomFor(const Object& page) {
    const float w = menu_tweens::screenWidth(), h = menu_tweens::screenHeight();
    const engine::Vec3 pivot = page.transform().position();
    // The page rests in the middle of the screen; a zoom started while it slides aims from there.
    const engine::Vec3 rest{0.5f * w, pivot.y, pivot.z};
    Extent e = extentAtScale1(page);
    if (!e.any || e.maxX <= e.minX || e.maxY <= e.minY) return {kZoomScale, rest};
    const float left = kZoomMargin * w, right = (1 - kZoomMargin) * w;
    const float bottom = kZoomBottom * h, top = (1 - kZoomMargin) * h;
    // On a 1920 by 1080 screen the free area is 1766.4 by 864, so a page 600 by 600 gets min(2,
    // 2.94, 1.44) = 1.44. With its pivot centred at y 540 it would reach down to 108, below the
    // limit of 172.8, so its y becomes 604.8; x already fits and stays 960.
    const float scale =
        std::min({kZoomScale, (right - left) / (e.maxX - e.minX), (top - bottom) / (e.maxY - e.minY)});
    // Centre the zoomed page in the free area when it needs to move to fit, else leave it where it is.
    engine::Vec3 at = rest;
    const float lowX = rest.x + scale * e.minX, highX = rest.x + scale * e.maxX;
    const float lowY = rest.y + scale * e.minY, highY = rest.y + scale * e.maxY;
    if (lowX < left || highX > right) at.x = 0.5f * (left + right) - scale * 0.5f * (e.minX + e.maxX);
    if (lowY < bottom || highY > top) at.y = 0.5f * (bottom + top) - scale * 0.5f * (e.minY + e.maxY);
    return {scale, at};
}

void MenuPuzzleController::zoomIn() {
    Object* p = page(currentIndex);
    if (!p) return;
    Zoom zoom = zoomFor(*p);
    // A slide still running would pull against the zoom's own move and scale.
    killPageTweens(*p);
    showMainMenuChildren(false);
    zoomedPage_ = p;
    // Read before the move below, which may change the height.
    restY_ = p->transform().position().y;
    menu_tweens::scaleTo(*p, zoom.scale, kZoom);
    menu_tweens::move(*p, zoom.position, kZoom);
    isBig = true;
}

void MenuPuzzleController::restoreZoomedPage() {
    Object* z = zoomedPage_.get();
    if (!z) return;
    zoomedPage_.reset();
    engine::tween::killTarget(&z->transform());
    // Moves only the height, leaving x free for a page slide running at the same time.
    menu_tweens::moveY(*z, restY_, kZoom);
}

void MenuPuzzleController::zoomOut() {
    Object* p = page(currentIndex);
    if (!p) return;
    // Must be read before restoreZoomedPage clears the handle. It is false when a page change has
    // already sent the zoomed page back; then only the scale is settled and the title row returns.
    const bool wasZoomed = zoomedPage_.get() == p;
    restoreZoomedPage();
    // Also ends the height move restoreZoomedPage just began, since the move below covers both
    // axes.
    killPageTweens(*p);
    if (wasZoomed)
        menu_tweens::move(*p, {0.5f * menu_tweens::screenWidth(), restY_, p->transform().position().z},
                          kZoom);
    engine::Handle<MenuPuzzleController> self(this);
    // isBig stays set until the shrink ends, so back does not leave the pages before then. The
    // handle guards against this object being destroyed meanwhile.
    menu_tweens::scaleTo(*p, 1, kZoom).onComplete([self] {
        if (!self) return;
        self->showMainMenuChildren(true);
        self->isBig = false;
    });
}
