/*
 * Writes a save record as a JSON object and reads one back strictly. saveToJson builds the object,
 * with levelToJson for the level slots. saveFromJson wraps each object in Fields, which checks the
 * key set once, then takes typed values from it by name. A refused value throws Invalid wherever
 * it is found, and saveFromJson turns that into the returned message, so the helpers need no error
 * returns. Key names in the writers and readers must change together, or a written save can no
 * longer be read.
 */
#include "core/SaveJson.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/SaveFormat.hpp"

using nlohmann::json;

namespace {

json intsToJson(const std::vector<int32_t>& ids) { return json(ids); }

// A null pointer becomes JSON null, so an empty slot keeps its place in the list.
json levelToJson(const std::shared_ptr<LevelSaveData>& level) {
    if (!level) return nullptr;
    return {
        {"maxFlowerBlossom", level->maxFlowerBlossom}, {"starts", intsToJson(level->starts)},
        {"puzzles", intsToJson(level->puzzles)},       {"collected", level->collected},
        {"collectTotal", level->collectTotal},         {"blackFishAim", level->blackFishAim},
        {"talkWithToad", level->talkWithToad},         {"levelPassedNum", level->levelPassedNum},
    };
}

// A type of its own lets saveFromJson catch refused data alone; other exceptions, such as a failed
// allocation, pass through to the caller.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so code after a failed check can rely on what was tested. Messages read like
// "skinUnlock: expected 9 entries".
[[noreturn]] void fail(const std::string& key, const std::string& why) { throw Invalid(key + ": " + why); }

// Reads an object's keys, insisting on exactly the expected set.
class Fields {
public:
    // The object test comes first because the key checks need one. Missing keys are looked for
    // before unknown ones, so a level with "start" in place of "starts" is reported as starts
    // missing. j is kept by reference and must outlive this reader.
    Fields(const json& j, std::string path, std::initializer_list<const char*> keys)
        : j_(j), path_(std::move(path)) {
        if (!j.is_object()) fail(path_.empty() ? "record" : path_, "expected an object");
        for (const char* k : keys)
            if (!j.contains(k)) fail(key(k), "missing");
        for (const auto& item : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || item.key() == k;
            if (!known) fail(key(item.key()), "unknown key");
        }
    }

    // Builds the full name for messages: path "levelSaveDatas[3]" and key "starts" give
    // "levelSaveDatas[3].starts". The record itself has an empty path, which adds no leading dot.
    std::string key(const std::string& k) const { return path_.empty() ? k : path_ + "." + k; }
    // Ask only for keys named in the constructor's list: at() throws the library's own exception
    // for an absent key, and saveFromJson does not catch that one.
    const json& operator[](const char* k) const { return j_.at(k); }

    int32_t i32(const char* k) const { return toInt(j_.at(k), key(k)); }
    bool boolean(const char* k) const {
        const json& v = j_.at(k);
        if (!v.is_boolean()) fail(key(k), "expected true or false");
        return v.get<bool>();
    }
    // Whole numbers are accepted too. The range is tested on the double because converting one too
    // large for a float, such as 1e39, is undefined in C++; infinity and NaN skip that test.
    float single(const char* k) const {
        const json& v = j_.at(k);
        if (!v.is_number()) fail(key(k), "expected a number");
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            fail(key(k), "out of float range");
        return static_cast<float>(d);
    }

    // The library keeps parsed whole numbers without a minus sign as unsigned. Taking those first
    // avoids wrapping a huge one into a negative int64_t: 2147483647 is accepted and 2147483648
    // refused. A number written 3.0 is a float to the library and is refused, as are booleans.
    static int32_t toInt(const json& v, const std::string& name) {
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                fail(name, "out of 32-bit range");
            return static_cast<int32_t>(v.get<uint64_t>());
        }
        if (!v.is_number_integer()) fail(name, "expected an integer");
        const int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            fail(name, "out of 32-bit range");
        return static_cast<int32_t>(n);
    }

private:
    const json& j_;
    std::string path_;
};

