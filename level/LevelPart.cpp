#include "level/LevelPart.hpp"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/FishController.hpp"
#include "fish/GuideArrowController.hpp"
#include "fish/SmallFishController.hpp"
#include "input/MenuInput.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"
#include "world/FlowerController.hpp"

using engine::Object;
using engine::Sequence;
using engine::Transform;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

constexpr const char* kMainFishPath = "#fish_zhuyu/#fish_zhuyu";
constexpr float kControlStepSeconds = 2;  ///< each half of disableControl
constexpr float kBackToFishSeconds = 3;
constexpr float kTalkSeconds = 1;  ///< a talk line swallows presses this long
constexpr float kAutoGuideSeconds = 10;
constexpr float kAutoGuideDistance = 10;  ///< world units: nearer targets need no arrow
constexpr float kFlowerPopStep = 0.1f;    ///< seconds of growth per flower index
constexpr float kTourSeconds = 3;         ///< the marker moves of the openings

float distance2D(const Transform& a, const Transform& b) {
    return Vec2::distance(Vec2(a.position().x, a.position().y), Vec2(b.position().x, b.position().y));
}

CameraController* mainCameraController() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<CameraController>() : nullptr;
}

engine::Animator* blackStrips() {
    Object* canvas = Object::Find("Canvas");
    Transform* strips = canvas ? canvas->transform().find("blackstrips") : nullptr;
    return strips ? strips->gameObject().GetComponent<engine::Animator>() : nullptr;
}

void closeBlackStrips() {
    engine::Animator* strips = blackStrips();
    if (!strips || strips->GetInteger("state") == 0) return;
    strips->SetTrigger("close");
    strips->SetInteger("state", 0);
}

// The opacity of a sprite's material; the logo fades through it rather than the renderer colour.
Tween fadeSpriteMaterial(Object* o, float alpha, float seconds) {
    auto* sprite = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return tween::sequence();
    engine::Handle<engine::SpriteRenderer> h(sprite);
    return tween::to([h] { return h ? h->material().getColor("_Color").a : 0.0f; },
                     [h](float a) {
                         if (h)
                             h->material().setColor("_Color", h->material().getColor("_Color").withAlpha(a));
                     },
                     alpha, seconds)
        .setLink([h] { return static_cast<bool>(h); });
}

Tween movePosition(Object* o, Vec3 to, float seconds) {
    engine::Handle<Object> h(o);
    return tween::to([h] { return h ? h->transform().position() : Vec3{}; },
                     [h](Vec3 p) {
                         if (h) h->transform().setPosition(p);
                     },
                     to, seconds)
        .setLink([h] { return static_cast<bool>(h); });
}

bool nameHidden(const Object& o) { return o.name().find("[hidden]") != std::string::npos; }

// Decimal text of a camera-script parameter; a missing or malformed one is reported and reads 0,
// so a broken step shortens the tour instead of leaving the player without control.
float parameterFloat(const CameraAction& action, size_t index, const std::string& part) {
    if (index < action.parameters.size()) {
        const std::string& text = action.parameters[index];
        try {
            size_t used = 0;
            float v = std::stof(text, &used);
            if (used == text.size() && std::isfinite(v)) return v;
        } catch (const std::exception&) {
        }
    }
    engine::log::warning("Camera script of '" + part + "': parameter " + std::to_string(index) +
                         " is not a number");
    return 0;
}

std::string parameterText(const CameraAction& action, size_t index, const std::string& part) {
    if (index < action.parameters.size()) return action.parameters[index];
    engine::log::warning("Camera script of '" + part + "': parameter " + std::to_string(index) +
                         " is missing");
    return {};
}

const std::vector<std::string> kLevel2Talk = {
    "白鱼精灵：我来自下游",
    "白鱼精灵：污水吞没了我的家乡",
    "白鱼精灵：也吞没了来时的每一寸净土",
    "白鱼精灵：也许你这份力量能解开这些谜",
};
const std::vector<std::string> kLevel301Talk = {
    "白鱼精灵：我的白鱼朋友们都去了河流的下游，却再也没有回来。",
};
const std::vector<std::string> kNoTalk = {""};

