#pragma once

namespace engine {
/// Plugs the global tween manager into the frame: beginFrame at the top, update after Update.
void installTweens();
}  // namespace engine
