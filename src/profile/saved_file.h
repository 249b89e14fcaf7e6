#pragma once
// Files the program keeps in the profile (bookmarks, history, the windows' layout): written
// whole or not at all, and never lost to a damaged copy.
//
//   writeFileAtomically(profile.bookmarksFile(), json.dump(2));
//   fs::path aside = keepAside(profile.layoutFile());  // "layout.json.damaged-20270103-210512"
//
// writeFileAtomically writes a temporary file in the same folder (so the rename stays on one
// file system), flushes it to the disk and renames it over the old file: a reader, or a
// program killed mid-write, sees the old file or the new one, never a part of one. A file
// that cannot be read as what it should be is renamed aside with a suffix by keepAside, for
// the user to look at, before its owner starts afresh, so nothing is silently emptied.
//
// Any thread; concurrent writers of one file must be serialised by their owner.

#include <filesystem>
#include <string_view>

namespace hw::profile {

// Throws ProfileError (profile.h) naming the file and why when it cannot be written; the old
// file is then left as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view text);

// Renames `file` to "<name>.damaged-<UTC date>-<time>" (a number added when that is taken) and
// returns the new path. Throws ProfileError naming the file when it cannot be renamed.
std::filesystem::path keepAside(const std::filesystem::path& file);

}  // namespace hw::profile
