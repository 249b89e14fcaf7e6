/*
 * Loads, searches and saves a list of pages kept as a JSON file. The constructor reads the file; a
 * damaged one is moved aside and the list starts empty. Code that edits the entries must call
 * changed(), which raises the version and sets unsaved_, since save() writes nothing without it.
 * pageMatches() is the text search over one entry.
 */
#include "profile/page_list.h"

#include "platform/engine/log.h"
#include "platform/io/json_reader.h"
#include "profile/saved_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>
#include <utility>

namespace hw::profile {

namespace fs = std::filesystem;

namespace {

constexpr int kFormatVersion = 1;

std::string lower(std::string_view text) {
    std::string out(text);
    // Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for
    // negative values, which bytes of UTF-8 text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

PageList::PageList(std::string what, fs::path file, Log* log)
    : what_(std::move(what)), file_(std::move(file)), log_(log) {
    if (!file_.empty()) load();
}

const PageEntry* PageList::find(std::string_view url) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const PageEntry& e) { return e.url == url; });
    // The pointer leads into entries_, so it is good only until the list next changes.
    return it == entries_.end() ? nullptr : &*it;
}

void PageList::changed() {
    ++version_;
    unsaved_ = true;
}

void PageList::load() {
    std::error_code ec;
    // No file means an empty list, not an error. symlink_status does not follow links, so a link
    // to a missing target counts as present and goes on to the read below.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::string why;
    std::optional<std::vector<PageEntry>> entries;
    try {
        entries = parse(io::readFileText(file_), why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Empty if the read threw or parse() refused the text; why then holds the reason for the log.
    if (entries) {
        entries_ = std::move(*entries);
        return;
    }
    try {
        const fs::path aside = keepAside(file_);
        if (log_) {
            log_->error(what_ + " file " + file_.string() + " is damaged (" + why +
                        "); it was kept as " + aside.string() + " and the list starts empty");
        }
    } catch (const std::exception& e) {
        // The damaged file is still in its place, so save() is blocked for the life of this list
        // to keep it from being overwritten.
        writable_ = false;
        if (log_) {
            log_->error(what_ + " file " + file_.string() + " is damaged (" + why +
                        ") and could not be kept aside (" + e.what() +
                        "); the list is empty and is not saved over it");
        }
    }
}

std::optional<std::vector<PageEntry>> PageList::parse(const std::string& text,
                                                      std::string& why) const {
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    const io::Json doc = io::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
        why = "expected an object with a \"pages\" array";
        return std::nullopt;
    }
    std::vector<PageEntry> entries;
    const io::Json& pages = doc["pages"];
    // One bad entry refuses the whole file, so load() keeps it aside instead of silently losing
    // pages at the next save.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const io::Json& page = pages[i];
        const std::string where = "pages[" + std::to_string(i) + "]";
        if (!page.is_object() || !page.contains("url") || !page["url"].is_string() ||
            page["url"].get_ref<const std::string&>().empty()) {
            why = where + ": expected a page with a \"url\" string";
            return std::nullopt;
        }
        PageEntry entry;
        entry.url = page["url"];
        // Missing fields get defaults: an empty title, time 0 and one visit. value() returns a
        // temporary, and binding it to a const reference keeps it alive for the rest of the loop
        // body.
        const io::Json& title = page.value("title", io::Json(""));
        const io::Json& time = page.value("time", io::Json(0));
        const io::Json& visits = page.value("visits", io::Json(1));
        if (!title.is_string() || !time.is_number_integer() || !visits.is_number_integer()) {
            why = where +
                  ": expected a \"title\" string and whole numbers for \"time\" and "
                  "\"visits\"";
            return std::nullopt;
        }
        entry.title = title;
        entry.time = time;
        // A listed page counts at least one visit, so 0 or -3 in the file becomes 1.
        entry.visits = std::max(1, visits.get<int>());
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PageList::save() {
    // A list without a file stops here and stays marked unsaved, which does no harm.
    if (!unsaved_ || file_.empty() || !writable_) return;
    io::Json pages = io::Json::array();
    for (const PageEntry& e : entries_) {
        pages.push_back(
            {{"url", e.url}, {"title", e.title}, {"time", e.time}, {"visits", e.visits}});
    }
    const io::Json doc = {{"version", kFormatVersion}, {"pages", std::move(pages)}};
    try {
        // Titles come from web pages: invalid UTF-8 is replaced rather than refused.
        writeFileAtomically(file_, doc.dump(1, ' ', false, io::Json::error_handler_t::replace));
        // Cleared only after the write succeeded; a failure is logged and leaves the list due for
        // the next save().
        unsaved_ = false;
    } catch (const std::exception& e) {
        if (log_) log_->error(what_ + " could not be saved: " + e.what());
    }
}

bool pageMatches(const PageEntry& page, std::string_view query) {
    // The newline keeps a word from matching across the end of the title and the start of the
    // address, as no query word contains one.
    const std::string haystack = lower(page.title) + "\n" + lower(page.url);
    const std::string words = lower(query);
    std::size_t at = 0;
    // Every word must occur somewhere, in any order. For the title "Daily News" and the query
    // "news  dai", both "news" and "dai" are found, so the page matches; "news xyz" fails at
    // "xyz". An empty or blank query matches each page.
    while (at < words.size()) {
        const std::size_t start = words.find_first_not_of(" \t\r\n", at);
        // Only white space is left after the last word.
        if (start == std::string::npos) break;
        std::size_t end = words.find_first_of(" \t\r\n", start);
        if (end == std::string::npos) end = words.size();
        if (haystack.find(words.substr(start, end - start)) == std::string::npos) return false;
        at = end;
    }
    return true;
}

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace hw::profile
