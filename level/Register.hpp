#pragma once

/// Registers the level flow types: the level runner, level parts, the tutorial parts, the camera
/// and its script steps.
void registerLevelTypes();
