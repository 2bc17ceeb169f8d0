/*
 * Runs one part of a level, from its opening through input, hints and flower groups to its
 * scripted ending. LevelPartStart picks the opening by levelNumber and partNumber and builds tween
 * sequences, whose callbacks look the part up again through a handle because it may be gone by
 * then. Tours share one shape: Freedom gives the camera to the dragger, disableControl locks the
 * player, MoveZoom moves the dragger, and LookMainFish hands camera and control back. Update polls
 * the buttons and drives the charge and the timers. Const::gameState ties these together, since
 * the hint timers run only in gsGame.
 */
#include "level/LevelPart.hpp"

#include <algorithm>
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
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Text.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/FishController.hpp"
#include "fish/GuideArrowController.hpp"
#include "fish/SmallFishController.hpp"
#include "input/MenuInput.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"
#include "world/FlowerBase.hpp"
#include "world/FlowerController.hpp"
#include "world/FlyBeansController.hpp"
#include "world/GameEvents.hpp"
#include "world/Level8WhiteGuide.hpp"
#include "world/OpenGateController.hpp"
#include "world/OpenIronGateController.hpp"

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
constexpr float kAutoGuideDistance = 10;   ///< world units: nearer targets need no arrow
constexpr float kFlowerPopStep = 0.1f;     ///< seconds of growth per flower index
constexpr int32_t kCompletionStar = 4;     ///< the star the result screen gives for 100 %
constexpr float kTourSeconds = 3;          ///< the marker moves of the openings
constexpr float kChargeSeconds = 3;        ///< the confirm button held this long charges the power
constexpr float kChargeSettleSeconds = 1;  ///< from a full charge to the next part
constexpr float kChargeFxLinger = 1;       ///< a dropped charge effect fades out this long
constexpr float kLotusPopSeconds = 0.3f;   ///< real time: the bud shrinks, the lotus grows
constexpr float kLotusScale = 4;
constexpr float kLotusOpenSeconds = 2;  ///< the petals' "_FX_open" from 0 to 2
constexpr float kBeanRingRadius = 6;    ///< world units
constexpr int32_t kLotusBeans = 20;
constexpr float kGateStepSeconds = 1;  ///< between a gear lighting and its gate opening
// The $ has a fully transparent colour, so it only holds the place for the key's picture.
// showTalkContinue appends the same marker to a talk line.
const std::string kHoldToCharge = "(按住  <color=#00000000>$</color>  键)";

// Depth is left out, so objects on different layers compare by what the player sees: (0, 0, -10)
// and (3, 4, 0) are 5 apart.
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

// The "state" integer remembers whether the strips are showing. The early return lets
// enableControl call this on every path without firing "close" at strips that are already shut.
void closeBlackStrips() {
    engine::Animator* strips = blackStrips();
    if (!strips || strips->GetInteger("state") == 0) return;
    strips->SetTrigger("close");
    strips->SetInteger("state", 0);
}

// The opacity of a sprite's material; the logo fades through it rather than the renderer colour.
Tween fadeSpriteMaterial(Object* o, float alpha, float seconds) {
    auto* sprite = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    // An empty sequence can still be appended, so a missing object or sprite costs the caller its
    // fade but not the steps after it.
    if (!sprite) return tween::sequence();
    return tween::materialAlpha(*sprite, alpha, seconds);
}

// The marker may stand anywhere in the name. FindTargetToHint passes over such fish both as
// followers and as targets.
bool nameHidden(const Object& o) { return o.name().find("[hidden]") != std::string::npos; }

// Decimal text of a camera-script parameter; a missing or malformed one is reported and reads 0,
// so a broken step shortens the tour instead of leaving the player without control.
float parameterFloat(const CameraAction& action, size_t index, const std::string& part) {
    if (index < action.parameters.size()) {
        const std::string& text = action.parameters[index];
        try {
            size_t used = 0;
            float v = std::stof(text, &used);
            // std::stof stops at the first character it cannot use: "3s" reads as 3 with one of
            // two characters used, and is refused here. It also accepts "inf" and "nan", which as
            // a duration or delay would wreck the sequence, hence the isfinite test.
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
const std::string kSwimLesson =
    "按住  <color=#00000000>$</color>  游动，按  <color=#00000000>$</color>  确认";

}  // namespace

// ---- creation and the frame ----

void LevelPart::Awake() {
    // Creating a part suspends play. The hint timers stand still until closeTitle or enableControl
    // switches the state to gsGame.
    Const::gameState = gsTransition;
    // A reference set in the scene wins; the lookups by name only fill the empty ones.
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

    // Group numbers start at 1, and 0 or less means the flower belongs to no group. True here does
    // not say that the group is open: it is the assumption each pass of checkFlowerGroup begins
    // with and tries to disprove.
    for (const auto& flower : flowers)
        if (auto* fc = flower ? flower->GetComponent<FlowerController>() : nullptr)
            if (fc->flowerGroupNum > 0) flowerGroup[fc->flowerGroupNum] = true;
}

void LevelPart::Update() {
    checkFlowerGroup();

    InputType input = MenuInput::inst().GetInput(0);
    FishController* fish = mainFishController();
    // Only a fish with isPass set shuts the buttons out; with no main fish at all they still get
    // through.
    if (!fish || !fish->isPass) {
        if (input == InputType::button1Up) onButton1Up();
        if (input == InputType::button1Down) onButton1Down();
    }

    // Without a card on screen this fires in the first Update, so control and LevelStart do not
    // depend on a card being there. The press that dismisses a card has already been through
    // onButton1Down in the same frame.
    if (partNumber == 1 && !isStart) {
        bool titleGone = !story || !story->activeSelf();
        bool dismissed = input == InputType::Up || input == InputType::Down || input == InputType::Left ||
                         input == InputType::Right || input == InputType::button0Down ||
                         input == InputType::button1Down;
        if (titleGone || dismissed) closeTitle();
    }

    if (input == InputType::buttonR1 || input == InputType::buttonL1) doHint();
    updateCharge();
    updateAutoHint();
    updateHint();
    if (levelNumber == 100 && partNumber == 1) updateStickLesson();
}

void LevelPart::closeTitle() {
    // Set here and not in the callback: if the sequence ran it only in a later frame, the next
    // Update would otherwise queue a second closing.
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
        // Last: a tour takes control away again until it is over.
        if (p->openingAfterTitle) {
            p->openingAfterTitle = false;
            p->LevelPartStart();
        }
    });
}

