/*
 * Fills reflected C++ fields from JSON and calls component methods by name. readStruct looks up
 * each key in a TypeInfo and hands the value to that field's own read function; the readers below
 * report a mismatch through LoadContext, so one load can collect many errors. References to
 * objects and components are checked for form at once but resolved in fixups queued on the
 * context, which must stay in place, like the fields being filled, until those have run. Loading
 * and calling share one type registry, so types and enums have to be registered before either.
 */
#include "engine/data/Reflect.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"

namespace engine {

void LoadContext::error(const std::string& jsonPath, const std::string& message) {
    errorIn(file, jsonPath, message);
}

// Takes the file by name because a fixup runs later, when the context's `file` may already be
// another one.
void LoadContext::errorIn(const std::string& inFile, const std::string& jsonPath,
                          const std::string& message) {
    errors.push_back(inFile + ": " + (jsonPath.empty() ? "/" : clipPath(jsonPath)) + ": " + message);
}

// The type's own fields are searched before its base's, so a derived field hides a base field of
// the same name.
const FieldInfo* TypeInfo::findField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& types() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Registering a name again refreshes the entry in place: derived types keep
    // pointers to their base's entry.
    if (auto it = byName_.find(info->name); it != byName_.end()) {
        TypeInfo& existing = *it->second;
        // The new info may carry another type_index, so the old entry goes first; otherwise the
        // old type would still lead to this TypeInfo.
        byType_.erase(existing.type);
        existing = std::move(*info);
        byType_[existing.type] = &existing;
        return existing;
    }
    TypeInfo& ref = *info;
    byType_[info->type] = &ref;
    byName_[info->name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::componentNames() const {
    std::vector<std::string> out;
    for (const auto& [n, info] : byName_)
        if (info->isComponent) out.push_back(n);
    return out;
}

const std::vector<std::pair<std::string, int64_t>>* TypeRegistry::enumValues(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second.values;
}

std::string TypeRegistry::enumName(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? "enum" : it->second.name;
}

bool TypeRegistry::invoke(Component& c, const std::string& method) const { return invoke(c, method, json()); }

// True means the method was found and called, even if it threw: the exception is logged and stops
// here, so the caller carries on.
bool TypeRegistry::invoke(Component& c, const std::string& method, const json& arg) const {
    const TypeInfo* info = of(c);
    if (!info) return false;
    const MethodInfo* m = info->findMethod(method);
    if (!m) return false;
    // The stored call takes a void*, so it needs the address that this type's own cast gives,
    // which need not equal the Component's.
    void* self = info->cast(&c);
    if (!self) return false;
    try {
        m->call(self, arg);
    } catch (const std::exception& e) {
        log::error("Exception in " + info->name + "." + method + " on '" + c.gameObject().name() +
                   "': " + exceptionMessage(e));
    } catch (...) {
        log::error("Exception in " + info->name + "." + method + " on '" + c.gameObject().name() + "'");
    }
    return true;
}

// Destroys the registered entries, so a pointer from an earlier find, or one held by a queued
// fixup, must not be used after this.
void TypeRegistry::clear() {
    byName_.clear();
    byType_.clear();
    enums_.clear();
}

// The target can be gone by the time of the call, so it is looked up on each one; a missing target
// costs a warning and returns false.
bool MethodCall::invoke() const {
    Component* c = target.get();
    if (!c) {
        log::warning("Call of '" + method + "' skipped: its target is gone");
        return false;
    }
    return types().invoke(*c, method, arg.get());
}

namespace reflect_detail {

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of three or four numbers, and changes `out` only on
// success. "#FF800040" reads as 255, 128, 0 and 64; without its last two digits alpha would be
// 255.
bool readColor(Color& out, const json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned r = 0, g = 0, b = 0, a = 255;
        // sscanf alone would let %2x take a sign or skip a space, so "#+1+2+3" would pass without
        // this test.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
        if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%2x", &a) != 1) return false;
        out = Color::rgb8(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    return true;
}

// Only the form is checked now; the object may not exist yet, so the lookup waits in a fixup. The
// lambda keeps references to `out` and `ctx`, so neither may move or die before it runs, and it
// copies the file name, which may have changed by then.
void readObjectRef(Handle<Object>& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    if (!v.is_string()) return ctx.error(path, "expected an object path");
    std::string target = v.get<std::string>();
    auto resolver = ctx.resolver;
    ctx.fixups.push_back([&out, &ctx, resolver, target, path, file = ctx.file] {
        Object* o = resolver ? resolver(target) : nullptr;
        if (!o) return ctx.errorIn(file, path, "no object at '" + target + "'");
        out = Handle<Object>(o);
    });
}

// Accepts "path:Type" or a bare object path. The type name is checked at once, while the search
// for the object and its component waits in a fixup. `assign` is called with null for a JSON null,
// with the component once it is found, and not at all after an error.
void readComponentRef(std::function<void(Component*)> assign, std::type_index wanted, const json& v,
                      LoadContext& ctx, const std::string& path) {
    if (v.is_null()) {
        assign(nullptr);
        return;
    }
    if (!v.is_string()) return ctx.error(path, "expected \"path:Type\" or an object path");
    std::string text = v.get<std::string>();
    std::string objectPath = text, typeName;
    // Split at the last colon, so "Room/Door:Hinge" gives object "Room/Door" and type "Hinge".
    // With no colon, or nothing after it, `named` stays null and the wanted type alone selects.
    if (size_t colon = text.rfind(':'); colon != std::string::npos) {
        objectPath = text.substr(0, colon);
        typeName = text.substr(colon + 1);
    }
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
        named = types().find(typeName);
        if (!named || !named->isComponent)
            return ctx.error(path, "unknown component type '" + typeName + "'");
    }
    const TypeInfo* wantedInfo = types().find(wanted);
    auto resolver = ctx.resolver;
    ctx.fixups.push_back([assign, &ctx, resolver, objectPath, named, wantedInfo, path, file = ctx.file] {
        Object* o = resolver ? resolver(objectPath) : nullptr;
        if (!o) return ctx.errorIn(file, path, "no object at '" + objectPath + "'");
        // The first component that passes both casts wins: the type named in the file and the type
        // the field needs. A filter that is null, because no type was named or the wanted one is
        // not registered, excludes nothing.
        for (const auto& c : o->components()) {
            if (named && !named->cast(c.get())) continue;
            if (wantedInfo && !wantedInfo->cast(c.get())) continue;
            assign(c.get());
            return;
        }
        std::string what = named ? named->name : (wantedInfo ? wantedInfo->name : std::string("component"));
        ctx.errorIn(file, path, "'" + objectPath + "' has no " + what + " of the needed type");
    });
}

// Keys missing from the JSON leave their fields as they were. An unknown key or a bad value does
// not stop the loop, so one pass reports as much as it can.
void readStruct(void* object, const TypeInfo& info, const json& v, LoadContext& ctx,
                const std::string& path) {
    if (!v.is_object()) return ctx.error(path, "expected an object for " + info.name);
    for (const auto& [key, value] : v.items()) {
        const FieldInfo* f = info.findField(key);
        if (!f) {
            ctx.error(path + "/" + pointerSegment(key),
                      "unknown field '" + clipForMessage(key) + "' of " + info.name);
            continue;
        }
        f->read(object, value, ctx, path + "/" + key);
    }
}

std::shared_ptr<void> loadAsset(std::type_index type, const std::string& assetPath, std::string& error) {
    if (!assets().hasLoader(type)) {
        error = "no loader for the asset type of '" + assetPath + "'";
        return nullptr;
    }
    return assets().loadRaw(type, assetPath, error);
}

// Checks the call while loading, so a wrong method name or argument is reported with its path and
// not when the call is made. `target` is set last, by a fixup.
void readMethodCall(MethodCall& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_object()) return ctx.error(path, "expected {\"target\": \"path:Type\", \"method\": name}");
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "method" && key != "arg")
            ctx.error(path + "/" + key, "unknown key '" + key + "' of a method call");
    if (!v.contains("target") || !v["target"].is_string() || !v.contains("method") ||
        !v["method"].is_string())
        return ctx.error(path, "a method call needs \"target\" and \"method\" strings");
    std::string target = v["target"].get<std::string>();
    std::string method = v["method"].get<std::string>();
    out.method = method;
    out.arg = v.contains("arg") ? JsonValue(v["arg"]) : JsonValue();
    // Refers to the copy inside `out.arg`. A missing "arg" reads as null, which the int, float,
    // bool and string kinds below refuse.
    const json& arg = out.arg.get();
    size_t colon = target.rfind(':');
    if (colon == std::string::npos) return ctx.error(path + "/target", "expected \"path:Type\"");
    const TypeInfo* info = types().find(target.substr(colon + 1));
    if (!info || !info->isComponent)
        return ctx.error(path + "/target", "unknown component type '" + target.substr(colon + 1) + "'");
    const MethodInfo* m = info->findMethod(method);
    if (!m)
        return ctx.error(path + "/method",
                         "unknown method '" + clipForMessage(method) + "' of " + info->name);
    if (m->argKind.empty() && !arg.is_null())
        return ctx.error(path + "/arg", "method '" + method + "' takes no argument");
    // The number read is thrown away: this only checks for a whole number in 32-bit range, and the
    // JSON value itself stays in `out.arg`.
    if (m->argKind == "int") {
        int64_t i = 0;
        if (!readInteger(i, INT32_MIN, INT32_MAX, arg, ctx, path + "/arg")) return;
    }
    if (m->argKind == "float") {
        double d = 0;
        if (!readReal(d, FLT_MAX, arg, ctx, path + "/arg")) return;
    }
    if (m->argKind == "bool" && !arg.is_boolean()) return ctx.error(path + "/arg", "expected true or false");
    if (m->argKind == "string" && !arg.is_string()) return ctx.error(path + "/arg", "expected a string");
    readComponentRef([&out](Component* c) { out.target = Handle<Component>(c); },
                     std::type_index(typeid(Component)), json(target), ctx, path + "/target");
}

namespace {
// std::to_string would write 1e300 with 301 digits before the point; the JSON form stays short.
std::string numberText(double d) { return json(d).dump(); }
}  // namespace

bool readValue(bool& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_boolean()) {
        ctx.error(path, "expected true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

// `lo` must be 0 or less and `hi` 0 or more, because a non-negative number is compared with `hi`
// alone. Use `out` only when this returns true.
bool readInteger(int64_t& out, int64_t lo, int64_t hi, const json& v, LoadContext& ctx,
                 const std::string& path) {
    auto range = [&] {
        ctx.error(path, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    };
    // Asked first because is_number_integer is also true for unsigned numbers, and the parser
    // stores a whole number without a minus sign as unsigned.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return range();
        out = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) return range();
        out = i;
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // Compared as doubles first: casting a huge double to an integer is undefined.
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) return range();
        // A whole number may be written as a double: 3.0 and 1e3 pass, 3.5 does not.
        if (d != std::trunc(d)) {
            ctx.error(path, "expected a whole number");
            return false;
        }
        out = static_cast<int64_t>(d);
        if (out < lo || out > hi) return range();
    } else {
        ctx.error(path, "expected a whole number");
        return false;
    }
    return true;
}

// `out` can already hold the refused number when this returns false, so it counts only on true.
bool readUnsigned(uint64_t& out, uint64_t hi, const json& v, LoadContext& ctx, const std::string& path) {
    auto range = [&] {
        ctx.error(path, "must be a whole number from 0 to " + std::to_string(hi));
        return false;
    };
    if (v.is_number_unsigned()) {
        out = v.get<uint64_t>();
        if (out > hi) return range();
    } else if (v.is_number_integer()) {
        return range();  // negative: unsigned integers were read above
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // As a double the largest uint64_t rounds up to 2^64, so `<=` alone would let 2^64 through
        // to a cast that cannot hold it; hence the strict test. A NaN is refused too, because the
        // whole comparison is negated.
        if (!(d >= 0 && d <= static_cast<double>(hi) && d < 18446744073709551616.0)) return range();
        if (d != std::trunc(d)) {
            ctx.error(path, "expected a whole number");
            return false;
        }
        out = static_cast<uint64_t>(d);
        if (out > hi) return range();
    } else {
        ctx.error(path, "expected a whole number");
        return false;
    }
    return true;
}

// `limit` bounds the size on both sides of zero. Callers that narrow to float pass FLT_MAX, so the
// narrowing cannot overflow. `out` is untouched on failure.
bool readReal(double& out, double limit, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_number()) {
        ctx.error(path, "expected a number");
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        ctx.error(path, "the number " + numberText(d) + " is out of range");
        return false;
    }
    out = d;
    return true;
}

