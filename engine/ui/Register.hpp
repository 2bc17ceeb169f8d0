#pragma once

namespace engine::ui {

/// Registers the UI component types, their enums and the font asset loader with the data layer,
/// and adds the Render hook that draws the canvases over the world.
void registerUiTypes();

}  // namespace engine::ui

namespace engine {
using ui::registerUiTypes;
}