// The subtitles set from code; like every shown text, each is also its translation key.
const std::string kFindExit = "找到出口";
const std::string kFindLittleFish = "找到小鱼";
const std::string kColourRule = "用相同颜色的鱼，开启对应颜色的花";
const std::string kOpenFourFlowers = "开启附近的四朵花";
const std::string kOpenMore = "我们再去多开几朵吧";
// Seconds of play a part's instruction stays on screen.
constexpr float kInstructionSeconds = 12;
const std::string kSwimLesson = "按住  <color=#00000000>$</color>  游动，按  <color=#00000000>$</color>  确认";

}  // namespace

// ---- creation and the frame ----

void LevelPart::Awake() {
    Const::gameState = gsTransition;
    if (!cameraDrager) cameraDrager = Object::Find("CameraDragger");
    if (!mainFish) mainFish = Object::Find(kMainFishPath);
    if (!gamePlay) gamePlay = Object::Find("GamePlay");
    if (!joystick)
        if (Object* j = Object::Find("MainJoystick")) joystick = j->GetComponent<engine::OnScreenJoystick>();
    if (!story)
        if (Object* canvas = Object::Find("Canvas"))
            if (Transform* s = canvas->transform().find("Story")) story = &s->gameObject();
    if (!guideArrow) guideArrow = Object::Find("guideArrow");
    if (!audio) audio = GetComponent<engine::AudioSource>();

    for (const auto& flower : flowers)
        if (auto* fc = flower ? flower->GetComponent<FlowerController>() : nullptr)
            if (fc->flowerGroupNum > 0) flowerGroup[fc->flowerGroupNum] = true;
}

void LevelPart::Update() {
    checkFlowerGroup();

    InputType input = MenuInput::inst().GetInput(0);
    FishController* fish = mainFishController();
    if (!fish || !fish->isPass) {
        if (input == InputType::button1Up) onButton1Up();
        if (input == InputType::button1Down) onButton1Down();
    }

    if (partNumber == 1 && !isStart) {
        bool titleGone = !story || !story->activeSelf();
        bool dismissed = input == InputType::Up || input == InputType::Down || input == InputType::Left ||
                         input == InputType::Right || input == InputType::button0Down ||
                         input == InputType::button1Down;
        if (titleGone || dismissed) closeTitle();
    }

    if (input == InputType::buttonR1 || input == InputType::buttonL1) doHint();
    updateAutoHint();
    updateHint();
    if (levelNumber == 100 && partNumber == 1) updateStickLesson();
}

void LevelPart::closeTitle() {
    isStart = true;
    engine::Handle<LevelPart> self(this);
    tween::sequence().appendCallback([self] {
        LevelPart* p = self.get();
        if (!p) return;
        if (Object* s = p->story.get()) s->SetActive(false);
        Const::ExitBlur(1);
        p->enableControl();
        p->LevelStart();
        Const::gameState = gsGame;
    });
}

void LevelPart::updateAutoHint() {
    if (Const::gameState != gsGame) return;
    int32_t saved = GameSaveData::current.currentLevelNumber;
    if (saved != 0 && saved != 1) return;
    autoGuideTimeOut -= engine::Time::deltaTime;
    if (autoGuideTimeOut >= 0) return;
    Transform* target = FindTargetToHint();
    Object* fish = mainFish.get();
    if (!guideArrow || !target || !fish) return;
    if (distance2D(*target, fish->transform()) <= kAutoGuideDistance) return;
    pointGuideArrow(*target);
    autoGuideTimeOut = kAutoGuideSeconds;
}

// The first stick lesson of the first tutorial: it ends once the stick has travelled enough.
void LevelPart::showTouchLesson() {
    // Touch controls are taught only to a player who has touched the screen.
    if (touchLessonShown_ || !engine::input::touchUsed()) return;
    if (engine::Animator* panel = controlsPanel()) {
        panel->SetTrigger("Joystick");
        touchLessonShown_ = true;
    }
}

void LevelPart::updateStickLesson() {
    if (operationGate <= 0) return;
    showTouchLesson();
    const MenuInput& in = MenuInput::inst();
    operationGate -= in.xAxis * in.xAxis + in.yAxis * in.yAxis;
    // Landing exactly on 0 ends it too, or the lesson would stall with nothing left to count.
    if (operationGate > 0) return;
    if (engine::Animator* panel = touchLessonShown_ ? controlsPanel() : nullptr) {
        panel->SetTrigger("close");
        panel->gameObject().SetActive(true);
    }
    Const::setSubtitle(kFindExit);
    if (Object* arrow = guideArrow.get())
        if (auto* sprite = arrow->GetComponent<engine::SpriteRenderer>()) {
            engine::Handle<engine::SpriteRenderer> h(sprite);
            tween::to([h] { return h ? h->color.a : 0.0f; },
                      [h](float a) {
                          if (h) h->color.a = a;
                      },
                      0.5f, 0.2f)
                .setLink([h] { return static_cast<bool>(h); });
        }
}

