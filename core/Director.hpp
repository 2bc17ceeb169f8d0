#pragma once
// The director of the root scene "DirectorScene": it stays loaded for the whole
// run and switches every other scene in on top of itself, one at a time.

#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Camera;
}

class Director : public engine::Component {
public:
    std::string firstSceneName = "Logo0";
    std::string rootSceneName = "DirectorScene";
    engine::Handle<engine::Camera> directorCam;

    void Start() override;
    void OnDestroy() override;
    /// Unloads the current scene and loads `nextSceneName` on top of the root scene.
    void loadScene(const std::string& nextSceneName);
    bool switching() const { return switching_; }

private:
    engine::Routine switchTo(std::string next);
    bool switching_ = false;
};