// Works only while the save's currentLevelNumber is 0 or 1. The countdown restarts only after the
// arrow has been shown. If time runs out while the target is within 10 units, or there is none,
// the test repeats each frame, and the arrow appears as soon as a target is far enough away.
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
    // The flag is set only once the panel was found and triggered. updateStickLesson calls this
    // every frame while the lesson lasts, so a panel that is not there yet is tried again, and a
    // player who first touches the screen halfway through gets the lesson then.
    if (engine::Animator* panel = controlsPanel()) {
        panel->SetTrigger("Joystick");
        touchLessonShown_ = true;
    }
}

void LevelPart::updateStickLesson() {
    if (operationGate <= 0) return;
    showTouchLesson();
    const MenuInput& in = MenuInput::inst();
    // Takes off the squared length of the stick each frame: one axis at 1 costs 1, at 0.5 only
    // 0.25. Small movements therefore count for little, and a resting stick for nothing.
    operationGate -= in.xAxis * in.xAxis + in.yAxis * in.yAxis;
    // Landing exactly on 0 ends it too, or the lesson would stall with nothing left to count.
    if (operationGate > 0) return;
    // The panel was opened only if the touch lesson was shown, so a player on keys or a pad has
    // nothing to close. The subtitle changes for everyone.
    if (engine::Animator* panel = touchLessonShown_ ? controlsPanel() : nullptr) {
        panel->SetTrigger("close");
        panel->gameObject().SetActive(true);
    }
    Const::setSubtitle(kFindExit);
    if (Object* arrow = guideArrow.get())
        if (auto* sprite = arrow->GetComponent<engine::SpriteRenderer>()) tween::fade(*sprite, 0.5f, 0.2f);
}

// ---- flowers and groups ----

bool LevelPart::flowerBlossomed(const Object* flower) {
    // The controller's own animator is asked first; the object's animator serves flowers that have
    // no controller or whose controller names none. An inactive or disabled animator counts as
    // closed, whatever its "isBlossom" says. GamePlay::isPartComplete uses the same test, so
    // groups and parts agree on what is open.
    if (!flower) return false;
    engine::Animator* anim = nullptr;
    if (auto* fc = flower->GetComponent<FlowerController>()) anim = fc->flowerAnim.get();
    if (!anim) anim = flower->GetComponent<engine::Animator>();
    return anim && anim->isActiveAndEnabled() && anim->GetBool("isBlossom");
}

// Works in two passes over entries that are true on entry. The first sets a group to false as soon
// as one of its flowers is closed; the second completes and removes the groups still true and
// resets the others to true for the next call. With group 1 fully open and group 2 half open, 1 is
// completed and erased, while 2 goes to false and back to true.
void LevelPart::checkFlowerGroup() {
    if (flowerGroup.empty()) return;
    for (const auto& flower : flowers) {
        auto* fc = flower ? flower->GetComponent<FlowerController>() : nullptr;
        if (!fc || fc->flowerGroupNum <= 0) continue;
        if (!flowerBlossomed(flower.get())) flowerGroup[fc->flowerGroupNum] = false;
    }
    std::vector<int32_t> groups;
    // The numbers are copied because erasing from the map while looping over it would invalidate
    // the loop's iterator. Each number is then looked up afresh, in case an earlier completion
    // changed the map.
    for (const auto& [group, open] : flowerGroup) groups.push_back(group);
    for (int32_t group : groups) {
        auto it = flowerGroup.find(group);
        if (it == flowerGroup.end()) continue;
        if (it->second) {
            // Erased before the call, so that a check reached from inside groupComplete cannot
            // complete the same group again.
            flowerGroup.erase(it);
            groupComplete(group);
        } else {
            it->second = true;
        }
    }
}

