/*
 * Builds a set of settings pages from a table of options and lets keys, pad or taps edit them.
 * layout() describes each option with small closures over the current GameSettings, build() turns
 * that table into objects, and refresh() writes the present values into them. Update() routes
 * input by mode_: Pages turns pages, Rows picks and changes an option, Listening waits for a new
 * key or button. Edited values go through changed(), which applies, saves and redraws; a new
 * binding is stored by listen() itself. pages_, views_ and nodes share the same page index.
 */
#include "menus/MenuOptionsPages.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/GameSettings.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/ButtonIcon.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;
using engine::Vec2;

namespace {

// Canvas units of the 1920×1080 reference screen, like the other pages of the title.
// Low enough that the page title stands clear of the raised row's labels above it.
constexpr float kPageY = 390;
constexpr Vec2 kPageSize{1240, 560};
// Row offsets are measured from the page centre. The longest page has seven rows, so its last one
// sits at 170 - 6 * 50 = -130, above the hint at -560 / 2 + 70 = -210.
constexpr float kFirstRowY = 170;
constexpr float kRowStep = 50;
constexpr Vec2 kRowSize{1120, 50};
// This is the label's left edge, while the other X values are centres; build() adds half the
// width, which puts the label's centre at -530 + 280 = -250.
constexpr float kLabelX = -530;
constexpr float kLabelWidth = 560;
constexpr float kValueX = 290;
constexpr float kValueWidth = 420;
// Centres of the three slots of a binding row: two keys, then one pad button. pointer() puts the
// tap borders halfway between them.
constexpr float kColumnX[3] = {95, 285, 470};
constexpr float kColumnWidth = 175;
constexpr float kBarWidth = 230;
// The bar covers 120 to 350 and the number 370 to 450, so both fit between the arrows at 94 and
// 486.
constexpr float kBarX = 235;
constexpr float kNumberX = 410;
constexpr int kTitleSize = 50;
constexpr int kRowSize_ = 30;
constexpr int kHintSize = 26;
constexpr float kFade = 0.5f;
constexpr float kFocusFade = 0.15f;
// A rebinding waits this long for a key before it gives up.
constexpr float kListenSeconds = 6;
// A tap moves less than this (screen pixels) between down and up.
constexpr float kTapSlop = 24;

const engine::Color kTextColor{0.93f, 0.99f, 0.97f, 1};
const engine::Color kValueColor{0.8f, 0.93f, 0.9f, 1};
const engine::Color kConflictColor{1.0f, 0.62f, 0.38f, 1};
const engine::Color kListenColor{1.0f, 0.9f, 0.55f, 1};

// These texts are themselves the keys handed to tr(). texts() lists them one by one, so a new
// constant has to be added there as well.
const char* kOn = "开";
const char* kOff = "关";
const char* kUnlimited = "不限制";
const char* kPressKey = "请按键";
const char* kPressButton = "请按手柄按钮";
const char* kHintPages = "按确认键调整本页选项";
const char* kHintRows = "左右键调整，返回键完成";
const char* kHintKeys = "左右键选择按键位置，确认键重新绑定";
const char* kHintConflict = "橙色的按键同时用于另一个操作";

// Number of instances that hold the focus, shared by them all. setMenuFocus and OnDestroy keep it
// in step with isInFocus.
int gFocused = 0;

std::string tr(const std::string& key) { return LanguageManager::inst().GetValue(key); }

GameSettings& settings() { return GameSettings::current(); }

struct WindowSize {
    int w, h;
};
constexpr WindowSize kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
// The 0 at the end stands for no cap and is shown as a word instead of a number.
constexpr int kFrameCaps[] = {30, 60, 120, 144, 0};
constexpr int kTextSizes[] = {100, 125, 150};

template <class T, size_t N>
int indexOf(const T (&values)[N], T v) {
    // A value that isn't in the table reads as the first entry: a stored cap of 75 is shown as 30
    // and stays 75 until the player changes the row.
    for (size_t i = 0; i < N; ++i)
        if (values[i] == v) return static_cast<int>(i);
    return 0;
}

MenuOptionsPages::Option toggle(const char* label, bool GameSettings::*field) {
    // The member pointer lets one helper serve any bool setting. The closures call settings() each
    // time they run, so they hold no reference to a settings object.
    MenuOptionsPages::Option o;
    o.label = label;
    o.kind = MenuOptionsPages::Kind::Toggle;
    o.get = [field] { return settings().*field ? 1 : 0; };
    o.set = [field](int v) { settings().*field = v != 0; };
    o.valueText = [](int v) { return tr(v ? kOn : kOff); };
    return o;
}

// 0..max in steps, shown as a number and a bar.
MenuOptionsPages::Option slider(const char* label, int GameSettings::*field, int max, int step) {
    // The option works in step indices, not raw values: max 100 with step 10 gives 11 positions.
    // Reading rounds to the nearest step, so a stored 47 becomes (47 + 5) / 10 = 5 and shows 50;
    // the stored number changes only when set runs.
    MenuOptionsPages::Option o;
    o.label = label;
    o.kind = MenuOptionsPages::Kind::Choice;
    o.count = max / step + 1;
    o.get = [field, step] { return (settings().*field + step / 2) / step; };
    o.set = [field, step](int v) { settings().*field = v * step; };
    o.valueText = [step](int v) { return std::to_string(v * step); };
    return o;
}

MenuOptionsPages::Option binding(const char* label, const char* action, bool negative = false) {
    // A binding has no get, set or valueText, so code that handles options must branch on the kind
    // before calling them, as refreshRow, change and activate do.
    MenuOptionsPages::Option o;
    o.label = label;
    o.kind = MenuOptionsPages::Kind::Binding;
    o.action = action;
    o.negative = negative;
    return o;
}

// The same words as the key caps of the prompts.
std::string keyLabel(engine::KeyCode k) { return ButtonIcon::keyLabel(k); }

std::string buttonLabel(int index) {
    // A button whose name isn't in the table keeps the name the engine gives it.
    std::string n = engine::gamepad::buttonName(index);
    static const std::pair<const char*, const char*> names[] = {{"a", "A"},
                                                                {"b", "B"},
                                                                {"x", "X"},
                                                                {"y", "Y"},
                                                                {"leftshoulder", "LB"},
                                                                {"rightshoulder", "RB"},
                                                                {"leftstick", "LS"},
                                                                {"rightstick", "RS"},
                                                                {"start", "Start"},
                                                                {"back", "Back"},
                                                                {"guide", "Guide"},
                                                                {"dpup", "D-pad Up"},
                                                                {"dpdown", "D-pad Down"},
                                                                {"dpleft", "D-pad Left"},
                                                                {"dpright", "D-pad Right"}};
    for (const auto& [sdl, shown] : names)
        if (n == sdl) return shown;
    return n;
}

// Every direction of every action except `action`/`negative` itself.
bool usedElsewhere(const std::string& action, bool negative, engine::KeyCode key, int button) {
    for (const std::string& a : engine::gamepad::actionNames())
        for (bool neg : {false, true}) {
            // Actions that aren't axes have one direction, so their negative side is skipped. For
            // an axis the opposite direction does count as elsewhere: one key on both up and down
            // is a conflict.
            if (neg && !engine::gamepad::isAxisAction(a)) continue;
            if (a == action && neg == negative) continue;
            engine::gamepad::Binding b = engine::gamepad::binding(a, neg);
            // KeyCode::None and -1 switch off the key test and the button test, so a caller can
            // ask about one of them alone.
            if (key != engine::KeyCode::None && std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end())
                return true;
            if (button >= 0 && std::find(b.buttons.begin(), b.buttons.end(), button) != b.buttons.end())
                return true;
        }
    return false;
}

Object* makeObject(const std::string& name, Object& parent, Vec2 position, Vec2 size,
                   Vec2 anchor = {0.5f, 0.5f}) {
    Object* o = Object::create(name, parent.scene(), &parent.transform());
    auto& rect = o->AddComponent<engine::ui::RectTransform>();
    // Both anchors share one point, so the rectangle keeps the given size and `position` is its
    // offset from that point of the parent, by default the centre.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    rect.apply();
    return o;
}

engine::ui::Text& makeText(Object& o, const std::string& text, int size, engine::TextAnchor alignment,
                           engine::Color color) {
    auto& t = o.AddComponent<engine::ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.color = color;
    // Texts and images take no pointer hits of their own; pointer() tests taps against the row
    // rectangles instead.
    t.raycastTarget = false;
    LanguageManager& lang = LanguageManager::inst();
    // The font of the current language wins; the named one is the fallback while none is set.
    if (lang.currentFont)
        t.font = lang.currentFont;
    else
        t.setFont("Fonts/MFYueHei-Light SDF");
    return t;
}

engine::ui::Image& makeImage(Object& o, const std::string& sprite, float alpha) {
    auto& image = o.AddComponent<engine::ui::Image>();
    image.sprite = engine::assets().load<engine::Sprite>(sprite);
    image.color = engine::Color(1, 1, 1, alpha);
    image.raycastTarget = false;
    return image;
}

}  // namespace

