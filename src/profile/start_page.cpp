/*
 * Builds the start page as one HTML string. startPageHtml() begins with kHead, which leaves the
 * main element open, adds a bookmarks section and a recent section with one appendPage() row per
 * entry, and ends with kScript, which closes the document. In the browser the script then works on
 * those rows: it fills in the ages of visits and hides rows that don't match the search field. The
 * markup, the style sheet and the script share ids, class names and the row layout, so they have
 * to change together.
 */
#include "profile/start_page.h"

#include "platform/web/html_text.h"

#include <ctime>

namespace hw::profile {

namespace {

bool linkable(std::string_view url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// "news.example" from "https://news.example/world?x": what a row shows under the title.
std::string_view hostOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return url;
    std::string_view rest = url.substr(scheme + 3);
    const std::size_t end = rest.find_first_of("/?#");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// The final Z marks the time as UTC, which the script's Date.parse() relies on. For example, 90061
// seconds gives "1970-01-02T01:01:01Z".
std::string isoTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// One page as a row: a letter badge, the title (or the address) and the host.
void appendPage(std::string& html, const PageEntry& page, const char* kind) {
    const std::string title = web::escapeHtml(page.title.empty() ? page.url : page.title);
    const std::string url = web::escapeHtml(page.url);
    const std::string host = web::escapeHtml(hostOf(page.url));
    // An empty host gives '?', which is not alphanumeric and so ends up as the dot below. The cast
    // to unsigned char is needed because toupper and isalnum are undefined for negative values,
    // which bytes above 127 can be.
    const char badge =
        host.empty() ? '?'
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(host.front())));
    html += "<li class=\"";
    html += kind;
    html += "\">";
    // The link or span must stay the first element in the li: the script reads the address from
    // its href, or from its title when there is no href. The closing tag further down repeats the
    // same linkable() test, so the two always pair up.
    html += linkable(page.url) ? "<a href=\"" + url + "\" title=\"" + url + "\">"
                               : "<span class=\"dead\" title=\"" + url + "\">";
    html += "<b class=\"badge\">";
    // Only a letter or digit goes into the markup as it is. A host such as "[::1]" starts with '['
    // and gets a round dot instead.
    if (std::isalnum(static_cast<unsigned char>(badge))) {
        html += badge;
    } else {
        html += "&#9679;";
    }
    html += "</b><span class=\"text\"><span class=\"title\">" + title +
            "</span><span class=\"host\">" + host + "</span></span>";
    // Only visits carry a time. The element is left empty here and gets its text, such as "5 min",
    // from the script, so the age is reckoned when the page is opened.
    if (std::string_view(kind) == "visit") {
        html += "<time datetime=\"" + isoTime(page.time) + "\"></time>";
    }
    html += linkable(page.url) ? "</a>" : "</span>";
    html += "</li>\n";
}

// Submitting the form returns false, so pressing Enter doesn't reload the page. The `min-width: 0`
// rules let flex items shrink below their text, without which long titles would push the row wider
// instead of ending in an ellipsis.
constexpr const char* kHead = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Start</title>
<style>
:root { color-scheme: light; --ink: #1d2433; --soft: #5d6678; --line: #e3e7ef; --accent: #3d6df2; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.35 system-ui, "Noto Sans", "DejaVu Sans", sans-serif;
  color: var(--ink); background: linear-gradient(160deg, #f6f8fc 0%, #e9eef8 100%);
  min-height: 100vh; }
main { max-width: 720px; margin: 0 auto; padding: 14px 16px 24px; }
header { display: flex; align-items: center; gap: 10px; margin-bottom: 10px; }
.mark { width: 26px; height: 26px; border-radius: 8px; flex: none;
  background: radial-gradient(circle at 35% 35%, #8fb0ff, var(--accent) 60%, #2447b8); }
h1 { font-size: 17px; margin: 0; font-weight: 650; letter-spacing: .2px; }
.search { flex: 1; }
input[type=search] { width: 100%; font: inherit; padding: 8px 12px; border-radius: 999px;
  border: 1px solid var(--line); background: #fff; color: var(--ink); outline: none;
  box-shadow: 0 1px 2px rgba(29,36,51,.06); }
input[type=search]:focus { border-color: var(--accent); box-shadow: 0 0 0 3px rgba(61,109,242,.18); }
h2 { font-size: 12px; text-transform: uppercase; letter-spacing: .8px; color: var(--soft);
  margin: 14px 2px 6px; font-weight: 600; }
ul { list-style: none; margin: 0; padding: 0; }
#bookmarks { display: grid; grid-template-columns: repeat(auto-fill, minmax(150px, 1fr)); gap: 8px; }
#bookmarks a, #bookmarks .dead { background: #fff; border: 1px solid var(--line); border-radius: 12px;
  padding: 8px 10px; }
#recent { background: #fff; border: 1px solid var(--line); border-radius: 12px; overflow: hidden; }
#recent li + li { border-top: 1px solid var(--line); }
#recent a, #recent .dead { padding: 7px 10px; }
a, .dead { display: flex; align-items: center; gap: 10px; color: inherit; text-decoration: none;
  min-width: 0; }
a:active { background: #eef3ff; }
.badge { width: 26px; height: 26px; border-radius: 50%; flex: none; display: grid;
  place-items: center; font-size: 13px; color: #fff; background: var(--accent); }
.visit .badge { background: #8a93a6; }
.text { display: flex; flex-direction: column; min-width: 0; flex: 1; }
.title, .host { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.title { font-weight: 550; }
.host, time { font-size: 12px; color: var(--soft); }
time { flex: none; }
.empty { color: var(--soft); margin: 4px 2px; font-size: 13px; }
[hidden] { display: none !important; }
</style></head>
<body><main>
<header><span class="mark" aria-hidden="true"></span><h1>hoverweb</h1>
<form class="search" role="search" onsubmit="return false">
<input type="search" id="q" name="q" placeholder="Search bookmarks and history" autocomplete="off"
  aria-label="Search bookmarks and history"></form></header>
)";

// Search texts are collected once, before the ages are filled in, so typing "min" doesn't match a
// visit's age. Without words every row matches and both sections show; with words, a section
// without a visible row is hidden, including one that holds only its empty-list note. Ages round
// down: 59 seconds is "now", 3599 is "59 min", 7200 is "2 h", and from 86400 on a date is shown.
// `q` is copied into the field before the last filter() call, so a search given in the address
// applies at once.
constexpr const char* kScript =
    R"(<p class="empty" id="nomatch" hidden>No bookmark or visited page matches your search.</p>
<script>
(function () {
  var field = document.getElementById('q');
  var rows = Array.prototype.slice.call(document.querySelectorAll('li'));
  var texts = rows.map(function (li) {
    var a = li.firstElementChild;
    return (li.textContent + '\n' + (a.getAttribute('href') || a.getAttribute('title') || '')).toLowerCase();
  });
  function filter() {
    var words = field.value.toLowerCase().split(/\s+/).filter(Boolean), shown = 0;
    rows.forEach(function (li, i) {
      var ok = words.every(function (w) { return texts[i].indexOf(w) >= 0; });
      li.hidden = !ok;
      if (ok) shown++;
    });
    document.querySelectorAll('section').forEach(function (s) {
      var list = s.querySelector('ul');
      s.hidden = words.length > 0 && (!list || !list.querySelector('li:not([hidden])'));
    });
    document.getElementById('nomatch').hidden = !(words.length && shown === 0);
    document.body.dataset.matches = String(shown);
  }
  function ago(t) {
    var s = (Date.now() - Date.parse(t)) / 1000;
    if (s < 60) return 'now';
    if (s < 3600) return Math.floor(s / 60) + ' min';
    if (s < 86400) return Math.floor(s / 3600) + ' h';
    return new Date(t).toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
  }
  document.querySelectorAll('time').forEach(function (el) { el.textContent = ago(el.getAttribute('datetime')); });
  var q = new URLSearchParams(location.search).get('q');
  if (q) field.value = q;
  field.addEventListener('input', filter);
  filter();
})();
</script>
</main></body></html>
)";

}  // namespace

std::string startPageHtml(const Bookmarks& bookmarks, const History& history,
                          std::string_view startUrl) {
    std::string html = kHead;
    html += "<section id=\"bookmarks-section\"><h2>Bookmarks</h2>\n";
    if (bookmarks.entries().empty()) {
        html +=
            "<p class=\"empty\">No bookmarks yet: tap &#9734; in the address field to keep a "
            "page here.</p>\n";
    } else {
        html += "<ul id=\"bookmarks\">\n";
        for (const PageEntry& page : bookmarks.entries()) appendPage(html, page, "bookmark");
        html += "</ul>\n";
    }
    html += "</section>\n<section id=\"recent-section\"><h2>Recent</h2>\n";
    std::size_t listed = 0;
    // Rows are gathered apart from the page because the list is opened only if at least one is
    // kept: a history holding nothing but the start page gets the empty note.
    std::string rows;
    for (const PageEntry& page : history.entries()) {
        // Counts rows kept, not entries passed, so skipped start pages don't use up places.
        if (listed == kStartPageRecent) break;
        // Matching the beginning also leaves out the start page with a query, such as "?q=news"
        // after its address. The empty check matters because every address begins with an empty
        // string, and the whole history would be skipped.
        if (!startUrl.empty() && page.url.rfind(startUrl, 0) == 0) continue;
        appendPage(rows, page, "visit");
        ++listed;
    }
    html += listed == 0 ? "<p class=\"empty\">Pages you visit will be listed here.</p>\n"
                        : "<ul id=\"recent\">\n" + rows + "</ul>\n";
    html += "</section>\n";
    html += kScript;
    return html;
}

}  // namespace hw::profile
