#pragma once
// The type registry: every component, record (plain struct held by value), enum and asset
// type that files can name, with the fields files can set, and the modules that registered
// them.
//
// Each engine has one (Registry::of). It starts empty: the program, a test or a benchmark
// registers the modules it uses, each through the module's one entry
// (`<module>::registerModule(io::Registry&)`, which registers the modules it builds on first
// and then lists everything of its own with the builders of reflection.h). A module
// registered twice is registered once. Main thread only.

#include "platform/engine/type_keyed_store.h"
#include "platform/io/json_reader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hw {
class Asset;
class Component;
class Engine;
class SceneObject;
}  // namespace hw

namespace hw::io {

class AssetStore;
class LoadContext;
class WriteContext;
class CopyContext;

// What a field holds, for describing files (json_schema.h): a plain value of `type` (bool,
// float, Vec3, a registered enum or record, ...), a list of `element`s, or a reference to an
// object of `type` (SceneObject, Transform, a component or an asset type).
struct ValueShape {
    enum class Kind { Value, List, Reference };
    Kind kind;
    std::type_index type;
    const ValueShape* element = nullptr;
};

// One reflected field of a component or record, by its scene name.
//
// Owner pointers are `void*`: a `Component*` for component types (converted from the
// Component base, never from the derived class), the record itself for record types.
class FieldInfo {
public:
    FieldInfo(std::string name, std::type_index valueType, const ValueShape& shape)
        : name_(std::move(name)), valueType_(valueType), shape_(&shape) {}
    virtual ~FieldInfo() = default;

    const std::string& name() const { return name_; }
    // The C++ type of the value (float, Color, Ref<Button>, ...).
    std::type_index valueType() const { return valueType_; }
    const ValueShape& shape() const { return *shape_; }

    // Parses `value` and stores it; references may be resolved later (see LoadContext).
    virtual void read(void* owner, const JsonReader& value, LoadContext& ctx) const = 0;
    virtual Json write(const void* owner, const WriteContext& ctx) const = 0;
    // Copies the value from `src` to `dst` (same type), remapping references.
    virtual void copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
    // Typed access for code that animates fields: false when `type` is not valueType().
    virtual bool assign(void* owner, std::type_index type, const void* value) const = 0;
    virtual bool fetch(const void* owner, std::type_index type, void* out) const = 0;
    // The scene object a reference field points at (a component reference: that
    // component's object); null for other fields, an unset reference or a destroyed object.
    virtual const SceneObject* referencedObject(const void* owner) const = 0;

private:
    std::string name_;
    std::type_index valueType_;
    const ValueShape* shape_;
};

// A registered component or record type.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type, bool isComponent)
        : name_(std::move(name)), type_(type), isComponent_(isComponent) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isComponent() const { return isComponent_; }
    // Components: whether it is a Behaviour (its record may carry "enabled").
    bool isBehaviour() const { return isBehaviour_; }

    // Inherited fields first (base's base first), then the type's own, in declaration order.
    const std::vector<const FieldInfo*>& fields() const;
    const FieldInfo* field(std::string_view name) const;
    // A field registered for this type itself (not inherited).
    const FieldInfo* ownField(std::string_view name) const;
    // "a, b, c" for messages.
    std::string fieldList() const;

    // Components: whether files may add it (registered with a factory, not abstract).
    bool canCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> create() const;
    bool isInstance(const Component& c) const { return isInstance_ && isInstance_(c); }

    // --- used by the registration builders ---
    void addField(std::unique_ptr<FieldInfo> field);
    // Inherits the fields of `base`, which is registered, with every field it has.
    void setBase(const TypeInfo& base);
    void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void setInstanceTest(bool (*test)(const Component&)) { isInstance_ = test; }
    void setBehaviour(bool behaviour) { isBehaviour_ = behaviour; }

private:
    std::string name_;
    std::type_index type_;
    bool isComponent_;
    bool isBehaviour_ = false;
    std::vector<std::unique_ptr<FieldInfo>> own_;
    std::function<std::unique_ptr<Component>()> factory_;
    bool (*isInstance_)(const Component&) = nullptr;
    // The base's fields, then the own ones.
    std::vector<const FieldInfo*> all_;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
    // Name of a value, or nullptr.
    const std::string* nameOf(std::int64_t value) const;
    std::string nameList() const;
};

// A file loader of an asset type: the file is the resolved path inside the asset root.
using AssetLoader =
    std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, AssetStore& store)>;

struct AssetTypeInfo {
    std::string name;
    std::type_index type;
    std::vector<std::string> extensions;  // ".mat.json", ".png"
    AssetLoader load;
};

struct BuiltinAssetInfo {
    std::string name;  // "cube"
    std::type_index type;
    std::function<std::unique_ptr<Asset>()> make;
};

class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The engine's registry (made, empty, on first use). A registry of its own serves code
    // that reads files before an engine exists (a scenario's component names).
    static Registry& of(Engine& engine);
    static const Registry& of(const Engine& engine);

    // A table another module keeps with the types (its scene operations, a link it
    // installs), made empty on first use.
    template <class T>
    T& part() {
        return parts_.get<T>();
    }
    template <class T>
    const T* findPart() const {
        return parts_.find<T>();
    }

    // --- modules ---
    // Called first by a module's entry: records `name` and returns true, or returns false
    // when the module is registered already (the entry then returns at once).
    bool beginModule(std::string_view name);
    bool hasModule(std::string_view name) const;
    // "io, render, ui": the registered modules in the order they registered, for messages.
    std::string moduleList() const;

    // --- registration (throws std::logic_error on a name or type registered twice) ---
    TypeInfo& addType(std::string name, std::type_index type, bool isComponent);
    void addEnum(std::type_index type, EnumInfo info);
    void addAssetType(AssetTypeInfo info);
    void addBuiltinAsset(BuiltinAssetInfo info);

    // --- lookups; nullptr when not registered ---
    const TypeInfo* findType(std::string_view name) const;
    const TypeInfo* findType(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const std::vector<AssetTypeInfo>& assetTypes() const { return assets_; }
    const std::vector<BuiltinAssetInfo>& builtinAssets() const { return builtins_; }
    // Every registered component and record type, by name.
    std::vector<const TypeInfo*> types() const;
    // "Button", "Material": the registered name of any registered type, else the C++ name.
    std::string displayName(std::type_index type) const;
    // The registered component type whose name is closest to `name` (a likely misspelling),
    // or "" when none is close.
    std::string closestComponentType(std::string_view name) const;

private:
    std::vector<std::string> modules_;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    std::vector<AssetTypeInfo> assets_;
    std::vector<BuiltinAssetInfo> builtins_;
    TypeKeyedStore parts_;
};

}  // namespace hw::io
