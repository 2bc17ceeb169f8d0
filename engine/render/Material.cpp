/*
 * Keeps named floats and colours in short lists searched from the front, and builds a material
 * from JSON text. A setter overwrites a matching entry and appends only when there is none, so a
 * name occurs once per list, though a float and a colour may share it. The loader checks the
 * top-level keys before filling the material through those same setters, and stops with null and a
 * message at the first problem.
 */
#include "engine/render/Material.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/Json.hpp"

namespace engine {

float Material::getFloat(std::string_view property, float fallback) const {
    for (const auto& [n, v] : floats_)
        if (n == property) return v;
    return fallback;
}

void Material::setFloat(std::string_view property, float value) {
    // Counts every call, even one that sets the value already held, so a cache comparing versions
    // looks again.
    ++version_;
    for (auto& [n, v] : floats_)
        if (n == property) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(property), value);
}

Color Material::getColor(std::string_view property, Color fallback) const {
    for (const auto& [n, v] : colors_)
        if (n == property) return v;
    return fallback;
}

void Material::setColor(std::string_view property, Color value) {
    ++version_;
    for (auto& [n, v] : colors_)
        if (n == property) {
            v = value;
            return;
        }
    colors_.emplace_back(std::string(property), value);
}

bool Material::hasFloat(std::string_view property) const {
    for (const auto& [n, v] : floats_)
        if (n == property) return true;
    return false;
}

bool Material::hasColor(std::string_view property) const {
    for (const auto& [n, v] : colors_)
        if (n == property) return true;
    return false;
}

// Leaves error untouched on success, so callers judge by the returned pointer.
MaterialPtr loadMaterialJson(std::string_view text, std::string& error) {
    nlohmann::json j;
    JsonProblem problem;
    if (!parseJson(text, j, problem)) {
        error = "material: " + problem.path + ": " + problem.message;
        return nullptr;
    }
    if (!j.is_object()) {
        error = "material is not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(j.value("name", std::string()));
    // An unknown key refuses the whole material, so a misspelt "color" is reported instead of
    // being dropped unnoticed.
    for (const auto& [key, value] : j.items()) {
        if (key == "name") continue;
        if (key != "floats" && key != "colors") {
            error = "unknown material key \"" + key + "\"";
            return nullptr;
        }
        if (!value.is_object()) {
            error = "/" + key + " must be an object";
            return nullptr;
        }
    }
    if (auto f = j.find("floats"); f != j.end()) {
        for (const auto& [key, value] : f->items()) {
            if (!value.is_number()) {
                error = "/floats/" + key + " must be a number";
                return nullptr;
            }
            m->setFloat(key, value.get<float>());
        }
    }
    if (auto c = j.find("colors"); c != j.end()) {
        for (const auto& [key, value] : c->items()) {
            // The length is settled before the indexing below: [1, 0, 0] passes and gets alpha 1,
            // while [1, 0] is refused.
            bool ok = value.is_array() && (value.size() == 3 || value.size() == 4);
            for (const auto& ch : value)
                if (!ch.is_number()) ok = false;
            if (!ok) {
                error = "/colors/" + key + " must be [r, g, b] or [r, g, b, a]";
                return nullptr;
            }
            Color col(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value.size() == 4 ? value[3].get<float>() : 1.0f);
            m->setColor(key, col);
        }
    }
    return m;
}

}  // namespace engine
