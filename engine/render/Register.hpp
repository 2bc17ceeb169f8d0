#pragma once
// The render module's registration list: component types, their fields and
// methods, enums, structs and the sprite and material asset loaders.

namespace engine {

void registerRenderTypes();

}  // namespace engine