std::vector<MenuOptionsPages::Page> MenuOptionsPages::layout() {
    // This runs for build() and again for texts(), so it must only describe options and leave the
    // settings alone. The order here is the order of pages and rows on screen.
    std::vector<Page> pages;

    Page display{"显示", {}};
    display.options.push_back(toggle("全屏", &GameSettings::fullscreen));
    {
        Option o;
        o.label = "窗口大小";
        o.kind = Kind::Choice;
        o.count = static_cast<int>(std::size(kWindowSizes));
        // WindowSize has no equality operator, so indexOf can't serve here. As there, a size
        // outside the table reads as entry 0.
        o.get = [] {
            for (size_t i = 0; i < std::size(kWindowSizes); ++i)
                if (kWindowSizes[i].w == settings().windowWidth &&
                    kWindowSizes[i].h == settings().windowHeight)
                    return static_cast<int>(i);
            return 0;
        };
        // v indexes the table unchecked; change, activate and refreshRow keep it between 0 and
        // count - 1 before they call these closures.
        o.set = [](int v) {
            settings().windowWidth = kWindowSizes[v].w;
            settings().windowHeight = kWindowSizes[v].h;
        };
        o.valueText = [](int v) {
            return std::to_string(kWindowSizes[v].w) + " × " + std::to_string(kWindowSizes[v].h);
        };
        display.options.push_back(o);
    }
    display.options.push_back(toggle("垂直同步", &GameSettings::vsync));
    {
        Option o;
        o.label = "帧率上限";
        o.kind = Kind::Choice;
        o.count = static_cast<int>(std::size(kFrameCaps));
        o.get = [] { return indexOf(kFrameCaps, settings().frameRateCap); };
        o.set = [](int v) { settings().frameRateCap = kFrameCaps[v]; };
        o.valueText = [](int v) { return kFrameCaps[v] ? std::to_string(kFrameCaps[v]) : tr(kUnlimited); };
        display.options.push_back(o);
    }
    pages.push_back(display);

    Page sound{"声音", {}};
    sound.options.push_back(slider("主音量", &GameSettings::masterVolume, 100, 10));
    sound.options.push_back(slider("音乐", &GameSettings::musicVolume, 100, 10));
    sound.options.push_back(slider("音效", &GameSettings::effectsVolume, 100, 10));
    sound.options.push_back(toggle("切到后台时静音", &GameSettings::muteOnFocusLoss));
    pages.push_back(sound);

    Page controls{"操作", {}};
    controls.options.push_back(slider("摇杆死区", &GameSettings::stickDeadZone, 50, 5));
    controls.options.push_back(toggle("震动", &GameSettings::vibration));
    controls.options.push_back(slider("震动强度", &GameSettings::vibrationStrength, 100, 10));
    {
        Option o;
        o.label = "恢复默认按键";
        o.kind = Kind::Action;
        // A fresh GameSettings supplies the default dead zone; the vibration options of this page
        // keep their values. Applying and saving follow in activate().
        o.run = [] {
            settings().bindings.clear();
            settings().stickDeadZone = GameSettings{}.stickDeadZone;
        };
        controls.options.push_back(o);
    }
    pages.push_back(controls);

    Page keys1{"按键", {}};
    // Up and down are two sides of one axis action, told apart by the negative flag, and so are
    // left and right. The action name goes to engine::gamepad unchanged and must match a name
    // known there.
    keys1.options.push_back(binding("上", "Vertical"));
    keys1.options.push_back(binding("下", "Vertical", true));
    keys1.options.push_back(binding("左", "Horizontal", true));
    keys1.options.push_back(binding("右", "Horizontal"));
    keys1.options.push_back(binding("确认", "Submit"));
    keys1.options.push_back(binding("返回", "Cancle"));
    keys1.options.push_back(binding("暂停键", "Pause"));
    pages.push_back(keys1);

    Page keys2{"按键", {}};
    keys2.options.push_back(binding("X 键", "XButton"));
    keys2.options.push_back(binding("Y 键", "YButton"));
    keys2.options.push_back(binding("左肩键", "LB"));
    keys2.options.push_back(binding("右肩键", "RB"));
    keys2.options.push_back(binding("按下左摇杆", "LeftStickButton"));
    keys2.options.push_back(binding("按下右摇杆", "RightStickButton"));
    pages.push_back(keys2);

    Page access{"辅助功能", {}};
    access.options.push_back(toggle("颜色符号", &GameSettings::colourSymbols));
    {
        Option o;
        o.label = "文字大小";
        o.kind = Kind::Choice;
        o.count = static_cast<int>(std::size(kTextSizes));
        o.get = [] { return indexOf(kTextSizes, settings().textSize); };
        o.set = [](int v) { settings().textSize = kTextSizes[v]; };
        o.valueText = [](int v) { return std::to_string(kTextSizes[v]) + "%"; };
        access.options.push_back(o);
    }
    access.options.push_back(toggle("减少动态效果", &GameSettings::reduceMotion));
    access.options.push_back(toggle("字幕停留到按键为止", &GameSettings::subtitlesUntilDismissed));
    pages.push_back(access);
    return pages;
}

