/*
 * Makes the menu components known to the engine's type registry and installs the callbacks through
 * which other code reaches the menus. Each reflect function ties one class's members to strings,
 * and registerMenuTypes hands it to the registry together with the class name. Classes built on
 * MenuPageBase or MenuSubController name that base first and then add their own members. Scenes
 * refer to these strings, so they have to stay in step with the scene data even when a C++ member
 * is renamed.
 */
#include "menus/Register.hpp"

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "menus/AboutCreditsRoll.hpp"
#include "menus/AboutMenuController.hpp"
#include "menus/ComingSoonNotice.hpp"
#include "menus/ContinuController.hpp"
#include "menus/FadeMask.hpp"
#include "menus/GameCommonController.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MaskRender.hpp"
#include "menus/MenuConfirmController.hpp"
#include "menus/MenuLangController.hpp"
#include "menus/MenuLevelController.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuMainController2.hpp"
#include "menus/MenuOptionsPages.hpp"
#include "menus/MenuPageBase.hpp"
#include "menus/MenuPlaceholderPages.hpp"
#include "menus/MenuPuzzleController.hpp"
#include "menus/MenuSkinController.hpp"
#include "menus/MenuSubController.hpp"
#include "menus/MenuSubLanguageSelect.hpp"
#include "menus/MenuSubLevelSelect.hpp"
#include "menus/MenuSubPuzzleGalary.hpp"
#include "menus/MenuSubSkinGalary.hpp"
#include "menus/MenuTitleLogo.hpp"
#include "menus/MenuType.hpp"
#include "menus/MovieCaption.hpp"
#include "menus/MovieLevelResult.hpp"
#include "menus/MovieSkipController.hpp"
#include "menus/OverseasSwitchImage.hpp"
#include "menus/PauseController.hpp"
#include "menus/PuzzleShowController.hpp"
#include "menus/ResultMenuController.hpp"
#include "menus/UpdateMask.hpp"
#include "menus/VideoController.hpp"
#include "puzzles/PuzzleController.hpp"
#include "world/LevelPassController.hpp"

using engine::TypeBuilder;

