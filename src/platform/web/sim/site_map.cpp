/*
 * Turns a JSON site description into a checked set of pages and redirects, and answers which page
 * serves a URL. The readers at the top each check one kind of value and report a failure at the
 * JSON node that caused it. URLs are normalised on their way in, both from JSON and through the
 * add methods, while lookups compare plain strings, so callers must pass URLs already in normal
 * form. A caller resolves redirects first and then looks up the final URL, since the page lookup
 * knows nothing of redirects.
 */
#include "platform/web/sim/site_map.h"

#include "platform/io/json_reader.h"
#include "platform/web/sim/url.h"

#include <stdexcept>
#include <unordered_set>

namespace hw::web::sim {
namespace {

std::string readUrl(const io::JsonReader& value) {
    const std::string text = value.asString();
    auto url = normalizeUrl(text);
    if (!url)
        value.fail(std::string("expected an absolute URL (with a scheme), got \"") +
                   escapeForDisplay(text, 200) + "\"");
    // Dereferencing here relies on fail not returning.
    return *url;
}

SimRect readRect(const io::JsonReader& value) {
    if (!value.isArray() || value.size() != 4) value.expected("[x, y, width, height]");
    SimRect r{value.at(std::size_t{0}).asFloat(), value.at(1).asFloat(), value.at(2).asFloat(),
              value.at(3).asFloat()};
    // Written as negated comparisons so that a NaN is rejected too.
    if (!(r.width > 0) || !(r.height > 0)) value.fail("width and height must be positive");
    // The small excess over 1 absorbs float rounding in sums such as 0.7 + 0.3. The bottom edge
    // has no limit here because y counts from the top of the whole page, which may be longer than
    // the view.
    if (!(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1.0001f)) {
        value.fail("the rectangle must start inside the page and not pass its right edge");
    }
    return r;
}

PageDialog readDialog(const io::JsonReader& value) {
    if (!value.isObject()) value.expected("an object with \"kind\" and \"message\"");
    value.expectOnly({"kind", "message", "default"});
    PageDialog dialog;
    const io::JsonReader kind = value.at("kind");
    const std::string name = kind.asString();
    if (name == "alert") {
        dialog.kind = DialogKind::Alert;
    } else if (name == "confirm") {
        dialog.kind = DialogKind::Confirm;
    } else if (name == "prompt") {
        dialog.kind = DialogKind::Prompt;
    } else {
        kind.expected("\"alert\", \"confirm\" or \"prompt\"");
    }
    dialog.message = value.get("message", "");
    dialog.defaultPrompt = value.get("default", "");
    // Tests for the key rather than for a non-empty text, so even an empty default is refused on
    // an alert or confirm.
    if (dialog.kind != DialogKind::Prompt && value.find("default")) {
        value.at("default").fail("only a prompt has a default answer");
    }
    return dialog;
}

int readFrames(const io::JsonReader& root, std::string_view key, int fallback) {
    auto member = root.find(key);
    if (!member) return fallback;
    const int frames = member->asInt();
    if (frames < 0) member->fail("expected a number of frames of 0 or more");
    return frames;
}

}  // namespace

SiteMap SiteMap::load(const std::filesystem::path& file) {
    return parse(io::JsonReader::load(file));
}

SiteMap SiteMap::parse(const io::JsonReader& root) {
    if (!root.isObject()) root.expected("an object with \"pages\"");
    root.expectOnly({"initFrames", "loadFrames", "pages", "redirects"});
    SiteMap map;
    map.initFrames = readFrames(root, "initFrames", map.initFrames);
    map.loadFrames = readFrames(root, "loadFrames", map.loadFrames);
    // The pages listed so far, by match kind and URL: each page is checked in constant time.
    std::unordered_set<std::string> listed;
    for (const io::JsonReader& p : root.at("pages").items()) {
        p.expectOnly({"url", "match", "title", "text", "color", "height", "links", "fields",
                      "leaveWarning"});
        SimPageContent page;
        page.url = readUrl(p.at("url"));
        if (auto match = p.find("match")) {
            const std::string m = match->asString();
            if (m != "exact" && m != "prefix") match->expected("\"exact\" or \"prefix\"");
            page.prefix = m == "prefix";
        }
        page.title = p.get("title", "");
        page.text = p.get("text", "");
        if (auto color = p.find("color")) page.color = color->asColor();
        page.height = p.get("height", 1.0f);
        page.leaveWarning = p.get("leaveWarning", false);
        // An absent height reads as 1 and passes, so at("height") is reached only when the key
        // exists. The lower bound of 1 keeps the document's scroll limit, height - 1, from going
        // negative.
        if (!(page.height >= 1 && page.height <= 100)) {
            p.at("height").fail("expected a page length from 1 to 100 visible heights");
        }
        if (auto links = p.find("links")) {
            for (const io::JsonReader& l : links->items()) {
                l.expectOnly({"rect", "target", "dialog"});
                SimLink link{readRect(l.at("rect")), readUrl(l.at("target")), std::nullopt};
                if (auto dialog = l.find("dialog")) link.dialog = readDialog(*dialog);
                page.links.push_back(std::move(link));
            }
        }
        if (auto fields = p.find("fields")) {
            for (const io::JsonReader& f : fields->items()) {
                f.expectOnly({"name", "rect", "submit", "autofocus"});
                SimField field;
                field.name = f.get("name", "");
                field.rect = readRect(f.at("rect"));
                if (auto submit = f.find("submit")) field.submit = readUrl(*submit);
                field.autofocus = f.get("autofocus", false);
                page.fields.push_back(std::move(field));
            }
        }
        // The match kind is part of the key, so one URL may be listed once as exact and once as
        // prefix; only a repeat of the same kind fails.
        if (!listed.insert((page.prefix ? "prefix " : "exact ") + page.url).second) {
            p.at("url").fail("the page " + page.url + " is listed twice");
        }
        map.pages_.push_back(std::move(page));
    }
    if (auto redirects = root.find("redirects")) {
        for (const io::JsonReader& r : redirects->items()) {
            r.expectOnly({"from", "to"});
            const std::string from = readUrl(r.at("from"));
            // Compared after normalising, so two spellings with the same normal form count as one
            // source.
            if (map.redirects_.count(from)) r.at("from").fail("a second redirect from " + from);
            map.redirects_[from] = readUrl(r.at("to"));
        }
    }
    return map;
}

// Unlike parse, this checks neither duplicates nor the height. Adding a page can move the stored
// pages, so pointers obtained from find must not be used afterwards.
void SiteMap::addPage(SimPageContent page) {
    auto url = normalizeUrl(page.url);
    if (!url)
        throw std::invalid_argument("SiteMap: not an absolute URL: " + escapeForDisplay(page.url));
    page.url = *url;
    pages_.push_back(std::move(page));
}

// A second redirect from the same URL replaces the first, where parse would report an error.
void SiteMap::addRedirect(const std::string& from, const std::string& to) {
    auto f = normalizeUrl(from), t = normalizeUrl(to);
    if (!f || !t) throw std::invalid_argument("SiteMap: a redirect needs two absolute URLs");
    redirects_[*f] = *t;
}

const SimPageContent* SiteMap::find(std::string_view url) const {
    const SimPageContent* best = nullptr;
    for (const SimPageContent& page : pages_) {
        if (!page.prefix && page.url == url) return &page;
        if (page.prefix && url.starts_with(page.url) &&
            (!best || page.url.size() > best->url.size())) {
            best = &page;
        }
    }
    return best;
}

std::optional<std::string> SiteMap::followRedirects(const std::string& url) const {
    std::string current = url;
    // The bound is inclusive because the last pass only confirms that the chain has ended: with a
    // limit of 20, a chain of 20 redirects takes 21 lookups and still resolves, while a chain of
    // 21, or a loop, runs out and gives nullopt. A URL without a redirect returns unchanged on the
    // first pass.
    for (int hops = 0; hops <= kMaxRedirects; ++hops) {
        auto it = redirects_.find(current);
        if (it == redirects_.end()) return current;
        current = it->second;
    }
    return std::nullopt;
}

}  // namespace hw::web::sim