void LevelPart::groupComplete(int32_t groupNum) {
    // In this part each completed group moves the bud one phase further; the bud itself stands in
    // Part4, where buildWhiteLotus later opens it.
    if (levelNumber == 2 && partNumber == 3)
        if (Object* bud = Object::Find("Part4/WhiteFlower/花苞"))
            if (auto* anim = bud->GetComponent<engine::Animator>())
                anim->SetInteger("phase", anim->GetInteger("phase") + 1);
    for (size_t i = 0; i < levelPartGroup.size(); ++i) {
        Object* sub = levelPartGroup[i].get();
        if (!sub) continue;
        // Groups count from 1 and the list from 0: group 2 wakes and starts entry 1 and hides all
        // the others. A group number beyond the list hides every entry.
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

// The counterpart of disableControl, but immediate. It also suits a part that never lost control,
// as when closeTitle calls it, since strips that are not showing are left alone.
void LevelPart::enableControl() {
    Const::gameState = gsGame;
    if (auto* j = joystick.get()) j->enable = true;
    closeBlackStrips();
    if (FishController* fish = mainFishController()) fish->showCircle(true);
}

// The state changes as soon as this is called, even if the returned sequence is placed late in a
// longer one. The stick and the circle go when the sequence plays and the strips 2 seconds later,
// so whatever the caller appends begins after 4 seconds.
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
    // Searches in two passes. The first looks for the nearest flower of this part that still needs
    // one of the fish following the main fish, matched by name. Only if there is none does the
    // second look for the nearest fish with no destination. Both skip what is closer than
    // Const::hintDistance: were that 5, flowers at 3, 8 and 12 would give the one at 8.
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
        // The target goes in before updateGuidePos, and the animation is triggered last, so the
        // arrow is not shown while it still belongs to the previous target.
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
        std::vector<std::string> out = {kFindExit,        kFindLittleFish, kColourRule,
                                        kOpenFourFlowers, kOpenMore,       kHoldToCharge};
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

// Returns true while a line is up or has just been started, and false once none is left, which
// talkFollowUp takes as the end of the talk. During a line's first second presses get true without
// advancing, because nextTalk moves only when that second is over. With four lines and nextTalk at
// 0, the opening shows the first, three presses show the others and the fourth gets false.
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
            showTalkContinue();
        }
    });
    return true;
}

// The line has had its second: the confirm key's picture after it tells the player a press goes on.
void LevelPart::showTalkContinue() {
    Object* line = Object::Find("Canvas/Subtitle");
    auto* text = line ? line->GetComponent<engine::ui::Text>() : nullptr;
    // An empty text means the line was cleared during its second, and a $ means a key picture is
    // already there; neither gets another marker.
    if (!text || text->text.empty() || text->text.find('$') != std::string::npos) return;
    text->text += "  <color=#00000000>$</color>";
}

// ---- step operations ----

Tween LevelPart::MoveZoom(const std::string& shouhu, float duration, float /*zoom*/) {
    Sequence seq = tween::sequence();
    // The marker's position is read while the sequence is being built, so the move goes to where
    // the marker stood at that time. An unknown name yields an empty step, and the rest of the
    // tour still plays, down to the step that gives control back.
    Object* target = Object::Find(shouhu);
    Object* dragger = cameraDrager.get();
    if (!target) {
        engine::log::warning("Camera move of '" + gameObject().name() + "': no object '" + shouhu + "'");
        return seq;
    }
    if (dragger) seq.append(tween::move(*dragger, target->transform().position(), duration));
    return seq;
}

Tween LevelPart::BackToMainFish() {
    engine::Handle<LevelPart> self(this);
    // Here the fish's position is read when the step plays, unlike in MoveZoom, because the fish
    // may have drifted during the tour. The move is a tween of its own, outside the sequence; the
    // interval of the same 3 seconds keeps the next step waiting for it.
    return tween::sequence()
        .appendCallback([self] {
            LevelPart* p = self.get();
            Object* fish = p ? p->mainFish.get() : nullptr;
            Object* dragger = p ? p->cameraDrager.get() : nullptr;
            if (fish && dragger) tween::move(*dragger, fish->transform().position(), kBackToFishSeconds);
        })
        .appendInterval(kBackToFishSeconds);
}

