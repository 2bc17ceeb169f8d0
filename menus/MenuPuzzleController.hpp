#pragma once
// The puzzle gallery on sliding pages: pages "pintu1".. (page i is the level of
// zero-based index i, so the first page is the second level), each with four
// fragments "suipian_1".."suipian_4" and a story text "story<i>" that stays
// hidden until every fragment was found. Confirming zooms the page in; backing
// out of a zoom only zooms out.

#include <array>
#include <string>
#include <vector>

#include "menus/MenuPageBase.hpp"

class GameSaveData;

class MenuPuzzleController : public MenuPageBase {
public:
    /// The current page is zoomed.
    bool isBig = false;

    /// Which of the fragments 1..4 the save records for a zero-based level; throws when the
    /// level has no record.
    static std::array<bool, 4> foundFragments(const GameSaveData& save, int32_t level);

    void Start() override;
    void Update() override;

    /// How far the page zooms and where its pivot goes: as large as kZoomScale allows while the
    /// whole page stays on screen, clear of "Back" and the page dots.
    struct Zoom {
        float scale;
        engine::Vec3 position;
    };
    static Zoom zoomFor(const engine::Object& page);

private:
    void setUpPage(engine::Object& page, int32_t i);
    void restoreZoomedPage();
    engine::Handle<engine::Object> zoomedPage_;
    float restY_ = 0;
    void zoomIn();
    void zoomOut();
    void showMainMenuChildren(bool show);
};
