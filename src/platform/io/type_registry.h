#pragma once
// The type registry: every component, record (plain struct held by value), enum and asset
// type that files can name, with the fields files can set.
//
// Types register themselves with static initialisers next to their own code (see
// reflection.h); nothing here is edited when a type is added. Lookups are main-thread only;
// registration happens during static initialisation (or on the main thread before use).

#include "platform/io/json_reader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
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
    void setBase(std::type_index base) { base_ = base; }
    void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void setInstanceTest(bool (*test)(const Component&)) { isInstance_ = test; }
    void setBehaviour(bool behaviour) { isBehaviour_ = behaviour; }

private:
    std::string name_;
    std::type_index type_;
    bool isComponent_;
    bool isBehaviour_ = false;
    std::optional<std::type_index> base_;
    std::vector<std::unique_ptr<FieldInfo>> own_;
    std::function<std::unique_ptr<Component>()> factory_;
    bool (*isInstance_)(const Component&) = nullptr;
    // Resolved on first use: bases may register after their derived types.
    mutable std::vector<const FieldInfo*> all_;
    mutable std::uint64_t resolvedVersion_ = 0;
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

namespace registry {

// Registration (throws std::logic_error on a name or type registered twice).
TypeInfo& addType(std::string name, std::type_index type, bool isComponent);
void addEnum(std::type_index type, EnumInfo info);
void addAssetType(AssetTypeInfo info);
void addBuiltinAsset(BuiltinAssetInfo info);

// Lookups; nullptr when not registered.
const TypeInfo* findType(std::string_view name);
const TypeInfo* findType(std::type_index type);
const EnumInfo* findEnum(std::type_index type);
const std::vector<AssetTypeInfo>& assetTypes();
const std::vector<BuiltinAssetInfo>& builtinAssets();
// Every registered component and record type, by name.
std::vector<const TypeInfo*> types();
// "Button", "Material": the registered name of any registered type, else the C++ name.
std::string displayName(std::type_index type);
// The registered component type whose name is closest to `name` (a likely misspelling),
// or "" when none is close.
std::string closestComponentType(std::string_view name);

}  // namespace registry

}  // namespace hw::io