Tween LevelPart::SetBlackFish(const std::string& shouhu) {
    engine::Handle<LevelPart> self(this);
    return tween::sequence().appendCallback([self, shouhu] {
        LevelPart* p = self.get();
        Object* fish = p ? p->blackFish.get() : nullptr;
        if (!fish) return;
        // The parent is woken even if the point cannot be found; only the new destination then
        // stays unset. Both lookups happen when the step plays, not when it is built.
        if (Transform* parent = fish->transform().parent()) parent->gameObject().SetActive(true);
        Object* point = Object::Find(shouhu);
        if (auto* controller = fish->GetComponent<BlackFishController>(); controller && point)
            controller->destPoint = point;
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
    // Kept apart from the index because the first entry may be gone: the first flower that exists
    // has to be appended, and only then do the others have a step to join.
    bool first = true;
    for (size_t i = 0; i < flowers.size(); ++i) {
        Object* flower = flowers[i].get();
        if (!flower) continue;
        Transform& grown = flower->transform().parent() ? *flower->transform().parent() : flower->transform();
        // Takes effect as soon as the sequence is built, so the flowers are out of sight during
        // any steps before this one. The parent is scaled where there is one, so that whatever
        // hangs beside the flower grows with it.
        grown.setLocalScale(Vec3(0, 0, 0));
        // All flowers begin together and later ones take longer: index 0 needs 0.1 seconds, index
        // 2 needs 0.3. The step lasts as long as the last flower does.
        Tween grow =
            tween::scale(grown.gameObject(), Vec3(1, 1, 1), static_cast<float>(i + 1) * kFlowerPopStep);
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
    // The dragger is brought to the fish before the camera changes over to it. Otherwise the view
    // would swing to wherever the last tour left the dragger.
    if (dragger && fish) dragger->transform().setPosition(fish->transform().position());
    if (CameraController* cam = mainCameraController()) cam->Player = cameraDrager;
}

// ---- openings ----

void LevelPart::LevelPartStart() {
    if (levelNumber == 101 && partNumber == 2) buildGateTour("#shouhu5", kOpenMore);
    if (levelNumber == 3 && partNumber == 2) buildGateTour("#shouhu1", "");
    if (levelNumber == 301 && partNumber == 2) buildSecondSceneGateTour();
    if (levelNumber == 1 && partNumber == 2) buildLevel1Ending();
    if (isChargePart()) buildChargeSetup();
    if ((levelNumber == 2 && partNumber == 5) || (levelNumber == 301 && partNumber == 4)) buildWhiteLotus();
    if (isTalkPart()) playTalk();
    // Starts a sequence of its own, so a part with both a coded opening and a camera script plays
    // the two side by side. A script must not repeat what the coded opening already does.
    buildCameraScript();
}

Sequence LevelPart::buildCameraScript() {
    if (cameraAction.empty()) return {};
    Sequence seq = tween::sequence();
    engine::Handle<LevelPart> self(this);
    const std::string& part = gameObject().name();
    // Parameters are read here, while building, so a bad one is reported when the part starts and
    // not when its step comes up. Most steps act only when the sequence reaches them.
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
                // The method is found by name when the step plays. An unknown name is logged and
                // the script goes on.
                seq.appendCallback([self, method] {
                    LevelPart* p = self.get();
                    if (p && !engine::types().invoke(*p, method))
                        engine::log::warning("Camera script of '" + p->gameObject().name() +
                                             "': no method '" + method + "'");
                });
                break;
            }
            case CameraActionType::Delay:
                // A negative delay counts as 0, and so does a malformed one, which parameterFloat
                // has already reported.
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
                // A part found complete when it starts ends at once; its line must not then replace
                // the next part's (the charge prompt after flowers opened ahead of time).
                seq.appendCallback([self, key] {
                    if (LevelPart* p = self.get(); p && p->gameObject().activeInHierarchy())
                        Const::setSubtitle(key);
                });
                break;
            }
            case CameraActionType::Freedom:
                // Acts right away, not at its place in the script: the camera is with the dragger
                // before the first step plays, wherever this entry stands in the list.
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
    // The tour lasts 16 seconds: 4 to take control away, 3 out to the marker, 6 at the gate and 3
    // back. Freedom comes first because MoveZoom moves only the dragger; the camera sees nothing
    // of the tour unless it follows that.
    Freedom();
    engine::Handle<LevelPart> self(this);
    tween::sequence()
        .append(disableControl())
        .append(MoveZoom(marker, kTourSeconds, 0))
        .appendCallback([subtitle] {
            Const::setSubtitle(subtitle);
            GameEvents::openCurrent();
        })
        .appendInterval(6)
        .append(BackToMainFish())
        .appendCallback([self] {
            if (LevelPart* p = self.get()) p->LookMainFish();
        });
}

// Level 1 closes on the logo; the next release of the confirm button ends the level.
void LevelPart::buildLevel1Ending() {
    // level1Pass is set only after the lock (4 seconds), the move (3), the pause (1) and the fade
    // (1). For these 9 seconds onButton1Up ignores a release, so the logo cannot be skipped.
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
            // Only the strips go. enableControl is not called, so the stick stays off and the
            // state stays gsTransition while the logo is up.
            closeBlackStrips();
            if (Object* l = logoHandle.get())
                if (auto* source = l->GetComponent<engine::AudioSource>()) source->Play();
        })
        .append(fadeSpriteMaterial(logo, 1, 1))
        .appendCallback([self] {
            if (LevelPart* p = self.get()) p->level1Pass = true;
        });
}

// closeTitle calls this once the card is gone and before a postponed opening. Level 100's line is
// set directly, not through showHint, so no timer clears it; updateStickLesson replaces it when
// the lesson is done. The others expire through updateHint.
void LevelPart::LevelStart() {
    if (levelNumber == 100 && partNumber == 1) {
        showTouchLesson();
        // The on-screen stick only speaks to touch; the line names the keys or buttons as well.
        Const::setSubtitle(kSwimLesson);
    } else if (levelNumber == 101 && partNumber == 1) {
        showHint(kFindLittleFish);
    } else if (levelNumber == 1 && partNumber == 1) {
        showHint(kColourRule);
        // buildLevel1Ending fades the same logo back in, so it has to be invisible while the level
        // is played.
        fadeSpriteMaterial(Object::Find("logo"), 0, 0.1f);
    } else if (levelNumber == 2 && partNumber == 1) {
        showHint(kOpenFourFlowers);
    }
}