std::vector<std::string> MenuOptionsPages::texts() {
    // Gathers the strings that go through tr(): the fixed ones, the page titles and the option
    // labels. Key caps, button names and numbers are left out because they are shown untranslated.
    // A title used by two pages appears twice.
    std::vector<std::string> out{kOn,        kOff,      kUnlimited, kPressKey,    kPressButton,
                                 kHintPages, kHintRows, kHintKeys,  kHintConflict};
    for (const Page& p : layout()) {
        out.push_back(p.title);
        for (const Option& o : p.options) out.push_back(o.label);
    }
    return out;
}

void MenuOptionsPages::Start() {
    MenuPageBase::Start();
    if (row) mainMenu = row;
    // A newly added group starts at alpha 0, which hides the pages until setMenuFocus fades them
    // in; a group that is already there keeps its alpha.
    if (!GetComponent<engine::ui::CanvasGroup>())
        gameObject().AddComponent<engine::ui::CanvasGroup>().alpha = 0;
    // refresh() indexes views_ by page and row, so the objects have to be built first.
    build();
    refresh();
}

void MenuOptionsPages::build() {
    pages_ = layout();
    // Each page adds one entry to nodes and one to views_, in the order of pages_. The rest of the
    // class relies on one index fitting all three.
    nodes.clear();
    views_.clear();
    const float width = menu_tweens::screenWidth();
    for (size_t p = 0; p < pages_.size(); ++p) {
        const Page& page = pages_[p];
        Object* po =
            makeObject("page" + std::to_string(p + 1), gameObject(), {1920, kPageY}, kPageSize, {0, 0});
        makeText(*po, tr(page.title), kTitleSize, engine::TextAnchor::UpperCenter, kTextColor).color.a = 0;
        Object* panel = makeObject("Panel", *po, {0, -10}, {kPageSize.x, kPageSize.y + 40});
        makeImage(*panel, "sprites/menu/panel.svg", 0);
        PageView view;
        view.object = po;
        // The row highlight is created before the rows and starts transparent; refresh() moves and
        // fades it.
        Object* focus = makeObject("RowFocus", *po, {0, kFirstRowY}, {kRowSize.x + 40, kRowSize.y + 6});
        view.focus = &makeImage(*focus, "sprites/menu/option_row.svg", 0);
        Object* hint = makeObject("Hint", *po, {0, -kPageSize.y / 2 + 70}, {kPageSize.x - 80, 40});
        view.hint = &makeText(*hint, "", kHintSize, engine::TextAnchor::MiddleCenter, kValueColor);
        view.hint->color.a = 0;
        for (size_t r = 0; r < page.options.size(); ++r) {
            const Option& o = page.options[r];
            RowView rv;
            // Row r lies r steps below the first: the fourth row is at 170 - 3 * 50 = 20.
            Object* ro = makeObject("row" + std::to_string(r + 1), *po,
                                    {0, kFirstRowY - kRowStep * static_cast<float>(r)}, kRowSize);
            rv.object = ro;
            Object* label =
                makeObject("Label", *ro, {kLabelX + kLabelWidth / 2, 0}, {kLabelWidth, kRowSize.y});
            rv.label = &makeText(*label, tr(o.label), kRowSize_, engine::TextAnchor::MiddleLeft, kTextColor);
            if (o.kind == Kind::Binding) {
                // The order of these values is the meaning of column_: 0 and 1 are keys, 2 is the
                // pad button.
                for (int c = 0; c < 3; ++c) {
                    Object* v = makeObject("Value" + std::to_string(c + 1), *ro, {kColumnX[c], 0},
                                           {kColumnWidth, kRowSize.y});
                    rv.values.emplace_back(
                        &makeText(*v, "", kRowSize_ - 2, engine::TextAnchor::MiddleCenter, kValueColor));
                }
            } else {
                // Only choices with more than five positions get a bar. The sliders have 11 and
                // qualify; the frame caps with 5, the window sizes and the text sizes show plain
                // text.
                if (o.kind == Kind::Choice && o.count > 5) {
                    Object* back = makeObject("BarBack", *ro, {kBarX, 0}, {kBarWidth, 6});
                    makeImage(*back, "sprites/menu/option_bar.svg", 0.25f);
                    Object* fill = makeObject("Bar", *ro, {kBarX, 0}, {kBarWidth, 6});
                    rv.bar = &makeImage(*fill, "sprites/menu/option_bar.svg", 0.9f);
                    // The filled image has the same size as the faint one behind it, and
                    // refreshRow sets how much of it shows through fillAmount.
                    rv.bar->type = engine::ui::ImageType::Filled;
                    rv.bar->fillMethod = engine::ui::FillMethod::Horizontal;
                    rv.bar->fillOrigin = 0;
                }
                bool bar = o.kind == Kind::Choice && o.count > 5;
                Object* v = makeObject("Value1", *ro, {bar ? kNumberX : kValueX, 0},
                                       {bar ? 80.0f : kValueWidth, kRowSize.y});
                rv.values.emplace_back(
                    &makeText(*v, "", kRowSize_, engine::TextAnchor::MiddleCenter, kValueColor));
                // An action has nothing to step through, so it gets no arrows; its value text
                // exists but stays empty.
                if (o.kind != Kind::Action) {
                    Object* left =
                        makeObject("ArrowLeft", *ro, {kValueX - kValueWidth / 2 + 14, 0}, {26, 26});
                    makeImage(*left, "sprites/menu/option_arrow_left.svg", 0.8f);
                    Object* right =
                        makeObject("ArrowRight", *ro, {kValueX + kValueWidth / 2 - 14, 0}, {26, 26});
                    makeImage(*right, "sprites/menu/option_arrow_right.svg", 0.8f);
                }
            }
            view.rows.push_back(rv);
        }
        // Parked off screen like every page set's pages; taking the focus slides the current one in.
        engine::Vec3 at = po->transform().position();
        // Only x is replaced, so the height that came from the page's anchor is kept.
        po->transform().setPosition({width, at.y, at.z});
        po->transform().setLocalScale({0, 0, 0});
        nodes.emplace_back(po);
        views_.push_back(view);
    }
}

