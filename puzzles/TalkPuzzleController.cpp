/*
 * Steps a speaker's lines through the subtitle and closes the panel once they run out. Start takes
 * the level and shows the first line; after that each release of the action button goes from
 * Update through buttonUp to playTalk. playTalk returns true while the talk goes on, and
 * displaying makes it ignore releases until a tween callback unlocks it and advances nextTalk.
 * False means the lines are used up, and buttonUp then hides the panel and reports the win.
 */
#include "puzzles/TalkPuzzleController.hpp"

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/TweenManager.hpp"
#include "input/MenuInput.hpp"
#include "level/LevelPart.hpp"
#include "puzzles/PuzzleController.hpp"
#include "world/StarAndPuzzle.hpp"

using engine::Handle;
using engine::Object;

std::vector<std::string> TalkPuzzleController::linesFor(int32_t level, bool toad) {
    if (toad) {
        switch (level) {
            case 1:
                return {"蛤蟆大叔：不要漏掉每一朵花"};
            case 2:
                return {"蛤蟆大叔：黑鱼破坏了花朵，但也瞎了双目。"};
            case 3:  // the river of two worlds, where the partner fish stay behind
                return {"蛤蟆大叔：这条河里有两个世界，一个在光里，一个在影子里",
                        "蛤蟆大叔：有些路，只能你一个人游过去"};
            case 4:
                return {"蛤蟆大叔： 注意安全"};
            case 5:
                return {"蛤蟆大叔：下水道里有很多秘密"};
            case 6:
                return {"蛤蟆大叔：只有你能做到"};
            case 7:
                return {"蛤蟆大叔：湖里的星星，是天上的星星在照镜子",
                        "蛤蟆大叔：河的源头就在前面，去吧，孩子"};
            default:
                break;
        }
    } else if (level == 4) {
        return {"白鱼：你是怎样找到这里的？",
                "这里曾是人类的地盘",
                "人类已经不知所踪，但是污染从这里溢出",
                "我从上游而来，已经没有力气在往下探寻",
                "我感觉到你身上的力量，希望你能坚持到最后，拯救我们",
                "请将我的力量带走，希望能祝你一臂之力。"};
    }
    // A level with nothing to say yields one empty line, not an empty list, so the panel still
    // holds its lock once and needs a release to end.
    return {""};
}

void TalkPuzzleController::Start() {
    if (Object* o = Object::Find("GameDataManager"))
        if (auto* save = o->GetComponent<GameDataManager>()) levelNumber = save->levelNumber;
    playTalk();
}

bool TalkPuzzleController::playTalk() {
    if (displaying) return true;
    std::vector<std::string> lines = linesFor(levelNumber, isToad);
    // With two lines, Start shows index 0, the first counted release shows index 1, and the second
    // finds nextTalk at 2 and ends the talk.
    if (nextTalk >= static_cast<int32_t>(lines.size())) {
        Const::setSubtitle("");
        if (Object* gift = giveSomething.get()) {
            gift->SetActive(true);
            if (auto* item = gift->GetComponent<StarAndPuzzle>()) item->isEat = true;
        }
        return false;
    }
    displaying = true;
    Const::setSubtitle(lines[static_cast<size_t>(nextTalk)]);
    if (auto* voice = GetComponent<engine::AudioSource>();
        voice && !lines[static_cast<size_t>(nextTalk)].empty())
        voice->Play();
    // The callbacks hold a handle instead of this, and the link drops the sequence once the
    // component is gone.
    Handle<TalkPuzzleController> self(this);
    engine::tween::sequence()
        .setLink([self] { return static_cast<bool>(self); })
        .appendInterval(kLineLockSeconds)
        .appendCallback([self] {
            TalkPuzzleController* talk = self.get();
            talk->displaying = false;
            ++talk->nextTalk;
            LevelPart::showTalkContinue();
        });
    return true;
}

void TalkPuzzleController::Update() {
    if (Const::gameState == gsPause) return;
    if (MenuInput::inst().GetInput(0) == InputType::button1Up) buttonUp();
}

void TalkPuzzleController::buttonUp() {
    if (playTalk()) return;
    gameObject().SetActive(false);
    if (Object* frame = puzzleController.get())
        if (auto* p = frame->GetComponent<PuzzleController>()) p->winPuzzle();
}
