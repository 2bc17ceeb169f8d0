#pragma once
// Strict readers for this module's JSON files (axes, actions, input timelines):
// every value is checked where it is read, unknown keys are errors, and an
// error carries the JSON path of the offending value ("/axes/3/positive/0").

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/data/Files.hpp"
#include "engine/data/Json.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine::input::detail {

using Json = nlohmann::json;

struct JsonError : std::runtime_error {
    JsonError(std::string at, const std::string& message)
        : std::runtime_error(message), path(std::move(at)) {}
    std::string path;
};

/// Reads a settings file whole and hands its text and name to `load(text, name)`; a file
/// that cannot be read is the error "PATH: cannot read the file".
template <class Load>
bool loadFile(const std::filesystem::path& path, std::string& error, Load load) {
    std::optional<std::string> text = files::readText(path);
    if (!text) {
        error = path.string() + ": cannot read the file";
        return false;
    }
    return load(*text, path.string());
}

inline std::string childPath(const std::string& path, std::string_view key) {
    return path + "/" + std::string(key);
}
inline std::string childPath(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

/// The value must be an object whose keys are all in `allowed`.
inline void expectObject(const Json& v, const std::string& path,
                         std::initializer_list<std::string_view> allowed) {
    if (!v.is_object()) throw JsonError(path.empty() ? "/" : path, "expected an object");
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (auto a : allowed) known = known || a == key;
        if (!known)
            throw JsonError(childPath(path, pointerSegment(key)),
                            "unknown key \"" + clipForMessage(key) + "\"");
    }
}

inline const Json* member(const Json& obj, std::string_view key) {
    auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

inline std::string readString(const Json& v, const std::string& path) {
    if (!v.is_string()) throw JsonError(path, "expected a string");
    return v.get<std::string>();
}

inline std::string requiredString(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = member(obj, key);
    if (!v) throw JsonError(childPath(path, key), "missing");
    std::string s = readString(*v, childPath(path, key));
    if (s.empty()) throw JsonError(childPath(path, key), "must not be empty");
    return s;
}

inline float readNumber(const Json& v, const std::string& path) {
    if (!v.is_number()) throw JsonError(path, "expected a number");
    double d = v.get<double>();
    // Converting a double beyond a float's range is undefined, so it is refused first.
    if (!(d >= -3.0e38 && d <= 3.0e38)) throw JsonError(path, "the number is out of range");
    return static_cast<float>(d);
}

inline float optionalNumber(const Json& obj, std::string_view key, const std::string& path, float fallback,
                            float lo, float hi) {
    const Json* v = member(obj, key);
    if (!v) return fallback;
    float f = readNumber(*v, childPath(path, key));
    if (f < lo || f > hi)
        throw JsonError(childPath(path, key),
                        "must be between " + Json(lo).dump() + " and " + Json(hi).dump());
    return f;
}

inline int readInt(const Json& v, const std::string& path, int lo, int hi) {
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi))
        throw JsonError(path, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    if (!v.is_number_integer()) throw JsonError(path, "expected an integer");
    auto i = v.get<long long>();
    if (i < lo || i > hi)
        throw JsonError(path, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return static_cast<int>(i);
}

inline bool optionalBool(const Json& obj, std::string_view key, const std::string& path, bool fallback) {
    const Json* v = member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw JsonError(childPath(path, key), "expected true or false");
    return v->get<bool>();
}

/// An optional array member; null when absent.
inline const Json* optionalArray(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = member(obj, key);
    if (v && !v->is_array()) throw JsonError(childPath(path, key), "expected an array");
    return v;
}

inline KeyCode readKey(const Json& v, const std::string& path) {
    std::string name = readString(v, path);
    auto code = keyCodeFromName(name);
    if (!code) throw JsonError(path, "unknown key name \"" + name + "\"");
    return *code;
}

/// Parses text the engine's one way; what it refuses becomes a JsonError at the path it names.
inline Json parseJson(std::string_view text) {
    Json out;
    JsonProblem problem;
    if (!engine::parseJson(text, out, problem)) throw JsonError(problem.path, problem.message);
    return out;
}

inline std::string formatError(const std::string& file, const JsonError& e) {
    return file + ": " + e.path + ": " + e.what();
}

/// Runs a reader; a JsonError or any library error ends as "FILE: /path: message" in `error`.
template <class Read>
bool guardedRead(const std::string& fileName, std::string& error, Read read) {
    try {
        read();
        return true;
    } catch (const JsonError& e) {
        error = formatError(fileName, e);
    } catch (const std::exception& e) {
        error = fileName + ": /: " + exceptionMessage(e);
    }
    return false;
}

}  // namespace engine::input::detail
