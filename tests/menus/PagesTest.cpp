// The puzzle gallery, skin and language pages with their grid forms and the
// picture viewer: what each page shows of the save, zooming, choosing a skin,
// choosing a language, and the grid wrap and viewer hand-over.

#include <algorithm>
#include <memory>

#include "core/GameDataManager.hpp"
#include "core/SaveFormat.hpp"
#include "engine/data/Files.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MenuLangController.hpp"
#include "menus/MenuPuzzleController.hpp"
#include "menus/MenuSkinController.hpp"
#include "menus/MenuSubPuzzleGalary.hpp"
#include "menus/MenuSubSkinGalary.hpp"
#include "menus/MenuTweens.hpp"
#include "menus/PuzzleShowController.hpp"

namespace menus_test {
namespace {

using Lang = engine::SystemLanguage;

/// A save whose levels (zero-based, in order) found the given puzzle ids; null: no record.
GameSaveData saveWithPuzzles(std::vector<std::optional<std::vector<int32_t>>> levels) {
    GameSaveData save = GameSaveData::fresh(Lang::English);
    for (auto& l : levels) {
        if (!l) {
            // A null entry keeps its place in the list, so the levels after it keep their index.
            save.levelSaveDatas.push_back(nullptr);
            continue;
        }
        auto record = std::make_shared<LevelSaveData>();
        record->puzzles = *l;
        save.levelSaveDatas.push_back(record);
    }
    return save;
}

// A missing child and an inactive one both give false, so a false result does not prove that the
// child exists. Only the object's own flag is read, not its parents'.
bool shown(Object& parent, const std::string& path) {
    engine::Transform* t = parent.transform().find(path);
    return t && t->gameObject().activeSelf();
}

// Alpha is left out on purpose of these checks, which are about colour; the tolerance covers the
// rounding of a finished blend.
void expectRgb(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

// The filter lists indices into langArray in page order, and the start page is the saved
// language's position in that filter. German is in the array but not in the default filter, so it
// falls back to page 0, as Unknown does.
TEST(LanguagePageRules, StartPageOfTheSavedLanguage) {
    MenuLangController defaults;
    struct Case {
        Lang saved;
        int32_t page;
    };
    const Case cases[] = {{Lang::ChineseSimplified, 0},
                          {Lang::ChineseTraditional, 1},
                          {Lang::English, 2},
                          {Lang::Korean, 3},
                          {Lang::Japanese, 4},
                          {Lang::German, 0},
                          {Lang::Unknown, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.saved));
        EXPECT_EQ(MenuLangController::startPage(defaults.langArray, defaults.filter, c.saved), c.page);
    }
    // Offering German first (its entry is index 5) opens on it.
    EXPECT_EQ(MenuLangController::startPage(defaults.langArray, {5, 2}, Lang::German), 0);
    // English is entry 2 of the array and second in {5, 2}, hence page 1. The result is a page
    // number and not an array index.
    EXPECT_EQ(MenuLangController::startPage(defaults.langArray, {5, 2}, Lang::English), 1);
}

// With N languages offered out of M, the first N and the last N points stay and the ones between
// are dropped. A kept right-hand point is lowered by 2 * (M - N): for N = 3 and M = 5, point 8
// becomes 8 - 4 = 4, so the numbers stay continuous.
TEST(LanguagePageRules, PagePointsKeptAndRenumbered) {
    struct Case {
        int32_t offered, maxOptions;
        std::vector<int32_t> numbers;  // per scene point 1..2M, 0 = dropped
    };
    const Case cases[] = {
        {5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, 5, {1, 2, 3, 0, 0, 0, 0, 4, 5, 6}},
        {1, 5, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {4, 6, {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        for (int32_t a = 1; a <= 2 * c.maxOptions; ++a)
            EXPECT_EQ(MenuLangController::pointNumber(a, c.offered, c.maxOptions),
                      c.numbers[static_cast<size_t>(a - 1)])
                << "point " << a;
    }
}

TEST(GalleryGridRules, MovesWrapAroundTheGrid) {
    struct Case {
        int32_t count, from;
        InputType input;
        int32_t to;
    };
    using I = InputType;
    // The sets cover a grid of 8 with an incomplete last row, a full grid of 9 and a single item.
    // Down from 5 of 8 gives 5 + 3 - 8 = 0, and the single item steps onto itself.
    const Case cases[] = {
        {8, 1, I::Up, 6},   {8, 7, I::Down, 2},  {8, 0, I::Left, 7},        {8, 7, I::Right, 0},
        {8, 4, I::Up, 1},   {8, 4, I::Down, 7},  {8, 5, I::Down, 0},        {8, 3, I::Left, 2},
        {9, 0, I::Up, 6},   {9, 8, I::Down, 2},  {9, 2, I::Right, 3},       {9, 8, I::Right, 0},
        {1, 0, I::Left, 0}, {1, 0, I::Right, 0}, {9, 4, I::button1Down, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " items from " << c.from << " input " << static_cast<int>(c.input));
        EXPECT_EQ(MenuSubController::stepIndex(c.from, c.input, c.count, 3), c.to);
    }
}

// The builders below keep their object inactive until the test switches it on, so a test can set
// the save or start a log capture before the controller starts.
class TitlePagesTest : public MenuTest {
protected:
    /// The title row with `subs` in slots 1.. and one extra child hidden before anything runs.
    MenuMainController& titleRow(std::vector<Object*> subs) {
        // The empty first slot puts the first sub-menu at index 1, the item a fresh row
        // highlights. Taking the focus from the row then opens it without any move.
        subs.insert(subs.begin(), nullptr);
        auto& r = row(static_cast<int>(subs.size()), subs);
        return r;
    }

    /// Puzzle pages "pintu1".."pintu<n>" with their story texts and fragments.
    MenuPuzzleController& puzzlePages(int n) {
        Object& o = *Object::create("PuzzlePages", &scene());
        o.SetActive(false);
        for (int i = 1; i <= n; ++i) {
            Object* p = child(o, "pintu" + std::to_string(i));
            image(*p);
            // Each story has its own text, so a test can tell the untouched scene text from the
            // question marks that replace it.
            child(*p, "story" + std::to_string(i))->AddComponent<engine::ui::Text>().text =
                "story of " + std::to_string(i);
            for (int f = 1; f <= 4; ++f) image(*child(*p, "suipian_" + std::to_string(f)));
        }
        return o.AddComponent<MenuPuzzleController>();
    }
    static std::string story(Object& page, int i) {
        return page.transform()
            .find("story" + std::to_string(i))
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text;
    }

    MenuSkinController& skinPages(int n) {
        Object& o = *Object::create("SkinPages", &scene());
        o.SetActive(false);
        for (int i = 1; i <= n; ++i) {
            Object* p = child(o, "skin_" + std::to_string(i));
            image(*p);
            image(*child(*p, "Lock"));
            image(*child(*p, "focus"));
        }
        // The renderer is kept so that tests can read the colour a skin choice gives it.
        tester_ = &child(o, "skin_tester")->AddComponent<engine::SpriteRenderer>();
        return o.AddComponent<MenuSkinController>();
    }

    /// Language pages for the given langArray entries (scene names "zi_<entry + 1>"), 10 points.
    MenuLangController& languagePages(std::vector<int> entries) {
        Object& o = *Object::create("LanguagePages", &scene());
        o.SetActive(false);
        for (int e : entries) {
            Object* p = child(o, "zi_" + std::to_string(e + 1));
            // The x of 500 and the z of 7 are values the controller is expected to replace, while
            // the y of 400 must survive. That separates what it sets from what it keeps.
            p->transform().setPosition(Vec3{500, 400, 7});
            // A grey start leaves room for the confirm flash, which raises the colour to 1.
            image(*p).color = engine::Color(0.5f, 0.5f, 0.5f, 1);
        }
        Object* line = child(o, "ui_line");
        for (int k = 1; k <= 10; ++k) image(*child(*line, "ui_levelpoint" + std::to_string(k)));
        return o.AddComponent<MenuLangController>();
    }

    engine::SpriteRenderer* tester_ = nullptr;
};

TEST_F(TitlePagesTest, PuzzlePagesShowTheFoundFragmentsAndTheStoryOnlyWhenComplete) {
    // Page k reads the record at index k, so the first record is not shown on a page. Page 1 gets
    // {1, 2, 4}, page 2 the complete set in reverse, page 3 the null record and page 4 an index
    // past the end.
    GameSaveData::current = saveWithPuzzles({std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{1, 2, 4},
                                             std::vector<int32_t>{4, 3, 2, 1}, std::nullopt});
    auto& c = puzzlePages(4);
    // The capture begins before the pages are switched on, so that messages from their start are
    // caught.
    engine::log::Capture log;
    c.gameObject().SetActive(true);
    frames(1);
    ASSERT_EQ(c.nodes.size(), 4u);
    Object& three = *c.nodes[0];  // page 1 is the second level
    EXPECT_EQ(story(three, 1), "??????????");
    EXPECT_TRUE(shown(three, "suipian_1"));
    EXPECT_TRUE(shown(three, "suipian_2"));
    EXPECT_FALSE(shown(three, "suipian_3"));
    EXPECT_TRUE(shown(three, "suipian_4"));
    EXPECT_EQ(story(*c.nodes[1], 2), "story of 2") << "all four, in any order";
    for (int page : {3, 4}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(story(*c.nodes[static_cast<size_t>(page - 1)], page), "??????????");
        for (int f = 1; f <= 4; ++f)
            EXPECT_FALSE(shown(*c.nodes[static_cast<size_t>(page - 1)], "suipian_" + std::to_string(f)));
    }
    // Both failures are logged and the loop over the pages goes on; a null record on page 3 does
    // not stop page 4 from being handled.
    EXPECT_EQ(log.count("puzzle exception:"), 2) << "a null record and a missing one";
    EXPECT_TRUE(log.contains("puzzle exception: no record for level 4"));
    // Without the focus a page waits at the right edge with scale 0, ready to slide in.
    EXPECT_FLOAT_EQ(three.transform().position().x, 1920);
    EXPECT_FLOAT_EQ(three.transform().localScale().x, 0);
}

TEST_F(TitlePagesTest, PuzzlePagesBeforeTheSaveIsLoadedKeepTheirSceneState) {
    Const::isSaveLoaded = false;
    // The save holds no records at all, so any attempt to read one would log an exception. The
    // silent log shows that the pages did not look.
    GameSaveData::current = saveWithPuzzles({});
    auto& c = puzzlePages(1);
    engine::log::Capture log;
    c.gameObject().SetActive(true);
    frames(1);
    EXPECT_EQ(story(*c.nodes[0], 1), "story of 1");
    EXPECT_TRUE(shown(*c.nodes[0], "suipian_1"));
    EXPECT_FALSE(log.contains("puzzle exception"));
}

TEST_F(TitlePagesTest, ZoomSurvivesAPageChangeAndBackingOutOnlyZoomsOut) {
    // Three empty records cover the two pages, since the first page reads index 1. Empty is not
    // the same as missing: nothing is logged for it.
    GameSaveData::current =
        saveWithPuzzles({std::vector<int32_t>{}, std::vector<int32_t>{}, std::vector<int32_t>{}});
    auto& c = puzzlePages(2);
    MenuMainController& r = titleRow({&c.gameObject()});
    Object* hiddenBefore = child(r.gameObject(), "extra");
    hiddenBefore->SetActive(false);
    c.gameObject().SetActive(true);
    frames(1);
    // The pages are in the highlighted slot, so the row hands them the focus after its delay. The
    // second that follows covers the delay and the slide.
    r.setMenuFocus(false);
    seconds(1.0f);
    ASSERT_TRUE(c.isInFocus);
    press(InputType::button1Down);
    EXPECT_TRUE(c.isBig);
    // The row's children are switched off during a zoom so that they do not lie over the enlarged
    // page.
    for (int k = 0; k < r.transform().childCount(); ++k)
        EXPECT_FALSE(r.transform().child(k)->gameObject().activeSelf());
    seconds(0.6f);
    EXPECT_FLOAT_EQ(c.nodes[0]->transform().localScale().x, 2);

    // Changing the page keeps the zoom state. The old page still has to shrink from 2 to 0, as an
    // ordinary one does from 1.
    press(InputType::Right);
    seconds(0.6f);
    EXPECT_EQ(c.currentIndex, 1);
    EXPECT_FLOAT_EQ(c.nodes[0]->transform().localScale().x, 0) << "the zoomed page leaves to the left";
    EXPECT_FLOAT_EQ(c.nodes[0]->transform().position().x, 0);
    EXPECT_TRUE(c.isBig);

    // The first back press is spent on the zoom: the pages keep the focus and the row stays
    // without it. Only a second press, once isBig is false, leaves the pages.
    press(InputType::button0Down);
    EXPECT_TRUE(c.isInFocus) << "backing out of a zoom keeps the pages";
    EXPECT_FALSE(r.isMainMenu);
    seconds(0.6f);
    EXPECT_FALSE(c.isBig);
    EXPECT_FLOAT_EQ(c.nodes[1]->transform().localScale().x, 1);
    for (int k = 0; k < r.transform().childCount(); ++k)
        EXPECT_TRUE(r.transform().child(k)->gameObject().activeSelf());
    // Zooming out switches the row's children on without remembering their earlier state, so the
    // child hidden before the zoom is now active as well.
    EXPECT_TRUE(hiddenBefore->activeSelf());

    press(InputType::button0Down);
    EXPECT_FALSE(c.isInFocus) << "without a zoom backing out leaves the pages";
    EXPECT_TRUE(r.isMainMenu);
}

// A page as wide as the gallery's zooms only as far as the screen allows, clear of "Back" and
// the page dots, and comes back to its place.
TEST_F(TitlePagesTest, AZoomedPageStaysOnScreenAboveThePageDots) {
    GameSaveData::current = saveWithPuzzles({std::vector<int32_t>{}, std::vector<int32_t>{}});
    auto& c = puzzlePages(2);
    c.gameObject().SetActive(true);
    frames(1);
    struct Case {
        const char* name;
        engine::Vec2 size;
        float y;  // where the page rests
    };
    // On a 1920 x 1080 screen the lower limit is 0.15 * 1080 = 162. Doubling a width of 1100 would
    // give 2200, so that page must stop below about 1.75. A height of 700 in the remaining 918
    // allows about 1.31. The 300 x 200 page fits at 2 and spans y from 340 to 740.
    const Case cases[] = {
        {"the gallery's page", {1100, 420}, 440},
        {"a tall page low down", {600, 700}, 300},
        {"a small page zooms in full", {300, 200}, 540},
    };
    const float w = menu_tweens::screenWidth(), h = menu_tweens::screenHeight();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Object& page = *c.nodes[0];
        // The first page is used again for each case, so the component is added once and then
        // found.
        auto* rect = page.GetComponent<engine::ui::RectTransform>();
        if (!rect) rect = &page.AddComponent<engine::ui::RectTransform>();
        rect->setSizeDelta(k.size);
        page.transform().setPosition({0.5f * w, k.y, 0});
        page.transform().setLocalScale({1, 1, 1});
        // The focus flag is set directly instead of through setMenuFocus, whose slide would move
        // the page away from the position just given.
        c.isInFocus = true;
        c.currentIndex = 0;
        press(InputType::button1Down);
        seconds(0.6f);
        ASSERT_TRUE(c.isBig);
        for (engine::Vec2 corner : rect->worldCorners()) {
            EXPECT_GE(corner.x, 0);
            EXPECT_LE(corner.x, w);
            EXPECT_GE(corner.y, 0.15f * h) << "above Back and the dots";
            EXPECT_LE(corner.y, h);
        }
        // Of the three widths only 300 is under 400, so the full factor of 2 is required for the
        // small page alone.
        if (k.size.x < 400) {
            EXPECT_FLOAT_EQ(page.transform().localScale().x, 2);
        }
        press(InputType::button0Down);
        seconds(0.6f);
        EXPECT_FALSE(c.isBig);
        // Keeping a page on screen may shift its centre as well as limit its scale, so zooming out
        // has to restore the position too.
        EXPECT_NEAR(page.transform().position().x, 0.5f * w, 0.5f);
        EXPECT_NEAR(page.transform().position().y, k.y, 0.5f);
        EXPECT_FLOAT_EQ(page.transform().localScale().x, 1);
    }
}

TEST_F(TitlePagesTest, SkinPagesShowLocksAndTheSkinInUseAndChooseOnlyUnlockedSkins) {
    // Of the three pages built here, skins 0 and 2 are unlocked and skin 1 is locked. Skin 2 is in
    // use, so its focus mark is the one shown at first.
    GameSaveData::current.skinUnlock = {1, 0, 1, 0, 0, 0, 0, 0, 0};
    GameSaveData::current.currentSkinId = 2;
    // The manager is in the scene because a successful choice writes the save file, which is read
    // back below.
    Object::create("GameDataManager", &scene())->AddComponent<GameDataManager>();
    auto& c = skinPages(3);
    c.gameObject().SetActive(true);
    frames(1);
    ASSERT_EQ(c.nodes.size(), 3u);
    EXPECT_EQ(c.mainFish.get(), &tester_->gameObject());
    const bool locks[] = {false, true, false};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(*c.nodes[i], "Lock"), locks[i]);
        EXPECT_EQ(shown(*c.nodes[i], "focus"), i == 2);
        // The page builder adds no UnlockHint, so this child comes from the controller. An
        // unlocked skin has one too, with an empty text.
        engine::Transform* hint = c.nodes[i]->transform().find("UnlockHint");
        ASSERT_NE(hint, nullptr);
        const std::string& line = hint->gameObject().GetComponent<engine::ui::Text>()->text;
        EXPECT_EQ(line.empty(), !locks[i]) << "a locked skin names the achievement that opens it: " << line;
        // A leftover {0} would mean that the achievement's name was not put into the sentence.
        EXPECT_EQ(line.find("{0}"), std::string::npos) << line;
    }
    // The loop starts at 1, so skin 0 is not required to have an achievement. Each other skin must
    // have one, or its lock could name no way to open it.
    for (size_t skin = 1; skin < GameSaveData::current.skinUnlock.size(); ++skin)
        EXPECT_GE(MenuSkinController::trophyForSkin(static_cast<int32_t>(skin)), 0) << "skin " << skin;

    c.setMenuFocus(true);
    seconds(0.6f);
    press(InputType::Right);  // skin 1: locked
    press(InputType::button1Down);
    EXPECT_EQ(GameSaveData::current.currentSkinId, 2);
    EXPECT_TRUE(shown(*c.nodes[2], "focus"));
    // The tester takes on the colour of the page in view after a while, not at the key press, so
    // the test waits before comparing.
    seconds(1.1f);
    expectRgb(tester_->color, Const::FishColor[1]);  // a locked skin is shown too

    EXPECT_FALSE(fs::exists(GameDataManager::savePath()))
        << "a locked skin is not chosen, so nothing is written";
    press(InputType::Left);
    press(InputType::button1Down);
    EXPECT_EQ(GameSaveData::current.currentSkinId, 0);
    {
        // Quitting now keeps the choice: it is on disk already.
        std::string error;
        // The file is read back from disk and decoded, which shows that the choice is stored at
        // the confirm and not at some later save.
        auto bytes = engine::files::readAll(GameDataManager::savePath(), &error);
        ASSERT_TRUE(bytes) << error;
        DecodeResult saved = decodeSave(*bytes);
        ASSERT_TRUE(saved.record) << saved.error;
        EXPECT_EQ(saved.record->currentSkinId, 0);
    }
    EXPECT_TRUE(shown(*c.nodes[0], "focus"));
    EXPECT_FALSE(shown(*c.nodes[2], "focus"));
    auto* mark = imageAt(*c.nodes[0], "focus");
    // Straight after the press the mark is active but not yet opaque; it reaches 1 within the next
    // 0.3 s.
    EXPECT_LT(mark->color.a, 1.0f) << "the mark fades in";
    seconds(0.3f);
    EXPECT_FLOAT_EQ(mark->color.a, 1);

    // Choosing the skin in use again only redraws its mark.
    press(InputType::button1Down);
    EXPECT_EQ(GameSaveData::current.currentSkinId, 0);
    EXPECT_TRUE(shown(*c.nodes[0], "focus"));
    seconds(1.1f);
    expectRgb(tester_->color, Const::FishColor[0]);

    // Without the focus the tester keeps its colour.
    press(InputType::button0Down);
    // Black is set by hand, so a recolouring that went on after the focus was lost would show. The
    // wait of 1.5 s is longer than the 1.1 s that was enough for the earlier changes.
    tester_->color = engine::Color(0, 0, 0, 1);
    seconds(1.5f);
    expectRgb(tester_->color, engine::Color(0, 0, 0, 1));
}

// The unlock list has nine entries, so the tenth page at index 9 has none. The controller logs
// this and leaves that page alone, while the first page is still updated and loses its lock.
TEST_F(TitlePagesTest, SkinPageBeyondTheNineSkinsIsLogged) {
    auto& c = skinPages(10);
    Object* extraLock = &c.gameObject().transform().find("skin_10/Lock")->gameObject();
    engine::log::Capture log;
    c.gameObject().SetActive(true);
    frames(1);
    EXPECT_TRUE(log.contains("skin exception:"));
    EXPECT_TRUE(extraLock->activeSelf()) << "the tenth page keeps its scene state";
    EXPECT_FALSE(shown(*c.nodes[0], "Lock"));
}

TEST_F(TitlePagesTest, LanguagePagesOpenOnTheSavedLanguageAndDropTheOnesNotOffered) {
    struct Case {
        Lang saved;
        int32_t index;
    };
    for (Case k : {Case{Lang::Japanese, 4}, Case{Lang::German, 0}}) {
        SCOPED_TRACE(static_cast<int>(k.saved));
        GameSaveData::current.currentLangId = k.saved;
        // The scene order is shuffled and includes entry 5, German's page. The nodes must still
        // come out as zi_1 to zi_5, so their order follows the offered languages and not the
        // children.
        auto& c = languagePages({4, 0, 5, 1, 2, 3});
        c.gameObject().SetActive(true);
        frames(1);
        EXPECT_EQ(c.currentIndex, k.index);
        ASSERT_EQ(c.nodes.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.nodes[i]->name(), "zi_" + std::to_string(i + 1));
            // Pages before the start page wait on the left and the rest on the right, including
            // the start page itself, which has not slid in yet. For index 4 the first four are at
            // 0 and the last at 1920.
            EXPECT_FLOAT_EQ(c.nodes[i]->transform().position().x,
                            static_cast<int32_t>(i) < k.index ? 0 : 1920);
            EXPECT_FLOAT_EQ(c.nodes[i]->transform().position().y, 400);
            EXPECT_FLOAT_EQ(c.nodes[i]->transform().position().z, 0);
            EXPECT_FLOAT_EQ(c.nodes[i]->transform().localScale().x, 0);
        }
        // Six children remain: the five offered pages and ui_line. The destroyed page would
        // otherwise make seven.
        EXPECT_EQ(c.gameObject().transform().childCount(), 6) << "German's page is gone";
        for (int p = 1; p <= 10; ++p)
            EXPECT_NE(imageAt(c.gameObject(), "ui_line/ui_levelpoint" + std::to_string(p)), nullptr);
        Object::DestroyImmediate(&c.gameObject());
    }
}

TEST_F(TitlePagesTest, ChoosingALanguageLoadsItSavesAndReloadsTheScene) {
    GameSaveData::current.currentLangId = Lang::English;
    Object::create("GameDataManager", &scene())->AddComponent<GameDataManager>();
    auto& c = languagePages({0, 1, 2, 3, 4});
    c.gameObject().SetActive(true);
    frames(1);
    c.setMenuFocus(true);
    seconds(0.6f);
    // English opens on page 2, so two steps to the right reach page 4, Japanese.
    press(InputType::Right);
    press(InputType::Right);
    ASSERT_EQ(c.currentIndex, 4);
    press(InputType::button1Down);
    EXPECT_EQ(GameSaveData::current.currentLangId, Lang::Japanese);
    EXPECT_EQ(LanguageManager::inst().currentLanguage, Lang::Japanese);
    auto* flash = menu_tweens::imageOf(c.nodes[4].get());
    // The page started at 0.5 grey, so a red of 1 right after the press is the flash beginning.
    // The language and the save record have changed by then too; the scene follows later.
    EXPECT_EQ(flash->color.r, 1);
    seconds(1.2f);
    // The next scene is the current one by name: loading it again rebuilds the menu's texts in the
    // new language.
    EXPECT_EQ(Const::nextSceneName, scene().name());
    bool saved = false;
    for (auto& e : fs::recursive_directory_iterator(dataDir_))
        saved = saved || e.path().filename() == "save.dat";
    EXPECT_TRUE(saved);
}

class GalleryGridTest : public TitlePagesTest {
protected:
    void SetUp() override {
        TitlePagesTest::SetUp();
        // Two items with four pictures each need eight sprites, so picture k of item i, both from
        // zero, is sprite 4 * i + k.
        for (int i = 0; i < 8; ++i)
            sprites_.push_back(
                engine::Sprite::fromImage(engine::Image(1, 1), 100, {0.5f, 0.5f}, "p" + std::to_string(i)));
        viewerObject_ = Object::create("PuzzleShow", &scene());
        viewerObject_->SetActive(false);
        viewer_ = &viewerObject_->AddComponent<PuzzleShowController>();
        for (int i = 0; i < 4; ++i)
            viewer_->images.emplace_back(child(*viewerObject_, "image" + std::to_string(i)));
        for (auto& h : viewer_->images) image(*h);
        viewer_->bigPuzzles = sprites_;

        Object* o = Object::create("PuzzleGrid", &scene());
        o->SetActive(false);
        for (int i = 1; i <= 2; ++i) {
            Object* it = child(*o, "Item" + std::to_string(i));
            it->transform().setPosition(Vec3{300.0f * static_cast<float>(i), 500, 0});
            for (int k = 1; k <= 4; ++k) image(*child(*it, "Puzzle" + std::to_string(k)));
        }
        image(*child(*o, "FocusBorder"));
        image(*child(*o, "FocusBack"));
        grid_ = &o->AddComponent<MenuSubPuzzleGalary>();
        // Grid and viewer refer to each other, because opening hides the grid and closing has to
        // bring it back. Both links are set before the grid is switched on.
        grid_->puzzleShow = viewerObject_;
        viewer_->puzzleGalary = o;
        o->SetActive(true);
        frames(1);
        // The grid has the focus from here on but has not seen a release of the confirm button, so
        // a test must send button1Up before a confirm counts.
        grid_->setMenuFocus(true);
    }