const MenuOptionsPages::Option* MenuOptionsPages::option(int page, int r) const {
    // This is the bounds check for the whole class: a page or row out of range gives null, and
    // callers test that before they index views_. The pointer leads into pages_ and is valid until
    // pages_ is rebuilt.
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    const auto& options = pages_[static_cast<size_t>(page)].options;
    return r >= 0 && r < static_cast<int>(options.size()) ? &options[static_cast<size_t>(r)] : nullptr;
}

engine::ui::Text* MenuOptionsPages::labelText(int page, int r) const {
    // One check covers both tables, because build() adds exactly one RowView per option.
    if (!option(page, r)) return nullptr;
    return views_[static_cast<size_t>(page)].rows[static_cast<size_t>(r)].label.get();
}

engine::ui::Text* MenuOptionsPages::valueText(int page, int r, int c) const {
    if (!option(page, r)) return nullptr;
    const auto& values = views_[static_cast<size_t>(page)].rows[static_cast<size_t>(r)].values;
    // Binding rows have columns 0 to 2, other rows only column 0; a column beyond that gives null.
    return c >= 0 && c < static_cast<int>(values.size()) ? values[static_cast<size_t>(c)].get() : nullptr;
}

void MenuOptionsPages::refresh() {
    for (int p = 0; p < static_cast<int>(pages_.size()); ++p) {
        // The rows come first because the conflict test further down reads the colours that
        // refreshRow has just set.
        for (int r = 0; r < static_cast<int>(pages_[static_cast<size_t>(p)].options.size()); ++r)
            refreshRow(p, r);
        PageView& view = views_[static_cast<size_t>(p)];
        bool here = p == currentIndex && mode_ != Mode::Pages;
        if (auto* focus = view.focus.get()) {
            // The highlight shows on the current page alone, and only while its rows are being
            // edited. Elsewhere it fades out where it stands, without being moved.
            menu_tweens::fade(*focus, here && isInFocus ? 1.0f : 0.0f, kFocusFade);
            if (here)
                if (auto* rt = focus->rectTransform())
                    rt->setAnchoredPosition({0, kFirstRowY - kRowStep * static_cast<float>(row_)});
        }
        if (auto* hint = view.hint.get()) {
            // Looking at the first option is enough, since a page holds either bindings only or
            // none.
            bool keys = !pages_[static_cast<size_t>(p)].options.empty() &&
                        pages_[static_cast<size_t>(p)].options[0].kind == Kind::Binding;
            bool conflict = false;
            for (const RowView& rv : view.rows)
                for (const auto& v : rv.values)
                    if (v && v->color.r == kConflictColor.r && v->color.g == kConflictColor.g)
                        conflict = true;
            const char* key = mode_ == Mode::Pages ? kHintPages : keys ? kHintKeys : kHintRows;
            // A conflict replaces the usual hint, but only on the page whose rows are being
            // edited.
            if (conflict && here) key = kHintConflict;
            hint->text = tr(key);
            hint->color.a = isInFocus ? 1.0f : 0.0f;
        }
    }
}