// ---- flowers and groups ----

bool LevelPart::flowerBlossomed(const Object* flower) {
    if (!flower) return false;
    engine::Animator* anim = nullptr;
    if (auto* fc = flower->GetComponent<FlowerController>()) anim = fc->flowerAnim.get();
    if (!anim) anim = flower->GetComponent<engine::Animator>();
    return anim && anim->isActiveAndEnabled() && anim->GetBool("isBlossom");
}

void LevelPart::checkFlowerGroup() {
    if (flowerGroup.empty()) return;
    for (const auto& flower : flowers) {
        auto* fc = flower ? flower->GetComponent<FlowerController>() : nullptr;
        if (!fc || fc->flowerGroupNum <= 0) continue;
        if (!flowerBlossomed(flower.get())) flowerGroup[fc->flowerGroupNum] = false;
    }
    std::vector<int32_t> groups;
    for (const auto& [group, open] : flowerGroup) groups.push_back(group);
    for (int32_t group : groups) {
        auto it = flowerGroup.find(group);
        if (it == flowerGroup.end()) continue;
        if (it->second) {
            flowerGroup.erase(it);
            groupComplete(group);
        } else {
            it->second = true;
        }
    }
}

void LevelPart::groupComplete(int32_t groupNum) {
    if (levelNumber == 2 && partNumber == 3)
        if (Object* bud = Object::Find("Part4/WhiteFlower/花苞"))
            if (auto* anim = bud->GetComponent<engine::Animator>())
                anim->SetInteger("phase", anim->GetInteger("phase") + 1);
    for (size_t i = 0; i < levelPartGroup.size(); ++i) {
        Object* sub = levelPartGroup[i].get();
        if (!sub) continue;
        if (static_cast<int32_t>(i) == groupNum - 1) {
            sub->SetActive(true);
            if (auto* part = sub->GetComponent<LevelPart>()) part->LevelPartStart();
        } else {
            sub->SetActive(false);
        }
    }
}

// ---- control ----

FishController* LevelPart::mainFishController() const {
    Object* fish = mainFish.get();
    return fish ? fish->GetComponent<FishController>() : nullptr;
}

engine::Animator* LevelPart::controlsPanel() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    Transform* panel = cam->transform().find(Const::getPlatformString("caozuo"));
    return panel ? panel->gameObject().GetComponent<engine::Animator>() : nullptr;
}

void LevelPart::enableControl() {
    Const::gameState = gsGame;
    if (auto* j = joystick.get()) j->enable = true;
    closeBlackStrips();
    if (FishController* fish = mainFishController()) fish->showCircle(true);
}

Sequence LevelPart::disableControl() {
    Const::gameState = gsTransition;
    engine::Handle<LevelPart> self(this);
    return tween::sequence()
        .appendCallback([self] {
            LevelPart* p = self.get();
            if (!p) return;
            if (auto* j = p->joystick.get()) j->enable = false;
            if (FishController* fish = p->mainFishController()) fish->showCircle(false);
        })
        .appendInterval(kControlStepSeconds)
        .appendCallback([] {
            if (engine::Animator* strips = blackStrips()) {
                strips->SetTrigger("show");
                strips->SetInteger("state", 1);
            }
        })
        .appendInterval(kControlStepSeconds);
}

// ---- hints and talk ----

Transform* LevelPart::FindTargetToHint() {
    FishController* fish = mainFishController();
    if (!fish) return nullptr;
    const Transform& from = fish->transform();

    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& h : fish->allSmallFishArray) {
        SmallFishController* sf = h.get();
        if (!sf || sf->destinationType != dtMainFish || nameHidden(sf->gameObject())) continue;
        for (const auto& flower : flowers) {
            auto* fc = flower ? flower->GetComponent<FlowerController>() : nullptr;
            if (!fc || fc->smallFishName != sf->gameObject().name() || fc->isBlossomForever) continue;
            float d = distance2D(flower->transform(), from);
            if (d >= Const::hintDistance && d < bestDistance) {
                best = &flower->transform();
                bestDistance = d;
            }
        }
    }
    if (best) return best;

    for (const auto& h : fish->allSmallFishArray) {
        SmallFishController* sf = h.get();
        if (!sf || sf->destinationType != dtNone || nameHidden(sf->gameObject())) continue;
        float d = distance2D(sf->transform(), from);
        if (d >= Const::hintDistance && d < bestDistance) {
            best = &sf->transform();
            bestDistance = d;
        }
    }
    return best;
}

