#pragma once
// Turns on the disk cache of rendered sounds and rasterised pictures for this build.

namespace app {

/// Entries live in a folder of this build's own under the cache folder; older builds' go.
void startDiskCache();

}  // namespace app
