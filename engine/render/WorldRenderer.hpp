#pragma once
// Base of everything a camera draws in world space (sprites, particles,
// trails, lights). Enabled renderers keep themselves in one list that the
// cameras sort each frame: larger z first (further away), then sorting layer,
// then sorting order, then creation order.

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/WorldView.hpp"

namespace engine {

class Camera;

struct RenderContext {
    const Camera* camera = nullptr;
    WorldView view;
    float time = 0;  ///< seconds of scaled time
};

class WorldRenderer : public Component {
public:
    ~WorldRenderer() override;

    /// Order within the same z and sorting layer: higher draws later (on top).
    int sortingOrder = 0;
    /// A name from setSortingLayers; unknown names sort as "Default".
    std::string sortingLayerName = "Default";

    /// Draws into the current target through ctx.view.
    virtual void draw(const RenderContext& ctx) = 0;
    /// World z for sorting: larger is further away and drawn first.
    virtual float sortingDepth() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer, unsorted.
    static const std::vector<WorldRenderer*>& all();
    /// Names of the sorting layers, back to front ("Default" is added first when missing).
    static void setSortingLayers(std::vector<std::string> names);
    static int sortingLayerIndex(const std::string& name);

private:
    bool listed_ = false;
};

}  // namespace engine
