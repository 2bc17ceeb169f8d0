/*
 * Loads the player's record, counts play time, decides achievements and writes the record back.
 * The first Awake of a run goes through StartToLoad to MenuLoad, which leaves either the decoded
 * file or a fresh record in GameSaveData::current. MenuSave runs CalculateTrophies when asked,
 * encodes that record and replaces the file. Const::isSaveLoaded and damagedFileOnDisk outlive the
 * scene's manager, so later managers neither reload the record nor forget a file that must be
 * kept.
 */
#include "core/GameDataManager.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "core/GameSettings.hpp"
#include "core/SaturatingCount.hpp"
#include "core/SaveFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "engine/input/Device.hpp"

namespace {

bool levelPassed(const GameSaveData& s, int zeroBased) {
    // The level list may be shorter than the game and may hold nulls; both count as not passed.
    if (zeroBased < 0 || zeroBased >= static_cast<int>(s.levelSaveDatas.size())) return false;
    const auto& entry = s.levelSaveDatas[static_cast<size_t>(zeroBased)];
    return entry && entry->levelPassedNum >= 1;
}

std::string utcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    // The form has no colons, so it can be part of a file name: 20240501T083000Z.
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

std::filesystem::path GameDataManager::savePath() { return engine::Paths::persistentDataPath() / "save.dat"; }

GameDataManager* GameDataManager::scene() {
    engine::Object* o = engine::Object::Find("GameDataManager");
    return o ? o->GetComponent<GameDataManager>() : nullptr;
}

void GameDataManager::Awake() {
    // The flag survives scene changes, so a later scene's manager works on the record in memory
    // and does not overwrite it with the file.
    if (!Const::isSaveLoaded) {
        InitSave();
        StartToLoad();
    }
    GameSaveData& s = GameSaveData::current;
    // Level totals carry over from one part to the next and restart only in the first part; part
    // totals restart in every scene.
    if (isFirstPart || !s.levelTempData) s.levelTempData = std::make_shared<LevelSaveData>();
    s.levelTempPartData = std::make_shared<LevelSaveData>();
    s.currentLevelNumber = levelNumber;
    // Numbers are zero-based, so these are levels 2, 5 and 6. The flags start true here and are
    // read by CalculateTrophies at a save.
    if (levelNumber == 1) s.level2NeverBeLooked = true;
    if (levelNumber == 4) s.level5NeverBeLooked = true;
    if (levelNumber == 5) s.level6NeverBeShocked = true;
    InvokeRepeating(
        "TotalTimer", [this] { TotalTimer(); }, 0, 1);
}

void GameDataManager::TotalTimer() {
    if (!Const::isSaveLoaded) return;
    saturatingIncrease(GameSaveData::current.totalPlayedSeconds);
    // Tested on every tick, yet it saves only once, because award refuses an achievement already
    // held.
    checkTrophy(15);
}

void GameDataManager::InitSave() {
    GameSaveData::current = GameSaveData::fresh(engine::device::systemLanguage());
    if (Const::loadLanguage) Const::loadLanguage(GameSaveData::current.currentLangId);
}

void GameDataManager::StartToLoad() {
    // The flag is down only while loading; MenuLoad raises it again on both of its ways out.
    Const::isSaveLoaded = false;
    GameSaveData::current = GameSaveData::fresh(engine::device::systemLanguage());
    MenuLoad(false);
    engine::log::info("---根据本地数据解锁成就---");
    // Announces the stored achievements again, since award skips those already in the list and
    // would never repeat them.
    if (GameSaveData::current.awardedTrophies)
        for (int32_t index : *GameSaveData::current.awardedTrophies) Const::unlockAchievement(index);
    engine::log::info("---根据本地数据解锁成就执行完毕---");
}

namespace {

// A save is a few kilobytes; a file this large is not one, and is not read into memory.
constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

// A save killed half-way leaves its temporary file beside the save; the save itself is whole.
void removeStaleTemporaries(const std::filesystem::path& save) {
    std::error_code ec;
    // Matches names such as "save.dat.tmp-1", not the save itself or its ".damaged-" copies.
    const std::string prefix = save.filename().string() + ".tmp-";
    // With an error code given, a missing folder yields an empty range, so a first start removes
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path(), ec)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        std::error_code removeError;
        if (entry.is_regular_file(removeError) && std::filesystem::remove(entry.path(), removeError))
            engine::log::info("Removed the unfinished save " + entry.path().string());
    }
}

}  // namespace

