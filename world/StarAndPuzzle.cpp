/*
 * Runs a collectable from its first check against the save to its recording. Awake starts a poll
 * that waits for the save; once it is loaded, an item already in the saved level is faded, marked
 * with isEmpty and copied into the running part's record. Independently, Update waits for the fish
 * to come near or for isEat to be set, flies the item along a curve and ends in collect, which
 * records it unless isEmpty shows that this was done.
 */
#include "world/StarAndPuzzle.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPollSeconds = 0.1f;  // the save loads asynchronously to the scene
constexpr float kSavedStarAlpha = 0.5f;
constexpr float kSavedPuzzleAlpha = 0.2f;
constexpr float kCurveStep = 0.01f;  // per frame: ten frames from the initial 0.9
constexpr float kParticleSeconds = 1.3f;
const char* const kPollName = "UpdateFromSave";

bool contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void hideFirstChild(Object& item) {
    if (item.transform().childCount() > 0) item.transform().child(0)->gameObject().SetActive(false);
}

}  // namespace

void StarAndPuzzle::Awake() {
    aus = GetComponent<engine::AudioSource>();
    mainFish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (Object* manager = Object::Find("GameDataManager")) save = manager->GetComponent<GameDataManager>();
    // The name is the key by which UpdateFromSave cancels this timer, so both calls must use
    // kPollName.
    InvokeRepeating(
        kPollName, [this] { UpdateFromSave(); }, 0, kPollSeconds);
}

void StarAndPuzzle::UpdateFromSave() {
    if (!Const::isSaveLoaded) return;
    // Cancelled before the lookup, so every way out below, including an exception, ends the
    // polling.
    CancelInvoke(kPollName);
    try {
        GameDataManager* manager = save.get();
        if (!manager) throw std::runtime_error("no GameDataManager");
        auto level = static_cast<size_t>(manager->levelNumber);
        GameSaveData& s = GameSaveData::current;
        // The sign is tested on the original number because the cast turns a negative level into a
        // huge index.
        if (manager->levelNumber < 0 || level >= s.levelSaveDatas.size() || !s.levelSaveDatas[level]) return;
        const LevelSaveData& saved = *s.levelSaveDatas[level];
        LevelSaveData& part = *s.levelTempPartData;
        float alpha = 0;
        switch (type) {
            case ctPuzzle:
                if (!contains(saved.puzzles, id)) return;
                part.puzzles.push_back(id);
                alpha = kSavedPuzzleAlpha;
                break;
            case ctStar:
                if (!contains(saved.starts, id)) return;
                if (!contains(part.starts, id)) part.starts.push_back(id);
                alpha = kSavedStarAlpha;
                break;
        }
        // From here on collect still plays its effects but leaves the record alone.
        isEmpty = true;
        if (auto* sprite = GetComponent<engine::SpriteRenderer>())
            sprite->color = engine::Color{1, 1, 1, alpha};
        hideFirstChild(gameObject());
    } catch (const std::exception& e) {
        engine::log::error(std::string("collectable exception:") + e.what());
    }
}

void StarAndPuzzle::Update() {
    if (isDisappear) return;
    Object* fish = mainFish.get();
    if (!fish) return;
    Vec3 target = fish->transform().position();
    float d = Vec2::distance(transform().position().xy(), target.xy());
    // Measured in x and y only, so depth does not matter. The control points are drawn once, at
    // the start of the flight; an item whose isEat was set from outside skips this block and keeps
    // the points it has.
    if (!isEat && d < Const::flowerSensor / 3) {
        cp1 = engine::Random::insideUnitCircle();
        cp2 = engine::Random::insideUnitCircle();
        isEat = true;
    }
    if (!isEat) return;
    if (time >= 1) {
        collect();
        return;
    }
    // Rebuilt every frame from the item's present place to the fish's, so the flight follows a
    // moving fish.
    myBezier = Bezier(transform().position(), Vec3{cp1, 0}, Vec3{cp2, 0}, target);
    transform().setPosition(myBezier.GetPointAtTime(time));
    time += kCurveStep;
}

void StarAndPuzzle::collect() {
    // Set first, so Update returns early from now on and the item is collected once.
    isDisappear = true;
    if (getParticle)
        if (Object* fx = engine::instantiate(*getParticle, nullptr, transform().position(), 0.0f))
            Object::Destroy(fx, kParticleSeconds);
    if (engine::AudioSource* source = aus.get()) source->Play();
    if (Const::isSaveLoaded && !isEmpty) {
        LevelSaveData& part = *GameSaveData::current.levelTempPartData;
        switch (type) {
            case ctPuzzle:
                part.puzzles.push_back(id);
                break;
            case ctStar:
                if (!contains(part.starts, id)) part.starts.push_back(id);
                break;
        }
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->setEnabled(false);
    hideFirstChild(gameObject());
}