void MenuOptionsPages::refreshRow(int p, int r) {
    const Option* o = option(p, r);
    if (!o) return;
    RowView& rv = views_[static_cast<size_t>(p)].rows[static_cast<size_t>(r)];
    bool selected = p == currentIndex && r == row_ && mode_ != Mode::Pages;
    if (o->kind == Kind::Binding) {
        engine::gamepad::Binding b = engine::gamepad::binding(o->action, o->negative);
        for (int c = 0; c < 3; ++c) {
            engine::ui::Text* t = rv.values[static_cast<size_t>(c)].get();
            if (!t) continue;
            bool listening = selected && mode_ == Mode::Listening && c == column_;
            std::string shown = "—";
            bool conflict = false;
            // The first two keys and the first button are shown. A binding may hold more; those
            // stay in effect without a column of their own.
            if (c < 2 && static_cast<size_t>(c) < b.keys.size()) {
                shown = keyLabel(b.keys[static_cast<size_t>(c)]);
                conflict = usedElsewhere(o->action, o->negative, b.keys[static_cast<size_t>(c)], -1);
            } else if (c == 2 && !b.buttons.empty()) {
                shown = buttonLabel(b.buttons[0]);
                conflict = usedElsewhere(o->action, o->negative, engine::KeyCode::None, b.buttons[0]);
            }
            // The prompt replaces the old key while the slot listens. The conflict colour gives
            // way too, as listening is tested first.
            if (listening) shown = tr(c == 2 ? kPressButton : kPressKey);
            t->text = selected && c == column_ && !listening ? "‹ " + shown + " ›" : shown;
            engine::Color color = listening ? kListenColor : conflict ? kConflictColor : kValueColor;
            // The text keeps the alpha it has at this moment; a redraw changes only the colour.
            color.a = t->color.a;
            t->color = color;
        }
        return;
    }
    engine::ui::Text* t = rv.values.empty() ? nullptr : rv.values[0].get();
    if (!t) return;
    if (o->kind == Kind::Action) {
        t->text = "";
        return;
    }
    // A stored value outside the range must not reach the tables behind valueText. A volume of 130
    // reads as step 13, is limited to 10 and shows as 100.
    int v = std::clamp(o->get(), 0, o->count - 1);
    t->text = o->valueText(v);
    // The first position is an empty bar and the last a full one: volume 70 is step 7 of 0 to 10,
    // so 0.7. A single choice would divide by zero and gets 0.
    if (auto* bar = rv.bar.get())
        bar->fillAmount = o->count > 1 ? static_cast<float>(v) / static_cast<float>(o->count - 1) : 0;
}

