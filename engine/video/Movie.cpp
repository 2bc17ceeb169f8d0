/*
 * Reads a movie from JSON and computes where each of its items is at a given time. parseMovie
 * checks the top-level keys, then hands each list entry to the Parser, which fills a MovieItem and
 * loads its sprite on the spot. Problems gather in the parser's error, and a movie is returned
 * only if that is still empty at the end. Playback then needs just MovieItem::pose, which depends
 * on nothing but the item and the time.
 */
#include "engine/video/Movie.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/JsonParser.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

using json = nlohmann::json;

// Eases from one pose to the other over the item's life, then multiplies the fades into the
// opacity. The ease shapes the movement but not the fades, which stay linear in time.
MoviePose MovieItem::pose(float time) const {
    MoviePose p = from;
    // The end is exclusive, so of two items meeting at second 2 only the later one shows there. An
    // item with equal start and end never shows.
    if (time < start || time >= end) {
        p.opacity = 0;
        return p;
    }
    float span = end - start;
    float u = evaluateEase(ease, span > 0 ? (time - start) / span : 1.0f);
    p.position = Vec2::lerp(from.position, to.position, u);
    p.scale = math::lerp(from.scale, to.scale, u);
    p.rotation = math::lerp(from.rotation, to.rotation, u);
    p.opacity = math::lerp(from.opacity, to.opacity, u);
    // The smaller fade wins instead of both multiplying, so overlapping fades don't darken twice.
    // For 0 to 2 seconds with a fadeIn of 0.5, time 0.25 gives 0.25 / 0.5 = 0.5.
    float fade = 1;
    if (fadeIn > 0) fade = std::min(fade, (time - start) / fadeIn);
    if (fadeOut > 0) fade = std::min(fade, (end - time) / fadeOut);
    p.opacity *= math::clamp01(fade);
    return p;
}

namespace {

// Helpers that return false after reporting through fail, each with the JSON path of the offending
// value, so callers can just pass the false on.
struct Parser : JsonParser {
    bool number(const json& v, float& out, const std::string& path) {
        if (!v.is_number()) return fail(path, "expected a number");
        out = v.get<float>();
        return true;
    }
    bool vec2(const json& v, Vec2& out, const std::string& path) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return fail(path, "expected [x, y]");
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    // Writes only the keys present, so whatever out held before remains as the default for the
    // others.
    bool pose(const json& v, MoviePose& out, const std::string& path) {
        if (!v.is_object()) return fail(path, "expected {\"position\": [x, y], \"scale\": s, ...}");
        for (const auto& [key, value] : v.items()) {
            std::string p = path + "/" + key;
            bool ok = key == "position"   ? vec2(value, out.position, p)
                      : key == "scale"    ? number(value, out.scale, p)
                      : key == "rotation" ? number(value, out.rotation, p)
                      : key == "opacity"  ? number(value, out.opacity, p)
                                          : fail(p, "unknown key '" + key + "'");
            if (!ok) return false;
        }
        return true;
    }

