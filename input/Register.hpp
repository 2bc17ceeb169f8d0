#pragma once

/// Registers the input layer's component types and enums, and links the game core to it: the
/// title screen's any-input check and controller rumble for vibration requests.
void registerInputGameTypes();
/// Returns the input layer's singletons to their start-up state (between tests).
void resetInputGameForTests();