bool MenuOptionsPages::anyInFocus() { return gFocused > 0; }

void MenuOptionsPages::OnDestroy() {
    // An instance destroyed while focused has to give its count back, or anyInFocus() would stay
    // true. Clearing the flag keeps a second call from subtracting again.
    if (isInFocus) --gFocused;
    isInFocus = false;
}

void MenuOptionsPages::setMenuFocus(bool isFocus) {
    // Counted before the base method runs, while isInFocus still holds the old state; a call that
    // repeats the present state adds nothing.
    if (isFocus != isInFocus) gFocused += isFocus ? 1 : -1;
    MenuPageBase::setMenuFocus(isFocus);
    // The pause panel's heading sits where the pages' titles go: it steps aside while they show.
    if (Object* r = row.get())
        if (engine::Transform* heading = r->transform().find("ui_o"))
            if (auto* text = heading->gameObject().GetComponent<engine::ui::Text>())
                menu_tweens::fade(*text, isFocus ? 0.0f : 1.0f, kFade);
    // Gaining or losing the focus ends row editing and any rebinding in progress, so the player
    // starts again at the level of pages.
    mode_ = Mode::Pages;
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
        // The tween can outlive the group, so its closures hold a handle instead of the raw
        // pointer: once the group is gone they read 0 and write nothing.
        engine::Handle<engine::ui::CanvasGroup> h(group);
        engine::tween::to([h] { return h ? h->alpha : 0.0f; },
                          [h](float a) {
                              if (h) h->alpha = a;
                          },
                          isFocus ? 1.0f : 0.0f, kFade)
            .setUpdate(true)
            .setLink([h] { return static_cast<bool>(h); });
    }
    refresh();
}

void MenuOptionsPages::enterRows(int r) {
    // Asking for the first option rejects both an invalid page and one without rows, for which the
    // clamp below would have an upper limit of -1.
    const Option* first = option(currentIndex, 0);
    if (!first) return;
    mode_ = Mode::Rows;
    row_ = std::clamp(r, 0, static_cast<int>(pages_[static_cast<size_t>(currentIndex)].options.size()) - 1);
    column_ = 0;
    if (auto* source = aus.get()) source->Play();
    refresh();
}

