#include "apps/hoverweb/site_server.h"

#include "platform/engine/utf8.h"
#include "platform/io/path_containment.h"
#include "platform/web/html_text.h"
#include "platform/web/percent_encoding.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace hw::app {

using web::escapeHtml;

namespace {

// The text an HTML page shows for `html` source text: character references ("&amp;",
// "&#233;", "&#xE9;") become the characters they stand for. The named ones are those pages
// commonly write; any other stays as written. A numeric reference to no character (0, a
// surrogate, beyond U+10FFFF) reads as U+FFFD, as browsers show it.
std::string decodeCharacterReferences(std::string_view html) {
    static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        // The longest reference looked for is "&#x10FFFF;".
        const std::size_t semicolon =
            html[i] == '&' ? html.substr(i, 11).find(';') : std::string_view::npos;
        if (semicolon == std::string_view::npos) {
            out += html[i++];
            continue;
        }
        const std::string_view name = html.substr(i + 1, semicolon - 1);
        std::optional<char32_t> cp;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t value = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
                if (d < 0) valid = false;
                if (valid) value = std::min<char32_t>(value * (hex ? 16 : 10) + d, 0x110000);
            }
            if (valid) {
                const bool character =
                    value != 0 && value < 0x110000 && (value < 0xD800 || value > 0xDFFF);
                cp = character ? value : 0xFFFD;
            }
        } else {
            for (const auto& [entity, character] : kNamed) {
                if (name == entity) cp = character;
            }
        }
        if (!cp) {
            out += html[i++];
            continue;
        }
        utf8::append(out, *cp);
        i += semicolon + 1;
    }
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Text of an HTML page without its tags, as the page shows it (enough to search a small site).
std::string visibleText(const std::string& html) {
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
            out += ' ';
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            out += c;
        }
    }
    return decodeCharacterReferences(out);
}

// The page's title as text (its references decoded), to be escaped once where it is shown.
std::string titleOf(const std::string& html, const std::string& fallback) {
    const std::string lowered = lower(html);
    const auto start = lowered.find("<title>");
    if (start == std::string::npos) return fallback;
    const auto end = lowered.find("</title>", start);
    if (end == std::string::npos) return fallback;
    return decodeCharacterReferences(std::string_view(html).substr(start + 7, end - start - 7));
}

// The URL path of a file of the site: every byte but unreserved ones and the "/" between
// folders percent-encoded, so a name with a space, "#", "?" or "%" still names that file.
std::string urlPath(const std::string& relative) {
    return "/" + web::percentEncode(relative, "/");
}

}  // namespace

std::string searchPage(const std::filesystem::path& folder, const std::string& query) {
    // Search engines take "q" with a trailing "/" from some clients; ignore it.
    std::string q = query;
    while (!q.empty() && (q.back() == '/' || std::isspace(static_cast<unsigned char>(q.back())))) {
        q.pop_back();
    }
    const std::string needle = lower(q);
    std::vector<std::pair<std::string, std::string>> hits;  // (url path, title)
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".html") continue;
        if (!io::resolvesInside(folder, it->path())) continue;  // a link out of the folder
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string html = text.str();
        const std::string rel = it->path().lexically_relative(folder).generic_string();
        if (needle.empty() || lower(visibleText(html)).find(needle) != std::string::npos) {
            hits.emplace_back(urlPath(rel), titleOf(html, rel));
        }
    }
    std::sort(hits.begin(), hits.end());
    std::string page =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Search: " + escapeHtml(q) +
        "</title><style>body{font:34px sans-serif;margin:36px 44px;background:#fff;color:#202124}"
        "h1{font-size:48px}a{color:#1a0dab;font-size:40px}li{margin:22px 0}</style></head>"
        "<body><h1>Results for "
        "&ldquo;" +
        escapeHtml(q) + "&rdquo;</h1><ul>";
    for (const auto& [url, title] : hits) {
        page += "<li><a href=\"" + escapeHtml(url) + "\">" + escapeHtml(title) + "</a></li>";
    }
    if (hits.empty()) page += "<li>No pages match.</li>";
    page += "</ul></body></html>";
    return page;
}

SiteServer::SiteServer(std::filesystem::path folder, int port)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) {
        throw std::runtime_error("cannot serve " + folder_.string() + ": not a folder");
    }
    // The mount point refuses "..", but follows symbolic links: a link in the folder that
    // points out of it is refused here, with every link resolved, before anything is read.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.path.empty() || req.path.front() != '/') {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // A folder is served by its index.html, which may be a link too.
        const std::filesystem::path file = folder_ / req.path.substr(1);
        std::error_code ec;
        if (io::resolvesInside(folder_, file) &&
            (!std::filesystem::is_directory(file, ec) ||
             io::resolvesInside(folder_, file / "index.html"))) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        res.status = 404;
        return httplib::Server::HandlerResponse::Handled;
    });
    if (!server_->set_mount_point("/", folder_.string())) {
        throw std::runtime_error("cannot serve " + folder_.string());
    }
    server_->Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(searchPage(folder_, req.get_param_value("q")), "text/html; charset=utf-8");
    });
    server_->Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
        double seconds = 0;
        try {
            seconds = std::stod(req.get_param_value("seconds"));
        } catch (const std::exception&) {
        }
        seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxSlowSeconds) : 0.0;
        std::unique_lock lock(slowMutex_);
        slowWake_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return stopping_; });
        res.set_content("", "text/plain");
    });
    port_ = port > 0 && server_->bind_to_port("127.0.0.1", port)
                ? port
                : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("cannot bind a loopback port to serve " + folder_.string());
    baseUrl_ = "http://127.0.0.1:" + std::to_string(port_);
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
}

SiteServer::~SiteServer() {
    {
        std::lock_guard lock(slowMutex_);
        stopping_ = true;
    }
    slowWake_.notify_all();
    // stop() only ends a server that is listening already; one stopped before its thread got
    // there would listen for ever. So wait until it listens (or has given up).
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
    thread_.join();
}

}  // namespace hw::app
