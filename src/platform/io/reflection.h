#pragma once
// Registering types with the scene-file reflection. A module's entry (registerModule, see
// type_registry.h) calls these for everything it registers, or calls a function next to a
// type's code that does:
//
//   void registerWindowController(io::Registry& registry) {
//       io::registerComponent<WindowController>(registry, "WindowController")
//           .field("closeButton", &WindowController::closeButton)          // Ref<Button>
//           .field("rotateSensivity", &WindowController::rotateSensivity)  // float
//           .field("cornerButtons", &WindowController::cornerButtons);     //
//           std::vector<Ref<Button>>
//   }
//   io::registerComponent<BoxCollider>(registry, "BoxCollider").base<Collider>().field(...);
//   io::registerEnum<TrackableType>(registry, "TrackableType", {{"PlaneWithinPolygon", ...}});
//   io::registerRecord<MaterialInfo>(registry, "MaterialInfo").field("name", &MaterialInfo::name);
//   io::registerAsset<Material>(registry, "Material", {".mat.json"},
//       [](const JsonReader& file, AssetStore& store) { return std::make_unique<Material>(...); });
//   io::registerBuiltinAsset<Mesh>(registry, "cube", [] { return makeCube(); });
//
// Field names are the names scene files use, exactly. A field's kind follows from its C++
// type (see field_codecs.h). `property` binds a getter and setter instead of a member, for
// values whose change must run code. Base classes register their fields once, before their
// derived types; a derived type names its base with base<B>() and inherits its fields then.
// Names "type", "enabled" and "state" are taken by the component record itself.

#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/io/field_codecs.h"
#include "platform/io/type_registry.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace hw::io {

class AssetStore;

namespace detail {

// The owner pointer of a field: a Component* for components, the record otherwise.
template <class Owner>
Owner* ownerOf(void* p) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return static_cast<Owner*>(static_cast<Component*>(p));
    } else {
        return static_cast<Owner*>(p);
    }
}
template <class Owner>
const Owner* ownerOf(const void* p) {
    return ownerOf<Owner>(const_cast<void*>(p));
}

// The scene object a field value refers to: a Ref to a scene object or a component.
template <class V>
const SceneObject* objectOf(const V& value) {
    if constexpr (requires { value.get(); }) {
        using T = std::remove_pointer_t<decltype(value.get())>;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return value.get();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return value.get() ? &value.get()->gameObject() : nullptr;
        }
    }
    return nullptr;
}

// The shape of a field of C++ type M (type_registry.h).
template <class M>
struct ShapeOf {
    static const ValueShape& get() {
        static const ValueShape shape{ValueShape::Kind::Value, typeid(M)};
        return shape;
    }
};
template <class T>
struct ShapeOf<std::vector<T>> {
    static const ValueShape& get() {
        static const ValueShape shape{ValueShape::Kind::List, typeid(std::vector<T>),
                                      &ShapeOf<T>::get()};
        return shape;
    }
};
template <class T>
struct ShapeOf<Ref<T>> {
    static const ValueShape& get() {
        static const ValueShape shape{ValueShape::Kind::Reference, typeid(T)};
        return shape;
    }
};

template <class Owner, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M Owner::*member)
        : FieldInfo(std::move(name), typeid(M), ShapeOf<M>::get()), member_(member) {}
    void read(void* owner, const JsonReader& value, LoadContext& ctx) const override {
        Owner* self = ownerOf<Owner>(owner);
        if (!ctx.writesAfterResolve()) {
            Codec<M>::read(self->*member_, value, ctx);
            return;
        }
        auto v = std::make_shared<M>(self->*member_);
        Codec<M>::read(*v, value, ctx);
        ctx.afterResolve([self, v, member = member_] { self->*member = std::move(*v); });
    }
    Json write(const void* owner, const WriteContext& ctx) const override {
        return Codec<M>::write(ownerOf<Owner>(owner)->*member_, ctx);
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        Codec<M>::copy(ownerOf<Owner>(dst)->*member_, ownerOf<Owner>(src)->*member_, ctx);
    }
    bool assign(void* owner, std::type_index type, const void* value) const override {
        if (type != valueType()) return false;
        ownerOf<Owner>(owner)->*member_ = *static_cast<const M*>(value);
        return true;
    }
    bool fetch(const void* owner, std::type_index type, void* out) const override {
        if (type != valueType()) return false;
        *static_cast<M*>(out) = ownerOf<Owner>(owner)->*member_;
        return true;
    }
    const SceneObject* referencedObject(const void* owner) const override {
        return objectOf(ownerOf<Owner>(owner)->*member_);
    }

private:
    M Owner::*member_;
};

template <class Owner, class V, class Get, class Set>
class PropertyField final : public FieldInfo {
public:
    PropertyField(std::string name, Get get, Set set)
        : FieldInfo(std::move(name), typeid(V), ShapeOf<V>::get()), get_(get), set_(set) {}
    void read(void* owner, const JsonReader& value, LoadContext& ctx) const override {
        // Read into a value of its own; set it once its references are resolved.
        Owner* self = ownerOf<Owner>(owner);
        auto v = std::make_shared<V>((self->*get_)());
        Codec<V>::read(*v, value, ctx);
        // A setter that refuses the value (std::invalid_argument) fails at the field's path.
        ctx.afterResolve([self, v, set = set_, value] {
            try {
                (self->*set)(*v);
            } catch (const std::invalid_argument& e) {
                value.fail(e.what());
            }
        });
    }
    Json write(const void* owner, const WriteContext& ctx) const override {
        return Codec<V>::write((ownerOf<Owner>(owner)->*get_)(), ctx);
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        V v{};
        Codec<V>::copy(v, (ownerOf<Owner>(src)->*get_)(), ctx);
        (ownerOf<Owner>(dst)->*set_)(v);
    }
    bool assign(void* owner, std::type_index type, const void* value) const override {
        if (type != valueType()) return false;
        (ownerOf<Owner>(owner)->*set_)(*static_cast<const V*>(value));
        return true;
    }
    bool fetch(const void* owner, std::type_index type, void* out) const override {
        if (type != valueType()) return false;
        *static_cast<V*>(out) = (ownerOf<Owner>(owner)->*get_)();
        return true;
    }
    const SceneObject* referencedObject(const void* owner) const override {
        return objectOf((ownerOf<Owner>(owner)->*get_)());
    }

private:
    Get get_;
    Set set_;
};

