/*
 * Shows achievement notices one after another on a single toast object that outlives scene
 * changes. show() creates the object on first use, queues the index and starts the run() coroutine
 * if none is active; run() takes indices from the queue, fills in the texts and picture, and fades
 * the panel by real time. The running_ flag keeps two coroutines from sharing the panel, and
 * Start() picks up anything queued before the object could run.
 */
#include "services/AchievementToast.hpp"

#include <cstdio>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace {

constexpr float kFadeIn = 0.35f;  ///< real seconds
constexpr float kHold = 3.0f;     ///< real seconds
constexpr float kFadeOut = 0.5f;  ///< real seconds
constexpr const char* kHeading = "成就解锁";

engine::Handle<AchievementToast> gToast;

// Without a lookup function the key itself is shown, which is readable because the keys are the
// Chinese names.
std::string translated(const std::string& key) { return Const::textLookup ? Const::textLookup(key) : key; }

}  // namespace

const std::vector<std::string>& AchievementToast::names() {
    // The position is the achievement index, so the order must not change. show() takes its upper
    // bound from this list, which has to stay as long as AchievementService::kCount.
    static const std::vector<std::string> list{
        "百花盛开", "满天星",   "拼图收藏家", "百变小鱼", "河流的尽头", "灵巧闪避", "世界的边缘",
        "毫发无伤", "屡败屡战", "疾行者",     "慢慢来",   "蟾蜍的朋友", "好朋友",   "铁头小鱼",
        "远游",     "一整天",   "故地重游",   "触电",     "绝缘体"};
    return list;
}

std::vector<std::string> AchievementToast::texts() {
    std::vector<std::string> all = names();
    all.emplace_back(kHeading);
    return all;
}

std::string AchievementToast::picturePath(int32_t index) {
    char name[64];
    // Two digits with a leading zero: index 3 gives "achievement_03.svg".
    std::snprintf(name, sizeof name, "sprites/achievements/achievement_%02d.svg", static_cast<int>(index));
    return name;
}

AchievementToast* AchievementToast::instance() { return gToast.get(); }

void AchievementToast::show(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(names().size())) return;
    // When creation fails, the handle stays empty and this index is dropped, but the next show()
    // tries again.
    if (!gToast) {
        std::string error;
        auto prefab = engine::assets().resource<engine::Prefab>("achievement_toast", &error);
        engine::Scene* kept = engine::SceneManager::dontDestroyOnLoadScene();
        if (!prefab || !kept) {
            engine::log::warning("achievement toast unavailable: " + error);
            return;
        }
        engine::Object* o = engine::instantiateInto(*prefab, *kept);
        if (!o) return;
        o->setName("AchievementToast");
        gToast = engine::Handle<AchievementToast>(o->GetComponent<AchievementToast>());
        if (!gToast) return;
        gToast->bindParts();
    }
    gToast->queue_.push_back(index);
    // An inactive object only queues the index. While a coroutine is running nothing is started,
    // because its loop will reach the new entry.
    if (!gToast->running_ && gToast->gameObject().activeInHierarchy()) {
        gToast->running_ = true;
        gToast->StartCoroutine(gToast->run());
    }
}

template <class T>
static engine::Handle<T> part(engine::Object& root, const char* path) {
    // A missing child or component gives an empty handle, which the code using the parts tests
    // for, so an incomplete panel still runs.
    engine::Transform* t = root.transform().find(path);
    return engine::Handle<T>(t ? t->gameObject().GetComponent<T>() : nullptr);
}

void AchievementToast::bindParts() {
    engine::Object& root = gameObject();
    if (!group) group = part<engine::ui::CanvasGroup>(root, "Panel");
    if (!picture) picture = part<engine::ui::Image>(root, "Panel/Picture");
    if (!heading) heading = part<engine::ui::Text>(root, "Panel/Heading");
    if (!label) label = part<engine::ui::Text>(root, "Panel/Name");
}

void AchievementToast::Start() {
    // Hides the panel until run() fades it in.
    if (auto* g = group.get()) g->alpha = 0;
    if (!running_ && !queue_.empty()) {
        running_ = true;
        StartCoroutine(run());
    }
}

engine::Routine AchievementToast::run() {
    while (!queue_.empty()) {
        showing_ = queue_.front();
        queue_.pop_front();
        // Awards are announced again while a save loads, before any scene has switched the
        // language table to the save's language.
        if (Const::loadLanguage && GameSaveData::current.currentLangId != engine::SystemLanguage::Unknown)
            Const::loadLanguage(GameSaveData::current.currentLangId);
        if (auto* h = heading.get()) h->text = translated(kHeading);
        if (auto* l = label.get()) l->text = translated(names()[static_cast<size_t>(showing_)]);
        if (auto* p = picture.get()) p->sprite = engine::assets().load<engine::Sprite>(picturePath(showing_));
        double start = engine::Time::realtimeSinceStartup;
        for (;;) {
            double t = engine::Time::realtimeSinceStartup - start;
            // With the times above, t = 0.175 gives 0.5, from 0.35 to 3.35 the value is 1, t = 3.6
            // gives 0.5 again, and from 3.85 on it is 0.
            float alpha = t < kFadeIn           ? static_cast<float>(t / kFadeIn)
                          : t < kFadeIn + kHold ? 1.0f
                          : t < kFadeIn + kHold + kFadeOut
                              ? static_cast<float>(1 - (t - kFadeIn - kHold) / kFadeOut)
                              : 0.0f;
            // Applied before the break, so the last pass leaves the panel fully transparent.
            if (auto* g = group.get()) g->alpha = alpha;
            if (t >= kFadeIn + kHold + kFadeOut) break;
            co_await engine::nextFrame();
        }
        showing_ = -1;
    }
    // Lets the next show() start a new coroutine.
    running_ = false;
}
