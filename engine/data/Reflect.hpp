#pragma once
// Component reflection: every component type registers its name, the fields
// scenes may set and the methods data may call by name. The scene loader, the
// validator and the tests all read this one description.
//
//   void reflect(engine::TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed).method("Reverse", &Spinner::Reverse);
//   }
//   engine::types().add<Spinner>("Spinner", reflect);

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Json.hpp"

namespace engine {

/// State of one scene or prefab build: errors, and reference fix-ups that run
/// once every object exists.
class LoadContext {
public:
    std::string file;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> fixups;
    /// Assets named by fields, with where (file, JSON path): the loader checks the prefabs
    /// among them before the scene is accepted.
    struct NamedAsset {
        std::type_index type;
        std::shared_ptr<void> asset;
        std::string file, path;
    };
    std::vector<NamedAsset> namedAssets;
    /// Resolves an object reference written in the data; set by the loader per subtree.
    std::function<Object*(const std::string& path)> resolver;

    void error(const std::string& jsonPath, const std::string& message);
    /// The same for a file other than the current one (fix-ups run after the file changed).
    void errorIn(const std::string& inFile, const std::string& jsonPath, const std::string& message);
    bool ok() const { return errors.empty(); }
};

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages: "float", "Vec2", "Handle<Image>", ...
    std::function<void(void* object, const json& value, LoadContext& ctx, const std::string& path)> read;
};

struct MethodInfo {
    std::string name;
    std::string argKind;  // "" for no argument, else "int", "float", "bool", "string"
    std::function<void(void* object, const json& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    bool isComponent = false;
    /// False when an object may carry only one component of this type.
    bool allowMultiple = true;
    std::function<std::unique_ptr<Component>()> create;
    /// Component* to this type's pointer (as void*), null when it is not one.
    std::function<void*(Component*)> cast;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const TypeInfo* base = nullptr;

    const FieldInfo* findField(const std::string& n) const;
    const MethodInfo* findMethod(const std::string& n) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    template <class T>
    TypeInfo& add(const std::string& name, void (*reflect)(TypeBuilder<T>&) = nullptr);
    template <class T>
    TypeInfo& addStruct(const std::string& name, void (*reflect)(TypeBuilder<T>&));
    template <class E>
    void addEnum(const std::string& name, std::vector<std::pair<std::string, E>> values);

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* of(const Component& c) const { return find(std::type_index(typeid(c))); }
    std::vector<std::string> componentNames() const;

    /// Enum lookups by the enum's C++ type.
    const std::vector<std::pair<std::string, int64_t>>* enumValues(std::type_index type) const;
    std::string enumName(std::type_index type) const;

    /// Calls a registered method by name; false when the type has no such method.
    bool invoke(Component& c, const std::string& method) const;
    bool invoke(Component& c, const std::string& method, const json& arg) const;

    void clear();

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, int64_t>> values;
    };
    std::map<std::type_index, EnumInfo> enums_;
};

TypeRegistry& types();

/// A call set in data: a target component, a method name and an optional argument
/// (button clicks, camera-script invokes).
struct MethodCall {
    Handle<Component> target;
    std::string method;
    JsonValue arg;
    /// Calls it; false (with a warning) when the target is gone.
    bool invoke() const;
};

// ---- field codecs ----

namespace reflect_detail {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using type = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using type = T;
};

void readObjectRef(Handle<Object>& out, const json& v, LoadContext& ctx, const std::string& path);
void readComponentRef(std::function<void(Component*)> assign, std::type_index wanted, const json& v,
                      LoadContext& ctx, const std::string& path);
void readStruct(void* object, const TypeInfo& info, const json& v, LoadContext& ctx, const std::string& path);
std::shared_ptr<void> loadAsset(std::type_index type, const std::string& assetPath, std::string& error);
void readMethodCall(MethodCall& out, const json& v, LoadContext& ctx, const std::string& path);
bool readColor(Color& out, const json& v);

// The readers behind readField: the JSON library stays in Reflect.cpp.
bool readValue(bool& out, const json& v, LoadContext& ctx, const std::string& path);
/// A whole number between lo and hi (as data may also write 3.0).
bool readInteger(int64_t& out, int64_t lo, int64_t hi, const json& v, LoadContext& ctx,
                 const std::string& path);