void LevelPart::pointGuideArrow(Transform& target) {
    Object* arrow = guideArrow.get();
    if (!arrow) return;
    if (auto* guide = arrow->GetComponent<GuideArrowController>()) {
        guide->dest = &target.gameObject();
        guide->updateGuidePos();
    }
    if (auto* anim = arrow->GetComponent<engine::Animator>()) anim->SetTrigger("ShowGuide");
}

void LevelPart::doHint() {
    Transform* target = FindTargetToHint();
    if (guideArrow && target) pointGuideArrow(*target);
}

const std::vector<std::string>& LevelPart::texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out = {kFindExit, kFindLittleFish, kColourRule, kOpenFourFlowers, kOpenMore};
        out.insert(out.end(), kLevel2Talk.begin(), kLevel2Talk.end());
        out.insert(out.end(), kLevel301Talk.begin(), kLevel301Talk.end());
        return out;
    }();
    return all;
}

const std::vector<std::string>& LevelPart::talkLines() const {
    if (levelNumber == 2 && partNumber == 6) return kLevel2Talk;
    if (levelNumber == 301 && partNumber == 5) return kLevel301Talk;
    return kNoTalk;
}

bool LevelPart::playTalk() {
    if (displaying) return true;
    const auto& lines = talkLines();
    if (nextTalk < 0 || nextTalk >= static_cast<int32_t>(lines.size())) {
        Const::setSubtitle("");
        return false;
    }
    displaying = true;
    Const::setSubtitle(lines[nextTalk]);
    engine::Handle<LevelPart> self(this);
    tween::delayedCall(kTalkSeconds, [self] {
        if (LevelPart* p = self.get()) {
            p->displaying = false;
            ++p->nextTalk;
        }
    });
    return true;
}

// ---- step operations ----

Tween LevelPart::MoveZoom(const std::string& shouhu, float duration, float /*zoom*/) {
    Sequence seq = tween::sequence();
    Object* target = Object::Find(shouhu);
    Object* dragger = cameraDrager.get();
    if (!target) {
        engine::log::warning("Camera move of '" + gameObject().name() + "': no object '" + shouhu + "'");
        return seq;
    }
    if (dragger) seq.append(movePosition(dragger, target->transform().position(), duration));
    return seq;
}

Tween LevelPart::BackToMainFish() {
    engine::Handle<LevelPart> self(this);
    return tween::sequence()
        .appendCallback([self] {
            LevelPart* p = self.get();
            Object* fish = p ? p->mainFish.get() : nullptr;
            Object* dragger = p ? p->cameraDrager.get() : nullptr;
            if (fish && dragger) movePosition(dragger, fish->transform().position(), kBackToFishSeconds);
        })
        .appendInterval(kBackToFishSeconds);
}

Tween LevelPart::SetBlackFish(const std::string& shouhu) {
    engine::Handle<LevelPart> self(this);
    return tween::sequence().appendCallback([self, shouhu] {
        LevelPart* p = self.get();
        Object* fish = p ? p->blackFish.get() : nullptr;
        if (!fish) return;
        if (Transform* parent = fish->transform().parent()) parent->gameObject().SetActive(true);
        // The black fish belongs to a later layer; its destination is written through its
        // registered field so this step works whatever the field's reference kind.
        const engine::TypeInfo* type = engine::types().find("BlackFishController");
        const engine::FieldInfo* field = type ? type->findField("destPoint") : nullptr;
        Object* point = Object::Find(shouhu);
        if (!field || !point) return;
        for (const auto& c : fish->components()) {
            void* controller = type->cast(c.get());
            if (!controller) continue;
            engine::LoadContext ctx;
            ctx.resolver = [point](const std::string&) { return point; };
            field->read(controller, engine::json(point->transform().path()), ctx, "destPoint");
            for (auto& fix : ctx.fixups) fix();
        }
    });
}

