#pragma once
// Where the browser's downloads go and under which names.
//
// Downloads are saved into one folder, a setting (ChromiumSettings::downloadsFolder) whose
// default is the user's download folder as the XDG user directories name it. The browser
// saves a download under a name of its own (its id) while it arrives; once complete it gets
// the name the page suggested, made safe: the last part of the name only (no folders), no
// control characters, no leading dot (no hidden files), cut to kMaxFileName bytes, and never
// over an existing file ("report (1).zip"). Downloads are never opened or run, and their
// files are not executable.
//
// Pure functions and file system calls; any thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace hw::web::chromium {

inline constexpr std::size_t kMaxFileName = 200;

// $XDG_DOWNLOAD_DIR when absolute; else XDG_DOWNLOAD_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config by default, "$HOME/..." expanded); else $HOME/Downloads; else the temporary
// folder's "Downloads".
std::filesystem::path defaultDownloadsFolder();

// The name a download suggested, safe to save under in one folder ("download" when nothing
// of it is left).
std::string safeFileName(std::string_view suggested);

// `name` in `folder`, or "stem (N).ext" with the first N that names no existing file.
std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& name);

// Moves the finished download at `arrived` to a free path for `name` in its folder and makes it
// a plain file (rw-r--r--). Returns the final path; throws std::filesystem::filesystem_error.
std::filesystem::path keepDownload(const std::filesystem::path& arrived, const std::string& name);

}  // namespace hw::web::chromium