// The index goes into each element's name, so a bad second entry of skinUnlock is reported as
// "skinUnlock[1]".
std::vector<int32_t> intsFromJson(const json& v, const std::string& name) {
    if (!v.is_array()) fail(name, "expected an array");
    std::vector<int32_t> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(Fields::toInt(v[i], name + "[" + std::to_string(i) + "]"));
    return out;
}

// Null gives an empty pointer, the reverse of levelToJson. Each object read makes a new
// LevelSaveData, so a level held by two pointers when written comes back as two separate copies.
std::shared_ptr<LevelSaveData> levelFromJson(const json& j, const std::string& path) {
    if (j.is_null()) return nullptr;
    const Fields f(j, path,
                   {"maxFlowerBlossom", "starts", "puzzles", "collected", "collectTotal", "blackFishAim",
                    "talkWithToad", "levelPassedNum"});
    auto level = std::make_shared<LevelSaveData>();
    level->maxFlowerBlossom = f.i32("maxFlowerBlossom");
    level->starts = intsFromJson(f["starts"], f.key("starts"));
    level->puzzles = intsFromJson(f["puzzles"], f.key("puzzles"));
    level->collected = f.i32("collected");
    level->collectTotal = f.i32("collectTotal");
    level->blackFishAim = f.i32("blackFishAim");
    level->talkWithToad = f.i32("talkWithToad");
    level->levelPassedNum = f.i32("levelPassedNum");
    return level;
}

}  // namespace

json saveToJson(const GameSaveData& r) {
    // Set up as an array so that a save with no levels writes []; a default json is null, which
    // saveFromJson would refuse.
    json levels = json::array();
    for (const auto& level : r.levelSaveDatas) levels.push_back(levelToJson(level));
    return {
        {"levelSaveDatas", std::move(levels)},
        {"levelTempData", levelToJson(r.levelTempData)},
        {"levelTempPartData", levelToJson(r.levelTempPartData)},
        {"skinUnlock", r.skinUnlock},
        {"completeTimes", r.completeTimes},
        {"dodgeBlackAttack", r.dodgeBlackAttack},
        {"level7WorldEdge", r.level7WorldEdge},
        {"level2NeverBeLooked", r.level2NeverBeLooked},
        {"level5NeverBeLooked", r.level5NeverBeLooked},
        {"hasNeverBeenShocked2", r.hasNeverBeenShocked2},
        {"hasNeverBeenShocked5", r.hasNeverBeenShocked5},
        {"attackedTimes", r.attackedTimes},
        {"level7Part2Seconds", r.level7Part2Seconds},
        {"talkWithToadTimes", r.talkWithToadTimes},
        {"smallFishLinkedTimes", r.smallFishLinkedTimes},
        {"colideWithStoneTimes", r.colideWithStoneTimes},
        {"staySeconds", r.staySeconds},
        {"swimDistance", r.swimDistance},
        {"totalPlayedSeconds", r.totalPlayedSeconds},
        {"lastLaunchTime", r.lastLaunchTime.toIso()},
        {"touchBlossomFlower", r.touchBlossomFlower},
        {"attackedByShocked", r.attackedByShocked},
        {"level6NeverBeShocked", r.level6NeverBeShocked},
        {"currentLevelNumber", r.currentLevelNumber},
        {"currentSkinId", r.currentSkinId},
        {"currentLangId", static_cast<int32_t>(r.currentLangId)},
        {"awardedTrophies", r.awardedTrophies ? json(*r.awardedTrophies) : json(nullptr)},
        {"level9unlocked", r.level9unlocked},
    };
}

