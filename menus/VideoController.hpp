#pragma once
// The title menu's video panel. Down opens it: a fish swims across, the video
// surface fades in and the trailer plays, while the title row (and a page set
// that had the focus) stops reading input. Up or the back button closes it with
// a click, the cancel button closes it silently; the fish swims back and the
// row takes the focus again. Input is ignored while a transition runs. The
// transitions run on real time; only the prompt fades follow game time.

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class AudioSource;
class Sprite;
class VideoPlayer;
namespace ui {
class Button;
class Image;
class RawImage;
}  // namespace ui
}  // namespace engine

class MenuMainController;
class MenuPageBase;

class VideoController : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoPlayer;
    /// The panel; active while it is up. Its child "FocusBorder" is an image.
    engine::Handle<engine::ui::Button> videoPlayerButton;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::ui::Image> soundImage;
    /// Sound off and sound on pictures.
    std::shared_ptr<engine::Sprite> close;
    std::shared_ptr<engine::Sprite> open;
    /// The title row's highlight, hidden while the panel is up.
    engine::Handle<engine::ui::Image> focusBack_1;
    engine::Handle<engine::ui::Image> focusBack_2;
    engine::Handle<MenuMainController> menuMainController;
    /// The title row had the focus when the panel opened.
    bool mIsMainMenu = false;
    /// The panel is up (process-wide).
    static inline bool isVideoState = false;
    /// The scene's first page set, looked up at start.
    engine::Handle<MenuPageBase> menuPageBase;
    /// The prompts: an image whose first child is a text.
    engine::Handle<engine::Object> ui_close;
    engine::Handle<engine::Object> ui_sound;
    engine::Handle<engine::ui::RawImage> showPicture;
    engine::Handle<engine::ui::Image> sound;
    engine::Handle<engine::ui::Image> on_off;
    engine::Handle<engine::ui::Image> fishImage;
    bool isOpen = true;
    bool isClick = false;
    bool isAnim = false;
    float changeTime = 1;
    float swimTime = 0.5f;
    engine::Vec3 pos1{-200, 0, 0};
    engine::Vec3 pos2{400, 0, 0};
    engine::Vec3 pos3{-200, 0, 0};
    /// The game's page in the online store, opened by JumpToStore.
    std::string storeUrl = "https://store.driftleaf.example/riverbloom";

    void JumpToStore();
    /// Toggles the trailer's sound (only while the panel is up).
    void AudioSound();
    /// Hides the panel at once and gives the focus back.
    void CloseWindow();
    /// Gives the prompts the pictures of the platform's buttons.
    void ChangeImage();
    void EnterLittleButton(bool enter) { enterLittleButton_ = enter; }
    void ShowOrHideLittleButtons(bool) {}
    void FishForward();
    void ShowImage();
    void CloseImage();
    void FishBack();
    void ClosePictureAndPlayVideo(bool isPlay);
    void UIAppear();
    void UIDisappear();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Object* panel() const;
    bool panelActive() const;
    void clickSound();
    void dimHighlightedMark();
    void focusBorderFlash();
    void pageFocus(bool focus);
    void fadePrompts(float alpha);
    engine::Object* fish() const;

    bool enterLittleButton_ = false;
    /// A back pressed while the panel was still opening, answered once it is open.
    float musicVolume_ = -1;  ///< the menu music's volume before the trailer ducked it
    bool soundtrackStarted_ = false;
    /// Plays or pauses the trailer's own music with the picture and ducks the menu music under it.
    void soundtrack(bool play);
    int pendingClose_ = -1;  ///< the InputType pressed; -1 for none
};
