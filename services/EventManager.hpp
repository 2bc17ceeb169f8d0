#pragma once
// Whether the telemetry library has its event manifest. Nothing in the game loads one: a
// platform layer does (loadManifest for our own library), and until then every send fails.

#include <string>

class EventManager {
public:
    static inline bool IsInitialized = false;

    /// Hands our library the manifest and the queue file it writes events to; sets
    /// IsInitialized when the library took them. False when the library has no such call.
    static bool loadManifest(const std::string& manifestPath, const std::string& queuePath);
};