void MenuOptionsPages::leaveRows() {
    mode_ = Mode::Pages;
    refresh();
}

void MenuOptionsPages::moveRow(int delta) {
    int n = static_cast<int>(pages_[static_cast<size_t>(currentIndex)].options.size());
    // Moving up from the first row returns to the pages, while moving down from the last stays
    // there: with four rows, row 3 plus 1 is limited to 3.
    if (row_ + delta < 0) {
        leaveRows();
        return;
    }
    row_ = std::clamp(row_ + delta, 0, n - 1);
    refresh();
}

void MenuOptionsPages::change(int delta) {
    const Option* o = option(currentIndex, row_);
    if (!o) return;
    // Left and right on a binding only choose the slot; the rebinding itself starts in activate().
    if (o->kind == Kind::Binding) {
        column_ = std::clamp(column_ + delta, 0, 2);
        refresh();
        return;
    }
    if (o->kind == Kind::Action) return;
    int v = o->get();
    // A toggle flips whichever way it is pushed. A choice stops at its ends, unlike in activate(),
    // where it wraps round.
    int next = o->kind == Kind::Toggle ? 1 - v : std::clamp(v + delta, 0, o->count - 1);
    // Pushing against an end changes nothing, so applying and saving are skipped. The row isn't
    // redrawn either, which matters to pointer().
    if (next == v) return;
    o->set(next);
    changed();
}

void MenuOptionsPages::activate() {
    const Option* o = option(currentIndex, row_);
    if (!o) return;
    if (auto* source = aus.get()) source->Play();
    switch (o->kind) {
        case Kind::Toggle:
            change(1);
            break;
        case Kind::Choice:
            // Confirm has one direction only, so it wraps to reach every value: with four window
            // sizes, index 3 goes to (3 + 1) % 4 = 0.
            o->set((o->get() + 1) % o->count);
            changed();
            break;
        case Kind::Action:
            o->run();
            changed();
            break;
        case Kind::Binding:
            // The binding stays as it is for now; listen() takes over from the next Update, with
            // its clock at zero.
            mode_ = Mode::Listening;
            listenSeconds_ = 0;
            waitForRelease_ = true;
            refresh();
            break;
    }
}

void MenuOptionsPages::changed() {
    GameSettings& s = settings();
    // The redraw comes last because the key rows read engine::gamepad, not GameSettings, and can
    // show only what has already been applied.
    s.apply();
    GameSettings::save();
    refresh();
}

void MenuOptionsPages::listen() {
    using engine::Input;
    using engine::KeyCode;
    // Unscaled time keeps the wait running while the game is paused. Time spent holding the
    // confirm key counts too, though the limit is tested only after the release.
    listenSeconds_ += engine::Time::unscaledDeltaTime;
    // The confirm press that started the rebinding must not become the new key.
    if (waitForRelease_) {
        if (Input::anyKey()) return;
        waitForRelease_ = false;
    }
    const Option* o = option(currentIndex, row_);
    if (!o) {
        mode_ = Mode::Rows;
        return;
    }
    // This is a working copy. The engine keeps the old binding until setBinding below, so giving
    // up needs no undo.
    engine::gamepad::Binding b = engine::gamepad::binding(o->action, o->negative);
    bool done = false;
    // Escape cancels here and is tested before the key scan, so it can't be chosen as a key.
    if (Input::GetKeyDown(KeyCode::Escape) || listenSeconds_ > kListenSeconds) {
        done = true;
    } else if (column_ < 2) {
        // The scan stops short of Mouse0, so a mouse click is not taken as a key. Codes without a
        // name are passed over, as they would have no label to show.
        for (int k = 1; k < static_cast<int>(KeyCode::Mouse0) && !done; ++k) {
            auto code = static_cast<KeyCode>(k);
            if (engine::keyName(code).empty() || !Input::GetKeyDown(code)) continue;
            if (static_cast<size_t>(column_) < b.keys.size())
                b.keys[static_cast<size_t>(column_)] = code;
            else
                b.keys.push_back(code);
            // A key already in the other slot of this row just moves there.
            for (size_t i = 0; i < b.keys.size(); ++i)
                if (static_cast<int>(i) != column_ && i < 2 && b.keys[i] == code)
                    b.keys.erase(b.keys.begin() + long(i));
            done = true;
        }
    } else {
        // Any of the four pads may answer, but only the button number is kept, not the pad it came
        // from.
        for (int n = 1; n <= 4 && !done; ++n)
            for (int k = 0; k < engine::kJoystickButtons && !done; ++k) {
                if (!Input::GetKeyDown(engine::joystickButton(n, k))) continue;
                if (b.buttons.empty())
                    b.buttons.push_back(k);
                else
                    b.buttons[0] = k;
                done = true;
            }
    }
    if (!done) return;
    // done is also set by Escape and by the time limit, so both are tested again and only a real
    // press is stored. The engine gets the binding first, then the settings capture it, then they
    // are saved; saving earlier would miss the new key.
    if (listenSeconds_ <= kListenSeconds && !Input::GetKeyDown(KeyCode::Escape)) {
        engine::gamepad::setBinding(o->action, o->negative, b);
        settings().captureBindings();
        GameSettings::save();
    }
    mode_ = Mode::Rows;
    // The key just chosen is still down and could be a menu key itself. Update() ignores input
    // until it is released, so it doesn't also move or confirm.
    waitForRelease_ = true;
    refresh();
}

