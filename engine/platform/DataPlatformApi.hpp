#pragma once
// The console telemetry library's nine entry points, resolved by name from a shared library
// ("libDataPlatform.so") the first time anything asks, so a platform build can drop in its own.
// Tests can install a table of their own instead.

#include <cstdint>
#include <string>

namespace engine::platform {

/// A GUID as the library takes it: 16 bytes, passed by value.
struct Guid16 {
    uint8_t bytes[16];
};

using DataPlatformHandle = uintptr_t;

struct DataPlatformApi {
    DataPlatformHandle (*create)(const char* nameUtf8) = nullptr;
    int32_t (*addUnicodeString)(DataPlatformHandle, const char16_t* text) = nullptr;
    int32_t (*addInt32)(DataPlatformHandle, int32_t) = nullptr;
    int32_t (*addUInt32)(DataPlatformHandle, uint32_t) = nullptr;
    int32_t (*addFloat)(DataPlatformHandle, float) = nullptr;
    int32_t (*addUInt64)(DataPlatformHandle, uint64_t) = nullptr;
    int32_t (*addGuid)(DataPlatformHandle, Guid16) = nullptr;
    uint32_t (*writeEvent)(DataPlatformHandle) = nullptr;
    void (*dispose)(DataPlatformHandle) = nullptr;
    /// Our own library's set-up call (manifest and queue file); null in a library without it.
    int32_t (*loadManifest)(const char* manifestPath, const char* queuePath) = nullptr;

    /// All nine entry points were found.
    bool complete() const;
};

/// The library's file name, looked up the way the system loader does.
inline constexpr const char* kDataPlatformLibrary = "libDataPlatform.so";

/// The entry points, loaded on first use; a table of nulls when the library is absent.
const DataPlatformApi& dataPlatform();
/// Where the entry points came from ("" when the library was not found).
const std::string& dataPlatformSource();
/// Replaces the table (tests); null goes back to loading the library on next use.
void setDataPlatformForTests(const DataPlatformApi* api);

/// Loads a library by path or bare name and resolves the entry points; false with `error`.
bool loadDataPlatform(const std::string& pathOrName, DataPlatformApi& out, std::string& error);

}  // namespace engine::platform
