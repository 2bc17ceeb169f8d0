/*
 * Switches off each main fish that touches the exit, counts it, and ends the level when the count
 * is reached. Awake caches the scene objects the trigger needs. The last fish runs SaveLevelData
 * first, then the arrow and music fades, and then the result panel or the next scene. Records live
 * in the shared GameSaveData::current, where the running record and the saved level entry must
 * stay separate objects.
 */
#include "world/LevelPassController.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaturatingCount.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "fish/FishController.hpp"
#include "level/CameraController.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec3;

namespace {

constexpr float kSplashSeconds = 0.3f;
constexpr float kArrowFadeSeconds = 0.5f;
constexpr float kMusicFadeSeconds = 1;  // real time: the scene change runs on real time
constexpr int32_t kLevelCount = 9;
constexpr int32_t kOneExitLevel = 7;  // level 8 ends when the first fish is through

bool contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// For example, maxFlowerBlossom 5, two starts, one puzzle and talkWithToad 1 give 9.
int32_t collectedOf(const LevelSaveData& r) {
    int32_t sum = r.maxFlowerBlossom;
    saturatingIncrease(sum, static_cast<int64_t>(r.starts.size()));
    saturatingIncrease(sum, static_cast<int64_t>(r.puzzles.size()));
    saturatingIncrease(sum, r.talkWithToad);
    return sum;
}

}  // namespace

void LevelPassController::Awake() {
    PauseMenu = Object::Find("Canvas/PauseMenu");
    guideArrow = Object::Find("guideArrow");
    BGM = Object::Find("BGM");
    Canvas = Object::Find("Canvas");
    if (Object* manager = Object::Find("GameDataManager")) save = manager->GetComponent<GameDataManager>();
    levelPassCounter = 0;
}

// Order does not matter: {3, 5} equals {5, 3}. The test runs one way only, so it relies on ids not
// repeating within a list.
bool LevelPassController::ListEqual(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&b](int32_t id) { return contains(b, id); });
}

void LevelPassController::splash(Vec3 at) {
    if (!pubuParticle) return;
    if (Object* fx = engine::instantiate(*pubuParticle, nullptr, at, 0.0f))
        Object::Destroy(fx, kSplashSeconds);
}

void LevelPassController::OnTriggerEnter2D(engine::Collider2D& other) {
    Object& body = other.gameObject();
    engine::Transform* parent = body.transform().parent();
    // The tagged collider may sit on a child, so its parent is switched off when there is one,
    // otherwise the body itself.
    Object& carrier = parent ? parent->gameObject() : body;
    if ((body.CompareTag("SmallFish") || body.CompareTag("SmallFish_Level2Part1")) && pubuParticle) {
        splash(body.transform().position());
        carrier.SetActive(false);
    }
    if (!body.CompareTag("MainFish")) return;
    FishController* fish = body.GetComponentInParent<FishController>();
    Vec3 fishAt = body.transform().position();
    carrier.SetActive(false);
    // Level7Part2TimerController stops counting once its fish carries this flag.
    if (fish) fish->isPass = true;
    levelPassCounter += 1;

    GameDataManager* manager = save.get();
    // Without a manager the level reads as 0, so the one-exit rule cannot apply and the record
    // goes to slot 0.
    int32_t level = manager ? manager->levelNumber : 0;
    // With two players the first fish brings the counter to 1 and falls through to the camera
    // switch at the end; the second brings it to 2 and ends the level. On level number 7 the first
    // fish ends it.
    if (level == kOneExitLevel || levelPassCounter == Const::playerCount) {
        if (Object* pause = PauseMenu.get()) pause->SetActive(false);
        splash(fishAt);
        SaveLevelData();
        if (Object* arrow = guideArrow.get())
            if (auto* sprite = arrow->GetComponent<engine::SpriteRenderer>())
                engine::tween::fade(*sprite, 0, kArrowFadeSeconds);
        if (Object* music = BGM.get()) {
            if (continueBGM) {
                Object::DontDestroyOnLoad(&music->transform().root()->gameObject());
            } else if (auto* source = music->GetComponent<engine::AudioSource>()) {
                // The fade outlasts this call and the music object may be gone before it ends, so
                // the callback holds a handle and checks it.
                Handle<Object> h(music);
                engine::tween::volume(*source, 0, kMusicFadeSeconds).setUpdate(true).onComplete([h] {
                    if (h) Object::Destroy(h.get());
                });
            } else {
                Object::Destroy(music);
            }
        }
        if (saveLevelData) {
            Const::PadSetVibration(0, 0, 0);
            Const::PadSetVibration(1, 0, 0);
            engine::Transform* result = Canvas ? Canvas->transform().find("ResultMenu") : nullptr;
            if (result) {
                result->gameObject().SetActive(true);
                if (handOverToResult) handOverToResult(result->gameObject(), nextSceneName);
            } else {
                engine::log::warning("level exit: no Canvas/ResultMenu");
            }
        } else {
            Const::loadNextScene(nextSceneName, true);
        }
        // Reset only now, after the comparison above has used the count.
        Const::playerCount = 1;
        return;
    }
    // Another player's fish is still on its way: watch it.
    if (fish && fish->partner)
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* follow = camera->GetComponent<CameraController>()) follow->Player = fish->partner;
}

