#pragma once

/// Registers the world objects' component types and enums.
void registerWorldTypes();
