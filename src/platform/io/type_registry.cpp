#include "platform/io/type_registry.h"

#include "platform/engine/component.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace hw::io {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::vector<AssetTypeInfo> assets;
    std::vector<BuiltinAssetInfo> builtins;
};

Registry& reg() {
    static Registry r;
    return r;
}

// Changes with every type or field added: field lists that include a base's are rebuilt.
std::uint64_t registryVersion = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TypeInfo

const std::vector<const FieldInfo*>& TypeInfo::fields() const {
    if (resolvedVersion_ == registryVersion) return all_;
    all_.clear();
    if (base_) {
        const TypeInfo* base = registry::findType(*base_);
        if (!base) {
            throw std::logic_error("type " + name_ + " names the base type " +
                                   demangledTypeName(base_->name()) + ", which is not registered");
        }
        all_ = base->fields();
    }
    for (const auto& f : own_) all_.push_back(f.get());
    resolvedVersion_ = registryVersion;
    return all_;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const FieldInfo* f : fields()) {
        if (f->name() == name) return f;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::ownField(std::string_view name) const {
    for (const auto& f : own_) {
        if (f->name() == name) return f.get();
    }
    return nullptr;
}

std::string TypeInfo::fieldList() const {
    std::string out;
    for (const FieldInfo* f : fields()) out += (out.empty() ? "" : ", ") + f->name();
    return out.empty() ? "none" : out;
}

std::unique_ptr<Component> TypeInfo::create() const {
    if (!factory_) throw std::logic_error("type " + name_ + " cannot be created by name");
    return factory_();
}

void TypeInfo::addField(std::unique_ptr<FieldInfo> field) {
    own_.push_back(std::move(field));
    ++registryVersion;
}

// ---------------------------------------------------------------------------------------------
// EnumInfo

const std::string* EnumInfo::nameOf(std::int64_t value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

std::string EnumInfo::nameList() const {
    std::string out;
    for (const auto& [n, v] : values) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Registry

namespace registry {

TypeInfo& addType(std::string name, std::type_index type, bool isComponent) {
    Registry& r = reg();
    if (r.types.count(name)) throw std::logic_error("type name " + name + " is registered twice");
    if (r.byType.count(type)) {
        throw std::logic_error("type " + demangledTypeName(type.name()) +
                               " is registered twice (as " + r.byType[type]->name() + " and " +
                               name + ")");
    }
    auto info = std::make_unique<TypeInfo>(name, type, isComponent);
    TypeInfo& ref = *info;
    r.types.emplace(std::move(name), std::move(info));
    r.byType.emplace(type, &ref);
    ++registryVersion;
    return ref;
}

void addEnum(std::type_index type, EnumInfo info) {
    if (!reg().enums.emplace(type, std::move(info)).second) {
        throw std::logic_error("enum " + demangledTypeName(type.name()) + " is registered twice");
    }
}

void addAssetType(AssetTypeInfo info) {
    for (const auto& a : reg().assets) {
        if (a.name == info.name || a.type == info.type) {
            throw std::logic_error("asset type " + info.name + " is registered twice");
        }
    }
    reg().assets.push_back(std::move(info));
}

void addBuiltinAsset(BuiltinAssetInfo info) {
    for (const auto& b : reg().builtins) {
        if (b.name == info.name) {
            throw std::logic_error("built-in asset " + info.name + " is registered twice");
        }
    }
    reg().builtins.push_back(std::move(info));
}

const TypeInfo* findType(std::string_view name) {
    auto it = reg().types.find(name);
    return it == reg().types.end() ? nullptr : it->second.get();
}

const TypeInfo* findType(std::type_index type) {
    auto it = reg().byType.find(type);
    return it == reg().byType.end() ? nullptr : it->second;
}

const EnumInfo* findEnum(std::type_index type) {
    auto it = reg().enums.find(type);
    return it == reg().enums.end() ? nullptr : &it->second;
}

const std::vector<AssetTypeInfo>& assetTypes() {
    return reg().assets;
}
const std::vector<BuiltinAssetInfo>& builtinAssets() {
    return reg().builtins;
}

std::vector<const TypeInfo*> types() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : reg().types) out.push_back(info.get());
    return out;
}

std::string displayName(std::type_index type) {
    if (const TypeInfo* t = findType(type)) return t->name();
    if (const EnumInfo* e = findEnum(type)) return e->name;
    for (const auto& a : reg().assets) {
        if (a.type == type) return a.name;
    }
    return demangledTypeName(type.name());
}

std::string closestComponentType(std::string_view name) {
    // Edit distance, case-insensitive; close: two edits, or a third of a long name.
    auto distance = [](std::string_view a, std::string_view b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                  std::tolower(static_cast<unsigned char>(b[j - 1]));
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const auto& [n, t] : reg().types) {
        if (!t->isComponent() || !t->canCreate()) continue;
        // The lengths' difference is a lower bound of the distance: names of a far other
        // length are never compared, so a huge name costs no more than a short one.
        const std::size_t apart =
            name.size() > n.size() ? name.size() - n.size() : n.size() - name.size();
        if (apart >= bestDistance) continue;
        const std::size_t d = distance(name, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

}  // namespace registry
}  // namespace hw::io
