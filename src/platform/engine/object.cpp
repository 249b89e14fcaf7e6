/*
 * Gives each object an id, a shared liveness flag and a readable type name. Construction creates
 * the control block that handles share, and destruction clears its flag. Type names come from a
 * registered table first, then from the demangled C++ name with namespaces removed.
 */
#include "platform/engine/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

namespace hw {

namespace {
std::atomic<std::uint64_t> nextId{1};

std::unordered_map<std::type_index, std::string>& typeNames() {
    // Built on first use, so static initialisers elsewhere can register names whatever order they
    // run in.
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

Object::Object() : block_(std::make_shared<ControlBlock>()), id_(nextId.fetch_add(1)) {}

Object::~Object() {
    // The block can outlive the object through the refs that share it, which is how they see this
    // change.
    block_->alive = false;
}

std::string Object::typeName() const {
    const auto& names = typeNames();
    auto it = names.find(std::type_index(typeid(*this)));
    return it != names.end() ? it->second : demangledTypeName(typeid(*this));
}

void setTypeName(const std::type_info& type, std::string name) {
    typeNames()[std::type_index(type)] = std::move(name);
}

std::string demangledTypeName(const std::type_info& info) {
    return demangledTypeName(info.name());
}

std::string demangledTypeName(const char* mangledName) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : mangledName;
    // __cxa_demangle allocates its result with malloc, so it must be released with free; null is
    // fine.
    std::free(raw);
    // Strip namespaces, keep template arguments readable.
    std::string out;
    out.reserve(name.size());
    std::size_t start = 0;
    // Runs one step past the end to flush the last token. "hw::Ref<hw::Object>" becomes
    // "Ref<Object>".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '<' || name[i] == '>' || name[i] == ',' ||
            name[i] == ' ') {
            std::string_view token(name.data() + start, i - start);
            const auto pos = token.rfind("::");
            out += pos == std::string_view::npos ? token : token.substr(pos + 2);
            if (i < name.size()) out += name[i];
            start = i + 1;
        }
    }
    return out;
}

}  // namespace hw
