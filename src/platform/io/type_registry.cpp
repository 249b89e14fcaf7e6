/*
 * Holds what modules register and answers lookups by scene name or by C++ type. addType puts one
 * TypeInfo in two tables: types_ owns it, byType_ points at it, and the caller fills it in through
 * the returned reference. Entries are never removed, so a TypeInfo pointer stays valid as long as
 * its registry. A duplicate throws std::logic_error and leaves the earlier entry in place, whereas
 * a module that is registered again is merely told so by beginModule.
 */
#include "platform/io/type_registry.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace hw::io {

// ---------------------------------------------------------------------------------------------
// TypeInfo

const std::vector<const FieldInfo*>& TypeInfo::fields() const {
    return all_;
}

// Copies pointers only: the FieldInfos stay owned by the base, which must outlive this type. With
// own field c and base fields a and b, the list becomes a, b, c. A field added to the base later
// does not appear here.
void TypeInfo::setBase(const TypeInfo& base) {
    // Inherited fields come first, whichever order the builder was called in.
    all_.insert(all_.begin(), base.fields().begin(), base.fields().end());
}

// The first match wins, so an inherited field comes before an own one of the same name.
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

// Throws for a type without a factory; canCreate() tells beforehand.
std::unique_ptr<Component> TypeInfo::create() const {
    if (!factory_) throw std::logic_error("type " + name_ + " cannot be created by name");
    return factory_();
}

void TypeInfo::addField(std::unique_ptr<FieldInfo> field) {
    // The pointer is taken before the move; the field itself stays at the same address when own_
    // takes it over.
    all_.push_back(field.get());
    own_.push_back(std::move(field));
}

// ---------------------------------------------------------------------------------------------
// EnumInfo

const std::string* EnumInfo::nameOf(std::int64_t value) const {
    // When two names share a value, the one listed first is returned.
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

// Empty when there are no names, unlike fieldList(), which then gives "none".
std::string EnumInfo::nameList() const {
    std::string out;
    for (const auto& [n, v] : values) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Registry

Registry& Registry::of(Engine& engine) {
    return engine.state<Registry>();
}

const Registry& Registry::of(const Engine& engine) {
    return engine.state<Registry>();
}

bool Registry::beginModule(std::string_view name) {
    if (hasModule(name)) return false;
    // Recorded before the module's types are added, so if two modules register each other, the
    // inner call finds the name and returns instead of recursing.
    modules_.emplace_back(name);
    return true;
}

bool Registry::hasModule(std::string_view name) const {
    return std::find(modules_.begin(), modules_.end(), name) != modules_.end();
}

std::string Registry::moduleList() const {
    std::string out;
    for (const std::string& m : modules_) out += (out.empty() ? "" : ", ") + m;
    return out.empty() ? "none" : out;
}

TypeInfo& Registry::addType(std::string name, std::type_index type, bool isComponent) {
    // Both tables are checked before either is changed, so a duplicate name or type leaves the
    // registry as it was.
    if (types_.count(name)) throw std::logic_error("type name " + name + " is registered twice");
    if (byType_.count(type)) {
        throw std::logic_error("type " + demangledTypeName(type.name()) +
                               " is registered twice (as " + byType_[type]->name() + " and " +
                               name + ")");
    }
    auto info = std::make_unique<TypeInfo>(name, type, isComponent);
    // Stays valid after the move below, since only the owning pointer moves and not the TypeInfo.
    TypeInfo& ref = *info;
    types_.emplace(std::move(name), std::move(info));
    byType_.emplace(type, &ref);
    return ref;
}

void Registry::addEnum(std::type_index type, EnumInfo info) {
    // emplace does not replace an existing entry; its false result is how a duplicate shows.
    if (!enums_.emplace(type, std::move(info)).second) {
        throw std::logic_error("enum " + demangledTypeName(type.name()) + " is registered twice");
    }
}

void Registry::addAssetType(AssetTypeInfo info) {
    for (const auto& a : assets_) {
        // Name and C++ type must each be unique, so a type has one loader entry.
        if (a.name == info.name || a.type == info.type) {
            throw std::logic_error("asset type " + info.name + " is registered twice");
        }
    }
    assets_.push_back(std::move(info));
}

void Registry::addBuiltinAsset(BuiltinAssetInfo info) {
    for (const auto& b : builtins_) {
        // Only the name must be unique: several built-in assets may share one type.
        if (b.name == info.name) {
            throw std::logic_error("built-in asset " + info.name + " is registered twice");
        }
    }
    builtins_.push_back(std::move(info));
}

const TypeInfo* Registry::findType(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without making a string.
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::findType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types_) out.push_back(info.get());
    return out;
}

std::string Registry::displayName(std::type_index type) const {
    if (const TypeInfo* t = findType(type)) return t->name();
    if (const EnumInfo* e = findEnum(type)) return e->name;
    for (const auto& a : assets_) {
        if (a.type == type) return a.name;
    }
    return demangledTypeName(type.name());
}

std::string Registry::closestComponentType(std::string_view name) const {
    // Edit distance, case-insensitive; close: two edits, or a third of a long name.
    auto distance = [](std::string_view a, std::string_view b) {
        // One row of the edit-distance table: after step i, row[j] is the distance from the first
        // i letters of a to the first j of b. For "ab" and "b" the row goes from 0 1 to 1 1 to 2
        // 1, so the distance is 1.
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                // Keeps the previous row's value before it is overwritten; it is the diagonal for
                // the next j.
                const std::size_t above = row[j];
                // The casts matter: std::tolower is undefined for a negative char other than EOF.
                const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                  std::tolower(static_cast<unsigned char>(b[j - 1]));
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    // One more than the largest distance accepted, as the tests below are strict. A 5-letter name
    // gives 3, so up to two edits pass; a 12-letter name gives 5, so up to four.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const auto& [n, t] : types_) {
        // Records and types without a factory are skipped, so a suggestion is always a component
        // that can be created.
        if (!t->isComponent() || !t->canCreate()) continue;
        // The lengths' difference is a lower bound of the distance: names of a far other
        // length are never compared, so a huge name costs no more than a short one.
        const std::size_t apart =
            name.size() > n.size() ? name.size() - n.size() : n.size() - name.size();
        if (apart >= bestDistance) continue;
        const std::size_t d = distance(name, n);
        // The limit tightens with each better match, and on a tie the name that sorts first stays.
        // "button" matches "Button" at distance 0, after which no other name can win.
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

}  // namespace hw::io