bool readValue(std::string& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_string()) {
        ctx.error(path, "expected a string");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

namespace {
// Numbers of a vector, rect or colour: finite and within a float.
bool readFloats(float* out, size_t n, const json& v, LoadContext& ctx, const std::string& path) {
    // Needs `v` to be an array of at least `n` elements. A bad one is named by its index, as in
    // "/pos/1"; `out` may be partly filled by then, so callers read into a local array first.
    for (size_t i = 0; i < n; ++i) {
        double d = 0;
        if (!readReal(d, FLT_MAX, v[i], ctx, path + "/" + std::to_string(i))) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}
// True for an empty array too, so callers check the size as well.
bool allNumbers(const json& v) {
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}
}  // namespace

bool readValue(Vec2& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array() || v.size() != 2 || !allNumbers(v)) {
        ctx.error(path, "expected [x, y]");
        return false;
    }
    float f[2];
    if (!readFloats(f, 2, v, ctx, path)) return false;
    out = {f[0], f[1]};
    return true;
}

bool readValue(Vec3& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        ctx.error(path, "expected [x, y] or [x, y, z]");
        return false;
    }
    if (!allNumbers(v)) {
        ctx.error(path, "expected numbers");
        return false;
    }
    // z stays 0 when only two numbers are given.
    float f[3] = {0, 0, 0};
    if (!readFloats(f, v.size(), v, ctx, path)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool readValue(Color& out, const json& v, LoadContext& ctx, const std::string& path) {
    // The floats read here are not used: this pass only makes an out-of-range component fail under
    // its own index. Other shapes fall through to readColor, which judges them and does the
    // conversion.
    if (v.is_array() && v.size() >= 3 && v.size() <= 4 && allNumbers(v)) {
        float f[4] = {0, 0, 0, 1};
        if (!readFloats(f, v.size(), v, ctx, path)) return false;
    }
    if (!readColor(out, v)) {
        ctx.error(path, "expected [r, g, b, a] (0..1) or \"#RRGGBBAA\"");
        return false;
    }
    return true;
}

bool readValue(Rect& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array() || v.size() != 4) {
        ctx.error(path, "expected [x, y, width, height]");
        return false;
    }
    if (!allNumbers(v)) {
        ctx.error(path, "expected numbers");
        return false;
    }
    float f[4];
    if (!readFloats(f, 4, v, ctx, path)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Takes any JSON, null included, without a check; what the value means is left to whoever reads it
// later.
bool readValue(JsonValue& out, const json& v, LoadContext&, const std::string&) {
    out = JsonValue(v);
    return true;
}

bool readEnum(int64_t& out, std::type_index type, const json& v, LoadContext& ctx, const std::string& path) {
    const auto* values = types().enumValues(type);
    if (!values) {
        ctx.error(path, "enum type is not registered");
        return false;
    }
    if (!v.is_string()) {
        ctx.error(path, "expected a " + types().enumName(type) + " name");
        return false;
    }
    const std::string& name = v.get_ref<const std::string&>();
    // Names must match exactly, case included, and the first match wins.
    for (const auto& [n, value] : *values)
        if (n == name) {
            out = value;
            return true;
        }
    ctx.error(path, "unknown " + types().enumName(type) + " value '" + clipForMessage(name) + "'");
    return false;
}

// Null clears the reference and counts as success. A path has to pass checkDataPath before
// loadAsset sees it, and only an asset that loaded is noted in namedAssets, with the file and JSON
// path that named it.
bool readAssetRef(std::shared_ptr<void>& out, std::type_index type, const json& v, LoadContext& ctx,
                  const std::string& path) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        ctx.error(path, "expected an asset path");
        return false;
    }
    std::string error;
    if (!Assets::checkDataPath(v.get<std::string>(), error)) {
        ctx.error(path, error);
        return false;
    }
    out = loadAsset(type, v.get<std::string>(), error);
    if (!out) {
        ctx.error(path, error);
        return false;
    }
    ctx.namedAssets.push_back({type, out, ctx.file, path});
    return true;
}

bool readArraySize(size_t& out, const json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array()) {
        ctx.error(path, "expected an array");
        return false;
    }
    out = v.size();
    return true;
}