bool MenuOptionsPages::pointer() {
    for (const engine::Touch& t : engine::Input::touches()) {
        // Acts when the finger lifts, and only if it hardly moved: a drag of 30 pixels is over the
        // limit of 24 and isn't treated as a tap.
        if (t.phase != engine::TouchPhase::Ended) continue;
        if (Vec2::distance(t.position, t.startPosition) > kTapSlop) continue;
        if (currentIndex < 0 || currentIndex >= static_cast<int>(views_.size())) return false;
        PageView& view = views_[static_cast<size_t>(currentIndex)];
        for (size_t r = 0; r < view.rows.size(); ++r) {
            Object* ro = view.rows[r].object.get();
            auto* rect = ro ? ro->GetComponent<engine::ui::RectTransform>() : nullptr;
            if (!rect || !rect->containsWorldPoint(t.position)) continue;
            // During a rebinding a tap on a row is swallowed, so it neither changes a value nor
            // restarts the wait.
            if (mode_ == Mode::Listening) return true;
            // A tap goes straight to its row without enterRows(), so row_, and for bindings
            // column_, are set here.
            if (mode_ == Mode::Pages) mode_ = Mode::Rows;
            row_ = static_cast<int>(r);
            const Option* o = option(currentIndex, row_);
            engine::Vec3 centre = ro->transform().position();
            // Converts screen pixels into canvas units from the row's centre, to compare with the
            // layout constants: 200 pixels at scale 0.5 are 400 units. The lower limit avoids
            // dividing by zero.
            float local = (t.position.x - centre.x) / std::max(0.01f, menu_tweens::canvasScaleFactor());
            if (o->kind == Kind::Binding) {
                // The borders lie at 190 and 377.5, so a tap at 400 picks the pad button.
                column_ = local < (kColumnX[0] + kColumnX[1]) / 2   ? 0
                          : local < (kColumnX[1] + kColumnX[2]) / 2 ? 1
                                                                    : 2;
                activate();
            } else if (o->kind == Kind::Choice) {
                change(local < kValueX ? -1 : 1);
                // change() returns without a redraw when the value is already at its end, but the
                // selected row may be a new one, so the redraw is done here as well.
                refresh();
            } else {
                activate();
            }
            return true;
        }
    }
    return false;
}

void MenuOptionsPages::Update() {
    if (!isInFocus) return;
    // Taps are handled first in every mode. The menu input is reset after one, so the same press
    // isn't also read as a confirm.
    if (pointer()) {
        MenuInput::inst().ResetInput();
        return;
    }
    if (mode_ == Mode::Listening) {
        listen();
        return;
    }
    // Set after a rebinding. The wait comes after the listening branch because listen() does its
    // own waiting with the same flag.
    if (waitForRelease_) {
        if (engine::Input::anyKey()) return;
        waitForRelease_ = false;
    }
    if (mode_ == Mode::Pages) {
        InputType in = MenuInput::inst().GetInput(0);
        // Confirm and down are taken here and end the frame, so the base class doesn't see them in
        // this mode; other input goes on to its page turning.
        if (in == InputType::button1Down || in == InputType::Down) {
            enterRows(0);
            return;
        }
        int before = currentIndex;
        MenuPageBase::Update();
        // The base class changes currentIndex by itself, so comparing it shows when the highlight
        // and hints need a redraw.
        if (currentIndex != before) refresh();
        return;
    }
    // The base Update isn't called while rows are edited, which leaves left and right free to
    // change values instead of turning pages.
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::Up:
            moveRow(-1);
            break;
        case InputType::Down:
            moveRow(1);
            break;
        case InputType::Left:
            change(-1);
            break;
        case InputType::Right:
            change(1);
            break;
        case InputType::button1Down:
            activate();
            break;
        case InputType::button0Down:
            // Back climbs one level, to the pages, and keeps the focus; leaving the options takes
            // another press.
            leaveRows();
            break;
        default:
            break;
    }
}
