#pragma once

/// Registers the game core's component types, records and enums.
void registerCoreTypes();
/// Returns the game core's process-wide state to its start-up values (between tests).
void resetCoreForTests();