void LevelPart::showHint(const std::string& key) {
    Const::setSubtitle(key);
    hint_ = key;
    hintSeconds_ = 0;
    // A snapshot, so that updateHint can tell a fish that joins from now on from those linked
    // earlier: taken at 4, the hint ends when the count reaches 5.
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
    // The line on screen is the translated one, so the key goes through the same lookup before the
    // two are compared; comparing the bare key would fail in a translated game. The hint is
    // forgotten either way.
    const std::string shown = Const::textLookup ? Const::textLookup(hint_) : hint_;
    if (text && text->text == shown) Const::setSubtitle("");
    hint_.clear();
}

// ---- button actions ----

void LevelPart::onButton1Down() {
    if (isChargePart()) startCharge();
    if (isTalkPart()) talkFollowUp();
}

void LevelPart::onButton1Up() {
    if (isChargePart()) releaseCharge();
    if (levelNumber == 1 && partNumber == 2 && level1Pass) {
        // Cleared before anything else, so that another release during the fade to the next scene
        // does not write the record and load the scene twice.
        level1Pass = false;
        endLevel1();
    } else if (levelNumber == 999 && partNumber == 2) {
        Const::fadeOutMusic();
        Const::loadNextScene("LogoScene", true);
    }
}

// The first level always records its eight blossoms and star 1, whatever an earlier play left.
// Its exit has just written what was collected out of how much, the pass and the completion
// star: those are kept, so the result screen's 100 % survives the closing.
void LevelPart::endLevel1() {
    Const::updateGameProgress(1.0f / 9.0f);
    auto& records = GameSaveData::current.levelSaveDatas;
    if (records.empty()) records.resize(1);
    // The record is built anew, so replays cannot pile up duplicate stars: the list ends as 1, or
    // as 1 and 4. The fields that are to survive must be copied here; all others fall back to
    // their defaults.
    auto result = std::make_shared<LevelSaveData>();
    if (const std::shared_ptr<LevelSaveData>& exit = records[0]) {
        result->collected = exit->collected;
        result->collectTotal = exit->collectTotal;
        result->levelPassedNum = exit->levelPassedNum;
    }
    result->maxFlowerBlossom = 8;
    result->starts.push_back(1);
    const bool completed = records[0] && std::find(records[0]->starts.begin(), records[0]->starts.end(),
                                                   kCompletionStar) != records[0]->starts.end();
    if (completed) result->starts.push_back(kCompletionStar);
    // Finishing the first level passes it: a record with no pass would read as a level never
    // played (achievements and the level select count passes).
    result->levelPassedNum = std::max(result->levelPassedNum, 1);
    // The old record has been read for its completion star by now, and MenuSave below has to find
    // the new one in place.
    records[0] = result;
    if (Object* manager = Object::Find("GameDataManager"))
        if (auto* data = manager->GetComponent<GameDataManager>()) data->MenuSave(false, true);
    Const::fadeOutMusic();
    Const::loadNextScene("level2", true);
}

// ---- the black fish levels: the second scene's gate, the charge, the white lotus, the talk ----

bool LevelPart::isChargePart() const {
    // Level 2 and scene 301 share the stages charge, lotus and talk: parts 4, 5 and 6 in the one,
    // 3, 4 and 5 in the other. Shifting a part means changing these checks, the lotus test in
    // LevelPartStart and talkLines together.
    return (levelNumber == 2 && partNumber == 4) || (levelNumber == 301 && partNumber == 3);
}

bool LevelPart::isTalkPart() const {
    return (levelNumber == 2 && partNumber == 6) || (levelNumber == 301 && partNumber == 5);
}

namespace {

BlackFishController* blackFishOf(const LevelPart& part) {
    Object* fish = part.blackFish.get();
    return fish ? fish->GetComponent<BlackFishController>() : nullptr;
}

void setMainFishCollider(const LevelPart& part, bool on) {
    if (Object* fish = part.mainFish.get())
        if (auto* collider = fish->GetComponent<engine::Collider2D>()) collider->setEnabled(on);
}

void stopParticles(Object& effect) {
    for (auto* particles : effect.GetComponentsInChildren<engine::ParticleSystem>(true)) particles->Stop();
}

}  // namespace

// Level 3's second scene opens its first gate straight away rather than through the gate event.
void LevelPart::buildSecondSceneGateTour() {
    Freedom();
    engine::Handle<LevelPart> self(this);
    tween::sequence()
        .append(disableControl())
        .append(MoveZoom("#shouhu1", kTourSeconds, 0))
        .appendCallback([] {
            Const::setSubtitle("");
            if (Object* gate = Object::Find("Gate1"))
                if (auto* opener = gate->GetComponent<OpenGateController>()) opener->DirectOpen();
        })
        .appendInterval(6)
        .append(BackToMainFish())
        .appendCallback([self] {
            if (LevelPart* p = self.get()) p->LookMainFish();
        });
}

