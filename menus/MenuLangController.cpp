/*
 * Fits a scene made for maxOptionCount languages to those in filter, then applies the language the
 * player confirms. Start runs the base set-up, matches and renames the pages, and renumbers the
 * points; currentIndex is a position in filter, and langArray is reached through it.
 * chooseLanguage stores the code before it saves and reloads, so the rebuilt scene starts from the
 * new choice.
 */
#include "menus/MenuLangController.hpp"

#include <algorithm>
#include <string>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {
constexpr float kPageFlash = 0.2f;
const std::string kPagePrefix = "zi_";
const std::string kPointPrefix = "ui_levelpoint";

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Destroying is deferred to the end of the frame; until then the object must not answer
// a look-up by its old name.
void drop(Object& o) {
    o.setName("_dropped");
    o.SetActive(false);
    Object::Destroy(&o);
}
}  // namespace

// Gives a position in filter, not in langArray. With filter {2, 0} and the default langArray, a
// saved ChineseSimplified is entry 0 and so page 1; entries outside langArray are passed over.
int32_t MenuLangController::startPage(const std::vector<Lang>& langArray, const std::vector<int32_t>& filter,
                                      Lang saved) {
    for (size_t i = 0; i < filter.size(); ++i) {
        int32_t entry = filter[i];
        if (entry >= 0 && static_cast<size_t>(entry) < langArray.size() &&
            langArray[static_cast<size_t>(entry)] == saved)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// The points come in two runs of maxOptions; the first keeps its front and the second its back,
// closed up. With 5 options and 3 offered, 1 to 3 stay, 4 to 7 give 0, and 8 to 10 become 4 to 6.
int32_t MenuLangController::pointNumber(int32_t a, int32_t offered, int32_t maxOptions) {
    if (a <= offered || a > 2 * maxOptions - offered)
        return a > maxOptions ? a - 2 * (maxOptions - offered) : a;
    return 0;
}

void MenuLangController::Start() {
    MenuPageBase::Start();
    buildPages();
    renumberPoints();
}

void MenuLangController::buildPages() {
    nodes.clear();
    currentIndex = startPage(langArray, filter, GameSaveData::current.currentLangId);
    // Pages are claimed from this list because renaming creates clashes. With filter {2, 0}, zi_3
    // becomes zi_1 first; the second turn must still find the original zi_1, which becomes zi_2.
    std::vector<Object*> candidates;
    for (int k = 0; k < transform().childCount(); ++k) {
        Object& c = transform().child(k)->gameObject();
        if (startsWith(c.name(), kPagePrefix)) candidates.push_back(&c);
    }
    float width = menu_tweens::screenWidth();
    for (size_t i = 0; i < filter.size(); ++i) {
        std::string wanted = kPagePrefix + std::to_string(filter[i] + 1);
        auto it = std::find_if(candidates.begin(), candidates.end(),
                               [&](Object* c) { return c->name() == wanted; });
        if (it == candidates.end()) continue;
        Object* p = *it;
        candidates.erase(it);
        p->setName(kPagePrefix + std::to_string(i + 1));
        nodes.emplace_back(p);
        engine::Vec3 pos = p->transform().position();
        // Pages before the saved one wait at x 0, the saved one and those after it one screen
        // width to the right; scale 0 hides them all for now.
        p->transform().setPosition({static_cast<int32_t>(i) < currentIndex ? 0.0f : width, pos.y, 0});
        p->transform().setLocalScale({0, 0, 0});
    }
    for (Object* c : candidates) drop(*c);
}

void MenuLangController::renumberPoints() {
    engine::Transform* line = transform().find("ui_line");
    if (!line) return;
    std::vector<std::pair<Object*, int32_t>> points;
    for (int k = 0; k < line->childCount(); ++k) {
        Object& c = line->child(k)->gameObject();
        if (!startsWith(c.name(), kPointPrefix)) continue;
        std::string digits = c.name().substr(kPointPrefix.size());
        // Only digits may reach std::stoi, which throws on text that does not begin with a number.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        points.emplace_back(&c, std::stoi(digits));
    }
    int32_t offered = static_cast<int32_t>(filter.size());
    for (auto& [point, a] : points) {
        int32_t number = pointNumber(a, offered, maxOptionCount);
        if (number > 0)
            point->setName(kPointPrefix + std::to_string(number));
        else
            drop(*point);
    }
}

void MenuLangController::Update() {
    MenuPageBase::Update();
    if (isInFocus && MenuInput::inst().GetInput(0) == InputType::button1Down) chooseLanguage();
}

void MenuLangController::chooseLanguage() {
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= filter.size()) return;
    int32_t entry = filter[static_cast<size_t>(currentIndex)];
    if (entry < 0 || static_cast<size_t>(entry) >= langArray.size()) return;
    if (Object* t = tmpUI.get())
        if (auto* text = t->GetComponent<engine::ui::Text>()) text->layout();
    Lang code = langArray[static_cast<size_t>(entry)];
    GameSaveData::current.currentLangId = code;
    LanguageManager::inst().LoadLanguage(code);
    if (Object* p = page(currentIndex)) {
        engine::ui::Graphic* graphic = menu_tweens::imageOf(p);
        // A page without an image flashes its text instead.
        if (!graphic) graphic = p->GetComponent<engine::ui::Text>();
        if (graphic) {
            graphic->color = engine::Color(1, 1, 1, 0);
            menu_tweens::fade(*graphic, 1, kPageFlash);
        }
    }
    if (Object* o = Object::Find("GameDataManager"))
        if (auto* manager = o->GetComponent<GameDataManager>()) manager->MenuSave(false, false);
    if (engine::Scene* s = gameObject().scene()) Const::loadNextScene(s->name(), true);
}
