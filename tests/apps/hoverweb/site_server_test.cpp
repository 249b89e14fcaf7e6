// The scenario's site server: loopback only, static pages, a search that works offline.
#include "apps/hoverweb/site_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace hw::app {
namespace {

const std::filesystem::path kSite = std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/demo/site";

TEST(SiteServerTest, ServesPagesAndSearchesTheirText) {
    SiteServer server(kSite);
    EXPECT_EQ(server.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    httplib::Client client("127.0.0.1", server.port());
    auto page = client.Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("hoverweb"), std::string::npos);

    auto results = client.Get("/search?q=cat%20videos/");
    ASSERT_TRUE(results);
    EXPECT_NE(results->body.find("/cats.html"), std::string::npos);
    EXPECT_EQ(results->body.find("/notes.html"), std::string::npos);
}

TEST(SiteServerTest, EscapesTheQueryAndStaysInsideTheFolder) {
    const std::string page = searchPage(kSite, "<script>alert(1)</script>");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("No pages match."), std::string::npos);
    SiteServer server(kSite);
    httplib::Client client("127.0.0.1", server.port());
    auto escape = client.Get("/../CMakeLists.txt");
    ASSERT_TRUE(escape);
    EXPECT_NE(escape->status, 200);
}

// Links inside the folder that point out of it lead nowhere: neither a file, nor a folder's
// index, nor the search's results; a link that stays inside still works.
TEST(SiteServerTest, SymbolicLinksOutOfTheFolderAreNotFollowed) {
    const auto outside = std::filesystem::temp_directory_path() /
                         ("hoverweb-link-outside-" + std::to_string(::getpid()));
    const auto site = outside / "site";
    std::filesystem::create_directories(site / "sub");
    std::ofstream(outside / "secret.html") << "<title>Secret</title>secret words";
    std::ofstream(site / "page.html") << "<title>Page</title>open words";
    std::filesystem::create_symlink(outside / "secret.html", site / "leak.html");
    std::filesystem::create_symlink(outside / "secret.html", site / "sub" / "index.html");
    std::filesystem::create_directory_symlink(outside, site / "up");
    std::filesystem::create_symlink(site / "page.html", site / "alias.html");
    {
        SiteServer server(site);
        httplib::Client client("127.0.0.1", server.port());
        for (const char* path :
             {"/leak.html", "/sub/", "/up/secret.html", "/up/site/../secret.html"}) {
            auto r = client.Get(path);
            ASSERT_TRUE(r) << path;
            EXPECT_NE(r->status, 200) << path;
            EXPECT_EQ(r->body.find("secret"), std::string::npos) << path;
        }
        auto alias = client.Get("/alias.html");
        ASSERT_TRUE(alias);
        EXPECT_EQ(alias->status, 200);
        EXPECT_NE(alias->body.find("open words"), std::string::npos);
    }
    EXPECT_EQ(searchPage(site, "secret").find("leak.html"), std::string::npos);
    EXPECT_NE(searchPage(site, "words").find("alias.html"), std::string::npos);
    std::filesystem::remove_all(outside);
}

// Pages write their text with character references; the results page shows it, and the
// query, escaped exactly once, and a search matches the text as the page shows it.
TEST(SiteServerTest, ShowsTitlesAndTheQueryEscapedOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-search-site";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pets.html")
        << "<html><head><title>Cats &amp; dogs &#8211; &lt;pets&gt;</title></head>"
           "<body>Tom &amp; Jerry&#x21;</body></html>";

    const std::string page = searchPage(dir, "tom & jerry!");
    EXPECT_NE(page.find(">Cats &amp; dogs \u2013 &lt;pets&gt;</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>Search: tom &amp; jerry!</title>"), std::string::npos) << page;
    EXPECT_EQ(page.find("&amp;amp;"), std::string::npos) << page;
    EXPECT_EQ(page.find("&amp;lt;"), std::string::npos) << page;

    // A query with characters HTML gives a meaning to matches nothing and shows as typed.
    const std::string odd = searchPage(dir, "<b>&#39;");
    EXPECT_NE(odd.find("Results for &ldquo;&lt;b&gt;&amp;#39;&rdquo;"), std::string::npos) << odd;
    EXPECT_NE(odd.find("No pages match."), std::string::npos);
}

// A result links to its file whatever the file's name: the link is percent-encoded and the
// server finds the file from it.
TEST(SiteServerTest, ResultLinksReachFilesWithAnyName) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-search-names";
    std::filesystem::create_directories(dir / "été");
    std::ofstream(dir / "été" / "a#b c?d%.html") << "<title>Odd</title><body>needle</body>";
    const std::string page = searchPage(dir, "needle");
    const std::string link = "/%C3%A9t%C3%A9/a%23b%20c%3Fd%25.html";
    EXPECT_NE(page.find("href=\"" + link + "\""), std::string::npos) << page;
    SiteServer server(dir);
    httplib::Client client("127.0.0.1", server.port());
    auto file = client.Get(link);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_NE(file->body.find("needle"), std::string::npos);
}

TEST(SiteServerTest, DestroyedBeforeItListensStillStops) {
    // Destroyed at once, the server is usually stopped before its thread listens.
    for (int i = 0; i < 50; ++i) SiteServer server(kSite);
}

TEST(SiteServerTest, MissingFolderIsAClearError) {
    EXPECT_THROW(SiteServer("/no/such/folder"), std::runtime_error);
}

}  // namespace
}  // namespace hw::app
