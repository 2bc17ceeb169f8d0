// The result screen: the count-up, the stars one per second with the completion
// star, the save once the count is done, confirming, and the ninth level's unlock.

#include "core/GameDataManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/ResultMenuController.hpp"

namespace menus_test {
namespace {

// Sets up a finished level's save record and a result screen, starts the count with
// StartProgress(), then advances time and checks the stars, the percentage, the save file and the
// scene change. The record is shared between the fixture and GameSaveData::current, so what the
// controller writes can be read straight from the fixture. The screen holds the time scale at zero
// while it counts, yet its progress must still advance with the simulated seconds. Confirming has
// an effect only after the count has ended.
class ResultScreenTest : public MenuTest {
protected:
    /// Level `level` (zero-based) finished with the given record; the screen built but hidden.
    void build(int32_t level, int32_t collected, int32_t total, std::vector<int32_t> starts) {
        Object* manager = Object::create("GameDataManager", &scene());
        // The manager stays inactive until its level number is set, so activation finds the right
        // level.
        manager->SetActive(false);
        manager->AddComponent<GameDataManager>().levelNumber = level;
        manager->SetActive(true);
        GameSaveData::current.currentLevelNumber = level;
        // Levels are zero-based, so level 1 needs two entries and its record sits at index 1.
        GameSaveData::current.levelSaveDatas.resize(static_cast<size_t>(level) + 1);
        record = std::make_shared<LevelSaveData>();
        record->collected = collected;
        record->collectTotal = total;
        record->starts = std::move(starts);
        GameSaveData::current.levelSaveDatas[static_cast<size_t>(level)] = record;

        screen = Object::create("ResultMenu", &scene());
        screen->SetActive(false);
        Object* bar = child(*screen, "Bar");
        image(*bar);
        bar->AddComponent<engine::ui::RectTransform>().setSize({800, 30});
        line = child(*bar, "Line");
        Object* text = child(*screen, "Percent");
        auto& t = text->AddComponent<engine::ui::Text>();
        // A marker text: if it is still there at the end, the count never wrote a percentage.
        t.text = "scene";
        result = &screen->AddComponent<ResultMenuController>();
        result->progressBar = bar;
        result->progressLine = line;
        result->percent = &t;
        for (int i = 0; i < 4; ++i) {
            Object* slot = child(*screen, "Star" + std::to_string(i + 1));
            image(*child(*slot, "star"));
            // A slot counts as lit when it is active, so all four start switched off; the sprite
            // sits on the child "star".
            slot->SetActive(false);
            result->stars.emplace_back(slot);
        }
        result->whiteStar = engine::assets().load<engine::Sprite>("sprites/ui/star_white.svg");
        result->yellowStar = engine::assets().load<engine::Sprite>("sprites/ui/star_yellow.svg");
        result->nextSceneName = "level2";
        // Activated last, once the references, sprites and next scene are in place.
        screen->SetActive(true);
    }
    int litStars() const {
        int n = 0;
        for (const auto& s : result->stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // Checks only that the file exists, so a file left by an earlier case would also satisfy it.
    bool saved() const { return fs::exists(GameDataManager::savePath()); }

    Object* screen = nullptr;
    Object* line = nullptr;
    ResultMenuController* result = nullptr;
    std::shared_ptr<LevelSaveData> record;
};

struct CountCase {
    const char* name;
    int32_t collected;
    int32_t total;
    std::vector<int32_t> starts;
    // Star 4 is the completion star. 10 of 10 adds it to {1, 2, 3}, 5 of 10 does not, and 12 of 10
    // with {1, 4} must not add it twice.
    std::vector<int32_t> startsAfter;
    const char* text;  ///< the percentage once the count is done
};

TEST_F(ResultScreenTest, CountsUpLightsStarsAndSavesOnceDone) {
    const CountCase cases[] = {
        {"everything found", 10, 10, {1, 2, 3}, {1, 2, 3, 4}, "100%"},
        {"half found", 5, 10, {1, 2}, {1, 2}, "50%"},
        {"completion star held", 12, 10, {1, 4}, {1, 4}, "100%"},
        {"nothing found", 0, 10, {1}, {1}, "scene"},
    };
    bool firstCase = true;
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!firstCase) {
            // Each row needs the fresh fixture a separate test would get. GoogleTest has already
            // called SetUp() for the first row, hence the flag.
            TearDown();
            SetUp();
        }
        firstCase = false;
        build(1, c.collected, c.total, c.starts);
        EXPECT_EQ(Const::gameState, gsPause);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
        result->StartProgress();
        // No frame has run yet, so the completion star must be added to the record inside
        // StartProgress() itself.
        EXPECT_EQ(record->starts, c.startsAfter);
        frames(1);
        if (c.collected == 0) {
            EXPECT_TRUE(saved()) << "nothing to count: saved on the first frame";
        }
        seconds(0.5f);
        EXPECT_EQ(litStars(), 0) << "the first star waits a second";
        seconds(0.6f);
        EXPECT_EQ(litStars(), static_cast<int>(std::min<size_t>(1, c.startsAfter.size())));
        // About 6.1 s have now passed, enough for four stars at one per second and for the full 5
        // s bar.
        seconds(5.0f);
        EXPECT_EQ(litStars(), static_cast<int>(c.startsAfter.size()));
        EXPECT_EQ(result->percent->text, c.text);
        EXPECT_TRUE(saved());
        // Only the row ending with all four stars gets here; it checks that the completion star is
        // yellow while an ordinary one is white.
        if (c.startsAfter.size() == 4) {
            auto* fourth =
                result->stars[3]->transform().find("star")->gameObject().GetComponent<engine::ui::Image>();
            EXPECT_EQ(fourth->sprite, result->yellowStar);
            auto* first =
                result->stars[0]->transform().find("star")->gameObject().GetComponent<engine::ui::Image>();
            EXPECT_EQ(first->sprite, result->whiteStar);
        }
        seconds(1.5f);
        EXPECT_FALSE(line->activeSelf()) << "the line shrinks away after the count";
    }
}

TEST_F(ResultScreenTest, FirstCountedFrameRoundsThePercentageUp) {
    build(1, 10, 10, {});
    result->StartProgress();
    frames(1, 0.025f);  // 0.025 s of a 5 s bar: 0.005
    // 0.005 is half a percent, so cutting off the fraction would show "0%".
    EXPECT_EQ(result->percent->text, "1%");
}

TEST_F(ResultScreenTest, ConfirmWaitsForTheCountThenLoadsTheNextScene) {
    build(1, 10, 10, {1});
    result->StartProgress();
    seconds(1.0f);
    press(InputType::button1Down);
    EXPECT_TRUE(screen->activeSelf()) << "ignored while the bar still counts";
    // As long as the fade waited for below, so a scene change wrongly started by the early press
    // would show by now.
    seconds(1.2f);
    EXPECT_TRUE(Const::nextSceneName.empty()) << "no scene change asked for";
    // Brings the total to 6.2 s, past the 5 s a full bar takes.
    seconds(4.0f);
    press(InputType::button1Down);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    seconds(1.2f);  // the scene change's fade
    EXPECT_EQ(Const::nextSceneName, "level2");
}

TEST_F(ResultScreenTest, LeavingTheEighthLevelForTheNinthUnlocksIt) {
    // Index 7 is the eighth level. build() leaves eight entries, so the ninth, at index 8, has to
    // be created on confirming.
    build(7, 3, 10, {1});
    result->nextSceneName = "level9";
    result->StartProgress();
    // At 5 s for a full bar, 3 of 10 is reached after 1.5 s, so the press comes after the count.
    seconds(3.0f);
    press(InputType::button1Down);
    const auto& records = GameSaveData::current.levelSaveDatas;
    // An assertion that stops the test, since records[8] is read below.
    ASSERT_GE(records.size(), 9u);
    EXPECT_TRUE(GameSaveData::current.level9unlocked);
    ASSERT_TRUE(records[8]);
    EXPECT_EQ(records[8]->starts, std::vector<int32_t>{1});
    // A newly unlocked ninth level starts with star 1 and puzzles 1 to 4 already in its record.
    EXPECT_EQ(records[8]->puzzles, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(saved());
}

TEST_F(ResultScreenTest, UnlockingTheNinthLevelKeepsARecordItAlreadyHas) {
    build(7, 3, 10, {1});
    auto& records = GameSaveData::current.levelSaveDatas;
    records.resize(9);
    records[8] = std::make_shared<LevelSaveData>();
    // These values differ from the {1} and {1, 2, 3, 4} a new record gets, so overwriting would
    // show.
    records[8]->starts = {1, 4};
    records[8]->puzzles = {2};
    records[8]->levelPassedNum = 1;
    result->nextSceneName = "level9";
    result->StartProgress();
    seconds(3.0f);
    press(InputType::button1Down);
    ASSERT_TRUE(records[8]);
    EXPECT_EQ(records[8]->starts, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(records[8]->puzzles, std::vector<int32_t>{2});
    EXPECT_EQ(records[8]->levelPassedNum, 1);
    // The unlock flag is still set even though the existing record is left as it was.
    EXPECT_TRUE(GameSaveData::current.level9unlocked);
}

}  // namespace
}  // namespace menus_test
