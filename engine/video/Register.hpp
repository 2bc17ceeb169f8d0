#pragma once

namespace engine {

/// Registers the video player, its enum and the movie loader, and adds the render pass that draws
/// the playing movies into their textures.
void registerVideoTypes();

}  // namespace engine
