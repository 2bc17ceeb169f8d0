/*
 * Passes the manifest and queue paths to the telemetry library and sets the flag
 * DynamicEvent::Send() requires; a failed call leaves the flag as it was.
 */
#include "services/EventManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/DataPlatformApi.hpp"

bool EventManager::loadManifest(const std::string& manifestPath, const std::string& queuePath) {
    const engine::platform::DataPlatformApi& api = engine::platform::dataPlatform();
    if (!api.loadManifest || !api.loadManifest(manifestPath.c_str(), queuePath.c_str())) {
        engine::log::warning("telemetry manifest not loaded: " + manifestPath);
        return false;
    }
    IsInitialized = true;
    return true;
}