bool readUnsigned(uint64_t& out, uint64_t hi, const json& v, LoadContext& ctx, const std::string& path);
/// A finite number no larger in size than `limit`.
bool readReal(double& out, double limit, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(std::string& out, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(Vec2& out, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(Vec3& out, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(Color& out, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(Rect& out, const json& v, LoadContext& ctx, const std::string& path);
bool readValue(JsonValue& out, const json& v, LoadContext& ctx, const std::string& path);
bool readEnum(int64_t& out, std::type_index type, const json& v, LoadContext& ctx, const std::string& path);
/// An asset path; null (and true) for a JSON null.
bool readAssetRef(std::shared_ptr<void>& out, std::type_index type, const json& v, LoadContext& ctx,
                  const std::string& path);
/// The size of an array, or false (with the error) when `v` is none.
bool readArraySize(size_t& out, const json& v, LoadContext& ctx, const std::string& path);
const json& arrayElement(const json& v, size_t index);

// A method's argument as its parameter type (checked against the method when the data loaded).
bool argBool(const json& arg);
int64_t argInteger(const json& arg);
double argReal(const json& arg);
std::string argString(const json& arg);
bool argIsNull(const json& arg);

}  // namespace reflect_detail

template <class T>
void readField(T& out, const json& v, LoadContext& ctx, const std::string& path) {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, bool>) {
        readValue(out, v, ctx, path);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t value = 0;
        if (readEnum(value, std::type_index(typeid(T)), v, ctx, path)) out = static_cast<T>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        int64_t value = 0;
        if (readInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, ctx, path))
            out = static_cast<T>(value);
    } else if constexpr (std::is_integral_v<T>) {
        uint64_t value = 0;
        if (readUnsigned(value, std::numeric_limits<T>::max(), v, ctx, path)) out = static_cast<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        if (readReal(value, static_cast<double>(std::numeric_limits<T>::max()), v, ctx, path))
            out = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                         std::is_same_v<T, Vec3> || std::is_same_v<T, Color> || std::is_same_v<T, Rect> ||
                         std::is_same_v<T, JsonValue>) {
        readValue(out, v, ctx, path);
    } else if constexpr (std::is_same_v<T, MethodCall>) {
        readMethodCall(out, v, ctx, path);
    } else if constexpr (std::is_same_v<T, Handle<Object>>) {
        readObjectRef(out, v, ctx, path);
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::type;
        readComponentRef([&out](Component* c) { out = Handle<Target>(dynamic_cast<Target*>(c)); },
                         std::type_index(typeid(Target)), v, ctx, path);
    } else if constexpr (IsShared<T>::value) {
        using Asset = typename IsShared<T>::type;
        std::shared_ptr<void> asset;
        if (readAssetRef(asset, std::type_index(typeid(Asset)), v, ctx, path))
            out = std::static_pointer_cast<Asset>(asset);
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::type;
        size_t n = 0;
        if (!readArraySize(n, v, ctx, path)) return;
        // Sized once up front: reference fix-ups keep pointers into it.
        out.clear();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<Element, bool>) {
                bool b = false;
                readField(b, arrayElement(v, i), ctx, path + "/" + std::to_string(i));
                out[i] = b;
            } else {
                readField(out[i], arrayElement(v, i), ctx, path + "/" + std::to_string(i));
            }
        }
    } else if constexpr (std::is_class_v<T>) {
        const TypeInfo* info = types().find(std::type_index(typeid(T)));
        if (!info) return ctx.error(path, "struct type is not registered");
        readStruct(&out, *info, v, ctx, path);
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by the scene format");
    }
}

template <class T>
std::string fieldKind() {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else if constexpr (std::is_integral_v<T>)
        return "int";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (IsHandle<T>::value)
        return "reference";
    else if constexpr (IsShared<T>::value)
        return "asset";
    else if constexpr (IsVector<T>::value)
        return "array";
    else
        return "value";
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    requires std::is_base_of_v<C, T> TypeBuilder& field(const std::string& name, F C::*member) {
        info_.fields.push_back(
            {name, fieldKind<F>(),
             [member](void* object, const json& v, LoadContext& ctx, const std::string& path) {
                 readField(static_cast<T*>(object)->*member, v, ctx, path);
             }});
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const std::string& name, void (C::*fn)()) {
        info_.methods.push_back({name, "", [fn](void* o, const json&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    template <class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const std::string& name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string kind = std::is_same_v<Arg, bool>          ? "bool"
                           : std::is_integral_v<Arg>          ? "int"
                           : std::is_floating_point_v<Arg>    ? "float"
                           : std::is_same_v<Arg, std::string> ? "string"
                                                              : "value";
        info_.methods.push_back({name, kind, [fn](void* o, const json& arg) {
                                     using namespace reflect_detail;
                                     Arg value{};
                                     if (!argIsNull(arg)) {
                                         if constexpr (std::is_same_v<Arg, bool>)
                                             value = argBool(arg);
                                         else if constexpr (std::is_integral_v<Arg>)
                                             value = static_cast<Arg>(argInteger(arg));
                                         else if constexpr (std::is_floating_point_v<Arg>)
                                             value = static_cast<Arg>(argReal(arg));
                                         else if constexpr (std::is_same_v<Arg, std::string>)
                                             value = argString(arg);
                                         else
                                             static_assert(sizeof(Arg) == 0,
                                                           "method argument not supported by data");
                                     }
                                     (static_cast<T*>(o)->*fn)(value);
                                 }});
        return *this;
    }

    /// Inherits the fields and methods registered for a base type.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& base() {
        info_.base = types().find(std::type_index(typeid(B)));
        return *this;
    }
    /// Only one component of this type per object.
    TypeBuilder& single() {
        info_.allowMultiple = false;
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::add(const std::string& name, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>,
                  "add<T> is for components; use addStruct for plain records");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] {
            auto c = std::unique_ptr<Component>(new T());
            detail::markEmptyHooks(*c, detail::emptyHooks<T>());
            return c;
        };
    info->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    TypeInfo& ref = insert(std::move(info));
    if (reflect) {
        TypeBuilder<T> b(ref);
        reflect(b);
    }
    return ref;
}

template <class T>
TypeInfo& TypeRegistry::addStruct(const std::string& name, void (*reflect)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    TypeInfo& ref = insert(std::move(info));
    if (reflect) {
        TypeBuilder<T> b(ref);
        reflect(b);
    }
    return ref;
}

template <class E>
void TypeRegistry::addEnum(const std::string& name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo e;
    e.name = name;
    for (auto& [n, v] : values) e.values.emplace_back(n, static_cast<int64_t>(v));
    enums_[std::type_index(typeid(E))] = std::move(e);
}

}  // namespace engine
