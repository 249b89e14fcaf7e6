#pragma once
// Whether a path from outside input stays inside a folder once the file system has had its
// say: every symbolic link on the way (in the folder or below it) is followed before the
// check, so a link inside the folder that points out of it does not lead out. Used where a
// folder is the limit of what may be read: the asset root, a served folder.
// Any thread; reads the file system.

#include <filesystem>

namespace hw::io {

// True when `path` (which need not exist) resolves to `folder` itself or to something below
// it, both with symbolic links resolved.
bool resolvesInside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace hw::io