// The record is built in a local and moved into the result only after the last field has passed,
// so a refusal leaves the record empty and the error set.
DecodeResult saveFromJson(const json& j) {
    DecodeResult result;
    try {
        const Fields f(
            j, "",
            {"levelSaveDatas",      "levelTempData",        "levelTempPartData",    "skinUnlock",
             "completeTimes",       "dodgeBlackAttack",     "level7WorldEdge",      "level2NeverBeLooked",
             "level5NeverBeLooked", "hasNeverBeenShocked2", "hasNeverBeenShocked5", "attackedTimes",
             "level7Part2Seconds",  "talkWithToadTimes",    "smallFishLinkedTimes", "colideWithStoneTimes",
             "staySeconds",         "swimDistance",         "totalPlayedSeconds",   "lastLaunchTime",
             "touchBlossomFlower",  "attackedByShocked",    "level6NeverBeShocked", "currentLevelNumber",
             "currentSkinId",       "currentLangId",        "awardedTrophies",      "level9unlocked"});
        GameSaveData r;
        const json& levels = f["levelSaveDatas"];
        if (!levels.is_array()) fail("levelSaveDatas", "expected an array");
        // Tested before any level is built. Null slots count as well: 65536 entries pass and 65537
        // are refused.
        if (levels.size() > static_cast<size_t>(kMaxLevelRecords))
            fail("levelSaveDatas", "more than " + std::to_string(kMaxLevelRecords) + " level records");
        for (size_t i = 0; i < levels.size(); ++i)
            r.levelSaveDatas.push_back(levelFromJson(levels[i], "levelSaveDatas[" + std::to_string(i) + "]"));
        r.levelTempData = levelFromJson(f["levelTempData"], "levelTempData");
        r.levelTempPartData = levelFromJson(f["levelTempPartData"], "levelTempPartData");
        const std::vector<int32_t> skins = intsFromJson(f["skinUnlock"], "skinUnlock");
        // std::copy writes through begin() and does not grow the target, so the sizes must match
        // before it runs.
        if (skins.size() != r.skinUnlock.size()) fail("skinUnlock", "expected 9 entries");
        std::copy(skins.begin(), skins.end(), r.skinUnlock.begin());
        r.completeTimes = f.i32("completeTimes");
        r.dodgeBlackAttack = f.i32("dodgeBlackAttack");
        r.level7WorldEdge = f.boolean("level7WorldEdge");
        r.level2NeverBeLooked = f.boolean("level2NeverBeLooked");
        r.level5NeverBeLooked = f.boolean("level5NeverBeLooked");
        r.hasNeverBeenShocked2 = f.i32("hasNeverBeenShocked2");
        r.hasNeverBeenShocked5 = f.i32("hasNeverBeenShocked5");
        r.attackedTimes = f.i32("attackedTimes");
        r.level7Part2Seconds = f.i32("level7Part2Seconds");
        r.talkWithToadTimes = f.i32("talkWithToadTimes");
        r.smallFishLinkedTimes = f.i32("smallFishLinkedTimes");
        r.colideWithStoneTimes = f.i32("colideWithStoneTimes");
        r.staySeconds = f.single("staySeconds");
        r.swimDistance = f.single("swimDistance");
        r.totalPlayedSeconds = f.i32("totalPlayedSeconds");
        const json& launch = f["lastLaunchTime"];
        if (!launch.is_string()) fail("lastLaunchTime", "expected ISO-8601 text");
        const auto time = DotNetDateTime::fromIso(launch.get<std::string>());
        if (!time || !time->valid()) fail("lastLaunchTime", "not an ISO-8601 date and time");
        r.lastLaunchTime = *time;
        r.touchBlossomFlower = f.i32("touchBlossomFlower");
        r.attackedByShocked = f.i32("attackedByShocked");
        r.level6NeverBeShocked = f.boolean("level6NeverBeShocked");
        r.currentLevelNumber = f.i32("currentLevelNumber");
        r.currentSkinId = f.i32("currentSkinId");
        // Any number the save file can hold is taken, as the file reader takes it: a language this
        // build does not know falls back to the default when the game starts.
        r.currentLangId = static_cast<engine::SystemLanguage>(f.i32("currentLangId"));
        // Null and [] stay distinct: null clears the optional, while [] gives a list that is
        // present but empty.
        const json& trophies = f["awardedTrophies"];
        if (trophies.is_null())
            r.awardedTrophies.reset();
        else
            r.awardedTrophies = intsFromJson(trophies, "awardedTrophies");
        r.level9unlocked = f.boolean("level9unlocked");
        result.record = std::move(r);
    } catch (const Invalid& e) {
        result.error = e.what();
    }
    return result;
}