void GameDataManager::MenuLoad(bool /*useDialogs*/) {
    std::filesystem::path path = savePath();
    std::string error;
    std::error_code ec;
    removeStaleTemporaries(path);
    bool exists = std::filesystem::exists(path, ec);
    std::optional<std::vector<uint8_t>> bytes;
    // This overwrites `ec`, so the test below is about the size alone. A missing file fails here
    // and goes on to readAll, which is handed `error` to fill.
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxSaveBytes)
        error = "'" + path.string() + "' is " + std::to_string(size) +
                " bytes, far more than any save: kept aside unread";
    else
        bytes = engine::files::readAll(path, &error);
    if (bytes) {
        DecodeResult result = decodeSave(*bytes);
        if (result.record) {
            GameSaveData::current = std::move(*result.record);
            // A file without a list gets an empty one, so both ways out of MenuLoad leave a list
            // in place.
            if (!GameSaveData::current.awardedTrophies)
                GameSaveData::current.awardedTrophies = std::vector<int32_t>{};
            Const::isSaveLoaded = true;
            // The file was readable, so the next save may replace it directly.
            damagedFileOnDisk = false;
            GameSettings::applyLanguageChoice(GameSaveData::current);
            return;
        }
        error = result.error;
    }
    // Missing, oversized, unreadable and undecodable files all end here. The game goes on with a
    // fresh record and counts as loaded.
    GameSaveData::current = GameSaveData::fresh(engine::device::systemLanguage());
    Const::isSaveLoaded = true;
    // Set only when a file was there, so a first start without a save has nothing to put aside.
    damagedFileOnDisk = exists;
    GameSettings::applyLanguageChoice(GameSaveData::current);
    engine::log::error("Load exception: " + error);
}