// The main fish is brought face to face with the black fish at "#shouhu3", then the player
// is asked to hold the confirm button. Its collider is off so the black fish cannot take it.
void LevelPart::buildChargeSetup() {
    // The collider stays off beyond this part. The last step of buildWhiteLotus, in the following
    // part, turns it on again.
    setMainFishCollider(*this, false);
    engine::Handle<LevelPart> self(this);
    auto approach = [self](float d) {
        LevelPart* p = self.get();
        Object* point = Object::Find("#shouhu3");
        FishController* fish = p ? p->mainFishController() : nullptr;
        if (!point || !fish) return;
        Vec3 centre = point->transform().position();
        Vec2 away =
            Vec2(fish->transform().position().x - centre.x, fish->transform().position().y - centre.y);
        // Keeps the side the fish is already on and sets it d units from the point: a fish offset
        // by (3, 4) has direction (0.6, 0.8), and with d 5.5 goes to offset (3.3, 4.4). Almost on
        // the point there is no usable direction, so it is sent straight below.
        Vec2 dir = away.length() > 1e-4f ? away.normalized() : Vec2(0, -1);
        fish->destinationPos = Vec3(centre.x + d * dir.x, centre.y + d * dir.y, 0);
        fish->destinationType = dtMoveTo;
    };
    Sequence seq = tween::sequence().append(disableControl()).append(SetBlackFish("#shouhu3"));
    seq.appendCallback([approach] { approach(5.5f); }).appendInterval(2);
    // In 301 the fish comes closer in a second step, from 5.5 to 4 units, which puts the prompt
    // off from 6 seconds to 9.
    if (levelNumber == 301) seq.appendCallback([approach] { approach(4); }).appendInterval(3);
    // The prompt and canHold come together, so startCharge ignores a press made before the player
    // has been asked.
    seq.appendCallback([self] {
        Const::setSubtitle(kHoldToCharge, true);
        if (LevelPart* p = self.get()) p->canHold = true;
    });
}

void LevelPart::startCharge() {
    if (chargeEffect_ || !canHold) return;
    Object* fish = mainFish.get();
    if (!fish) return;
    chargeTime = 0;
    Vec3 at(fish->transform().position().x, fish->transform().position().y, 0);
    // Without a prefab a plain object is created, because the effect is more than decoration:
    // chargeEffect_ being set is what tells updateCharge that the button is held.
    Object* effect = mainFishPower ? engine::instantiate(*mainFishPower, &fish->transform(), at)
                                   : Object::create("MainFishPower", nullptr, &fish->transform());
    if (!effect) return;
    chargeEffect_ = effect;
    Const::PadSetVibration(0, 0, 125);
}

// Let go too early: the effect fades and the player may try again.
void LevelPart::releaseCharge() {
    Object* effect = chargeEffect_.get();
    // After a full charge canHold is false, so letting go then changes nothing, and the effect and
    // the vibration run on until updateCharge's delayed call stops them.
    if (!effect || !canHold) return;
    stopParticles(*effect);
    Object::Destroy(effect, kChargeFxLinger);
    // The object lives on for a second while its particles fade, but the handle is cleared at
    // once, so a new press can start a fresh charge meanwhile. startCharge sets the time back to
    // 0, so two short holds do not add up.
    chargeEffect_ = {};
    Const::PadSetVibration(0, 0, 0);
}

void LevelPart::updateCharge() {
    if (!canHold || !chargeEffect_) return;
    chargeTime += engine::Time::deltaTime;
    if (chargeTime <= kChargeSeconds) return;
    // Ends the charging, so the delayed call below is queued once and not in every later frame.
    canHold = false;
    Const::PadSetVibration(0, 255, 255);
    engine::Handle<LevelPart> self(this);
    tween::delayedCall(kChargeSettleSeconds, [self] {
        // Stopped before the part is looked up, so the pad goes quiet even if the part has
        // vanished within that second.
        Const::PadSetVibration(0, 0, 0);
        LevelPart* p = self.get();
        if (!p) return;
        // gotoNextPart only hides this part and does not destroy it, so its effect can still be
        // reached and stopped afterwards.
        if (Object* game = p->gamePlay.get())
            if (auto* play = game->GetComponent<GamePlay>()) play->gotoNextPart();
        if (Object* effect = p->chargeEffect_.get()) stopParticles(*effect);
    });
}

