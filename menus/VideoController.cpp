/*
 * Opens and closes a trailer panel from the menu, with a fish image swimming in and out around it.
 * Opening runs FishForward, ShowImage and ClosePictureAndPlayVideo(true), each started by the end
 * of the previous tween; closing runs CloseImage, whose fades lead to
 * ClosePictureAndPlayVideo(false) and FishBack. While isAnim is set, Update acts on no input and
 * only remembers a back press. isVideoState tells whether the trailer has control, and mIsMainMenu
 * whether the main row must get it back. The soundtrack is a separate audio source, kept in step
 * with the player by soundtrack().
 */
#include "menus/VideoController.hpp"

#include <cmath>

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/input/Device.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuOptionsPages.hpp"
#include "menus/MenuPageBase.hpp"
#include "menus/MenuTweens.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec3;

namespace {

constexpr float kMarkFade = 0.4f;
constexpr float kPromptFade = 0.5f;
constexpr float kMusicDuck = 0.2f;  // of the menu music's volume while the trailer plays

// Searches all loaded scenes, because the page set may live in a different scene from this
// component. Start keeps the result, so a page set loaded later isn't picked up.
MenuPageBase* firstPageSet() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        for (Object* root : scene->rootObjects())
            if (auto* pages = root->GetComponentInChildren<MenuPageBase>(true)) return pages;
    }
    return nullptr;
}

// A fish move relative to where the fish is when the move starts, on real time.
engine::Tween swim(Object& fish, Vec3 by, float seconds) {
    // Being relative, the moves add up: the fish ends a full round where it began only if pos1,
    // pos2 and pos3 sum to zero.
    return engine::tween::move(fish, by, seconds).setRelative().setUpdate(true);
}

void whiteFadeIn(engine::ui::Graphic* g, float seconds) {
    if (!g) return;
    g->color = engine::Color(1, 1, 1, 0);
    menu_tweens::fade(*g, 1, seconds);
}

}  // namespace

Object* VideoController::panel() const {
    engine::ui::Button* b = videoPlayerButton.get();
    return b ? &b->gameObject() : nullptr;
}

bool VideoController::panelActive() const {
    Object* p = panel();
    // Checks the whole hierarchy, so a panel under a switched-off parent counts as closed.
    return p && p->activeInHierarchy();
}

Object* VideoController::fish() const {
    engine::ui::Image* f = fishImage.get();
    return f ? &f->gameObject() : nullptr;
}

void VideoController::clickSound() {
    MenuMainController* row = menuMainController.get();
    if (row && row->aus) row->aus->Play();
}

void VideoController::dimHighlightedMark() {
    MenuMainController* row = menuMainController.get();
    // The row may have no valid selection, so the index is checked before it is used on nodes.
    if (!row || row->currentIndex < 0 || row->currentIndex >= static_cast<int>(row->nodes.size())) return;
    if (engine::ui::Image* mark =
            menu_tweens::markOf(row->nodes[static_cast<size_t>(row->currentIndex)].get()))
        menu_tweens::flash(*mark, 0, kMarkFade);
}

void VideoController::focusBorderFlash() {
    Object* p = panel();
    engine::Transform* t = p ? p->transform().find("FocusBorder") : nullptr;
    if (engine::ui::Image* border = t ? t->gameObject().GetComponent<engine::ui::Image>() : nullptr)
        menu_tweens::flash(*border, 0, kMarkFade);
}

void VideoController::pageFocus(bool focus) {
    MenuPageBase* pages = menuPageBase.get();
    // A hidden page set keeps its focus flag, so closing the trailer can't give focus to pages
    // that aren't on screen.
    if (pages && pages->gameObject().activeInHierarchy()) pages->isInFocus = focus;
}

void VideoController::Start() {
    menuPageBase = firstPageSet();
    isVideoState = false;
    ChangeImage();
}

void VideoController::OnDestroy() { isVideoState = false; }

