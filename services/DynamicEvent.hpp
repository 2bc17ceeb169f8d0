#pragma once
// One telemetry event being built: a handle of the DataPlatform library, parameters added in
// the manifest's order, then sent. Every failure throws a TelemetryError with the message a
// developer needs; a failed event is not sent.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/platform/DataPlatformApi.hpp"

using Guid16 = engine::platform::Guid16;

class TelemetryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DynamicEvent {
public:
    /// The native handle; 0 means none.
    uintptr_t m_Self = 0;

    explicit DynamicEvent(const std::string& name);

    /// text null: a missing text, passed to the library as no pointer.
    void AddParamUnicodeString(const std::string* text);
    void AddParamInt32(int32_t value);
    void AddParamUInt32(uint32_t value);
    void AddParamFloat(float value);
    void AddParamUInt64(uint64_t value);
    void AddParamGUID(const Guid16& value);
    void Send();
    void Dispose();

    /// "DynamicEvent (<kind>) out of sync with manifest! ..." for a refused parameter.
    static std::string refusedMessage(const char* kind);
    static constexpr const char* kCreateFailed =
        "Failed to create dynamic event object, something is wrong with the DataPlatform plugin!";
    static constexpr const char* kNoManifest =
        "Dynamic Event Manifest has not been loaded, you cannot send any events before this has been loaded!";

private:
    void check(int32_t accepted, const char* kind) const;
};
