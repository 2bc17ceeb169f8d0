#pragma once

/// Registers the platform services' component types and installs the desktop's services
/// behind the platform hooks of Const (achievements, progress, store analytics).
void registerServiceTypes();
