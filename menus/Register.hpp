#pragma once

/// Registers the menu and localisation component types and enums, and installs the
/// language manager behind Const's text lookup and language load.
void registerMenuTypes();
/// Drops the language manager, so the next use loads the saved language again (between tests).
void resetMenusForTests();
