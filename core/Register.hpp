#pragma once

/// Registers the game core's component types, records and enums.
void registerCoreTypes();