void checkFieldName(const TypeInfo& type, const std::string& name);

}  // namespace detail

// Builder returned by registerComponent and registerRecord.
template <class T>
class TypeRegistration {
public:
    TypeRegistration(Registry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

    // A member of T or of one of its bases.
    template <class B, class M>
    requires std::is_base_of_v<B, T> TypeRegistration& field(std::string name, M B::*member) {
        detail::checkFieldName(*info_, name);
        info_->addField(std::make_unique<detail::MemberField<B, M>>(std::move(name), member));
        return *this;
    }

    // A value read with `get` and written with `set` (e.g. a setter that clamps or
    // notifies). Setters run after every reference of the file is resolved.
    template <class B, class G, class S>
    requires std::is_base_of_v<B, T> TypeRegistration& property(std::string name,
                                                                G (B::*get)() const,
                                                                void (B::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>,
                      "getter and setter of a property must use the same value type");
        detail::checkFieldName(*info_, name);
        info_->addField(std::make_unique<detail::PropertyField<B, V, decltype(get), decltype(set)>>(
            std::move(name), get, set));
        return *this;
    }

    // Inherits the fields registered for base type B, which must be registered already.
    template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeRegistration& base() {
        const TypeInfo* base = registry_->findType(typeid(B));
        if (!base) {
            throw std::logic_error("type " + info_->name() + " names the base type " +
                                   demangledTypeName(typeid(B)) +
                                   ", which is not registered yet (register bases first)");
        }
        info_->setBase(*base);
        return *this;
    }

    const TypeInfo& info() const { return *info_; }

private:
    Registry* registry_;
    TypeInfo* info_;
};

template <class T>
TypeRegistration<T> registerComponent(Registry& registry, std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "registerComponent takes component types");
    TypeInfo& info = registry.addType(name, typeid(T), true);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.setFactory([] {
            auto c = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Behaviour, T>) hw::detail::noteFrameHooks(*c);
            return std::unique_ptr<Component>(std::move(c));
        });
    }
    info.setInstanceTest([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    info.setBehaviour(std::is_base_of_v<Behaviour, T>);
    setTypeName(typeid(T), name);
    return TypeRegistration<T>(registry, info);
}

template <class T>
TypeRegistration<T> registerRecord(Registry& registry, std::string name) {
    static_assert(!std::is_base_of_v<Object, T>, "records are plain values, not engine objects");
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
    return TypeRegistration<T>(registry, registry.addType(std::move(name), typeid(T), false));
}

template <class E>
requires std::is_enum_v<E>
void registerEnum(Registry& registry, std::string name,
                  std::initializer_list<std::pair<std::string_view, E>> values) {
    EnumInfo info{std::move(name), {}};
    for (const auto& [n, v] : values) {
        info.values.emplace_back(std::string(n), static_cast<std::int64_t>(v));
    }
    registry.addEnum(typeid(E), std::move(info));
}

// An asset type and its file loader. The loader takes either the parsed JSON file
// (`const JsonReader&`) or the file's path (`const std::filesystem::path&`), and the store
// (to load the assets it refers to). Extensions are matched at the end of file names.
template <class T, class Loader>
void registerAsset(Registry& registry, std::string name, std::vector<std::string> extensions,
                   Loader loader) {
    static_assert(std::is_base_of_v<Asset, T>, "registerAsset takes asset types");
    AssetLoader load;
    if constexpr (std::is_invocable_v<Loader, const JsonReader&, AssetStore&>) {
        load = [loader](const std::filesystem::path& file,
                        AssetStore& store) -> std::unique_ptr<Asset> {
            return loader(JsonReader::load(file), store);
        };
    } else {
        static_assert(std::is_invocable_v<Loader, const std::filesystem::path&, AssetStore&>,
                      "an asset loader takes (const JsonReader&, AssetStore&) or "
                      "(const std::filesystem::path&, AssetStore&)");
        load = [loader](const std::filesystem::path& file,
                        AssetStore& store) -> std::unique_ptr<Asset> {
            return loader(file, store);
        };
    }
    registry.addAssetType({std::move(name), typeid(T), std::move(extensions), std::move(load)});
    setTypeName(typeid(T), registry.assetTypes().back().name);
}

// A named asset every engine has (meshes "cube", "quad", ...); made on first use.
template <class T, class Make>
void registerBuiltinAsset(Registry& registry, std::string name, Make make) {
    static_assert(std::is_base_of_v<Asset, T>, "registerBuiltinAsset takes asset types");
    registry.addBuiltinAsset({std::move(name), typeid(T), [make]() -> std::unique_ptr<Asset> {
                                  std::unique_ptr<T> a = make();
                                  return a;
                              }});
}

}  // namespace hw::io
