#include "menus/Register.hpp"

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "menus/GameCommonController.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuConfirmController.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuMainController2.hpp"
#include "menus/MenuPageBase.hpp"
#include "menus/MenuSubController.hpp"
#include "menus/MenuType.hpp"
#include "menus/OverseasSwitchImage.hpp"

using engine::TypeBuilder;

namespace {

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
    t.single();
}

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

void reflectCommon(TypeBuilder<GameCommonController>& t) {
    t.method("replaceLanguageAssets", &GameCommonController::replaceLanguageAssets)
        .method("SaveLanguageTotal", &GameCommonController::SaveLanguageTotal);
    t.single();
}

void reflectOverseas(TypeBuilder<OverseasSwitchImage>& t) {
    t.field("OverseasSprite", &OverseasSwitchImage::OverseasSprite);
}

}  // namespace

void registerMenuTypes() {
    auto& types = engine::types();
    types.addEnum<MenuType>("MenuType", {{"mtMenuExit", mtMenuExit}, {"mtMenuRestart", mtMenuRestart}});
    types.add<MenuMainController>("MenuMainController", reflectMainController);
    types.add<MenuMainController2>("MenuMainController2", reflectMainController2);
    types.add<MenuPageBase>("MenuPageBase", reflectPageBase);
    types.add<MenuSubController>("MenuSubController", reflectSubController);
    types.add<MenuConfirmController>("MenuConfirmController", reflectConfirm);
    types.add<GameCommonController>("GameCommonController", reflectCommon);
    types.add<OverseasSwitchImage>("OverseasSwitchImage", reflectOverseas);

    Const::textLookup = [](const std::string& key) { return LanguageManager::inst().GetValue(key); };
    Const::loadLanguage = [](engine::SystemLanguage language) {
        LanguageManager::inst().LoadLanguage(language);
    };
}