void VideoController::Update() {
    InputType input = MenuInput::inst().GetInput(0);
    const bool back =
        input == InputType::Up || input == InputType::button0Down || input == InputType::button2Down;
    if (isAnim) {
        // A back while the panel opens would otherwise be lost, and the trailer would stay up
        // with the row still waiting for it.
        if (back && isVideoState && pendingClose_ < 0) pendingClose_ = static_cast<int>(input);
        return;
    }
    // The remembered back replaces whatever was pressed in this frame and is used up at once.
    if (pendingClose_ >= 0) {
        input = static_cast<InputType>(pendingClose_);
        pendingClose_ = -1;
        // A back pressed during the closing animation is remembered as well. The panel is already
        // hidden by then, so it is dropped here instead of starting a second close.
        if (!panelActive()) return;
    }
    switch (input) {
        case InputType::Up:
        case InputType::button0Down:
            if (isVideoState) {
                clickSound();
                CloseImage();
            }
            break;
        case InputType::Down:
            if (!panelActive() && !MenuOptionsPages::anyInFocus()) {
                // Set before the fish moves, because Update remembers a back during the opening
                // only while isVideoState is true.
                isVideoState = true;
                clickSound();
                FishForward();
            }
            break;
        case InputType::button2Down:
            if (isVideoState && panelActive()) CloseImage();
            break;
        case InputType::button3Down:
            if (isVideoState) AudioSound();
            break;
        default:
            break;
    }
}

void VideoController::FishForward() {
    // isClick stays set from here until FishBack has finished, so a second call can't start
    // another swim on top of the first.
    if (isClick) return;
    isClick = true;
    MenuMainController* row = menuMainController.get();
    // Must be read before isMainMenu is cleared below; closing relies on this copy to know whether
    // the row had control.
    mIsMainMenu = row && row->isMainMenu;
    if (mIsMainMenu) {
        if (focusBack_1) focusBack_1->gameObject().SetActive(false);
        dimHighlightedMark();
    }
    isAnim = true;
    if (row) row->isMainMenu = false;
    Object* f = fish();
    if (!f) {
        ShowImage();
        return;
    }
    // The component can be destroyed while a tween runs, so the callbacks hold a handle and test
    // it rather than use this.
    Handle<VideoController> self(*this);
    swim(*f, pos1, swimTime).onComplete([self] {
        if (self) self->ShowImage();
    });
}

void VideoController::ShowImage() {
    if (Object* p = panel()) p->SetActive(true);
    if (focusBack_2) focusBack_2->gameObject().SetActive(false);
    Handle<VideoController> self(*this);
    if (engine::ui::Image* f = fishImage.get()) {
        // The end of the fish's fade is what lifts the input lock. Without a fish image no such
        // callback comes, so the else branch lifts it directly.
        menu_tweens::fade(*f, 0, changeTime).onComplete([self] {
            if (!self) return;
            if (Object* fo = self->fish()) fo->SetActive(false);
            self->isAnim = false;
        });
    } else {
        isAnim = false;
    }
    whiteFadeIn(sound.get(), changeTime);
    whiteFadeIn(on_off.get(), changeTime);
    if (engine::ui::RawImage* surface = showPicture.get()) {
        surface->color = engine::Color(1, 1, 1, 0);
        // Playback waits until the surface is fully visible; without a surface it starts at once.
        menu_tweens::fade(*surface, 1, changeTime).onComplete([self] {
            if (self) self->ClosePictureAndPlayVideo(true);
        });
    } else {
        ClosePictureAndPlayVideo(true);
    }
}

