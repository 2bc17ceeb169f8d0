#pragma once

/// Registers the puzzle spot and panel types, and tells the level runner how a puzzle is won.
void registerPuzzleTypes();
