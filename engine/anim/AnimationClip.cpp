/*
 * Parses animation clips from JSON and samples their curves. parseAnimationClip checks the
 * document and hands each curve and event to Parser, which reports a problem with its path in the
 * document. The property binding decides a curve's value kind, and that kind decides how its keys
 * are parsed. Asset and JSON values go into lists on the curve, and the key holds an index into
 * them. Keys are sorted by time before a curve joins the clip, and evaluate depends on that order.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <set>

#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/JsonParser.hpp"
#include "engine/data/Reflect.hpp"

namespace engine {

using json = nlohmann::json;

// These kinds have no value between two keys, so evaluate holds the earlier key until the next one
// is reached.
bool AnimationCurve::stepped() const {
    return kind == AnimValueKind::Bool || kind == AnimValueKind::Asset || kind == AnimValueKind::Json;
}

namespace {

// Eases in and out with zero slope at both ends: 0, 0.25, 0.5 and 1 map to 0, 0.15625, 0.5 and 1.
float smooth(float t) { return t * t * (3 - 2 * t); }

// A negative payload means the key has only numbers. For a Json curve the result points into the
// curve's own values, so it must not be used after the curve is gone or that list has changed.
void fill(AnimValue& out, const AnimationCurve& c, const AnimationKey& k) {
    out.f = k.value;
    if (k.payload >= 0) {
        if (c.kind == AnimValueKind::Asset) out.asset = c.assets[size_t(k.payload)];
        if (c.kind == AnimValueKind::Json) out.json = &c.values[size_t(k.payload)];
    }
}

}  // namespace

// Passes over the keys up to and including time, then blends the last of them with the one after.
// With linear keys of 10 at 1 s and 20 at 3 s, time 1.5 gives u = 0.25 and the value 12.5. Before
// the first key that key's value is held, and after the last key the last one. A curve without
// keys returns a default value with only the channels set.
AnimValue AnimationCurve::evaluate(float time) const {
    AnimValue out;
    out.channels = channels;
    if (keys.empty()) return out;
    // The first key at or after time; keys are few, a linear scan beats a search here.
    size_t next = 0;
    while (next < keys.size() && keys[next].time <= time) ++next;
    if (next == 0) {
        fill(out, *this, keys.front());
        return out;
    }
    const AnimationKey& a = keys[next - 1];
    // The earlier key's interp governs the whole stretch up to the next key, so the last key's has
    // no effect.
    if (next == keys.size() || stepped() || a.interp == KeyInterpolation::Constant) {
        fill(out, *this, a);
        return out;
    }
    const AnimationKey& b = keys[next];
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    if (a.interp == KeyInterpolation::Smooth) u = smooth(u);
    for (int i = 0; i < channels; ++i)
        out.f[size_t(i)] = math::lerp(a.value[size_t(i)], b.value[size_t(i)], u);
    return out;
}

namespace {

struct Parser : JsonParser {
    bool value(AnimationCurve& c, AnimationKey& k, const json& v, const std::string& path,
               std::type_index assetType) {
        switch (c.kind) {
            // The first key settles the kind for the whole curve: a number makes it Float,
            // anything else Color. The kind is changed on the curve itself, so later keys are read
            // as that kind too.
            case AnimValueKind::FloatOrColor:
                c.kind = v.is_number() ? AnimValueKind::Float : AnimValueKind::Color;
                c.channels = v.is_number() ? 1 : 4;
                return value(c, k, v, path, assetType);
            case AnimValueKind::Float:
                if (v.is_boolean()) {
                    k.value[0] = v.get<bool>() ? 1.0f : 0.0f;
                    return true;
                }
                if (!v.is_number()) return fail(path, "expected a number");
                k.value[0] = v.get<float>();
                return true;
            case AnimValueKind::Vec2:
                // One number sets both axes. A third array element must be a number but is
                // dropped: [1, 2, 3] gives 1 and 2.
                if (v.is_number()) {
                    k.value[0] = k.value[1] = v.get<float>();
                    return true;
                }
                if (!v.is_array() || v.size() < 2 || v.size() > 3)
                    return fail(path, "expected [x, y] or a number");
                for (const auto& e : v)
                    if (!e.is_number()) return fail(path, "expected numbers");
                k.value[0] = v[0].get<float>();
                k.value[1] = v[1].get<float>();
                return true;
            case AnimValueKind::Color: {
                Color col;
                if (!reflect_detail::readColor(col, v))
                    return fail(path, "expected [r, g, b, a] (0..1) or \"#RRGGBBAA\"");
                k.value = {col.r, col.g, col.b, col.a};
                return true;
            }
            case AnimValueKind::Bool:
                if (v.is_boolean())
                    k.value[0] = v.get<bool>() ? 1.0f : 0.0f;
                else if (v.is_number())
                    k.value[0] = v.get<float>() != 0 ? 1.0f : 0.0f;
                else
                    return fail(path, "expected true or false");
                return true;
            case AnimValueKind::Asset: {
                // Null takes a slot in assets as well, so the key has a valid index and fill can
                // copy the null out.
                if (v.is_null()) {
                    k.payload = static_cast<int>(c.assets.size());
                    c.assets.push_back(nullptr);
                    return true;
                }
                if (!v.is_string()) return fail(path, "expected an asset path");
                std::string loadError;
                auto asset = assets().loadRaw(assetType, v.get<std::string>(), loadError);
                if (!asset) return fail(path, loadError);
                k.payload = static_cast<int>(c.assets.size());
                c.assets.push_back(std::move(asset));
                return true;
            }
            case AnimValueKind::Json:
                k.payload = static_cast<int>(c.values.size());
                c.values.push_back(v);
                return true;
        }
        return fail(path, "unsupported value");
    }

    bool curve(AnimationClip& clip, const json& j, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected a curve object");
        if (!onlyKeys(j, path, {"path", "property", "keys"})) return false;
        AnimationCurve c;
        if (j.contains("path")) {
            if (!j["path"].is_string()) return fail(path + "/path", "expected a string");
            c.path = j["path"].get<std::string>();
        }
        if (!j.contains("property") || !j["property"].is_string())
            return fail(path + "/property", "a curve needs a \"property\" string");
        c.property = j["property"].get<std::string>();
        std::type_index assetType{typeid(void)};
        std::string kindError;
        // Must run before the keys are read, because value() switches on c.kind and loads assets
        // by assetType.
        if (!propertyBindings().kindOf(c.property, c.kind, assetType, kindError))
            return fail(path + "/property", kindError);
        // FloatOrColor starts with 1 channel here, and value() sets 1 or 4 at the first key.
        c.channels = c.kind == AnimValueKind::Vec2 ? 2 : c.kind == AnimValueKind::Color ? 4 : 1;
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return fail(path + "/keys", "a curve needs at least one key");
        const json& keys = j["keys"];
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = path + "/keys/" + std::to_string(i);
            const json& kj = keys[i];
            if (!kj.is_object()) return fail(kp, "expected {\"time\": t, \"value\": v}");
            if (!onlyKeys(kj, kp, {"time", "value", "interp"})) return false;
            if (!kj.contains("time") || !kj["time"].is_number())
                return fail(kp + "/time", "expected a number");
            if (!kj.contains("value")) return fail(kp, "a key needs a \"value\"");
            AnimationKey k;
            k.time = kj["time"].get<float>();
            if (k.time < 0) return fail(kp + "/time", "must not be negative");
            if (kj.contains("interp")) {
                const json& in = kj["interp"];
                // An interp that is not a string becomes empty text and ends in the same error as
                // an unknown name.
                std::string s = in.is_string() ? in.get<std::string>() : "";
                if (s == "linear")
                    k.interp = KeyInterpolation::Linear;
                else if (s == "constant")
                    k.interp = KeyInterpolation::Constant;
                else if (s == "smooth")
                    k.interp = KeyInterpolation::Smooth;
                else
                    return fail(kp + "/interp", "expected \"linear\", \"constant\" or \"smooth\"");
            }
            if (!value(c, k, kj["value"], kp + "/value", assetType)) return false;
            c.keys.push_back(std::move(k));
        }
        // evaluate scans forward, so times must ascend. The stable sort keeps file order for equal
        // times: of two keys at 2 s, the one written later takes over at 2 s, which makes a sudden
        // jump possible. Payload indexes move with their keys, so assets and values need no
        // reordering.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        clip.curves.push_back(std::move(c));
        return true;
    }

    bool event(AnimationClip& clip, const json& j, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected {\"time\": t, \"method\": name}");
        if (!onlyKeys(j, path, {"time", "method", "arg"})) return false;
        if (!j.contains("time") || !j["time"].is_number()) return fail(path + "/time", "expected a number");
        if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
            return fail(path + "/method", "expected a method name");
        AnimationEvent e;
        e.time = j["time"].get<float>();
        if (e.time < 0) return fail(path + "/time", "must not be negative");
        e.method = j["method"].get<std::string>();
        // A missing arg becomes null and is accepted; arrays and objects are refused below.
        e.arg = j.value("arg", json());
        if (!e.arg.is_null() && !e.arg.is_primitive())
            return fail(path + "/arg", "expected a number, string or bool");
        clip.events.push_back(std::move(e));
        return true;
    }
};

}  // namespace

// The clip stays local until the checks have passed, so the caller gets either a whole clip or
// null with error set. The curve and event loops stop as soon as p.error is filled.
std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view text, const std::string& name,
                                                  std::string& error) {
    json doc;
    JsonProblem problem;
    if (!parseJson(text, doc, problem)) {
        error = problem.path + ": " + problem.message;
        return nullptr;
    }
    Parser p;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!doc.is_object()) {
        error = "/: expected a clip object";
        return nullptr;
    }
    if (!p.onlyKeys(doc, "", {"length", "loop", "curves", "events"})) {
        error = p.error;
        return nullptr;
    }
    bool hasLength = doc.contains("length");
    if (hasLength) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0)
            p.fail("/length", "expected seconds (>= 0)");
        else
            clip->length = doc["length"].get<float>();
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean())
            p.fail("/loop", "expected true or false");
        else
            clip->loop = doc["loop"].get<bool>();
    }
    if (doc.contains("curves")) {
        if (!doc["curves"].is_array())
            p.fail("/curves", "expected an array");
        else
            for (size_t i = 0; i < doc["curves"].size() && p.error.empty(); ++i)
                p.curve(*clip, doc["curves"][i], "/curves/" + std::to_string(i));
    }
    if (doc.contains("events")) {
        if (!doc["events"].is_array())
            p.fail("/events", "expected an array");
        else
            for (size_t i = 0; i < doc["events"].size() && p.error.empty(); ++i)
                p.event(*clip, doc["events"][i], "/events/" + std::to_string(i));
    }
    if (!p.error.empty()) {
        error = p.error;
        return nullptr;
    }
    // Without a stated length the clip runs to its latest key: curves ending at 1.5 s and 2 s give
    // 2, unless the default length is already greater. Events do not extend it, and a stated
    // length is kept even when keys lie beyond it.
    if (!hasLength)
        for (const auto& c : clip->curves)
            for (const auto& k : c.keys) clip->length = std::max(clip->length, k.time);
    // Events at the same time keep their file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace engine