void VideoController::ClosePictureAndPlayVideo(bool isPlay) {
    engine::VideoPlayer* player = videoPlayer.get();
    if (player) player->gameObject().SetActive(true);
    MenuMainController* row = menuMainController.get();
    if (isPlay) {
        // Nothing is repeated for a trailer that is already running; a paused one goes on and is
        // resumed.
        if (player && player->isPlaying() && !player->isPaused()) return;
        // FishForward has already cleared isMainMenu on the usual way in. This covers a call that
        // arrives while the row still has control.
        if (row && row->isMainMenu) {
            mIsMainMenu = true;
            if (focusBack_1) focusBack_1->gameObject().SetActive(false);
            dimHighlightedMark();
        }
        if (row) row->isMainMenu = false;
        pageFocus(false);
        UIAppear();
        isVideoState = true;
        if (player) player->Play();
        soundtrack(true);
        return;
    }
    // Makes closing harmless to repeat: the first pass clears isVideoState, so a later one can't
    // hand focus back twice.
    if (!isVideoState) return;
    if (mIsMainMenu) {
        if (row) row->Init(1);
        mIsMainMenu = false;
        if (focusBack_1) focusBack_1->gameObject().SetActive(true);
        if (focusBack_2) focusBack_2->gameObject().SetActive(false);
        focusBorderFlash();
    }
    pageFocus(true);
    if (focusBack_2) focusBack_2->gameObject().SetActive(false);
    focusBorderFlash();
    UIDisappear();
    isVideoState = false;
    if (player) player->Pause();
    soundtrack(false);
}

void VideoController::CloseImage() {
    isAnim = true;
    if (engine::VideoPlayer* player = videoPlayer.get()) player->Pause();
    soundtrack(false);
    if (MenuMainController* row = menuMainController.get()) row->isMainMenu = false;
    Handle<VideoController> self(*this);
    if (Object* f = fish()) {
        f->SetActive(true);
        // Undoes the -1 scale that the previous FishBack left on the fish.
        f->transform().setLocalScale({1, 1, 1});
        menu_tweens::fade(*fishImage, 1, changeTime).onComplete([self] {
            if (self) self->FishBack();
        });
    }
    // Focus and state are handed back before the panel is switched off, and both wait for the
    // picture to fade out when there is one.
    auto hide = [self] {
        if (!self) return;
        self->ClosePictureAndPlayVideo(false);
        if (Object* p = self->panel()) p->SetActive(false);
    };
    if (engine::ui::RawImage* surface = showPicture.get())
        menu_tweens::fade(*surface, 0, changeTime).onComplete(hide);
    else
        hide();
    if (engine::ui::Image* s = sound.get()) menu_tweens::fade(*s, 0, changeTime);
    if (engine::ui::Image* s = on_off.get()) menu_tweens::fade(*s, 0, changeTime);
    // With no fish there is no fade to call FishBack, and without that call isAnim and isClick
    // would stay set and block the next opening.
    if (!fish()) FishBack();
}

void VideoController::FishBack() {
    Handle<VideoController> self(*this);
    auto done = [self] {
        if (!self) return;
        self->isAnim = false;
        if (self->mIsMainMenu)
            if (MenuMainController* row = self->menuMainController.get()) row->isMainMenu = true;
        if (self->focusBack_1) self->focusBack_1->gameObject().SetActive(true);
        self->isClick = false;
    };
    Object* f = fish();
    if (!f) {
        done();
        return;
    }
    Handle<Object> fh(*f);
    // The way back has two legs, 2 * swimTime and then swimTime, with the fish mirrored between
    // them. With swimTime at 0.5 the lock lasts 1.5 s after the fade.
    swim(*f, pos2, 2 * swimTime).onComplete([self, fh, done] {
        if (!self || !fh) return;
        fh->transform().setLocalScale({-1, -1, -1});
        swim(*fh, self->pos3, self->swimTime).onComplete(done);
    });
}

