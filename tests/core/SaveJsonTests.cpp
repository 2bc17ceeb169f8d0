/*
 * Checks the JSON form of a save record in both directions. Records from save_samples::samples()
 * go through saveToJson and come back through saveFromJson, whose result tests as true on success
 * and otherwise carries an error text. One test compares complete records, one pins key names and
 * value shapes, and one damages a valid document and looks for the offending key in the error.
 * Samples are picked by position, 1 for the filled record and 2 for the one with gaps, so their
 * order matters here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/SaveJson.hpp"
#include "tests/core/SaveSamples.hpp"

namespace {

using nlohmann::json;

TEST(SaveJsonTest, EverySampleSurvivesATextRoundTrip) {
    for (const auto& s : save_samples::samples()) {
        // Going through text, not just the json object, makes number formatting part of the test:
        // a float such as 12345.678f must come back equal from its decimal digits.
        const json j = json::parse(saveToJson(s.record).dump());
        const auto back = saveFromJson(j);
        // This check must be fatal because the next line dereferences back.record.
        ASSERT_TRUE(back) << s.name << ": " << back.error;
        EXPECT_EQ(*back.record, s.record) << s.name;
    }
}

TEST(SaveJsonTest, FieldsAppearUnderTheirOwnNames) {
    const auto samples = save_samples::samples();
    const json full = saveToJson(samples[1].record);
    // The exact count catches a key that is added or dropped, which the spot checks below would
    // miss.
    EXPECT_EQ(full.size(), 28u);
    EXPECT_EQ(full["lastLaunchTime"], "2024-02-29T13:14:15.1234567Z");
    EXPECT_EQ(full["currentLangId"], 40);
    EXPECT_EQ(full["staySeconds"], 3.25);
    // Slot 2 is level(3, 2, 4), so its two star ids are 3 * 100 + 0 and 3 * 100 + 1.
    EXPECT_EQ(full["levelSaveDatas"][2]["starts"], json({300, 301}));
    EXPECT_EQ(full["levelSaveDatas"][2].size(), 8u);
    const json gaps = saveToJson(samples[2].record);
    EXPECT_TRUE(gaps["levelSaveDatas"][0].is_null());
    EXPECT_TRUE(gaps["levelTempData"].is_null());
    EXPECT_TRUE(gaps["awardedTrophies"].is_null());
}

TEST(SaveJsonTest, InvalidDocumentsAreRefusedNamingTheKey) {
    const json good = saveToJson(save_samples::samples()[1].record);
    struct Case {
        const char* name;
        std::function<void(json&)> damage;
        const char* reason;
    };
    // The integer cases sit one step outside the 32-bit range on either side. 1e300 fits a double
    // but not a float, and February 30 is well formed but no real day.
    const Case cases[] = {
        {"not an object", [](json& j) { j = json::array(); }, "record"},
        {"unknown key", [](json& j) { j["extra"] = 1; }, "extra: unknown key"},
        {"missing key", [](json& j) { j.erase("swimDistance"); }, "swimDistance: missing"},
        {"int as text", [](json& j) { j["attackedTimes"] = "3"; }, "attackedTimes: expected an integer"},
        {"int as float", [](json& j) { j["attackedTimes"] = 1.5; }, "attackedTimes: expected an integer"},
        {"int too big", [](json& j) { j["currentSkinId"] = 2147483648LL; },
         "currentSkinId: out of 32-bit range"},
        {"int too small", [](json& j) { j["currentSkinId"] = -2147483649LL; }, "currentSkinId: out of"},
        {"bool as number", [](json& j) { j["level9unlocked"] = 1; }, "level9unlocked"},
        {"float too big", [](json& j) { j["staySeconds"] = 1e300; }, "staySeconds: out of float range"},
        {"bad date", [](json& j) { j["lastLaunchTime"] = "2024-02-30T00:00:00Z"; }, "lastLaunchTime"},
        {"date as number", [](json& j) { j["lastLaunchTime"] = 5; }, "lastLaunchTime"},
        {"too many level records",
         [](json& j) {
             j["levelSaveDatas"] = json::array();
             // Indexing past the end makes nlohmann::json pad the array with nulls, giving 70001
             // entries. Null levels are legal, so the length is what gets refused.
             j["levelSaveDatas"][70000] = nullptr;
         },
         "levelSaveDatas: more than"},
        {"eight skins", [](json& j) { j["skinUnlock"].erase(0); }, "skinUnlock"},
        {"skin as text", [](json& j) { j["skinUnlock"][3] = "x"; }, "skinUnlock[3]"},
        {"levels not a list", [](json& j) { j["levelSaveDatas"] = json::object(); }, "levelSaveDatas"},
        {"level member missing", [](json& j) { j["levelSaveDatas"][4].erase("collected"); },
         "levelSaveDatas[4].collected: missing"},
        {"level member unknown", [](json& j) { j["levelTempData"]["bonus"] = 0; },
         "levelTempData.bonus: unknown"},
        {"star id as float", [](json& j) { j["levelSaveDatas"][2]["starts"][1] = 0.5; },
         "levelSaveDatas[2].starts[1]"},
        {"level as number", [](json& j) { j["levelTempPartData"] = 3; }, "levelTempPartData"},
        {"trophies not a list", [](json& j) { j["awardedTrophies"] = 3; }, "awardedTrophies"},
    };
    for (const Case& c : cases) {
        // A new copy per case keeps one case's damage out of the next.
        json j = good;
        c.damage(j);
        const auto r = saveFromJson(j);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
}

}  // namespace