void LevelPassController::SaveLevelData() {
    GameSaveData& s = GameSaveData::current;
    if (!s.levelTempData) s.levelTempData = std::make_shared<LevelSaveData>();
    if (s.levelTempPartData) *s.levelTempData += *s.levelTempPartData;

    GameDataManager* manager = save.get();
    if (saveLevelData) {
        int32_t level = manager ? manager->levelNumber : 0;
        // A negative level number is filed in slot 0; cast directly, it would become a huge index.
        auto index = static_cast<size_t>(std::max(level, 0));
        // New slots are null, and null means the level has no saved record yet. Level number 4 on
        // an empty list makes five slots, of which only the last is filled below.
        if (s.levelSaveDatas.size() <= index) s.levelSaveDatas.resize(index + 1);
        std::shared_ptr<LevelSaveData> running = s.levelTempData;
        // A reference into the vector, used down to the collectTotals line, so levelSaveDatas must
        // not be resized in between.
        std::shared_ptr<LevelSaveData>& entry = s.levelSaveDatas[index];
        if (!entry) {
            running->collected = collectedOf(*running);
            running->levelPassedNum = 1;
            // A copy: the running record goes on counting (a later exit of the same run adds
            // into it), and the saved one must not change with it.
            entry = std::make_shared<LevelSaveData>(*running);
        } else {
            LevelSaveData& saved = *entry;
            LevelSaveData& r = *running;
            // Puzzles are united across runs. Saved {1, 2} and running {2, 3} both become {1, 2,
            // 3}, so the collected sum below counts three puzzles for this run. That sum has to
            // come after this merge.
            if (!ListEqual(r.puzzles, saved.puzzles)) {
                for (int32_t id : r.puzzles)
                    if (!contains(saved.puzzles, id)) saved.puzzles.push_back(id);
                r.puzzles = saved.puzzles;
            }
            r.collected = collectedOf(r);
            // Each figure keeps its best value, so a weaker run never lowers the saved record.
            saved.maxFlowerBlossom = std::max(saved.maxFlowerBlossom, r.maxFlowerBlossom);
            // Replaced as a whole, not united: three starts in this run displace two saved ones,
            // while an equal count keeps the saved list.
            if (saved.starts.size() < r.starts.size()) saved.starts = r.starts;
            saved.collected = std::max(saved.collected, r.collected);
            saved.collectTotal = std::max(saved.collectTotal, r.collectTotal);
            saved.blackFishAim = std::max(saved.blackFishAim, r.blackFishAim);
            saved.talkWithToad = std::max(saved.talkWithToad, r.talkWithToad);
            saturatingIncrease(saved.levelPassedNum);
        }
        // The table has nine entries, so a level number of 9 or more keeps the total it already
        // has.
        if (level < kLevelCount) entry->collectTotal = collectTotals[index];
        // The level number is zero-based, hence the added 1: number 4 gives 5/9, about 0.56.
        Const::updateGameProgress(static_cast<float>(level + 1) / static_cast<float>(kLevelCount));
    }
    if (manager)
        manager->MenuSave(false, true);
    else
        engine::log::warning("level exit: no GameDataManager, nothing saved");
}
