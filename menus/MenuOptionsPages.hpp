#pragma once
// The options: pages of the title row and of the pause row (display, sound, controls, keys,
// accessibility) that slide like every other page set. Left and right slide the pages; confirm
// (or down) steps into the page's rows, where up and down choose a row, left and right change
// its value and confirm toggles it or starts a rebinding; back steps out again. A tap or click
// on a row works the same. Every change takes effect at once and is saved to settings.json.
// The rows are built in code from one table, so every language re-wraps them the same way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "menus/MenuPageBase.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class MenuOptionsPages : public MenuPageBase {
public:
    /// The row that takes the focus back; none: the object "MainMenu" (the title row).
    engine::Handle<engine::Object> row;

    enum class Mode { Pages, Rows, Listening };
    enum class Kind { Toggle, Choice, Binding, Action };

    struct Option {
        std::string label;  ///< source text (translation key)
        Kind kind = Kind::Toggle;
        /// Toggle / Choice: the value's index and the number of values; the shown value text.
        std::function<int()> get;
        std::function<void(int)> set;
        int count = 2;
        std::function<std::string(int)> valueText;
        /// Binding: the action and side ("Submit", "Horizontal" with negative).
        std::string action;
        bool negative = false;
        /// Action rows: what confirm does.
        std::function<void()> run;
    };
    struct Page {
        std::string title;
        std::vector<Option> options;
    };

    /// The pages and rows, in order; `texts()` lists every source text they show.
    static std::vector<Page> layout();
    static std::vector<std::string> texts();
    /// Some options page set has the focus: up and down belong to its rows then (the title's
    /// trailer, which opens on down, must leave them alone).
    static bool anyInFocus();

    Mode mode() const { return mode_; }
    int rowIndex() const { return row_; }
    /// The binding column chosen on a key row: 0 and 1 keyboard keys, 2 the gamepad button.
    int column() const { return column_; }
    /// The shown text of row r of page p (label and value), for tests and the autopilot.
    engine::ui::Text* labelText(int page, int r) const;
    engine::ui::Text* valueText(int page, int r, int column = 0) const;

    void Start() override;
    void Update() override;
    void setMenuFocus(bool isFocus) override;
    void OnDestroy() override;

private:
    struct RowView {
        engine::Handle<engine::Object> object;
        engine::Handle<engine::ui::Text> label;
        std::vector<engine::Handle<engine::ui::Text>> values;
        engine::Handle<engine::ui::Image> bar;  // slider fill
    };
    struct PageView {
        engine::Handle<engine::Object> object;
        engine::Handle<engine::ui::Image> focus;
        engine::Handle<engine::ui::Text> hint;
        std::vector<RowView> rows;
    };

    void build();

    void refresh();
    void refreshRow(int page, int r);
    void enterRows(int r);
    void leaveRows();
    void moveRow(int delta);
    void change(int delta);
    void activate();
    void listen();
    bool pointer();
    void changed();
    const Option* option(int page, int r) const;

    std::vector<Page> pages_;
    std::vector<PageView> views_;
    Mode mode_ = Mode::Pages;
    int row_ = 0;
    int column_ = 0;
    float listenSeconds_ = 0;
    bool waitForRelease_ = false;
};
