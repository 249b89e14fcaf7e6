#pragma once
// How each kind of field value is read from JSON, written to JSON and copied.
//
// Codec<T> exists for bool, int (32 bits), float, std::string, registered enums, Vec2,
// Vec3, Quat, Color, LayerMask, KeyCode, Ref<T> (scene objects, transforms, components,
// assets, templates), std::vector of any of these, and registered records (any other
// class type). The kind is chosen from the C++ type at compile time; enums and records
// are looked up in the registry when first used.

#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/key_code.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/field_context.h"
#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace hw::io {

// A float as the shortest decimal that reads back as the same float (0.1f -> 0.1).
Json floatJson(float value);

namespace detail {

// Records and component field lists, shared by every record codec.
void readFields(const TypeInfo& type, void* owner, const JsonReader& in, LoadContext& ctx);
Json writeFields(const TypeInfo& type, const void* owner, const WriteContext& ctx);
void copyFields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx);
const TypeInfo& recordType(const Registry& registry, std::type_index type);
const EnumInfo& enumType(const Registry& registry, std::type_index type);
std::int64_t readEnum(const EnumInfo& info, const JsonReader& in);
Json writeEnum(const EnumInfo& info, std::int64_t value);

// Values without references copy by assignment.
template <class T>
struct PlainCopy {
    static void copy(T& dst, const T& src, const CopyContext&) { dst = src; }
};

}  // namespace detail

// Records: any class type without a codec of its own, registered with registerRecord.
template <class T>
struct Codec {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "unsupported field type: use bool, int, float, std::string, a registered "
                  "enum, Vec2/Vec3/Quat/Color, LayerMask, KeyCode, Ref<T>, std::vector<T> or "
                  "a registered record");
    static void read(T& out, const JsonReader& in, LoadContext& ctx) {
        detail::readFields(detail::recordType(ctx.registry(), typeid(T)), &out, in, ctx);
    }
    static Json write(const T& v, const WriteContext& ctx) {
        return detail::writeFields(detail::recordType(ctx.registry(), typeid(T)), &v, ctx);
    }
    static void copy(T& dst, const T& src, const CopyContext& ctx) {
        detail::copyFields(detail::recordType(ctx.registry(), typeid(T)), &dst, &src, ctx);
    }
};

#define HW_IO_PLAIN_CODEC(Type)                                              \
    template <>                                                              \
    struct Codec<Type> : detail::PlainCopy<Type> {                           \
        static void read(Type& out, const JsonReader& in, LoadContext& ctx); \
        static Json write(const Type& v, const WriteContext& ctx);           \
    };
HW_IO_PLAIN_CODEC(bool)
HW_IO_PLAIN_CODEC(int)
HW_IO_PLAIN_CODEC(float)
HW_IO_PLAIN_CODEC(std::string)
HW_IO_PLAIN_CODEC(Vec2)
HW_IO_PLAIN_CODEC(Vec3)
HW_IO_PLAIN_CODEC(Quat)
HW_IO_PLAIN_CODEC(Color)
HW_IO_PLAIN_CODEC(LayerMask)
HW_IO_PLAIN_CODEC(KeyCode)
#undef HW_IO_PLAIN_CODEC

// Enums by name (registerEnum).
template <class E>
requires std::is_enum_v<E>
struct Codec<E> : detail::PlainCopy<E> {
    static void read(E& out, const JsonReader& in, LoadContext& ctx) {
        out = static_cast<E>(detail::readEnum(detail::enumType(ctx.registry(), typeid(E)), in));
    }
    static Json write(const E& v, const WriteContext& ctx) {
        return detail::writeEnum(detail::enumType(ctx.registry(), typeid(E)),
                                 static_cast<std::int64_t>(v));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(std::vector<T>& out, const JsonReader& in, LoadContext& ctx) {
        const auto items = in.items();
        // Sized once: deferred references point into the elements.
        out.assign(items.size(), T{});
        for (std::size_t i = 0; i < items.size(); ++i) Codec<T>::read(out[i], items[i], ctx);
    }
    static Json write(const std::vector<T>& v, const WriteContext& ctx) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(Codec<T>::write(item, ctx));
        return out;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CopyContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) Codec<T>::copy(dst[i], src[i], ctx);
    }
};

// std::vector<bool> has no element references; it reads through a plain vector.
template <>
struct Codec<std::vector<bool>> : detail::PlainCopy<std::vector<bool>> {
    static void read(std::vector<bool>& out, const JsonReader& in, LoadContext& ctx);
    static Json write(const std::vector<bool>& v, const WriteContext& ctx);
};

template <class T>
struct Codec<Ref<T>> {
    static_assert(std::is_base_of_v<Object, T>, "Ref fields hold engine objects");
    static constexpr bool kAsset = std::is_base_of_v<Asset, T>;

    static Object* pick(SceneObject& o, int index) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return index == 0 ? &o : nullptr;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            int seen = 0;
            for (const auto& c : o.components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (t && !c->isDestroyed() && seen++ == index) return t;
            }
            return nullptr;
        } else {
            return nullptr;
        }
    }

    static void read(Ref<T>& out, const JsonReader& in, LoadContext& ctx) {
        if (in.isNull()) {
            out.reset();
            return;
        }
        if constexpr (kAsset) {
            out = static_cast<T*>(ctx.asset(in, typeid(T), [](const Asset& a) {
                return dynamic_cast<const T*>(&a) != nullptr;
            }));
        } else {
            static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                          "Ref fields hold scene objects, components or assets");
            ctx.objectRef(in, ObjectPick{typeid(T), &pick},
                          [&out](Object* o) { out = static_cast<T*>(o); });
        }
    }

    static Json write(const Ref<T>& ref, const WriteContext& ctx) {
        T* p = ref.get();
        if (!p) return nullptr;
        if constexpr (kAsset) {
            return ctx.assetRef(*p);
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            return ctx.objectRef(*p, -1);
        } else {
            SceneObject& owner = p->gameObject();
            int index = 0;
            for (const auto& c : owner.components()) {
                if (c.get() == p) break;
                if (dynamic_cast<T*>(c.get()) && !c->isDestroyed()) ++index;
            }
            return ctx.objectRef(owner, index);
        }
    }

    static void copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) {
        if constexpr (kAsset) {
            dst = src;
        } else {
            T* p = src.get();
            dst = p ? static_cast<T*>(ctx.remap(p)) : nullptr;
        }
    }
};

}  // namespace hw::io
