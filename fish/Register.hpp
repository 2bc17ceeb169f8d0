#pragma once

/// Registers the fish component types: the main fish, partner fish and the water effects.
void registerFishTypes();