namespace {

// isMainMenu matters beyond this class: PauseController::rowHasFocus reads it to tell whether the
// pause row or one of its pages has the focus. While it is false on the pause row, Back does not
// resume the game.
void reflectMainController(TypeBuilder<MenuMainController>& t) {
    t.field("subMenus", &MenuMainController::subMenus)
        .field("focusIndex", &MenuMainController::focusIndex)
        .field("isActiveImmediately", &MenuMainController::isActiveImmediately)
        .field("isPauseMenu", &MenuMainController::isPauseMenu)
        .field("focusBack", &MenuMainController::focusBack)
        .field("outerBorder", &MenuMainController::outerBorder)
        .field("isMainMenu", &MenuMainController::isMainMenu)
        .field("currentIndex", &MenuMainController::currentIndex)
        .field("nodes", &MenuMainController::nodes)
        .field("originY", &MenuMainController::originY)
        .field("aus", &MenuMainController::aus)
        .field("userAccount", &MenuMainController::userAccount)
        .method("Init", &MenuMainController::Init)
        .method("setMenuFocus", &MenuMainController::setMenuFocus);
    // The confirm, common, pause and result controllers are marked single as well;
    // MenuMainController2 is not.
    t.single();
}

// Shares many names with MenuMainController but has no base call, so each entry points to this
// class's own member. A field added to the other list does not appear here.
void reflectMainController2(TypeBuilder<MenuMainController2>& t) {
    t.field("mainMenu", &MenuMainController2::mainMenu)
        .field("subMenus", &MenuMainController2::subMenus)
        .field("isActiveImmediately", &MenuMainController2::isActiveImmediately)
        .field("focusBack", &MenuMainController2::focusBack)
        .field("focusBorder", &MenuMainController2::focusBorder)
        .field("isMainMenu", &MenuMainController2::isMainMenu)
        .field("currentIndex", &MenuMainController2::currentIndex)
        .field("nodes", &MenuMainController2::nodes)
        .method("Init", &MenuMainController2::Init);
}

// The level, placeholder, options, puzzle, skin and language pages all build on this list through
// base<MenuPageBase>(). Renaming or dropping an entry therefore changes what scenes can set on
// every one of them.
void reflectPageBase(TypeBuilder<MenuPageBase>& t) {
    t.field("mainMenu", &MenuPageBase::mainMenu)
        .field("oldIndex", &MenuPageBase::oldIndex)
        .field("currentIndex", &MenuPageBase::currentIndex)
        .field("nodes", &MenuPageBase::nodes)
        .field("isInFocus", &MenuPageBase::isInFocus)
        .field("aus", &MenuPageBase::aus)
        .field("originY", &MenuPageBase::originY)
        .method("setMenuFocus", &MenuPageBase::setMenuFocus)
        .method("moveToFocus", &MenuPageBase::moveToFocus);
}

// Common list of the level, puzzle, skin and language grids. setMenuFocus is also how
// PuzzleShowController::press gives the focus back to the grid when the picture viewer closes.
void reflectSubController(TypeBuilder<MenuSubController>& t) {
    t.field("column", &MenuSubController::column)
        .field("focusBorder", &MenuSubController::focusBorder)
        .field("focusBack", &MenuSubController::focusBack)
        .field("nodes", &MenuSubController::nodes)
        .field("isInFocus", &MenuSubController::isInFocus)
        .field("currentIndex", &MenuSubController::currentIndex)
        .field("isCanInput", &MenuSubController::isCanInput)
        .field("mainMenu", &MenuSubController::mainMenu)
        .method("setMenuFocus", &MenuSubController::setMenuFocus);
}

// Several names match those of MenuPageBase, but the dialog makes no base call, so a change to the
// page list does not reach it. The MenuType values are registered by name in registerMenuTypes: 0
// for exit, 1 for restart.
void reflectConfirm(TypeBuilder<MenuConfirmController>& t) {
    t.field("focusIndex", &MenuConfirmController::focusIndex)
        .field("focusBack", &MenuConfirmController::focusBack)
        .field("currentIndex", &MenuConfirmController::currentIndex)
        .field("nodes", &MenuConfirmController::nodes)
        .field("originY", &MenuConfirmController::originY)
        .field("isInFocus", &MenuConfirmController::isInFocus)
        .field("type", &MenuConfirmController::type)
        .field("mainMenu", &MenuConfirmController::mainMenu)
        .method("setMenuFocus", &MenuConfirmController::setMenuFocus);
    t.single();
}

// Publishes methods and no fields, so a scene can call this controller by name but has nothing to
// set on it.
void reflectCommon(TypeBuilder<GameCommonController>& t) {
    t.method("replaceLanguageAssets", &GameCommonController::replaceLanguageAssets)
        .method("SaveLanguageTotal", &GameCommonController::SaveLanguageTotal);
    t.single();
}

// Start assigns this sprite as it stands, so in the overseas build an empty entry replaces the
// renderer's picture with nothing.
void reflectOverseas(TypeBuilder<OverseasSwitchImage>& t) {
    t.field("OverseasSprite", &OverseasSwitchImage::OverseasSprite);
}

void reflectLevelPages(TypeBuilder<MenuLevelController>& t) {
    // The base call brings in the page fields and focus methods, so only what the level pages add
    // is listed after it.
    t.base<MenuPageBase>()
        .field("levellock", &MenuLevelController::levellock)
        .field("stars", &MenuLevelController::stars)
        .field("whiteStar", &MenuLevelController::whiteStar)
        .field("yellowStar", &MenuLevelController::yellowStar)
        .field("needUpdateColor", &MenuLevelController::needUpdateColor)
        .field("dontUpdateLevel", &MenuLevelController::dontUpdateLevel);
}

// levellock, stars and the two star sprites carry the same names as in the level pages' list but
// lead to this grid's own members. oldIndex is listed here because the grid base, unlike
// MenuPageBase, does not publish one.
void reflectLevelGrid(TypeBuilder<MenuSubLevelSelect>& t) {
    t.base<MenuSubController>()
        .field("whiteStar", &MenuSubLevelSelect::whiteStar)
        .field("yellowStar", &MenuSubLevelSelect::yellowStar)
        .field("levellock", &MenuSubLevelSelect::levellock)
        .field("stars", &MenuSubLevelSelect::stars)
        .field("label", &MenuSubLevelSelect::label)
        .field("oldIndex", &MenuSubLevelSelect::oldIndex);
}

// Adds no members, yet the base call is still needed: it is what brings the inherited page fields
// and methods in under this type.
void reflectPlaceholderPages(TypeBuilder<MenuPlaceholderPages>& t) { t.base<MenuPageBase>(); }

void reflectOptionsPages(TypeBuilder<MenuOptionsPages>& t) {
    t.base<MenuPageBase>().field("row", &MenuOptionsPages::row);
}

void reflectTitleLogo(TypeBuilder<MenuTitleLogo>& t) {
    t.field("row", &MenuTitleLogo::row).field("fadeSpeed", &MenuTitleLogo::fadeSpeed);
}

// setPause is called by name from the pause row's resume item, so that string must not change. The
// button's click is already wired to togglePause in PauseController::Awake; binding it in the
// scene as well would toggle twice per click, pausing and resuming at once. currentState and
// currentPuzzle are written when the game pauses, so values set in a scene last only until then.
void reflectPause(TypeBuilder<PauseController>& t) {
    t.field("pauseMenu", &PauseController::pauseMenu)
        .field("pauseButton", &PauseController::pauseButton)
        .field("currentState", &PauseController::currentState)
        .field("currentPuzzle", &PauseController::currentPuzzle)
        .method("setPause", &PauseController::setPause)
        .method("togglePause", &PauseController::togglePause);
    t.single();
}

// nextSceneName may be set by the scene, but the handOverToResult callback installed in
// registerMenuTypes overwrites it whenever it runs.
void reflectResult(TypeBuilder<ResultMenuController>& t) {
    t.field("progressBar", &ResultMenuController::progressBar)
        .field("progressLine", &ResultMenuController::progressLine)
        .field("percent", &ResultMenuController::percent)
        .field("stars", &ResultMenuController::stars)
        .field("puzzles", &ResultMenuController::puzzles)
        .field("allPuzzles", &ResultMenuController::allPuzzles)
        .field("whiteStar", &ResultMenuController::whiteStar)
        .field("yellowStar", &ResultMenuController::yellowStar)
        .field("nextSceneName", &ResultMenuController::nextSceneName)
        .field("percentValue", &ResultMenuController::percentValue)
        .field("currentPercent", &ResultMenuController::currentPercent)
        .field("isStart", &ResultMenuController::isStart)
        .method("StartProgress", &ResultMenuController::StartProgress);
    t.single();
}

// The compiler checks that each member pointer exists, not that the string beside it is spelled
// the same. A member can thus be renamed in C++ with its string kept, while a mistyped string
// still builds and is simply a different name to the registry.
void reflectVideo(TypeBuilder<VideoController>& t) {
    t.field("videoPlayer", &VideoController::videoPlayer)
        .field("videoPlayerButton", &VideoController::videoPlayerButton)
        .field("audioSource", &VideoController::audioSource)
        .field("soundImage", &VideoController::soundImage)
        .field("close", &VideoController::close)
        .field("open", &VideoController::open)
        .field("focusBack_1", &VideoController::focusBack_1)
        .field("focusBack_2", &VideoController::focusBack_2)
        .field("menuMainController", &VideoController::menuMainController)
        .field("mIsMainMenu", &VideoController::mIsMainMenu)
        .field("menuPageBase", &VideoController::menuPageBase)
        .field("ui_close", &VideoController::ui_close)
        .field("ui_sound", &VideoController::ui_sound)
        .field("showPicture", &VideoController::showPicture)
        .field("sound", &VideoController::sound)
        .field("on_off", &VideoController::on_off)
        .field("fishImage", &VideoController::fishImage)
        .field("isOpen", &VideoController::isOpen)
        .field("isClick", &VideoController::isClick)
        .field("isAnim", &VideoController::isAnim)
        .field("changeTime", &VideoController::changeTime)
        .field("swimTime", &VideoController::swimTime)
        .field("pos1", &VideoController::pos1)
        .field("pos2", &VideoController::pos2)
        .field("pos3", &VideoController::pos3)
        .field("storeUrl", &VideoController::storeUrl)
        .method("JumpToStore", &VideoController::JumpToStore)
        .method("AudioSound", &VideoController::AudioSound)
        .method("CloseWindow", &VideoController::CloseWindow)
        .method("ChangeImage", &VideoController::ChangeImage)
        .method("EnterLittleButton", &VideoController::EnterLittleButton)
        .method("ShowOrHideLittleButtons", &VideoController::ShowOrHideLittleButtons)
        .method("FishForward", &VideoController::FishForward)
        .method("ShowImage", &VideoController::ShowImage)
        .method("CloseImage", &VideoController::CloseImage)
        .method("FishBack", &VideoController::FishBack)
        .method("ClosePictureAndPlayVideo", &VideoController::ClosePictureAndPlayVideo)
        .method("UIAppear", &VideoController::UIAppear)
        .method("UIDisappear", &VideoController::UIDisappear);
}

void reflectAbout(TypeBuilder<AboutMenuController>& t) {
    t.field("isClose", &AboutMenuController::isClose)
        .field("moveDistance", &AboutMenuController::moveDistance);
}

void reflectCreditsRoll(TypeBuilder<AboutCreditsRoll>& t) {
    t.field("pixelsPerUnit", &AboutCreditsRoll::pixelsPerUnit);
}

void reflectComingSoon(TypeBuilder<ComingSoonNotice>& t) {
    t.field("holdSeconds", &ComingSoonNotice::holdSeconds);
}

void reflectFadeMask(TypeBuilder<FadeMask>& t) {
    t.field("image", &FadeMask::image).method("Fade", &FadeMask::Fade);
}

// Only the settings are published. The elapsed time, the skipped flag and the touch scheme flag
// are private and start from their defaults, so the delay counts from zero for each new component.
void reflectMovieSkip(TypeBuilder<MovieSkipController>& t) {
    t.field("videoPlayer", &MovieSkipController::videoPlayer)
        .field("hint", &MovieSkipController::hint)
        .field("delay", &MovieSkipController::delay)
        .field("skipTo", &MovieSkipController::skipTo)
        .field("music", &MovieSkipController::music);
}

// end has to be set for a caption to show: with start and end both left at 0, visibility returns 0
// for every movie time. A fade of 0 or less is left out, and the line then appears or vanishes at
// once.
void reflectMovieCaption(TypeBuilder<MovieCaption>& t) {
    t.field("videoPlayer", &MovieCaption::videoPlayer)
        .field("start", &MovieCaption::start)
        .field("end", &MovieCaption::end)
        .field("fadeIn", &MovieCaption::fadeIn)
        .field("fadeOut", &MovieCaption::fadeOut);
}

// The order of stars counts: element 0 stands for star 1 and element 3 for star 4, the one that
// takes yellowStar. levelNumber is zero-based, so 6 means level 7; a number outside the known
// levels shows 0% and no stars.
void reflectMovieResult(TypeBuilder<MovieLevelResult>& t) {
    t.field("levelNumber", &MovieLevelResult::levelNumber)
        .field("stars", &MovieLevelResult::stars)
        .field("yellowStar", &MovieLevelResult::yellowStar)
        .field("percent", &MovieLevelResult::percent);
}

void reflectMaskRender(TypeBuilder<MaskRender>& t) {
    t.field("sr", &MaskRender::sr)
        .field("maskCamera", &MaskRender::maskCamera)
        .field("material", &MaskRender::material)
        .field("color", &MaskRender::color)
        .method("becomeWhite", &MaskRender::becomeWhite);
}

// Fields only: nothing on this type can be called by name.
void reflectUpdateMask(TypeBuilder<UpdateMask>& t) {
    t.field("mainCamera", &UpdateMask::mainCamera)
        .field("thunderSprite", &UpdateMask::thunderSprite)
        .field("lighteningImage", &UpdateMask::lighteningImage);
}

// The reverse case, with one method and no fields to set.
void reflectContinu(TypeBuilder<ContinuController>& t) { t.method("Active", &ContinuController::Active); }

void reflectPuzzlePages(TypeBuilder<MenuPuzzleController>& t) {
    t.base<MenuPageBase>().field("isBig", &MenuPuzzleController::isBig);
}

// The viewer's press() looks for a MenuSubController on the grid object, which is the base named
// here, so the grid has to keep that base to get its focus back.
void reflectPuzzleGrid(TypeBuilder<MenuSubPuzzleGalary>& t) {
    t.base<MenuSubController>()
        .field("puzzleShow", &MenuSubPuzzleGalary::puzzleShow)
        .field("puzzleImages", &MenuSubPuzzleGalary::puzzleImages);
}

// images is read by position, with element 0 for fragment 1, and entries past the fourth are
// ignored. bigPuzzles needs four sprites for each gallery item; when the list is too short, a
// found fragment still shows, with the sprite its image already has. The arming flag is not
// published, so a new viewer starts unarmed and waits for a release.
void reflectPuzzleShow(TypeBuilder<PuzzleShowController>& t) {
    t.field("puzzleGalary", &PuzzleShowController::puzzleGalary)
        .field("labelStory", &PuzzleShowController::labelStory)
        .field("images", &PuzzleShowController::images)
        .field("bigPuzzles", &PuzzleShowController::bigPuzzles)
        .method("LoadPuzzle", &PuzzleShowController::LoadPuzzle);
}

void reflectSkinPages(TypeBuilder<MenuSkinController>& t) {
    t.base<MenuPageBase>().field("mainFish", &MenuSkinController::mainFish);
}

// levellock is this grid's own member, separate from the ones of the same name on the level pages
// and the level grid.
void reflectSkinGrid(TypeBuilder<MenuSubSkinGalary>& t) {
    t.base<MenuSubController>().field("levellock", &MenuSubSkinGalary::levellock);
}

void reflectLanguagePages(TypeBuilder<MenuLangController>& t) {
    t.base<MenuPageBase>()
        .field("langArray", &MenuLangController::langArray)
        .field("maxOptionCount", &MenuLangController::maxOptionCount)
        .field("filter", &MenuLangController::filter)
        .field("tmpUI", &MenuLangController::tmpUI);
}

// Like the placeholder pages, an entry with nothing but a base, here the grid's.
void reflectLanguageGrid(TypeBuilder<MenuSubLanguageSelect>& t) { t.base<MenuSubController>(); }

}  // namespace

