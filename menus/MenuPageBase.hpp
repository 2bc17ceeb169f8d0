#pragma once
// A sub-menu of full-screen pages that slide in from the sides, with page
// points "ui_line/ui_levelpoint1".."2n" and two side lights below it and the
// siblings "ui_o" (raised while focused) and "ui_x" (the back prompt). The
// level select and the gallery, skin and language pages derive from it: they
// fill `nodes` in Start (after this Start) and call this Update first.

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"
#include "menus/MenuTouch.hpp"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

class MenuPageBase : public engine::Component {
public:
    engine::Handle<engine::Object> mainMenu;
    /// The page a subclass last reacted to.
    int32_t oldIndex = 0;
    int32_t currentIndex = 0;
    std::vector<engine::Handle<engine::Object>> nodes;
    bool isInFocus = false;
    engine::Handle<engine::AudioSource> aus;
    /// Height of the sibling "ui_o" at start (screen pixels).
    float originY = 0;

    /// Gives the pages the focus (the current page slides in) or takes it away.
    virtual void setMenuFocus(bool isFocus);
    /// Slides page currentIndex to the centre; isLeft: the previous page leaves to the left,
    /// else the next one leaves to the right.
    void moveToFocus(bool isLeft);
    /// Lights the page points and side lights for currentIndex, or hides them all.
    void updatePoints(bool hideAll);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    int count() const { return static_cast<int>(nodes.size()); }
    engine::Object* page(int i) const;
    /// The line "UnlockHint" under a page's middle, made (faded out, in the menus' font) the
    /// first time `create` asks for it; null when it is not there and not asked for.
    static engine::ui::Text* unlockHintLine(engine::Object& page, float y, int fontSize, bool create);

private:
    void fadeContents(float alpha);
    /// The page a mouse click that would back out asks for instead (a page dot, or a side light with
    /// a page on its side); -1 when it asks for none.
    int pageClicked() const;
    /// Slides straight to another page, however far.
    void jumpTo(int index);
    void slide(int leaving, bool leavesLeft);

    MenuTouch touch_;
};
