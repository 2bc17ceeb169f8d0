#pragma once
// The base of the small strict readers for the engine's own JSON assets (animation clips,
// animator controllers, movies): the first error wins and reads "/json/path: message".

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct JsonParser {
    std::string error;

    /// Records the error unless one came first; always false, so a reader can return it.
    bool fail(const std::string& path, const std::string& message) {
        if (error.empty()) error = path + ": " + message;
        return false;
    }

    /// Every key of `o` must be one of `allowed`.
    bool onlyKeys(const nlohmann::json& o, const std::string& path,
                  std::initializer_list<const char*> allowed) {
        for (const auto& [key, value] : o.items()) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || key == a;
            if (!ok) return fail(path + "/" + key, "unknown key '" + key + "'");
        }
        return true;
    }
};

}  // namespace engine
