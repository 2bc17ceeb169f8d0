// libDataPlatform.so: the desktop's telemetry library. It takes events through the same nine
// entry points a console's library offers, checks every parameter against the event manifest
// (each event's parameters, in order, with their kinds) and queues each finished event as one
// JSON line in a queue file instead of uploading it.
//
// Library rules the game relies on:
// - no manifest loaded, or an event name the manifest does not list: Create answers 0;
// - a parameter of another kind than the manifest's next one, or one too many: refused (0);
// - WriteEvent queues a complete event and takes the handle over (status 0); an incomplete
//   event is not queued (status 2); an unknown handle answers 1;
// - Dispose of a handle that was written or never existed does nothing.

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

enum class Kind { UnicodeString, Int32, UInt32, Float, UInt64, Guid };

struct Parameter {
    std::string name;
    Kind kind;
};

struct Event {
    std::string name;
    const std::vector<Parameter>* expected = nullptr;
    nlohmann::json values = nlohmann::json::object();
    size_t added = 0;
};

struct Guid16 {
    uint8_t bytes[16];
};

std::mutex gMutex;
std::map<std::string, std::vector<Parameter>> gManifest;
std::string gQueuePath;
std::map<uintptr_t, Event> gEvents;
uintptr_t gNextHandle = 1;

bool kindFromName(const std::string& name, Kind& out) {
    static const std::map<std::string, Kind> kinds{{"UnicodeString", Kind::UnicodeString},
                                                   {"Int32", Kind::Int32},
                                                   {"UInt32", Kind::UInt32},
                                                   {"Float", Kind::Float},
                                                   {"UInt64", Kind::UInt64},
                                                   {"GUID", Kind::Guid}};
    auto it = kinds.find(name);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

std::string utf8From(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text; *p; ++p) {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string guidText(const Guid16& g) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[g.bytes[i] >> 4];
        out += digits[g.bytes[i] & 0xF];
    }
    return out;
}

int32_t add(uintptr_t handle, Kind kind, nlohmann::json value) {
    std::lock_guard lock(gMutex);
    auto it = gEvents.find(handle);
    if (it == gEvents.end()) return 0;
    Event& e = it->second;
    if (e.added >= e.expected->size()) return 0;
    const Parameter& next = (*e.expected)[e.added];
    if (next.kind != kind) return 0;
    e.values[next.name] = std::move(value);
    ++e.added;
    return 1;
}

}  // namespace

#define RB_EXPORT extern "C" __attribute__((visibility("default")))

/// Reads the manifest (JSON: {"events": {"Name": [["Param", "Kind"], ...]}}) and sets the
/// queue file; non-zero on success. A failed load leaves no manifest, so nothing is accepted.
RB_EXPORT int32_t DataPlatformLocal_LoadManifest(const char* manifestPath, const char* queuePath) {
    std::lock_guard lock(gMutex);
    gManifest.clear();
    gQueuePath.clear();
    if (!manifestPath || !queuePath) return 0;
    std::ifstream in(manifestPath, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_object())
        return 0;
    std::map<std::string, std::vector<Parameter>> manifest;
    for (const auto& [name, params] : doc["events"].items()) {
        if (!params.is_array()) return 0;
        std::vector<Parameter>& list = manifest[name];
        for (const auto& p : params) {
            Kind kind;
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string() ||
                !kindFromName(p[1].get<std::string>(), kind))
                return 0;
            list.push_back({p[0].get<std::string>(), kind});
        }
    }
    gManifest = std::move(manifest);
    gQueuePath = queuePath;
    return 1;
}

RB_EXPORT uintptr_t XceDynamicEvent_Create(const char* name) {
    std::lock_guard lock(gMutex);
    if (!name) return 0;
    auto it = gManifest.find(name);
    if (it == gManifest.end()) return 0;
    uintptr_t handle = gNextHandle++;
    gEvents[handle] = Event{name, &it->second, nlohmann::json::object(), 0};
    return handle;
}

RB_EXPORT int32_t XceDynamicEvent_AddParamUnicodeString(uintptr_t handle, const char16_t* text) {
    return add(handle, Kind::UnicodeString, text ? nlohmann::json(utf8From(text)) : nlohmann::json(nullptr));
}
RB_EXPORT int32_t XceDynamicEvent_AddParamInt32(uintptr_t handle, int32_t value) {
    return add(handle, Kind::Int32, value);
}
RB_EXPORT int32_t XceDynamicEvent_AddParamUInt32(uintptr_t handle, uint32_t value) {
    return add(handle, Kind::UInt32, value);
}
RB_EXPORT int32_t XceDynamicEvent_AddParamFloat(uintptr_t handle, float value) {
    return add(handle, Kind::Float, value);
}
RB_EXPORT int32_t XceDynamicEvent_AddParamUInt64(uintptr_t handle, uint64_t value) {
    return add(handle, Kind::UInt64, value);
}
RB_EXPORT int32_t XceDynamicEvent_AddParamGUID(uintptr_t handle, Guid16 value) {
    return add(handle, Kind::Guid, guidText(value));
}

RB_EXPORT uint32_t XceDynamicProvider_WriteEvent(uintptr_t handle) {
    std::lock_guard lock(gMutex);
    auto it = gEvents.find(handle);
    if (it == gEvents.end()) return 1;
    if (it->second.added != it->second.expected->size()) return 2;
    nlohmann::json line{{"event", it->second.name}, {"params", it->second.values}};
    gEvents.erase(it);
    std::ofstream out(gQueuePath, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    return out ? 0u : 3u;
}

RB_EXPORT void XceDynamicEvent_Dispose(uintptr_t handle) {
    std::lock_guard lock(gMutex);
    gEvents.erase(handle);
}