// The charged power flies into the white bud, which opens into a lotus and purifies the
// black fish with its beans; then the camera shows the gate that opens and comes back.
void LevelPart::buildWhiteLotus() {
    // The player is still locked from buildChargeSetup, and nothing here gives control back; that
    // is left to talkFollowUp at the end of the next part.
    Freedom();
    Const::setSubtitle("");
    engine::Handle<LevelPart> self(this);
    const bool secondScene = levelNumber == 301;
    Object* point = Object::Find("#shouhu3");
    const Vec3 centre = point ? point->transform().position() : Vec3();
    engine::Handle<Object> bud(Object::Find("Part4/WhiteFlower/花苞"));
    engine::Handle<Object> lotus(Object::Find("Part4/WhiteFlower/荷花"));

    // Counted from the start in level 2, the lotus opens at 6 seconds, the beans come at 9, the
    // black fish turns white at 12 and the camera leaves for the gate at 19. The next part begins
    // at 29. In 301 the wait after the lotus is 5 seconds instead of 3, so everything from the
    // beans on comes 2 seconds later.
    Sequence seq = tween::sequence();
    seq.appendCallback([self, centre] {
        LevelPart* p = self.get();
        Object* beans = p ? p->flyBeans.get() : nullptr;
        if (beans) {
            if (auto* fly = beans->GetComponent<FlyBeansController>()) fly->destPos = centre;
            beans->SetActive(true);
        }
        Const::setSubtitle("");
    });
    seq.append(MoveZoom("#shouhu3", kTourSeconds, 0)).appendInterval(3);
    seq.appendCallback([bud, lotus, secondScene] {
        // The shrinking bud and the growing lotus both run on real time through setUpdate(true),
        // so the slow motion started below cannot stretch the swap. The bud is switched off only
        // after it has shrunk away.
        if (Object* b = bud.get())
            tween::scale(*b, Vec3(0, 0, 0), kLotusPopSeconds).setUpdate(true).onComplete([bud] {
                if (Object* gone = bud.get()) gone->SetActive(false);
            });
        if (Object* l = lotus.get()) {
            if (auto* sound = l->GetComponent<engine::AudioSource>()) sound->Play();
            l->transform().setLocalScale(Vec3(0, 0, 0));
            tween::scale(*l, Vec3(kLotusScale, kLotusScale, kLotusScale), kLotusPopSeconds).setUpdate(true);
            if (auto* anim = l->GetComponent<engine::Animator>()) {
                anim->SetBool("isBlossom", true);
                anim->SetBool("isStay", true);
            }
            for (auto* sprite : l->GetComponentsInChildren<engine::SpriteRenderer>(true))
                tween::materialFloat(*sprite, "_FX_open", 0, 2, kLotusOpenSeconds)
                    .setEase(engine::Ease::OutExpo);
        }
        // Only level 2 slows the moment down. The call that ends it is on real time too, or its
        // one second would itself be drawn out.
        if (!secondScene) {
            Const::slowDown(0.1f, 0.1f, true);
            tween::delayedCall(1, [] { Const::speedUp(0.3f, 1); }).setUpdate(true);
        }
    });
    seq.appendInterval(secondScene ? 5.0f : 3.0f);
    seq.appendCallback([self, lotus, centre] {
        LevelPart* p = self.get();
        Object* l = lotus.get();
        if (!p || !l) return;
        if (auto* flower = l->GetComponent<FlowerBase>()) {
            // Set before createBeans runs, so that the flower works on the black fish and not on
            // the player's.
            flower->mainFish = p->blackFish;
            flower->createBeans(centre, kBeanRingRadius, kLotusBeans);
        }
    });
    seq.appendCallback([self] {
        LevelPart* p = self.get();
        BlackFishController* black = p ? blackFishOf(*p) : nullptr;
        if (!black) return;
        black->getCirclePosition(3);
        if (CameraController* cam = mainCameraController()) {
            // The camera is slowed for the time it watches the black fish; a later step sets the
            // speed back to Const::cameraFollowSpeed.
            cam->followSpeed = 1;
            cam->Player = p->blackFish;
        }
    });
    seq.appendInterval(3);
    seq.appendCallback([self] {
        LevelPart* p = self.get();
        BlackFishController* black = p ? blackFishOf(*p) : nullptr;
        if (!black) return;
        black->destinationType = dtStop;
        black->becomeSmallWhite();
        // The dragger is placed on the fish before the camera switches to it, so the picture does
        // not jump and the move to the gate starts here.
        if (Object* dragger = p->cameraDrager.get())
            dragger->transform().setPosition(black->transform().position());
        if (CameraController* cam = mainCameraController()) cam->Player = p->cameraDrager;
    });
    seq.appendInterval(5);
    seq.appendCallback([self] {
        // Done ahead of the checks on the part and the fish, so the camera gets its normal speed
        // back even if either is gone.
        if (CameraController* cam = mainCameraController()) cam->followSpeed = Const::cameraFollowSpeed;
        LevelPart* p = self.get();
        if (BlackFishController* black = p ? blackFishOf(*p) : nullptr) {
            black->destPoint = p->mainFish;
            black->destinationType = dtPatrol;
        }
    });
    seq.appendInterval(2);
    seq.appendCallback([self] {
        LevelPart* p = self.get();
        if (!p) return;
        // Built when the camera leaves for the gate, so the move starts from where it is then.
        tween::sequence()
            .append(p->MoveZoom("#shouhu4", kTourSeconds, 0))
            .appendCallback([] { GameEvents::openCurrent(); })
            .appendInterval(4)
            .append(p->BackToMainFish())
            .appendCallback([self] {
                LevelPart* part = self.get();
                if (!part) return;
                // Undoes buildChargeSetup. It has to happen before gotoNextPart, since the talk
                // part does not touch the collider.
                setMainFishCollider(*part, true);
                if (part->levelNumber == 301)
                    if (BlackFishController* black = blackFishOf(*part))
                        black->destPoint = Object::Find("#shouhu3");
                if (Object* game = part->gamePlay.get())
                    if (auto* play = game->GetComponent<GamePlay>()) play->gotoNextPart();
            });
    });
}

// After the last line the white fish swims back to its post and the player is free again; the gate
// is open by now, so the line says where to go.
void LevelPart::talkFollowUp() {
    // playTalk both advances the talk and reports on it, so it has to be asked first; true means a
    // line is up and the ending must wait. functionExecuted keeps later presses from releasing the
    // player and resetting the white fish's goal again.
    if (playTalk() || functionExecuted) return;
    functionExecuted = true;
    Const::setSubtitle(kFindExit);
    if (BlackFishController* black = blackFishOf(*this)) {
        black->destinationType = dtPatrol;
        black->destPoint = Object::Find("#shouhu3");
    }
    LookMainFish();
}

