/*
 * Parses JSON text strictly and turns a refusal into a path and a one-line message. While the
 * library parses, it reports its events to Tracker, which keeps one Frame per open object or
 * array; that is how it spots a repeated key or too deep nesting and can say where a failure
 * happened. Tracker stops the parser by throwing Refusal, and parseJson catches that along with
 * the library's exceptions, then asks the tracker for the path. The clipping helpers keep messages
 * short, and JsonValue shares one immutable value between its copies.
 */
#include "engine/data/Json.hpp"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// The parser stops through this when the callback refuses the text.
struct Refusal {
    std::string path;
    std::string message;
};

// Follows the parser's events to know the JSON path of the value being read, the keys
// each open object has seen and how deep the text is.
class Tracker {
public:
    // The result is always true, since false would make the library drop the value and carry on; a
    // refusal has to be thrown.
    bool event(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                enterValue();
                // `depth` is the number of containers already open, 0 for the outermost, so 200
                // nested levels pass and the 201st is refused. enterValue has already run, so the
                // path names the offending element.
                if (depth >= kMaxJsonDepth)
                    throw Refusal{path(false),
                                  "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
                frames_.push_back({event == json::parse_event_t::array_start, -1, {}, {}});
                break;
            case json::parse_event_t::key: {
                Frame& f = frames_.back();
                std::string key = parsed.get<std::string>();
                f.key = pointerSegment(key);
                // The raw key is compared, not the clipped segment: two long keys can share a
                // segment and still differ.
                if (!f.keys.insert(std::move(key)).second)
                    throw Refusal{path(false), "the key is given twice"};
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                break;
            case json::parse_event_t::value:
                enterValue();
                break;
        }
        return true;
    }

    /// The path of the value last begun; `pending` points at the next element of an array
    /// (the parser fails before it reports the value it could not read).
    std::string path(bool pending) const {
        std::string p;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            bool last = i + 1 == frames_.size();
            if (f.array) {
                // In {"a": [1, 2, x the array's index is 1 after the 2. The unreadable x was never
                // reported, so `pending` adds one and gives /a/2.
                long index = f.index + (pending && last ? 1 : 0);
                if (index < 0) break;
                p += "/" + std::to_string(index);
            } else {
                if (f.key.empty() && last) break;
                p += "/" + f.key;
            }
        }
        return p.empty() ? "/" : p;
    }

private:
    struct Frame {
        bool array;
        long index;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    // Runs before a new Frame is pushed, because it is the parent array's index that has to move
    // on.
    void enterValue() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    std::vector<Frame> frames_;
};

}  // namespace

bool parseJson(std::string_view text, json& out, JsonProblem& problem) {
    Tracker tracker;
    try {
        out = json::parse(
            text.begin(), text.end(),
            [&tracker](int depth, json::parse_event_t event, json& parsed) {
                return tracker.event(depth, event, parsed);
            },
            true);
        return true;
    } catch (const Refusal& r) {
        // Refusal is thrown from inside an event, so its path is already exact and needs no
        // pending step.
        problem = {clipPath(r.path), r.message};
    } catch (const json::parse_error& e) {
        problem = {clipPath(tracker.path(true)), "invalid JSON: " + exceptionMessage(e)};
    } catch (const json::out_of_range& e) {
        // "number overflow parsing '1e400'"
        problem = {clipPath(tracker.path(true)), exceptionMessage(e)};
    } catch (const json::exception& e) {
        problem = {clipPath(tracker.path(true)), exceptionMessage(e)};
    } catch (const std::exception& e) {
        problem = {clipPath(tracker.path(true)), exceptionMessage(e)};
    }
    // A failure leaves null in `out`, not what the caller had there.
    out = json();
    return false;
}

bool parseJson(std::string_view text, const std::string& file, json& out, std::string& error) {
    JsonProblem problem;
    if (parseJson(text, out, problem)) return true;
    error = file + ": " + clipPath(problem.path) + ": " + problem.message;
    return false;
}

std::string exceptionMessage(const std::exception& e) {
    std::string m = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (m.rfind("[json.exception.", 0) == 0)
        if (size_t close = m.find("] "); close != std::string::npos) m = m.substr(close + 2);
    return clipForMessage(m, 240);
}

// The result can be longer than `max`, because the note with the full size is added after the cut.
std::string clipForMessage(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    size_t cut = max;
    // Never cut a UTF-8 sequence in two.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string clipPath(std::string_view path) {
    constexpr size_t kEnds = 60;
    // Two ends of 60 bytes plus "/.../" make 125, so cutting anything shorter would gain nothing.
    if (path.size() <= 2 * kEnds + 5) return std::string(path);
    // Cutting at slashes keeps whole segments: with 300 bytes and a slash every 10, head is 60 and
    // tail is 240, which leaves 60 + 4 + 60 bytes.
    size_t head = path.find('/', kEnds);
    size_t tail = path.rfind('/', path.size() - kEnds);
    if (head == std::string_view::npos || tail == std::string_view::npos || tail <= head)
        return std::string(path.substr(0, kEnds)) + "/.../" + std::string(path.substr(path.size() - kEnds));
    return std::string(path.substr(0, head)) + "/..." + std::string(path.substr(tail));
}

std::string pointerSegment(std::string_view key) {
    std::string s;
    // Clipped before escaping, so the cut cannot fall inside a ~0 or ~1.
    for (char c : clipForMessage(key)) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    return s;
}

JsonValue::JsonValue() = default;
// A JSON null is stored as an empty pointer, which lets isNull test the pointer alone.
JsonValue::JsonValue(const json& value)
    : value_(value.is_null() ? nullptr : std::make_shared<const json>(value)) {}

const json& JsonValue::get() const {
    static const json null;
    return value_ ? *value_ : null;
}

bool JsonValue::isNull() const { return !value_; }

}  // namespace engine