Sequence LevelPart::LoadFlowers() {
    engine::Handle<LevelPart> self(this);
    Sequence seq = tween::sequence().appendCallback([self] {
        LevelPart* p = self.get();
        engine::AudioSource* source = p ? p->audio.get() : nullptr;
        if (!source || p->loadFlowerSound.empty()) return;
        source->clip = p->loadFlowerSound[0];
        source->Play();
    });
    seq.appendInterval(0.5f);
    bool first = true;
    for (size_t i = 0; i < flowers.size(); ++i) {
        Object* flower = flowers[i].get();
        if (!flower) continue;
        Transform& grown = flower->transform().parent() ? *flower->transform().parent() : flower->transform();
        grown.setLocalScale(Vec3(0, 0, 0));
        engine::Handle<Object> h(&grown.gameObject());
        Tween grow = tween::to([h] { return h ? h->transform().localScale() : Vec3{}; },
                               [h](Vec3 s) {
                                   if (h) h->transform().setLocalScale(s);
                               },
                               Vec3(1, 1, 1), static_cast<float>(i + 1) * kFlowerPopStep)
                         .setLink([h] { return static_cast<bool>(h); });
        if (first)
            seq.append(grow);
        else
            seq.join(grow);
        first = false;
    }
    seq.appendInterval(1);
    return seq;
}

void LevelPart::LookMainFish() {
    if (CameraController* cam = mainCameraController()) cam->Player = mainFish;
    enableControl();
}

void LevelPart::Freedom() {
    Object* dragger = cameraDrager.get();
    Object* fish = mainFish.get();
    if (dragger && fish) dragger->transform().setPosition(fish->transform().position());
    if (CameraController* cam = mainCameraController()) cam->Player = cameraDrager;
}

// ---- openings ----

void LevelPart::LevelPartStart() {
    if (levelNumber == 101 && partNumber == 2) buildGateTour("#shouhu5", kOpenMore);
    if (levelNumber == 1 && partNumber == 2) buildLevel1Ending();
    buildCameraScript();
}

Sequence LevelPart::buildCameraScript() {
    if (cameraAction.empty()) return {};
    Sequence seq = tween::sequence();
    engine::Handle<LevelPart> self(this);
    const std::string& part = gameObject().name();
    for (const CameraAction& action : cameraAction) {
        switch (action.actionType) {
            case CameraActionType::None:
                break;
            case CameraActionType::MoveZoom:
                seq.append(MoveZoom(parameterText(action, 0, part), parameterFloat(action, 1, part),
                                    parameterFloat(action, 2, part)));
                break;
            case CameraActionType::Invoke: {
                std::string method = parameterText(action, 0, part);
                seq.appendCallback([self, method] {
                    LevelPart* p = self.get();
                    if (p && !engine::types().invoke(*p, method))
                        engine::log::warning("Camera script of '" + p->gameObject().name() +
                                             "': no method '" + method + "'");
                });
                break;
            }
            case CameraActionType::Delay:
                seq.appendInterval(std::max(0.0f, parameterFloat(action, 0, part)));
                break;
            case CameraActionType::SetBlackFish:
                seq.append(SetBlackFish(parameterText(action, 0, part)));
                break;
            case CameraActionType::LoadFlowers:
                seq.append(LoadFlowers());
                break;
            case CameraActionType::BackToMainFish:
                seq.append(BackToMainFish());
                break;
            case CameraActionType::LookMainFish:
                seq.appendCallback([self] {
                    if (LevelPart* p = self.get()) p->LookMainFish();
                });
                break;
            case CameraActionType::SetSubtitle: {
                std::string key = parameterText(action, 0, part);
                seq.appendCallback([key] { Const::setSubtitle(key); });
                break;
            }
            case CameraActionType::Freedom:
                Freedom();
                break;
            case CameraActionType::DisableControl:
                seq.append(disableControl());
                break;
        }
    }
    return seq;
}

// The shared tour of a gate opening: out to a marker, the gate opens, back to the fish.
void LevelPart::buildGateTour(const std::string& marker, const std::string& subtitle) {
    Freedom();
    engine::Handle<LevelPart> self(this);
    tween::sequence()
        .append(disableControl())
        .append(MoveZoom(marker, kTourSeconds, 0))
        .appendCallback([subtitle] {
            Const::setSubtitle(subtitle);
            if (openLevelGate) openLevelGate();
        })
        .appendInterval(6)
        .append(BackToMainFish())
        .appendCallback([self] {
            if (LevelPart* p = self.get()) p->LookMainFish();
        });
}

