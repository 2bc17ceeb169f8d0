/*
 * Wraps one native event handle: the constructor creates it, the AddParam methods append values in
 * call order, Send() writes the event and Dispose() releases the handle. Library functions are
 * looked up through api() at each call and may be absent; apart from the release, an absent
 * function is treated like a refusal and throws TelemetryError. Texts are converted from UTF-8 to
 * UTF-16 first.
 */
#include "services/DynamicEvent.hpp"

#include "services/EventManager.hpp"

namespace {

const engine::platform::DataPlatformApi& api() { return engine::platform::dataPlatform(); }

std::u16string utf16From(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length. For E9 B1 BC it is 3: the lead leaves 9, B1
        // makes it 0x271, and BC makes it 0x9C7C.
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? byte
                      : length == 2 ? byte & 0x1F
                      : length == 3 ? byte & 0x0F
                                    : byte & 0x07;
        for (int k = 1; k < length; ++k) {
            // A sequence cut off by the end of the text becomes one replacement character.
            if (i + static_cast<size_t>(k) >= text.size()) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        }
        i += static_cast<size_t>(length);
        if (cp >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair: 0x1F41F leaves 0xF41F, which splits
            // into D83D and DC1F.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace

DynamicEvent::DynamicEvent(const std::string& name) {
    if (api().create) m_Self = api().create(name.c_str());
    if (m_Self == 0) throw TelemetryError(kCreateFailed);
}

std::string DynamicEvent::refusedMessage(const char* kind) {
    return std::string("DynamicEvent (") + kind +
           ") out of sync with manifest! Failed to add parameter.  Update the event manifest file (\".man\") "
           "and "
           "publish it on the console maker's developer portal.";
}

void DynamicEvent::check(int32_t accepted, const char* kind) const {
    if (!accepted) throw TelemetryError(refusedMessage(kind));
}

void DynamicEvent::AddParamUnicodeString(const std::string* text) {
    // check(0, ...) throws, so the missing function is not called below.
    if (!api().addUnicodeString) check(0, "UnicodeString");
    if (!text) {
        check(api().addUnicodeString(m_Self, nullptr), "UnicodeString");
        return;
    }
    std::u16string wide = utf16From(*text);
    check(api().addUnicodeString(m_Self, wide.c_str()), "UnicodeString");
}

void DynamicEvent::AddParamInt32(int32_t value) {
    check(api().addInt32 ? api().addInt32(m_Self, value) : 0, "Int32");
}
void DynamicEvent::AddParamUInt32(uint32_t value) {
    check(api().addUInt32 ? api().addUInt32(m_Self, value) : 0, "UInt32");
}
void DynamicEvent::AddParamFloat(float value) {
    check(api().addFloat ? api().addFloat(m_Self, value) : 0, "Float");
}
void DynamicEvent::AddParamUInt64(uint64_t value) {
    check(api().addUInt64 ? api().addUInt64(m_Self, value) : 0, "UInt64");
}
void DynamicEvent::AddParamGUID(const Guid16& value) {
    check(api().addGuid ? api().addGuid(m_Self, value) : 0, "GUID");
}

void DynamicEvent::Send() {
    if (!EventManager::IsInitialized || !api().writeEvent) throw TelemetryError(kNoManifest);
    api().writeEvent(m_Self);
}

void DynamicEvent::Dispose() {
    if (m_Self != 0 && api().dispose) api().dispose(m_Self);
    // Clearing the handle makes a second Dispose() do nothing.
    m_Self = 0;
}
