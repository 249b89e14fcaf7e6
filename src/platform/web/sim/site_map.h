#pragma once
// SiteMap: the pages of the simulated web, read from a JSON file.
//
//   {
//     "initFrames": 2,          // frames from creating a page to its initialised report
//     "loadFrames": 3,          // frames from a navigation request to its commit
//     "pages": [
//       { "url": "https://search.example/", "title": "Search", "text": "Find anything",
//         "color": "#f4f6fb", "height": 1.5,
//         "links":  [ { "rect": [0.1, 0.6, 0.3, 0.05], "target": "https://news.example/" },
//                     { "rect": [0.1, 0.7, 0.3, 0.05], "target": "https://search.example/q=",
//                       "dialog": { "kind": "prompt", "message": "Search for?",
//                                   "default": "cats" } } ],
//         "fields": [ { "name": "q", "rect": [0.1, 0.3, 0.8, 0.08], "autofocus": true,
//                       "submit": "https://search.example/search?q=" } ],
//         "leaveWarning": true },
//       { "url": "https://search.example/search", "match": "prefix", "title": "Results" }
//     ],
//     "redirects": [ { "from": "http://search.example/", "to": "https://search.example/" } ]
//   }
//
// Rectangles are [x, y, width, height] in fractions of the page's width and of its visible
// height, from the top-left corner of the page at scroll 0; "height" is the page's length in
// visible heights (1 = no scrolling). URLs are kept in normal form (url.h). A page with
// "match": "prefix" serves every URL that starts with its own (the longest such page wins
// when no page matches exactly). Pressing Enter in a field with "submit" loads the submit
// URL followed by the field's text, percent-encoded.
//
// Scripts of the simulated web: a link with a "dialog" asks first, as a link whose click
// handler calls alert(), confirm() or prompt() does: after an alert the link is followed,
// after a confirm only on OK, after a prompt only on OK and to the target followed by the
// answer, percent-encoded. A page with "leaveWarning" has a beforeunload handler: once the
// user clicked, typed or touched on it, leaving it (a link, a new address, reload, back,
// forward) asks first and goes only on OK.
//
// Errors name the file, the JSON path and what was expected (io::FileError).

#include "platform/engine/math.h"
#include "platform/web/web_view_backend.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::io {
class JsonReader;
}

namespace hw::web::sim {

struct SimRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

struct SimLink {
    SimRect rect;
    std::string target;
    std::optional<PageDialog> dialog;  // asked before the link is followed
};

struct SimField {
    std::string name;
    SimRect rect;
    std::string submit;  // "" when Enter submits nothing
    bool autofocus = false;
};

struct SimPageContent {
    std::string url;
    bool prefix = false;
    std::string title;
    std::string text;
    Color color{0.96f, 0.96f, 0.96f, 1};
    float height = 1;
    std::vector<SimLink> links;
    std::vector<SimField> fields;
    bool leaveWarning = false;  // leaving after a user's input asks first
};

class SiteMap {
public:
    static constexpr int kMaxRedirects = 20;

    static SiteMap load(const std::filesystem::path& file);
    static SiteMap parse(const io::JsonReader& root);

    int initFrames = 1;
    int loadFrames = 1;

    // The page serving a normalised URL, or nullptr.
    const SimPageContent* find(std::string_view url) const;
    // Where a normalised URL ends up after its redirects; nullopt for a redirect loop or a
    // chain longer than kMaxRedirects.
    std::optional<std::string> followRedirects(const std::string& url) const;

    const std::vector<SimPageContent>& pages() const { return pages_; }
    void addPage(SimPageContent page);
    void addRedirect(const std::string& from, const std::string& to);

private:
    std::vector<SimPageContent> pages_;
    std::map<std::string, std::string, std::less<>> redirects_;
};

}  // namespace hw::web::sim