// Pairs each class name with the function that lists its members. A new menu component needs both
// a reflect function above and a line here; without the line its list is never used. The callbacks
// set along the way replace whatever was assigned before, so calling this again leaves them the
// same.
void registerMenuTypes() {
    auto& types = engine::types();
    // The enum's names are spelled out because C++ gives no names at run time; a new MenuType
    // value has to be added here too before scenes can name it.
    types.addEnum<MenuType>("MenuType", {{"mtMenuExit", mtMenuExit}, {"mtMenuRestart", mtMenuRestart}});
    types.add<MenuMainController>("MenuMainController", reflectMainController);
    types.add<MenuMainController2>("MenuMainController2", reflectMainController2);
    types.add<MenuPageBase>("MenuPageBase", reflectPageBase);
    types.add<MenuSubController>("MenuSubController", reflectSubController);
    types.add<MenuConfirmController>("MenuConfirmController", reflectConfirm);
    types.add<MenuLevelController>("MenuLevelController", reflectLevelPages);
    types.add<MenuSubLevelSelect>("MenuSubLevelSelect", reflectLevelGrid);
    types.add<MenuPlaceholderPages>("MenuPlaceholderPages", reflectPlaceholderPages);
    types.add<MenuOptionsPages>("MenuOptionsPages", reflectOptionsPages);
    types.add<MenuTitleLogo>("MenuTitleLogo", reflectTitleLogo);
    types.add<GameCommonController>("GameCommonController", reflectCommon);
    types.add<OverseasSwitchImage>("OverseasSwitchImage", reflectOverseas);
    types.add<PauseController>("PauseController", reflectPause);
    // Stores the function, not its result: PauseController::findOpenPuzzle calls it each time the
    // game is paused from a puzzle, so the path is the one valid at that moment. A result of
    // "Canvas/Frame/" makes it look for "Canvas/Frame/TreePuzzle" and the other panels beside it.
    PauseController::puzzleBasePath = &PuzzleController::puzzleBasePath;
    types.add<ResultMenuController>("ResultMenuController", reflectResult);
    types.add<ContinuController>("ContinuController", reflectContinu);
    types.add<MenuPuzzleController>("MenuPuzzleController", reflectPuzzlePages);
    types.add<MenuSubPuzzleGalary>("MenuSubPuzzleGalary", reflectPuzzleGrid);
    types.add<PuzzleShowController>("PuzzleShowController", reflectPuzzleShow);
    types.add<MenuSkinController>("MenuSkinController", reflectSkinPages);
    types.add<MenuSubSkinGalary>("MenuSubSkinGalary", reflectSkinGrid);
    types.add<MenuLangController>("MenuLangController", reflectLanguagePages);
    types.add<MenuSubLanguageSelect>("MenuSubLanguageSelect", reflectLanguageGrid);
    types.add<VideoController>("VideoController", reflectVideo);
    types.add<AboutMenuController>("AboutMenuController", reflectAbout);
    types.add<AboutCreditsRoll>("AboutCreditsRoll", reflectCreditsRoll);
    types.add<FadeMask>("FadeMask", reflectFadeMask);
    types.add<MovieSkipController>("MovieSkipController", reflectMovieSkip);
    types.add<MovieCaption>("MovieCaption", reflectMovieCaption);
    types.add<MovieLevelResult>("MovieLevelResult", reflectMovieResult);
    types.add<ComingSoonNotice>("ComingSoonNotice", reflectComingSoon);
    types.add<MaskRender>("MaskRender", reflectMaskRender);
    types.add<UpdateMask>("UpdateMask", reflectUpdateMask);

    // The language manager is fetched on each call and not captured, so the callback holds no
    // reference from the time of registration.
    Const::textLookup = [](const std::string& key) { return LanguageManager::inst().GetValue(key); };
    // The name is copied into the result menu's controller. If the object passed in has no
    // ResultMenuController, the name is dropped without an error and nothing else changes.
    LevelPassController::handOverToResult = [](engine::Object& resultMenu, const std::string& nextScene) {
        if (auto* result = resultMenu.GetComponent<ResultMenuController>()) result->nextSceneName = nextScene;
    };
    // Captures nothing either, so it depends on no menu object being alive when it is called.
    Const::loadLanguage = [](engine::SystemLanguage language) {
        LanguageManager::inst().LoadLanguage(language);
    };
}

// Resets the language manager alone; the registered types and the callbacks set by
// registerMenuTypes stay in place.
void resetMenusForTests() { LanguageManager::resetForTests(); }
