#include "app/App.hpp"
#include "app/SelfTest.hpp"
#include "core/Register.hpp"
#include "engine/audio/Register.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Register.hpp"
#include "engine/ui/Register.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Register.hpp"
#include "engine/tween/Register.hpp"

namespace app {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::installDataLayer();
    engine::installTweens();
    engine::input::init(engine::assets().root());
    engine::input::install();
    engine::registerInputTypes();
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine::installRenderHooks();
    engine::registerUiTypes();
    registerSelfTestTypes();
    registerCoreTypes();
}

}  // namespace app
