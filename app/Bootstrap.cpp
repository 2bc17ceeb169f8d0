#include "app/App.hpp"
#include "app/SelfTest.hpp"
#include "engine/data/SceneLoader.hpp"

namespace app {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::installDataLayer();
    registerSelfTestTypes();
}

}  // namespace app
