#pragma once

/// Registers the menu and localisation component types and enums, and installs the
/// language manager behind Const's text lookup and language load.
void registerMenuTypes();