void GameDataManager::MenuSave(bool /*useDialogs*/, bool refreshTrophies) {
    try {
        GameSaveData& s = GameSaveData::current;
        // Zero-based 8 is level 9. This comes before CalculateTrophies, whose rule for achievement
        // 4 reads completeTimes.
        if (levelNumber == 8) s.completeTimes = 1;
        // Runs before encoding so that new awards and skins are part of the bytes written.
        if (refreshTrophies) CalculateTrophies();
        std::vector<uint8_t> bytes = encodeSave(s);
        std::filesystem::path path = savePath();
        if (!engine::Paths::ensure(path.parent_path()))
            throw std::runtime_error("cannot create the save folder");
        // The file must be moved before writeAtomic takes its place. If the move fails the
        // exception skips the write and leaves the flag set, so the next save tries again.
        if (damagedFileOnDisk) {
            // A file we could not read may still hold the player's progress: keep it.
            std::filesystem::path aside = path;
            aside += ".damaged-" + utcStamp();
            std::error_code ec;
            std::filesystem::rename(path, aside, ec);
            // A failed rename stops the save only while the old file still exists; if it has gone,
            // there is nothing to lose.
            if (ec && std::filesystem::exists(path))
                throw std::runtime_error("cannot keep the damaged save aside: " + ec.message());
            engine::log::warning("The damaged save file was kept as " + aside.string());
            damagedFileOnDisk = false;
        }
        std::string error;
        if (!engine::files::writeAtomic(path, bytes, &error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        // Failures end here: callers get no exception, and the record stays in memory for a later
        // save.
        engine::log::error(std::string("Save exception: ") + e.what());
    }
}

// Skins 1 to 8 each appear once. Skin 0 is absent because a new record already has it.
int32_t GameDataManager::skinForTrophy(int32_t index) {
    switch (index) {
        case 0:
            return 7;
        case 1:
            return 8;
        case 4:
            return 5;
        case 6:
            return 2;
        case 8:
            return 1;
        case 9:
            return 6;
        case 11:
            return 3;
        case 12:
            return 4;
        default:
            return -1;
    }
}

bool GameDataManager::award(int32_t index) {
    GameSaveData& s = GameSaveData::current;
    if (!s.awardedTrophies) s.awardedTrophies = std::vector<int32_t>{};
    auto& list = *s.awardedTrophies;
    // A repeat leaves before any side effect, which keeps the list free of duplicates and tells
    // checkTrophy not to save.
    if (std::find(list.begin(), list.end(), index) != list.end()) return false;
    list.push_back(index);
    Const::unlockAchievement(index);
    // Nothing is written to disk here. checkTrophy saves afterwards, and CalculateTrophies runs
    // inside a save that has yet to encode.
    if (int32_t skin = skinForTrophy(index); skin >= 0) s.skinUnlock[static_cast<size_t>(skin)] = 1;
    return true;
}

void GameDataManager::checkTrophy(int32_t index) {
    const GameSaveData& s = GameSaveData::current;
    bool met = false;
    // Limits differ in kind: 20 dodges are enough for achievement 5, but 12 needs 51 links because
    // its test is "more than 50".
    switch (index) {
        case 5:
            met = s.dodgeBlackAttack >= 20;
            break;
        case 6:
            met = s.level7WorldEdge;
            break;
        case 8:
            met = s.attackedTimes >= 20;
            break;
        case 12:
            met = s.smallFishLinkedTimes > 50;
            break;
        case 13:
            met = s.colideWithStoneTimes > 200;
            break;
        case 15:
            met = s.totalPlayedSeconds > 86400;
            break;
        case 16:
            met = s.touchBlossomFlower >= 30;
            break;
        case 17:
            met = s.attackedByShocked > 4;
            break;
        default:
            return;
    }
    // award is called only when the rule is met, and its result limits the save to the moment of
    // winning.
    if (!met || !award(index)) return;
    // Passing false keeps this save from running CalculateTrophies. Without a manager in the scene
    // the award stays in memory until some later save.
    if (GameDataManager* m = scene()) m->MenuSave(false, false);
}

void GameDataManager::CalculateTrophies() {
    GameDataManager* manager = scene();
    // The scene's manager decides the level and part; this object's own numbers serve only when
    // none is found.
    int sceneLevel = manager ? manager->levelNumber : levelNumber;
    int scenePart = manager ? manager->partNumber : partNumber;
    GameSaveData& s = GameSaveData::current;

    int32_t blossoms = 0, stars = 0, puzzles = 0, talks = 0;
    // Totals are rebuilt from the passed levels at each call, so calling twice does not count
    // anything twice. The sums saturate instead of overflowing.
    for (const auto& level : s.levelSaveDatas) {
        if (!level) continue;
        saturatingIncrease(blossoms, level->maxFlowerBlossom);
        saturatingIncrease(stars, static_cast<int64_t>(level->starts.size()));
        saturatingIncrease(puzzles, static_cast<int64_t>(level->puzzles.size()));
        saturatingIncrease(talks, level->talkWithToad);
    }
    engine::log::info("maxBlossomFlower:" + std::to_string(blossoms));
    engine::log::info("starCount:" + std::to_string(stars));
    engine::log::info("puzzleCount:" + std::to_string(puzzles));
    engine::log::info("talkWithToadTimes:" + std::to_string(talks));

    // The full skin set is judged on the skins held before this save's awards: a skin
    // unlocked by one of them counts for achievement 3 at the next save.
    bool allSkins = std::all_of(s.skinUnlock.begin(), s.skinUnlock.end(), [](int32_t v) { return v == 1; });
    // Levels are zero-based, so sceneLevel >= 1 leaves out level 1 and any scene whose manager
    // keeps the default 0.
    if (blossoms > 54 && sceneLevel >= 1) award(0);
    if (stars >= 30 && sceneLevel >= 1) award(1);
    if (puzzles >= 32 && sceneLevel >= 1) award(2);
    if (allSkins) award(3);
    if (s.completeTimes == 1) award(4);

    // The result is kept in the record, so levels 2 and 5 may be finished in different sessions
    // and still both count for achievement 7.
    if (sceneLevel == 1 && levelPassed(s, 1) && s.level2NeverBeLooked) s.hasNeverBeenShocked2 = 1;
    if (sceneLevel == 4 && levelPassed(s, 4) && s.level5NeverBeLooked) s.hasNeverBeenShocked5 = 1;
    engine::log::info("GameSaveData.current.hasNeverBeenShocked2:" + std::to_string(s.hasNeverBeenShocked2));
    engine::log::info("GameSaveData.current.hasNeverBeenShocked5:" + std::to_string(s.hasNeverBeenShocked5));

    if (s.hasNeverBeenShocked2 == 1 && s.hasNeverBeenShocked5 == 1 && (sceneLevel == 1 || sceneLevel == 4))
        award(7);
    // Zero-based 6 and 1 mean the second part of level 7. The two rules below split its time with
    // no gap: 180 seconds gives achievement 9, 181 gives 10.
    bool level7 = levelPassed(s, 6) && sceneLevel == 6 && scenePart == 1;
    if (level7 && s.level7Part2Seconds <= 180) award(9);
    if (level7 && s.level7Part2Seconds > 180) award(10);
    if (talks > 4 && sceneLevel >= 1) award(11);
    if (s.swimDistance > 8000) award(14);
    if (levelPassed(s, 5) && s.level6NeverBeShocked && levelNumber == 5) award(18);
}
