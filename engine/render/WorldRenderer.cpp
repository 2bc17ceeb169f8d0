/*
 * Keeps the shared list of enabled renderers and the table of sorting layer names. Enabling adds a
 * renderer to the list, and disabling or destroying it takes it out, with listed_ preventing
 * double entries.
 */
#include "engine/render/WorldRenderer.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"

namespace engine {

namespace {
std::vector<WorldRenderer*>& registry() {
    static std::vector<WorldRenderer*> list;
    return list;
}
std::vector<std::string>& layers() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

WorldRenderer::~WorldRenderer() {
    if (listed_) std::erase(registry(), this);
}

float WorldRenderer::sortingDepth() const { return transform().position().z; }

void WorldRenderer::OnEnable() {
    if (!listed_) registry().push_back(this);
    listed_ = true;
}

void WorldRenderer::OnDisable() {
    if (listed_) std::erase(registry(), this);
    listed_ = false;
}

// Returns the live list, so enabling or disabling a renderer while iterating over it can
// invalidate the iterators.
const std::vector<WorldRenderer*>& WorldRenderer::all() { return registry(); }

void WorldRenderer::setSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    layers() = std::move(names);
}

// The fallback always finds an entry, because setSortingLayers inserts "Default" when it is
// missing.
int WorldRenderer::sortingLayerIndex(const std::string& name) {
    const auto& l = layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return int(it - l.begin());
}

}  // namespace engine