// `index` must be below the size readArraySize gave: indexing a const array past its end is
// undefined.
const json& arrayElement(const json& v, size_t index) { return v[index]; }

bool argIsNull(const json& arg) { return arg.is_null(); }
// Only a JSON boolean counts, so the number 1 gives false; a value of the wrong kind becomes a
// default here and does not throw.
bool argBool(const json& arg) { return arg.is_boolean() && arg.get<bool>(); }
int64_t argInteger(const json& arg) {
    if (arg.is_number_integer()) return std::clamp<int64_t>(arg.get<int64_t>(), INT32_MIN, INT32_MAX);
    if (arg.is_number_unsigned()) return INT32_MAX;
    // Clamped while still a double, because casting one too large for the integer is undefined:
    // 3e9 ends as 2147483647. The cast then drops a fraction, so -2.7 becomes -2.
    if (arg.is_number_float())
        return static_cast<int64_t>(std::clamp(arg.get<double>(), -2147483648.0, 2147483647.0));
    return 0;
}
double argReal(const json& arg) {
    if (!arg.is_number()) return 0;
    double d = arg.get<double>();
    // Held within a float's range so that narrowing it later cannot overflow; infinity and NaN
    // become 0.
    return std::isfinite(d) ? std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)) : 0;
}
std::string argString(const json& arg) { return arg.is_string() ? arg.get<std::string>() : std::string(); }

}  // namespace reflect_detail
}  // namespace engine
