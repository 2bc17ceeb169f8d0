// The level select: which levels are open for fresh, partial and level-9 saves in
// both forms, the star pictures, and the pages' browsing, tint and level start.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDataManager.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "menus/ComingSoonNotice.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/LevelSelectCommon.hpp"
#include "menus/LevelSelectRules.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MenuLevelController.hpp"
#include "menus/MenuSubLevelSelect.hpp"

namespace menus_test {
namespace {

using S = LevelEntryState;

/// A save with records for the first `passed` levels, each with the given star ids.
GameSaveData saveWith(int passed, bool level9unlocked = false, std::vector<int32_t> starIds = {}) {
    // Records are appended in order, so index i holds level i + 1. With passed = 0 no record is
    // added, and level 1 is then the next level to play.
    GameSaveData save = GameSaveData::fresh(engine::SystemLanguage::English);
    for (int i = 0; i < passed; ++i) {
        auto record = std::make_shared<LevelSaveData>();
        record->starts = starIds;
        save.levelSaveDatas.push_back(record);
    }
    save.level9unlocked = level9unlocked;
    return save;
}

// Each row checks one save against both forms, because they open levels by different rules. With
// eight records and no flag, the pages keep level 9 locked while the grid offers it as next. With
// two records and the flag, the pages open levels 3 to 9 but the grid opens only level 3.
TEST(LevelSelectRules, StatesOfEveryLevelForBothForms) {
    struct Case {
        const char* name;
        GameSaveData save;
        // In these rows -1 leaves the save in charge. A value of 3 on an empty save makes levels 1
        // to 3 played in the pages and 1 to 4 in the grid.
        int unlockLevel;
        std::array<S, 9> pages;
        std::array<S, 9> grid;
    };
    const S P = S::Played, N = S::Next, L = S::Locked;
    const Case cases[] = {
        {"fresh save", saveWith(0), -1, {N, L, L, L, L, L, L, L, L}, {N, L, L, L, L, L, L, L, L}},
        {"levels 1 to 3 passed", saveWith(3), -1, {P, P, P, N, L, L, L, L, L}, {P, P, P, N, L, L, L, L, L}},
        {"levels 1 to 8, level 9 not unlocked",
         saveWith(8),
         -1,
         {P, P, P, P, P, P, P, P, L},
         {P, P, P, P, P, P, P, P, N}},
        {"level 9 unlocked opens every page",
         saveWith(2, true),
         -1,
         {P, P, N, N, N, N, N, N, N},
         {P, P, N, L, L, L, L, L, L}},
        {"level 9 record with the flag",
         saveWith(9, true),
         -1,
         {P, P, P, P, P, P, P, P, P},
         {P, P, P, P, P, P, P, P, L}},
        {"developer unlock of 3", saveWith(0), 3, {P, P, P, L, L, L, L, L, L}, {P, P, P, P, L, L, L, L, L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules take a zero-based level, and the trace adds 1 so that a failure names the
        // level as the player knows it.
        for (int level = 0; level < 9; ++level) {
            SCOPED_TRACE(level + 1);
            EXPECT_EQ(levelEntryState(LevelSelectForm::Pages, level, c.save, c.unlockLevel), c.pages[level]);
            EXPECT_EQ(levelEntryState(LevelSelectForm::Grid, level, c.save, c.unlockLevel), c.grid[level]);
        }
    }
}

// The list still has three entries after the second is nulled, so a rule that only compared the
// index with the list size would call level 2 played. Locked is expected, not Next, even though
// level 1 before it has a record.
TEST(LevelSelectRules, AMissingRecordInTheListIsNotPlayed) {
    GameSaveData save = saveWith(3);
    save.levelSaveDatas[1] = nullptr;
    EXPECT_EQ(levelEntryState(LevelSelectForm::Pages, 1, save, -1), S::Locked);
    EXPECT_EQ(levelEntryState(LevelSelectForm::Grid, 1, save, -1), S::Locked);
}

// The picture depends on the level, the star's position and how many stars were won. Level 2 with
// 4 won gives three white stars, then a yellow one, and leaves the fifth as it is. Levels 1 and 9
// turn yellow from the first star on.
TEST(LevelSelectRules, StarPictures) {
    using P = StarPicture;
    struct Case {
        int levelNumber;
        size_t won;
        std::array<P, 5> pictures;
    };
    const Case cases[] = {
        {2, 4, {P::White, P::White, P::White, P::Yellow, P::Keep}},
        {1, 1, {P::Yellow, P::Keep, P::Keep, P::Keep, P::Keep}},
        {8, 5, {P::White, P::White, P::White, P::Yellow, P::Yellow}},
        {9, 2, {P::Yellow, P::Yellow, P::Keep, P::Keep, P::Keep}},
        {5, 0, {P::Keep, P::Keep, P::Keep, P::Keep, P::Keep}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        // The position f is zero-based here, so "star 3" in a failure message is the fourth
        // picture of the row.
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(starPicture(c.levelNumber, f, c.won), c.pictures[f]) << "star " << f;
    }
}

// Adds a tagged camera, a GameDataManager and three star sprites to the menu scene. A test sets
// the save first, then builds the pages, activates them and runs a frame before it looks at any
// node.
class LevelSelectTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Object* cam = Object::create("Main Camera", &scene());
        cam->setTag("MainCamera");
        camera_ = &cam->AddComponent<engine::Camera>();
        // A known black start colour lets the tint tests tell an untouched camera from a tinted
        // one.
        camera_->backgroundColor = engine::Color(0, 0, 0, 1);
        manager_ = &Object::create("GameDataManager", &scene())->AddComponent<GameDataManager>();
        // The three sprites are made from equal one-pixel images. Tests compare the shared
        // pointers, so it matters only that they are separate objects.
        white_ = engine::Sprite::fromImage(engine::Image(1, 1), 100, {0.5f, 0.5f}, "white");
        yellow_ = engine::Sprite::fromImage(engine::Image(1, 1), 100, {0.5f, 0.5f}, "yellow");
        empty_ = engine::Sprite::fromImage(engine::Image(1, 1), 100, {0.5f, 0.5f}, "empty");
        // The save rules are what these tests look at: every level counts as shipped unless a test
        // names the build.
        inBuild({});
    }
    // The loader that inBuild sets is static and outlasts the test, so the data layer is installed
    // again before the base class tears down.
    void TearDown() override {
        engine::installDataLayer();
        MenuTest::TearDown();
    }
    /// The scenes this build has; empty: every scene.
    void inBuild(std::vector<std::string> scenes) {
        // The first callback loads a scene and the second answers whether a name exists. The
        // second holds its own copy of the list, since it is called long after this method has
        // returned.
        engine::SceneManager::setLoader(
            [](const std::string& name, std::string& error) { return engine::loadSceneFile(name, error); },
            [scenes](const std::string& name) {
                return scenes.empty() || std::find(scenes.begin(), scenes.end(), name) != scenes.end();
            });
    }

    /// Level pages "level1".."level<n>", each with a title text, a lock and `stars` empty stars.
    /// `brokenStar`: that level's first star has no image.
    MenuLevelController& levelPages(int n, int stars = 4, int brokenStar = 0) {
        Object& o = *Object::create("LevelPages", &scene());
        // The object stays inactive while it is built, so that the children and both star sprites
        // are in place before the controller starts. The caller activates it, which leaves room
        // for changes such as switching off a page.
        o.SetActive(false);
        for (int i = 1; i <= n; ++i) {
            Object* page = child(o, "level" + std::to_string(i));
            page->AddComponent<engine::ui::Text>().text = "title" + std::to_string(i);
            image(*child(*page, "Lock"));
            for (int k = 1; k <= stars; ++k) {
                Object* star = child(*page, "star_empty" + std::to_string(k));
                // A broken star still exists under its name and lacks only the image component.
                // The default 0 matches no level because i starts at 1.
                if (i != brokenStar || k != 1) image(*star).sprite = empty_;
            }
        }
        auto& c = o.AddComponent<MenuLevelController>();
        c.whiteStar = white_;
        c.yellowStar = yellow_;
        return c;
    }
    // The controller fills nodes when it starts, so this holds only after activation and a frame.
    // The level is one-based and must not exceed nodes.size().
    Object& pageOf(MenuLevelController& c, int level) { return *c.nodes[static_cast<size_t>(level - 1)]; }
    // Reads the lock's own switch, so the answer does not depend on whether its page or the whole
    // set is active.
    static bool lockShown(Object& page) { return page.transform().find("Lock")->gameObject().activeSelf(); }
    // The star number k is one-based, as in the object names. The star must have an image, so a
    // page's broken star cannot be asked for here.
    std::shared_ptr<engine::Sprite> starSprite(Object& page, int k) {
        return page.transform()
            .find("star_empty" + std::to_string(k))
            ->gameObject()
            .GetComponent<engine::ui::Image>()
            ->sprite;
    }

    engine::Camera* camera_ = nullptr;
    GameDataManager* manager_ = nullptr;
    std::shared_ptr<engine::Sprite> white_, yellow_, empty_;
};

TEST_F(LevelSelectTest, PagesShowLocksTitlesAndStarsFromTheSave) {
    // Two records make levels 1 and 2 played, level 3 next and levels 4 to 9 locked. Both played
    // levels have four stars won.
    GameSaveData::current = saveWith(2, false, {1, 2, 3, 4});
    auto& c = levelPages(9);
    c.gameObject().SetActive(true);
    frames(1);
    // An assertion that stops the test, because every check below indexes nodes.
    ASSERT_EQ(c.nodes.size(), 9u);
    EXPECT_FALSE(lockShown(pageOf(c, 1)));
    EXPECT_FALSE(lockShown(pageOf(c, 3))) << "the next level to play is open";
    EXPECT_TRUE(lockShown(pageOf(c, 4)));
    EXPECT_EQ(pageOf(c, 3).GetComponent<engine::ui::Text>()->text, "title3");
    EXPECT_EQ(pageOf(c, 4).GetComponent<engine::ui::Text>()->text, "") << "a locked page has no title";
    EXPECT_FALSE(pageOf(c, 4).transform().find("star_empty1")->gameObject().activeSelf());
    // Level 1 stars are all yellow; level 2's first three are white.
    EXPECT_EQ(starSprite(pageOf(c, 1), 1), yellow_);
    EXPECT_EQ(starSprite(pageOf(c, 1), 4), yellow_);
    EXPECT_EQ(starSprite(pageOf(c, 2), 3), white_);
    EXPECT_EQ(starSprite(pageOf(c, 2), 4), yellow_);
    // Level 3 is open but has no record, so no star was won and the empty picture stays.
    EXPECT_EQ(starSprite(pageOf(c, 3), 1), empty_);
    // Parked off screen, at scale 0, until the pages get the focus.
    EXPECT_FLOAT_EQ(pageOf(c, 1).transform().position().x, 1920);
    EXPECT_FLOAT_EQ(pageOf(c, 1).transform().localScale().x, 0);
}

// A lock alone leaves a new player guessing: a locked page says which level opens it, in the
// player's language, and fades in with the page; an open page and a level still to come say nothing
// of the kind.
TEST_F(LevelSelectTest, ALockedPageSaysWhichLevelOpensIt) {
    // The save makes level 3 next and level 4 locked. Level 5 is locked too, but the build below
    // leaves it out, so it gets the other message.
    GameSaveData::current = saveWith(2, false);
    LanguageManager::inst().LoadLanguage(engine::SystemLanguage::English);
    inBuild({"level1_part1", "level2", "level3_part1", "level4_part1"});
    auto& c = levelPages(5);
    c.gameObject().SetActive(true);
    frames(1);
    // Gives null when a page has no hint object. The loop below treats that the same as an empty
    // text, so either way of saying nothing passes.
    auto hintOf = [&](int level) -> engine::ui::Text* {
        engine::Transform* t = pageOf(c, level).transform().find("UnlockHint");
        return t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    };
    const char* lines[] = {"", "", "", "Finish level 3 to unlock", ""};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        engine::ui::Text* hint = hintOf(level);
        EXPECT_EQ(hint ? hint->text : std::string(), lines[level - 1]);
    }
    EXPECT_EQ(pageOf(c, 5).GetComponent<engine::ui::Text>()->text, "Coming soon");
    ASSERT_NE(hintOf(4), nullptr);
    EXPECT_FLOAT_EQ(hintOf(4)->color.a, 0) << "hidden until the pages show";
    c.setMenuFocus(true);
    // At 30 frames a second this is 24 frames, enough for the hint to fade in with its page.
    seconds(0.8f);
    EXPECT_GT(hintOf(4)->color.a, 0.9f);
}

// A build that ends before the game does: the levels it does not have yet are locked and say so,
// whatever the save would open, in both forms; they open by themselves once their scenes ship.
TEST_F(LevelSelectTest, LevelsNotInTheBuildAreLockedAndComingSoon) {
    // The level 9 flag opens every page by the save rules, so any lock seen below comes from the
    // build alone.
    GameSaveData::current = saveWith(3, true);
    LanguageManager::inst().LoadLanguage(engine::SystemLanguage::English);
    inBuild({"level1_part1", "level2"});
    auto& c = levelPages(4);
    c.gameObject().SetActive(true);
    frames(1);
    const bool locked[] = {false, false, true, true};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(lockShown(pageOf(c, level)), locked[level - 1]);
        EXPECT_EQ(pageOf(c, level).GetComponent<engine::ui::Text>()->text,
                  locked[level - 1] ? "Coming soon" : "title" + std::to_string(level));
    }
    c.setMenuFocus(true);
    seconds(0.6f);
    // Two steps to the right lead from level 1 to level 3, the first one missing from the build,
    // where the confirm must do nothing.
    press(InputType::Right);
    press(InputType::Right);
    press(InputType::button1Down);
    seconds(0.2f);
    EXPECT_TRUE(Const::nextSceneName.empty()) << "a level not in the build does not start";
    // These calls take zero-based levels: 1 is level 2, which is in the build, and 2 is level 3,
    // which is not.
    EXPECT_TRUE(level_select::levelInBuild(1));
    EXPECT_FALSE(level_select::levelInBuild(2));
    // The save has a record for level 3, so by the save rules it would be played. The build check
    // overrides that in the grid as well.
    EXPECT_EQ(level_select::shownState(LevelSelectForm::Grid, 2, GameSaveData::current), S::Locked);
    EXPECT_EQ(level_select::shownState(LevelSelectForm::Grid, 1, GameSaveData::current), S::Played);
}

// After the last level of the build the game goes straight back to the title, with no fade into
// a scene that is not there, and the title says why.
TEST_F(LevelSelectTest, TheLevelAfterTheBuildEndsIsAnsweredAtOnceAndTheTitleSaysSo) {
    inBuild({"level1_part1"});
    std::vector<std::string> asked;
    // The hook notes each request and sets sceneNotInBuild, which the notice relies on in the
    // first case further down.
    engine::SceneManager::onMissingScene = [&asked](const std::string& name) {
        asked.push_back(name);
        Const::sceneNotInBuild = name;
    };
    Const::loadNextScene("level2", true);
    // The hook is static and refers to the local list, so it must be removed before that list goes
    // out of scope.
    engine::SceneManager::onMissingScene = nullptr;
    EXPECT_EQ(asked, std::vector<std::string>{"level2"});
    EXPECT_EQ(engine::SceneManager::GetSceneByName("DirectorScene"), nullptr)
        << "no scene change was started";

    LanguageManager::inst().LoadLanguage(engine::SystemLanguage::English);
    struct Case {
        const char* name;
        bool endOfBuild;
    };
    // The order matters: the first case uses the scene name left behind by the hook, and the
    // second starts with that name cleared.
    for (const Case& k : {Case{"after the last level", true}, Case{"an ordinary visit", false}}) {
        SCOPED_TRACE(k.name);
        if (!k.endOfBuild) Const::sceneNotInBuild.clear();
        Object* o = Object::create(std::string("Notice ") + k.name, &scene());
        // The text is added while the object is inactive, so the notice finds it there when it
        // wakes.
        o->SetActive(false);
        auto& text = o->AddComponent<engine::ui::Text>();
        o->AddComponent<ComingSoonNotice>();
        o->SetActive(true);
        // After 3 s the notice is fully visible, and 8 s later it is gone. On an ordinary visit
        // the text stays transparent throughout.
        seconds(3);
        EXPECT_FLOAT_EQ(text.color.a, k.endOfBuild ? 1.0f : 0.0f);
        if (k.endOfBuild) {
            EXPECT_EQ(text.text, "That is all for now: more levels are coming soon");
        }
        EXPECT_TRUE(Const::sceneNotInBuild.empty()) << "said once";
        seconds(8);
        EXPECT_FLOAT_EQ(text.color.a, 0) << "and then it goes";
    }
}

TEST_F(LevelSelectTest, AnInactivePageEndsTheListAndABrokenStarSkipsOnlyItsPage) {
    GameSaveData::current = saveWith(2, false, {1});
    auto& c = levelPages(5, 4, 1);
    Object& o = c.gameObject();
    // Level 5 stays active, yet the list stops at the gap: three nodes are expected, not four.
    o.transform().find("level4")->gameObject().SetActive(false);
    // The capture has to begin before activation, because the message is logged while the pages
    // are set up.
    engine::log::Capture log;
    o.SetActive(true);
    frames(1);
    // The page with the broken star keeps its place in the list, so the page numbers after it do
    // not shift.
    EXPECT_EQ(c.nodes.size(), 3u);
    EXPECT_TRUE(log.contains("level page exception"));
    EXPECT_EQ(starSprite(pageOf(c, 2), 1), white_) << "the next page is still set up";
}

TEST_F(LevelSelectTest, BrowsingChoosesTheLevelAndTintsTheCameraOnlyOnAChange) {
    GameSaveData::current = saveWith(3);
    auto& c = levelPages(9);
    c.gameObject().SetActive(true);
    frames(1);
    c.setMenuFocus(true);
    seconds(1.2f);
    EXPECT_EQ(camera_->backgroundColor, engine::Color(0, 0, 0, 1))
        << "the first page does not tint by itself";
    press(InputType::Right);
    press(InputType::Right);
    // The level number is zero-based: two steps from the first page give 2, which is level 3 and
    // also the index of its colour.
    EXPECT_EQ(manager_->levelNumber, 2);
    seconds(1.2f);
    EXPECT_EQ(camera_->backgroundColor, Const::LevelColor[2]);
    // With this set, moving left changes the page shown but leaves the chosen level at 2.
    c.dontUpdateLevel = true;
    press(InputType::Left);
    EXPECT_EQ(manager_->levelNumber, 2);
    // Asks for a tint by hand. The colour follows the page shown, index 1, and not the level
    // number, which is still 2.
    c.needUpdateColor = true;
    camera_->backgroundColor = engine::Color(0, 0, 0, 1);
    seconds(1.2f);
    EXPECT_EQ(camera_->backgroundColor, Const::LevelColor[1]);
}

TEST_F(LevelSelectTest, ConfirmStartsAnOpenLevelAndALockedPageIgnoresIt) {
    auto& c = levelPages(9);
    c.gameObject().SetActive(true);
    frames(1);
    c.setMenuFocus(true);
    seconds(0.6f);
    press(InputType::Right);
    press(InputType::button1Down);
    seconds(0.2f);
    EXPECT_TRUE(Const::nextSceneName.empty()) << "level 2 is locked on a fresh save";
    // A refused confirm leaves the pages in focus so the player can browse on. A confirm that
    // starts a level takes the focus away, as the last check shows.
    EXPECT_TRUE(c.isInFocus);
    press(InputType::Left);
    // Taken just before the confirm, so that the comparison below shows the start replaced the
    // temporary record.
    auto before = GameSaveData::current.levelTempData;
    press(InputType::button1Down);
    seconds(0.2f);
    EXPECT_EQ(Const::nextSceneName, "level1_part1");
    EXPECT_NE(GameSaveData::current.levelTempData, before) << "the level starts with a fresh record";
    EXPECT_FALSE(c.isInFocus);
}

TEST_F(LevelSelectTest, GridStartsALevelOnlyAfterTheConfirmWasReleased) {
    // Eight records without the level 9 flag make level 9 next in the grid, where the pages would
    // still lock it.
    GameSaveData::current = saveWith(8);
    Object* o = Object::create("LevelGrid", &scene());
    o->SetActive(false);
    image(*child(*o, "FocusBorder"));
    child(*o, "FocusBack");
    for (int i = 1; i <= 9; ++i) {
        Object* it = child(*o, "Item" + std::to_string(i));
        image(*child(*it, "Lock"));
        child(*it, "Text");
        image(*child(*it, "Star1"));
    }
    auto& g = o->AddComponent<MenuSubLevelSelect>();
    o->SetActive(true);
    frames(1);
    EXPECT_FALSE(o->transform().find("Item9/Lock")->gameObject().activeSelf())
        << "level 9 is next in the grid";
    g.setMenuFocus(true);
    // Sets the selection directly instead of browsing to it. The index is zero-based, so 8 is
    // Item9.
    g.currentIndex = 8;
    // This press stands for a confirm still held from the menu before. The grid ignores it until
    // it has seen a release, so one press cannot open the grid and start a level.
    press(InputType::button1Down);
    seconds(0.2f);
    EXPECT_TRUE(Const::nextSceneName.empty()) << "no release seen yet";
    press(InputType::button1Up);
    press(InputType::button1Down);
    seconds(0.2f);
    EXPECT_EQ(Const::nextSceneName, "level9");
    EXPECT_EQ(manager_->levelNumber, 8);
}

}  // namespace
}  // namespace menus_test
