/*
 * Turns composition JSON into layers of keyed tracks, then works out how a layer looks at a given
 * whole frame. Parsing stops at the first problem, fills in the error text and returns null, so a
 * caller gets a complete composition or none. Each track is left sorted by frame, because sampling
 * walks the keys in order and blends the pair around the frame. A pose is computed from the tracks
 * alone and changes no state, so frames may be asked for in any order.
 */
#include "engine/anim/Composition.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

using json = nlohmann::json;

namespace {

// Needs the keys in ascending frame order. An empty track gives the fallback, and frames outside
// the keys hold the nearest end value. With a key of 0.2 at frame 0 and 1 at frame 40, frame 10
// gives u = 0.25 and a value of 0.4.
std::array<float, 2> sample(const CompositionLayer::Track& t, float frame, std::array<float, 2> fallback) {
    if (t.keys.empty()) return fallback;
    if (frame <= t.keys.front().first) return t.keys.front().second;
    for (size_t i = 1; i < t.keys.size(); ++i)
        if (frame < t.keys[i].first) {
            const auto& [fa, a] = t.keys[i - 1];
            const auto& [fb, b] = t.keys[i];
            // The earlier key is at or before the frame and the later one strictly after it, so
            // the divisor is above zero even when two keys share a frame.
            float u = (frame - fa) / (fb - fa);
            return {math::lerp(a[0], b[0], u), math::lerp(a[1], b[1], u)};
        }
    return t.keys.back().second;
}

}  // namespace

CompositionLayerPose CompositionLayer::pose(int frame) const {
    CompositionLayerPose p;
    // The out frame is exclusive: in 0 and out 48 show frames 0 to 47. The tracks are sampled for
    // a hidden layer too.
    p.visible = frame >= inFrame && frame < outFrame;
    float f = static_cast<float>(frame);
    auto pos = sample(position, f, {0, 0});
    auto sc = sample(scale, f, {1, 1});
    p.position = {pos[0], pos[1]};
    p.scale = {sc[0], sc[1]};
    p.rotation = sample(rotation, f, {0, 0})[0];
    p.opacity = std::clamp(sample(opacity, f, {1, 1})[0], 0.0f, 1.0f);
    return p;
}

std::shared_ptr<Composition> parseComposition(std::string_view text, const std::string& name,
                                              std::string& error) {
    json doc;
    JsonProblem problem;
    // Sets the caller's error and yields a null that converts to the returned pointer, so each
    // check can fail in one statement.
    auto fail = [&](const std::string& path, const std::string& message) {
        error = path + ": " + message;
        return nullptr;
    };
    if (!parseJson(text, doc, problem)) return fail(problem.path, problem.message);
    if (!doc.is_object()) return fail("/", "expected a composition object");
    auto comp = std::make_shared<Composition>();
    comp->name = name;
    for (const auto& [key, value] : doc.items())
        if (key != "frameRate" && key != "frames" && key != "layers")
            return fail("/" + key, "unknown key '" + key + "'");
    if (doc.contains("frameRate")) {
        if (!doc["frameRate"].is_number() || doc["frameRate"].get<float>() <= 0)
            return fail("/frameRate", "expected frames per second (> 0)");
        comp->frameRate = doc["frameRate"].get<float>();
    }
    // Has to be read before the layers, whose out frame defaults to this count. A count written as
    // 48.0 is a float to the JSON library and is refused.
    if (!doc.contains("frames") || !doc["frames"].is_number_integer() || doc["frames"].get<int>() <= 0)
        return fail("/frames", "expected the frame count (> 0)");
    comp->frames = doc["frames"].get<int>();
    if (!doc.contains("layers") || !doc["layers"].is_array()) return fail("/layers", "expected an array");
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        const json& lj = doc["layers"][i];
        std::string lp = "/layers/" + std::to_string(i);
        if (!lj.is_object()) return fail(lp, "expected a layer object");
        CompositionLayer layer;
        layer.outFrame = comp->frames;
        for (const auto& [key, value] : lj.items()) {
            std::string kp = lp + "/" + key;
            if (key == "name") {
                if (!value.is_string()) return fail(kp, "expected a string");
                layer.name = value.get<std::string>();
            } else if (key == "sprite") {
                if (!value.is_string()) return fail(kp, "expected a sprite path");
                std::string e;
                layer.sprite = assets().load<Sprite>(value.get<std::string>(), e);
                if (!layer.sprite) return fail(kp, e);
            } else if (key == "in" || key == "out" || key == "sortingOrder") {
                if (!value.is_number_integer()) return fail(kp, "expected a whole number");
                (key == "in"    ? layer.inFrame
                 : key == "out" ? layer.outFrame
                                : layer.sortingOrder) = value.get<int>();
            } else if (key == "keys") {
                if (!value.is_array()) return fail(kp, "expected an array");
                for (size_t k = 0; k < value.size(); ++k) {
                    const json& kj = value[k];
                    std::string kjp = kp + "/" + std::to_string(k);
                    if (!kj.is_object() || !kj.contains("frame") || !kj["frame"].is_number())
                        return fail(kjp, "expected {\"frame\": n, ...}");
                    float frame = kj["frame"].get<float>();
                    for (const auto& [prop, v] : kj.items()) {
                        if (prop == "frame") continue;
                        // Each property has its own track, so a key that sets only scale adds
                        // nothing to opacity, which blends straight across that frame.
                        CompositionLayer::Track* track = prop == "position"   ? &layer.position
                                                         : prop == "scale"    ? &layer.scale
                                                         : prop == "rotation" ? &layer.rotation
                                                         : prop == "opacity"  ? &layer.opacity
                                                                              : nullptr;
                        if (!track) return fail(kjp + "/" + prop, "unknown key '" + prop + "'");
                        std::array<float, 2> value2{};
                        if (v.is_number()) {
                            // A lone number fills both components: scale 0.2 becomes (0.2, 0.2).
                            value2 = {v.get<float>(), v.get<float>()};
                        } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
                                   (track == &layer.position || track == &layer.scale)) {
                            value2 = {v[0].get<float>(), v[1].get<float>()};
                        } else {
                            return fail(kjp + "/" + prop, "expected a number or [x, y]");
                        }
                        track->keys.emplace_back(frame, value2);
                    }
                }
            } else {
                return fail(kp, "unknown key '" + key + "'");
            }
        }
        // FrameSequencePlayer finds or creates child objects by this name, so an unnamed layer
        // gets one from its index, such as layer0.
        if (layer.name.empty()) layer.name = "layer" + std::to_string(i);
        // The file may list keys in any order. The sort is stable, so of two keys on one frame the
        // one written later is where the next stretch starts, which makes a jump.
        for (auto* t : {&layer.position, &layer.scale, &layer.rotation, &layer.opacity})
            std::stable_sort(t->keys.begin(), t->keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        comp->layers.push_back(std::move(layer));
    }
    return comp;
}

}  // namespace engine
