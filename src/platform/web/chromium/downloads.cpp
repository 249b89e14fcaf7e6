/*
 * Chooses the folder for downloads and turns a suggested name into the final path of a finished
 * file. The folder comes from the first source that yields a usable path: environment,
 * user-dirs.dirs, home, temporary folder. For a file, safeFileName cleans the name, and
 * keepDownload then has freePath find an unused variant of it before renaming; keepDownload does
 * no cleaning itself, so its caller must pass a cleaned name.
 */
#include "platform/web/chromium/downloads.h"

#include <cstdlib>
#include <fstream>

namespace hw::web::chromium {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_DOWNLOAD_DIR="$HOME/Downloads" in a user-dirs.dirs file, as written by xdg-user-dirs.
std::filesystem::path fromUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOWNLOAD_DIR=";
        // The key must start the line, so commented-out entries are skipped. The first match
        // decides: if its value is unusable, the search ends with an empty path.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            value = home + value.substr(5);
        }
        const std::filesystem::path path(value);
        // "$HOME/" alone means the feature is off (the home folder itself).
        if (!path.is_absolute() || path == std::filesystem::path(home) / "") return {};
        return path;
    }
    return {};
}

}  // namespace

std::filesystem::path defaultDownloadsFolder() {
    // An unset variable gives an empty path, which is not absolute, so it falls through like a
    // relative one.
    if (const std::filesystem::path direct(env("XDG_DOWNLOAD_DIR")); direct.is_absolute()) {
        return direct;
    }
    const std::string home = env("HOME");
    std::filesystem::path config(env("XDG_CONFIG_HOME"));
    if (!config.is_absolute() && !home.empty()) config = std::filesystem::path(home) / ".config";
    if (config.is_absolute()) {
        if (auto path = fromUserDirs(config / "user-dirs.dirs", home); !path.empty()) return path;
    }
    if (!home.empty()) return std::filesystem::path(home) / "Downloads";
    return std::filesystem::temp_directory_path() / "Downloads";
}

std::string safeFileName(std::string_view suggested) {
    // Both separators count: "../a\b.txt" becomes "b.txt".
    if (const auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos) {
        suggested = suggested.substr(slash + 1);
    }
    std::string name;
    for (const char c : suggested) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, as they belong to UTF-8 characters.
        if (byte < 0x20 || byte == 0x7F) continue;
        name += c;
    }
    // No hidden files, and no name of spaces and dots only.
    const auto first = name.find_first_not_of(". ");
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    if (name.size() > kMaxFileName) {
        // Keep the extension when it is short, and cut where a character starts.
        const auto dot = name.rfind('.');
        const std::string ext =
            dot != std::string::npos && name.size() - dot <= 16 ? name.substr(dot) : "";
        // For 300 bytes ending in ".zip", the extension takes 4 and the cut starts at 196. While
        // the byte at the cut is a UTF-8 continuation byte, the loop moves back, so no character
        // is split and the result stays within 200 bytes.
        std::size_t end = kMaxFileName - ext.size();
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name = name.substr(0, end) + ext;
    }
    return name.empty() ? "download" : name;
}

std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path path = folder / name;
    const std::filesystem::path stem = path.stem();
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar (1).gz".
    const std::filesystem::path ext = path.extension();
    std::error_code ec;
    for (int n = 1; n < 100000 && std::filesystem::exists(path, ec); ++n) {
        path = folder / (stem.string() + " (" + std::to_string(n) + ")" + ext.string());
    }
    return path;
}

std::filesystem::path keepDownload(const std::filesystem::path& arrived, const std::string& name) {
    const std::filesystem::path path = freePath(arrived.parent_path(), name);
    std::filesystem::rename(arrived, path);
    using std::filesystem::perms;
    // Replaces the whole mode rather than adding to it, which is what removes any execute bits.
    std::filesystem::permissions(
        path, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    return path;
}

}  // namespace hw::web::chromium
