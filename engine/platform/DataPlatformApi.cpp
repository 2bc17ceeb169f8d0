/*
 * Finds the telemetry library's functions at run time and hands them out as one table of function
 * pointers. dataPlatform() is the way in: an installed override wins, then the cached table, and
 * otherwise a search that tries one candidate path after another through loadDataPlatform(). The
 * outcome is cached whether or not a library was found, so the search runs once until
 * setDataPlatformForTests(nullptr) clears it.
 */
#include "engine/platform/DataPlatformApi.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine::platform {
namespace {

std::optional<DataPlatformApi> gLoaded;
std::string gSource;
// Not owned: whoever installs a table keeps it alive until it is replaced or cleared.
const DataPlatformApi* gOverride = nullptr;

// Fn is deduced from the table member passed in, so the cast follows that member's declared
// signature. On failure `out` is left as it was.
template <typename Fn>
bool resolve(void* library, const char* name, Fn& out, std::string& error) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        error = std::string("missing entry point ") + name;
        return false;
    }
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

/// The folder of the running executable, for a library shipped beside it.
std::filesystem::path executableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path tells dataPlatform() to skip the folders near the executable.
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

// loadManifest is left out because a library may lack it.
bool DataPlatformApi::complete() const {
    return create && addUnicodeString && addInt32 && addUInt32 && addFloat && addUInt64 && addGuid &&
           writeEvent && dispose;
}

bool loadDataPlatform(const std::string& pathOrName, DataPlatformApi& out, std::string& error) {
    // Never unloaded: handles and the library's queue live for the whole run.
    void* library = dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? why : "cannot open " + pathOrName;
        return false;
    }
    DataPlatformApi api;
    // The chain stops at the first missing name, so `error` names that one.
    bool ok = resolve(library, "XceDynamicEvent_Create", api.create, error) &&
              resolve(library, "XceDynamicEvent_AddParamUnicodeString", api.addUnicodeString, error) &&
              resolve(library, "XceDynamicEvent_AddParamInt32", api.addInt32, error) &&
              resolve(library, "XceDynamicEvent_AddParamUInt32", api.addUInt32, error) &&
              resolve(library, "XceDynamicEvent_AddParamFloat", api.addFloat, error) &&
              resolve(library, "XceDynamicEvent_AddParamUInt64", api.addUInt64, error) &&
              resolve(library, "XceDynamicEvent_AddParamGUID", api.addGuid, error) &&
              resolve(library, "XceDynamicProvider_WriteEvent", api.writeEvent, error) &&
              resolve(library, "XceDynamicEvent_Dispose", api.dispose, error);
    if (!ok) {
        dlclose(library);
        return false;
    }
    // Optional, so a miss is not reported and the pointer stays null.
    std::string ignored;
    resolve(library, "DataPlatformLocal_LoadManifest", api.loadManifest, ignored);
    // Written only on success, so a failed load leaves the caller's table alone.
    out = api;
    return true;
}

const DataPlatformApi& dataPlatform() {
    if (gOverride) return *gOverride;
    if (gLoaded) return *gLoaded;
    // Stored before the search, so a failure is remembered as a table of nulls and later calls do
    // not search again.
    gLoaded = DataPlatformApi{};
    // The system loader's own search first (LD_LIBRARY_PATH, the run path), so a platform's
    // library wins; then ours, beside the executable or in the build's library folder.
    std::vector<std::string> candidates{kDataPlatformLibrary};
    if (auto dir = executableFolder(); !dir.empty()) {
        candidates.push_back((dir / kDataPlatformLibrary).string());
        candidates.push_back((dir / ".." / "lib" / kDataPlatformLibrary).string());
    }
#ifdef RB_DATAPLATFORM_DIR
    candidates.push_back(std::string(RB_DATAPLATFORM_DIR) + "/" + kDataPlatformLibrary);
#endif
    std::string error, first;
    for (const std::string& candidate : candidates) {
        DataPlatformApi api;
        if (loadDataPlatform(candidate, api, error)) {
            *gLoaded = api;
            gSource = candidate;
            return *gLoaded;
        }
        // The first error is kept because later candidates overwrite `error`; it belongs to the
        // lookup by bare name.
        if (first.empty()) first = error;
    }
    engine::log::warning("DataPlatform library not found: " + first);
    return *gLoaded;
}

// Does not load anything itself, so it stays empty until dataPlatform() has found a library.
const std::string& dataPlatformSource() { return gSource; }

void setDataPlatformForTests(const DataPlatformApi* api) {
    gOverride = api;
    if (!api) {
        // Ends the life of the table dataPlatform() returned earlier, so references to it must not
        // be kept across this call.
        gLoaded.reset();
        gSource.clear();
    }
}

}  // namespace engine::platform