// Level 1 closes on the logo; the next release of the confirm button ends the level.
void LevelPart::buildLevel1Ending() {
    if (Object* arrows = Object::Find("GuideArrows")) arrows->SetActive(false);
    Freedom();
    Const::setSubtitle("");
    engine::Handle<LevelPart> self(this);
    Object* logo = Object::Find("logo");
    engine::Handle<Object> logoHandle(logo);
    tween::sequence()
        .append(disableControl())
        .appendCallback([self] {
            if (LevelPart* p = self.get())
                if (FishController* fish = p->mainFishController()) fish->destinationType = dtPatrol;
        })
        .append(MoveZoom("#shouhu1", kTourSeconds, 0))
        .appendInterval(1)
        .appendCallback([logoHandle] {
            closeBlackStrips();
            if (Object* l = logoHandle.get())
                if (auto* source = l->GetComponent<engine::AudioSource>()) source->Play();
        })
        .append(fadeSpriteMaterial(logo, 1, 1))
        .appendCallback([self] {
            if (LevelPart* p = self.get()) p->level1Pass = true;
        });
}

void LevelPart::LevelStart() {
    if (levelNumber == 100 && partNumber == 1) {
        showTouchLesson();
        // The on-screen stick only speaks to touch; the line names the keys or buttons as well.
        Const::setSubtitle(kSwimLesson);
    } else if (levelNumber == 101 && partNumber == 1) {
        showHint(kFindLittleFish);
    } else if (levelNumber == 1 && partNumber == 1) {
        showHint(kColourRule);
        fadeSpriteMaterial(Object::Find("logo"), 0, 0.1f);
    } else if (levelNumber == 2 && partNumber == 1) {
        showHint(kOpenFourFlowers);
    }
}

void LevelPart::showHint(const std::string& key) {
    Const::setSubtitle(key);
    hint_ = key;
    hintSeconds_ = 0;
    hintLinks_ = GameSaveData::current.smallFishLinkedTimes;
}

// A hint goes once it is done: finding the little fish ends when one joins, a part's
// instruction once it has been read. A line that replaced it in the meantime stays.
void LevelPart::updateHint() {
    if (hint_.empty() || Const::gameState != gsGame) return;
    hintSeconds_ += engine::Time::deltaTime;
    const bool done = hint_ == kFindLittleFish ? GameSaveData::current.smallFishLinkedTimes > hintLinks_
                                               : hintSeconds_ > kInstructionSeconds;
    if (!done) return;
    Object* line = Object::Find("Canvas/Subtitle");
    auto* text = line ? line->GetComponent<engine::ui::Text>() : nullptr;
    const std::string shown = Const::textLookup ? Const::textLookup(hint_) : hint_;
    if (text && text->text == shown) Const::setSubtitle("");
    hint_.clear();
}

// ---- button actions ----

void LevelPart::onButton1Down() {}

void LevelPart::onButton1Up() {
    if (levelNumber == 1 && partNumber == 2 && level1Pass) {
        level1Pass = false;
        endLevel1();
    } else if (levelNumber == 999 && partNumber == 2) {
        fadeOutBgm();
        Const::loadNextScene("LogoScene", true);
    }
}

// The first level always records the same result, whatever an earlier play left.
void LevelPart::endLevel1() {
    Const::updateGameProgress(1.0f / 9.0f);
    auto& records = GameSaveData::current.levelSaveDatas;
    if (records.empty()) records.resize(1);
    auto result = std::make_shared<LevelSaveData>();
    result->maxFlowerBlossom = 8;
    result->starts.push_back(1);
    // Finishing the first level passes it: a record with no pass would read as a level never
    // played (achievements and the level select count passes).
    result->levelPassedNum = 1;
    records[0] = result;
    if (Object* manager = Object::Find("GameDataManager"))
        if (auto* data = manager->GetComponent<GameDataManager>()) data->MenuSave(false, true);
    fadeOutBgm();
    Const::loadNextScene("level2", true);
}

void LevelPart::fadeOutBgm() {
    Object* bgm = Object::Find("BGM");
    auto* source = bgm ? bgm->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    engine::Handle<engine::AudioSource> h(source);
    engine::Handle<Object> bgmHandle(bgm);
    tween::to([h] { return h ? h->volume : 0.0f; },
              [h](float v) {
                  if (h) h->volume = v;
              },
              0.0f, 1.0f)
        .setUpdate(true)
        .setLink([h] { return static_cast<bool>(h); })
        .onComplete([bgmHandle] {
            if (Object* o = bgmHandle.get()) Object::Destroy(o);
        });
}