void VideoController::soundtrack(bool play) {
    engine::AudioSource* source = audioSource.get();
    if (source && source->clip) {
        if (!play) {
            source->Pause();
        } else if (soundtrackStarted_) {
            // Picture and sound are paused together, so resuming from the sound's own position
            // keeps them aligned; only the first start has to seek.
            source->UnPause();
        } else {
            // The soundtrack starts where the picture is.
            engine::VideoPlayer* player = videoPlayer.get();
            // The modulo handles a clip shorter than the video: at 70 s of picture, a 60 s clip
            // starts at 10 s. The length test avoids a modulo by zero.
            if (player && source->clip->length() > 0)
                source->setTime(std::fmod(static_cast<float>(player->time()), source->clip->length()));
            source->Play();
            soundtrackStarted_ = true;
        }
    }
    // The menu music steps back while the trailer has its own.
    Object* bgm = Object::Find("BGM");
    engine::AudioSource* music = bgm ? bgm->GetComponent<engine::AudioSource>() : nullptr;
    if (!music || !source || !source->clip) return;
    // -1 means no volume is stored. Taking it only then keeps a repeated play from storing the
    // lowered level: 0.5 drops to 0.1 and later returns to 0.5.
    if (play && musicVolume_ < 0) musicVolume_ = music->volume;
    // CloseImage leads to a second soundtrack(false) once the picture has faded. The stored volume
    // is gone by then, so the fade already under way is left alone.
    if (musicVolume_ < 0) return;
    const float target = play ? musicVolume_ * kMusicDuck : musicVolume_;
    if (!play) musicVolume_ = -1;
    Handle<engine::AudioSource> m(music);
    // Ends the previous fade, which would otherwise pull the same volume towards another target.
    engine::tween::killTarget(music);
    engine::tween::to([m] { return m ? m->volume : 0.0f; },
                      [m](float v) {
                          if (m) m->volume = v;
                      },
                      target, kPromptFade)
        .setUpdate(true)
        .setTarget(music)
        .setLink([m] { return static_cast<bool>(m); });
}

void VideoController::AudioSound() {
    if (!panelActive()) return;
    isOpen = !isOpen;
    if (engine::ui::Image* img = soundImage.get()) img->sprite = isOpen ? open : close;
    // Muting goes through the volume rather than a pause, so the soundtrack keeps running in time
    // with the picture.
    if (engine::AudioSource* source = audioSource.get()) source->volume = isOpen ? 1.0f : 0.0f;
}

void VideoController::CloseWindow() {
    if (!panelActive()) return;
    if (mIsMainMenu) {
        if (MenuMainController* row = menuMainController.get()) row->Init(1);
        mIsMainMenu = false;
        if (focusBack_1) focusBack_1->gameObject().SetActive(true);
    }
    pageFocus(true);
    UIDisappear();
    isVideoState = false;
    if (engine::VideoPlayer* player = videoPlayer.get()) player->Pause();
    soundtrack(false);
    if (Object* p = panel()) p->SetActive(false);
}

void VideoController::JumpToStore() {
    isVideoState = true;
    engine::device::openURL(storeUrl);
    clickSound();
}

void VideoController::fadePrompts(float alpha) {
    for (const Handle<Object>& prompt : {ui_close, ui_sound}) {
        Object* o = prompt.get();
        if (!o) continue;
        // Prompts follow game time, unlike the rest of the panel.
        if (engine::ui::Image* img = menu_tweens::imageOf(o))
            menu_tweens::fade(*img, alpha, kPromptFade).setUpdate(false);
        if (engine::ui::Text* text = menu_tweens::firstChildText(o))
            menu_tweens::fade(*text, alpha, kPromptFade).setUpdate(false);
    }
}

void VideoController::UIAppear() { fadePrompts(1); }
void VideoController::UIDisappear() { fadePrompts(0); }

void VideoController::ChangeImage() {
    const std::pair<Handle<Object>, const char*> prompts[] = {{ui_close, "ui_close"}, {ui_sound, "ui_sound"}};
    for (const auto& [prompt, name] : prompts) {
        engine::ui::Image* img = menu_tweens::imageOf(prompt.get());
        if (!img) continue;
        std::string error;
        // The sprite depends on the platform string for the prompt's name; if it can't be loaded,
        // the prompt keeps its present picture and the reason is logged.
        if (auto sprite = engine::assets().resource<engine::Sprite>(Const::getPlatformString(name), &error))
            img->sprite = sprite;
        else
            engine::log::warning("trailer prompt '" + std::string(name) + "': " + error);
    }
}
