/*
 * Resolves both paths, then checks the relative path between them.
 */
#include "platform/io/path_containment.h"

namespace hw::io {

bool resolvesInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path limit = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path rest = real.lexically_relative(limit);
    // For folder /a, /a/b gives "b" and passes; /ab gives "../ab" and fails.
    return !rest.empty() && *rest.begin() != "..";
}

}  // namespace hw::io
