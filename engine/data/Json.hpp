#pragma once
// The one way a data file becomes JSON. Scenes, prefabs, synth patches, input files,
// timelines and save imports all come through here, so each refuses the same things
// the same way: a syntax error, a number no double can hold, a key given twice and
// nesting deeper than anything the game writes end in "FILE: /json/path: message".
// Only the forward declarations reach this header; the library stays in .cpp files.

#include <exception>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

using json = nlohmann::json;

/// The deepest nesting of objects and arrays a data file may have. The readers walk the
/// tree recursively, so a deeper file is refused before anything walks it.
inline constexpr int kMaxJsonDepth = 200;

/// Where and why a text is not acceptable JSON.
struct JsonProblem {
    std::string path;  ///< JSON pointer of the value being read ("/" at the top)
    std::string message;
};

/// Parses `text` strictly; never throws.
bool parseJson(std::string_view text, json& out, JsonProblem& problem);
/// The same with the house message "FILE: /json/path: message" in `error`.
bool parseJson(std::string_view text, const std::string& file, json& out, std::string& error);

/// The message of any exception, without the JSON library's "[json.exception...]" prefix.
std::string exceptionMessage(const std::exception& e);

/// Text from a data file, shortened for a one-line message (a key can be megabytes long).
std::string clipForMessage(std::string_view text, size_t max = 60);

/// A JSON path short enough for one line: the middle of a deep path gives way to "...".
std::string clipPath(std::string_view path);

/// One JSON path segment, escaped as a JSON pointer wants ("a/b" -> "a~1b"), clipped.
std::string pointerSegment(std::string_view key);

/// A JSON value held by a component or a call without its header seeing the library.
class JsonValue {
public:
    JsonValue();
    JsonValue(const json& value);  // NOLINT(google-explicit-constructor): stands in for json
    /// The value; null when none was set.
    const json& get() const;
    bool isNull() const;

private:
    std::shared_ptr<const json> value_;
};

}  // namespace engine