// ---- gate methods the camera scripts invoke ----

void LevelPart::ironGateStep(const std::string& gate, int gear, bool open) {
    Object* found = Object::Find(gate);
    auto* iron = found ? found->GetComponent<OpenIronGateController>() : nullptr;
    if (!iron) {
        engine::log::warning("Level script of '" + gameObject().name() + "': no iron gate '" + gate + "'");
        return;
    }
    // The gate is found now; its gear and its opening come in a sequence of their own.
    engine::Handle<OpenIronGateController> h(iron);
    // Linked to the gate and not to this part, so the steps go on after the part is hidden and end
    // if the gate itself goes away.
    Sequence seq = tween::sequence().setLink([h] { return static_cast<bool>(h); });
    // Gear 0 means that none is lit. ("YellowGate", 1, true) lights gear 1 at once and opens the
    // gate a second later, ("LastGate", 2, false) only lights gear 2, and ("LastGate", 0, true)
    // waits the second and opens.
    if (gear > 0)
        seq.appendCallback([h, gear] {
            if (OpenIronGateController* g = h.get()) {
                if (gear == 1) g->LightGear1();
                if (gear == 2) g->LightGear2();
                if (gear == 3) g->LightGear3();
            }
        });
    if (open)
        seq.appendInterval(kGateStepSeconds).appendCallback([h] {
            if (OpenIronGateController* g = h.get()) g->OpenIronGate();
        });
}

void LevelPart::Level2Part2() {
    const std::pair<const char*, const char*> sends[] = {{"#fish_zuobian", "#zuobian"},
                                                         {"#fish_youbian", "#youbian"}};
    for (const auto& [fishName, pointName] : sends) {
        Object* holder = Object::Find(fishName);
        Object* point = Object::Find(pointName);
        // The two sides are independent: if a holder or its point is missing, that pair is skipped
        // and the other still swims.
        if (!holder || !point) continue;
        for (auto* fish : holder->GetComponentsInChildren<SmallFishController>(true)) {
            // The point's position is copied once, so the fish head for where it is now and do not
            // follow it.
            fish->destinationPos = point->transform().position();
            fish->destinationType = dtMoveTo;
        }
    }
}

// The camera scripts reach these methods by name through the Invoke step. Renaming one compiles
// but breaks the scripts that name it, with just a warning at run time.
void LevelPart::Level5OpenYellow() { ironGateStep("YellowGate", 1, true); }
void LevelPart::Level5OpenWhiteGate() { ironGateStep("WhiteGate", 1, true); }
// Passes no gear, because the two group methods below light this gate's gears one at a time as
// their groups are done.
void LevelPart::Level5OpenLastGate() { ironGateStep("LastGate", 0, true); }
void LevelPart::Level5OpenGroup1() { ironGateStep("LastGate", 1, false); }
void LevelPart::Level5OpenGroup2() { ironGateStep("LastGate", 2, false); }
void LevelPart::Level6OpenGroup1() { ironGateStep("FirstGate", 1, false); }
void LevelPart::Level6OpenGroup2() { ironGateStep("FirstGate", 2, false); }
void LevelPart::Level6OpenGroup3() { ironGateStep("FirstGate", 3, false); }
// As with level 5's last gate, the three group methods light the gears and this one only opens.
void LevelPart::Level6OpenFirstGate() { ironGateStep("FirstGate", 0, true); }
void LevelPart::Level6OpenSecondGate() { ironGateStep("SecondGate", 1, true); }
void LevelPart::Level7p1OpenGroup1() { ironGateStep("FirstGate", 1, false); }
void LevelPart::Level7p1OpenGroup2() { ironGateStep("FirstGate", 2, false); }
void LevelPart::Level7p1OpenGroup3() { ironGateStep("FirstGate", 3, false); }
void LevelPart::Level7p1OpenFirstGate() { ironGateStep("FirstGate", 0, true); }
// Unlike its level 6 namesake, this gate opens without lighting a gear.
void LevelPart::Level7p1OpenSecondGate() { ironGateStep("SecondGate", 0, true); }

void LevelPart::Level8OpenFirst() {
    if (Object* guide = Object::Find("WhiteFishGuide"))
        if (auto* white = guide->GetComponent<Level8WhiteGuide>()) white->startGuide(true);
}

void LevelPart::Level8OpenSecond() {
    // The gate and the guide are looked up separately, so a missing gate does not keep the guide
    // from starting its second run.
    if (Object* gate = Object::Find("gate"))
        if (Transform* inner = gate->transform().find("Gate1")) inner->gameObject().SetActive(true);
    if (Object* guide = Object::Find("WhiteFishGuide"))
        if (auto* white = guide->GetComponent<Level8WhiteGuide>()) white->startGuide(false);
}

// Raises the same event as buildGateTour, but without a tour: the camera and the controls stay as
// they are.
void LevelPart::Level8OpenSecondGate() { GameEvents::openCurrent(); }