    std::vector<std::shared_ptr<engine::Sprite>> sprites_;
    Object* viewerObject_ = nullptr;
    PuzzleShowController* viewer_ = nullptr;
    MenuSubPuzzleGalary* grid_ = nullptr;
};

TEST_F(GalleryGridTest, ItemsShowTheirLevelsFragmentsAndTheViewerItsPictures) {
    // Item i reads the record at index i + 1: the first item shows {2} and the second {1, 3},
    // while {1, 2} at index 0 belongs to neither. The save is replaced after the grid has started,
    // so the frame below lets the items catch up.
    GameSaveData::current =
        saveWithPuzzles({std::vector<int32_t>{1, 2}, std::vector<int32_t>{2}, std::vector<int32_t>{1, 3}});
    frames(1);
    Object& first = *grid_->nodes[0];
    EXPECT_FALSE(shown(first, "Puzzle1"));
    EXPECT_TRUE(shown(first, "Puzzle2"));
    EXPECT_FALSE(shown(first, "Puzzle3"));
    EXPECT_TRUE(shown(*grid_->nodes[1], "Puzzle1"));
    EXPECT_TRUE(shown(*grid_->nodes[1], "Puzzle3"));

    // Moving works before the release is seen; only the confirm is held back.
    press(InputType::Right);
    press(InputType::button1Down);
    EXPECT_FALSE(viewerObject_->activeSelf()) << "no release seen since the grid got the focus";
    press(InputType::button1Up);
    press(InputType::button1Down);
    ASSERT_TRUE(viewerObject_->activeSelf());
    EXPECT_FALSE(grid_->gameObject().activeSelf());
    const bool expected[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(viewer_->images[i]->activeSelf(), expected[i]);
    }
    // The second item's third picture is 4 * 1 + 2 = 6.
    EXPECT_EQ(menu_tweens::imageOf(viewer_->images[2].get())->sprite, sprites_[6]);

    // The viewer waits for a release in the same way as the grid. Without that, the press that
    // opened it could close it again.
    press(InputType::button1Down);
    EXPECT_TRUE(viewerObject_->activeSelf()) << "the opening press does not close it";
    press(InputType::button1Up);
    press(InputType::button1Down);
    EXPECT_FALSE(viewerObject_->activeSelf());
    EXPECT_TRUE(grid_->gameObject().activeSelf());
    EXPECT_TRUE(grid_->isInFocus);
    // Two more frames pass after the closing press, in which the grid, back in focus, must not
    // take it as a new confirm.
    frames(2);
    EXPECT_FALSE(viewerObject_->activeSelf()) << "the closing press does not reopen it";
}

TEST_F(GalleryGridTest, LevelsWithoutARecordOrAFragmentOpenNothing) {
    // The first item needs the record at index 1. In turn that record is missing from the list,
    // present without fragments, and null, and none of the three may open the viewer.
    for (auto save : {saveWithPuzzles({std::vector<int32_t>{1}}),
                      saveWithPuzzles({std::vector<int32_t>{1}, std::vector<int32_t>{}}),
                      saveWithPuzzles({std::vector<int32_t>{1}, std::nullopt})}) {
        GameSaveData::current = save;
        // The release arms the grid again each time, so a viewer that stays closed is due to the
        // record and not to the held-back confirm.
        press(InputType::button1Up);
        press(InputType::button1Down);
        EXPECT_FALSE(viewerObject_->activeSelf());
        EXPECT_TRUE(grid_->gameObject().activeSelf());
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(shown(*grid_->nodes[0], "Puzzle" + std::to_string(k)));
    }
}

TEST_F(GalleryGridTest, ViewerBeforeTheSaveIsLoadedClosesAtOnceWhenArmed) {
    Const::isSaveLoaded = false;
    // The viewer is switched on directly, without the grid's confirm, so it starts out not having
    // seen a release.
    viewerObject_->SetActive(true);
    viewer_->LoadPuzzle(0);
    EXPECT_TRUE(viewerObject_->activeSelf()) << "not armed yet";
    press(InputType::button1Up);
    // The same call now closes the viewer and returns the focus to the grid, since with no save
    // loaded there is nothing to show.
    viewer_->LoadPuzzle(0);
    EXPECT_FALSE(viewerObject_->activeSelf());
    EXPECT_TRUE(grid_->isInFocus);
}

TEST_F(TitlePagesTest, SkinGridCollectsTheLocksOfItsItems) {
    Object* o = Object::create("SkinGrid", &scene());
    o->SetActive(false);
    for (int i = 1; i <= 3; ++i) {
        Object* it = child(*o, "Item" + std::to_string(i));
        if (i != 2) image(*child(*it, "Lock"));
    }
    auto& g = o->AddComponent<MenuSubSkinGalary>();
    o->SetActive(true);
    frames(1);
    // The list keeps a null for an item without a lock, so an index in levellock matches the
    // item's index. Skipping the second item would shift the third one's lock to its place.
    ASSERT_EQ(g.levellock.size(), 3u);
    EXPECT_NE(g.levellock[0].get(), nullptr);
    EXPECT_EQ(g.levellock[1].get(), nullptr);
    EXPECT_EQ(g.levellock[2]->name(), "Lock");
}

}  // namespace
}  // namespace menus_test