    // The kind must be set in it beforehand, since it decides which keys are allowed: "text" in a
    // picture or "sprite" in a text ends up as an unknown key.
    bool item(const json& j, MovieItem& it, float length, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected an object");
        // An item without an "end" stays until the movie is over, which is why the length has to
        // be read before the lists.
        it.end = length;
        // "position", "scale", "rotation", "opacity" at the top set both ends; "from"/"to" then override.
        MoviePose both;
        bool hasFrom = false, hasTo = false;
        for (const auto& [key, value] : j.items()) {
            std::string p = path + "/" + key;
            bool ok = true;
            if (key == "sprite" && it.kind == MovieItem::Kind::Picture) {
                if (!value.is_string()) return fail(p, "expected a sprite path");
                std::string e;
                // Loading here makes a missing sprite an error of the movie file instead of a gap
                // during playback.
                it.sprite = assets().load<Sprite>(value.get<std::string>(), e);
                if (!it.sprite) return fail(p, e);
            } else if (key == "text" && it.kind == MovieItem::Kind::Text) {
                if (!value.is_string()) return fail(p, "expected a string");
                it.text = value.get<std::string>();
            } else if (key == "fontSize" && it.kind == MovieItem::Kind::Text) {
                if (!value.is_number_integer() || value.get<int>() <= 0)
                    return fail(p, "expected a whole size in pixels");
                it.fontSize = value.get<int>();
            } else if (key == "color") {
                if (!reflect_detail::readColor(it.color, value))
                    return fail(p, "expected [r, g, b, a] or \"#RRGGBBAA\"");
            } else if (key == "size") {
                ok = vec2(value, it.size, p);
            } else if (key == "start") {
                ok = number(value, it.start, p);
            } else if (key == "end") {
                ok = number(value, it.end, p);
            } else if (key == "fadeIn") {
                ok = number(value, it.fadeIn, p);
            } else if (key == "fadeOut") {
                ok = number(value, it.fadeOut, p);
            } else if (key == "position") {
                ok = vec2(value, both.position, p);
            } else if (key == "scale") {
                ok = number(value, both.scale, p);
            } else if (key == "rotation") {
                ok = number(value, both.rotation, p);
            } else if (key == "opacity") {
                ok = number(value, both.opacity, p);
            } else if (key == "ease") {
                ok = false;
                // Tries the ease names in enum order up to InOutBounce; an ease placed after it in
                // the enum would not be recognised.
                for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e)
                    if (value.is_string() && value.get<std::string>() == easeName(static_cast<Ease>(e))) {
                        it.ease = static_cast<Ease>(e);
                        ok = true;
                    }
                if (!ok) return fail(p, "unknown ease");
            } else if (key == "from" || key == "to") {
                (key == "from" ? hasFrom : hasTo) = true;
            } else {
                return fail(p, "unknown key '" + key + "'");
            }
            if (!ok) return false;
        }
        // With "position" [160, 150] and a "to" holding just a scale of 2, both ends stay at [160,
        // 150] and only the scale changes.
        it.from = it.to = both;
        if (hasFrom && !pose(j["from"], it.from, path + "/from")) return false;
        if (hasTo && !pose(j["to"], it.to, path + "/to")) return false;
        if (it.kind == MovieItem::Kind::Picture && !it.sprite)
            return fail(path, "a picture needs a \"sprite\"");
        // Checked after the loop, when both times are final. Equal times pass.
        if (it.end < it.start) return fail(path + "/end", "ends before it starts");
        return true;
    }
};

}  // namespace

std::shared_ptr<Movie> parseMovie(std::string_view text, const std::string& name, std::string& error) {
    json doc;
    JsonProblem problem;
    if (!parseJson(text, doc, problem)) {
        error = problem.path + ": " + problem.message;
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "/: expected a movie object";
        return nullptr;
    }
    auto movie = std::make_shared<Movie>();
    movie->name = name;
    // One parser serves the whole document, so an error from any section is still there at the
    // final check.
    Parser p;
    for (const auto& [key, value] : doc.items())
        if (key != "length" && key != "size" && key != "background" && key != "pictures" && key != "texts")
            p.fail("/" + key, "unknown key '" + key + "'");
    // A length above zero is also what lets a looping player take its time modulo the length.
    if (!doc.contains("length") || !doc["length"].is_number() || doc["length"].get<float>() <= 0)
        p.fail("/length", "expected the length in seconds (> 0)");
    else
        movie->length = doc["length"].get<float>();
    if (doc.contains("size")) {
        Vec2 size;
        // The range is tested only if the array was well formed. Fractions are cut off below, so
        // 320.7 becomes 320, and the minimum of 1 keeps either side from becoming 0.
        if (p.vec2(doc["size"], size, "/size") && (size.x < 1 || size.y < 1))
            p.fail("/size", "expected pixels (>= 1)");
        movie->width = static_cast<int>(size.x);
        movie->height = static_cast<int>(size.y);
    }
    if (doc.contains("background") && !reflect_detail::readColor(movie->background, doc["background"]))
        p.fail("/background", "expected [r, g, b, a]");
    // This fixed order, not the order in the file, puts texts after pictures in items and
    // therefore on top of them.
    for (const char* list : {"pictures", "texts"}) {
        if (!doc.contains(list)) continue;
        if (!doc[list].is_array()) {
            p.fail(std::string("/") + list, "expected an array");
            continue;
        }
        // Stops at the first error, including one from the checks above, as the movie is rejected
        // anyway.
        for (size_t i = 0; i < doc[list].size() && p.error.empty(); ++i) {
            MovieItem it;
            it.kind = std::string(list) == "texts" ? MovieItem::Kind::Text : MovieItem::Kind::Picture;
            if (p.item(doc[list][i], it, movie->length, std::string("/") + list + "/" + std::to_string(i)))
                movie->items.push_back(std::move(it));
        }
    }
    if (!p.error.empty()) {
        error = p.error;
        return nullptr;
    }
    return movie;
}

}  // namespace engine
