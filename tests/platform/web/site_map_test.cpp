// Site map files: what a good file gives, and the error each bad one reports.
#include "platform/web/sim/site_map.h"
#include "platform/io/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hw::web::sim {
namespace {

// Reads one file through load and checks it by lookups, so the expected values here must change
// together with site.json.
TEST(SiteMap, ReadsPagesRedirectsAndTimings) {
    const SiteMap map = SiteMap::load(std::filesystem::path(HW_WEB_TEST_DATA) / "site.json");
    EXPECT_EQ(map.initFrames, 1);
    EXPECT_EQ(map.loadFrames, 1);
    const SimPageContent* a = map.find("https://a.test/");
    // ASSERT rather than EXPECT, since the following lines dereference the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->title, "A");
    ASSERT_EQ(a->links.size(), 1u);
    EXPECT_EQ(a->links[0].target, "https://b.test/");
    EXPECT_EQ(map.find("https://search.test/search?q=cat")->title, "Results");
    EXPECT_EQ(map.find("https://nowhere.test/"), nullptr);
    EXPECT_EQ(map.followRedirects("https://old.test/"), "https://a.test/");
    // A chain that runs in a circle ends with no answer instead of following it for ever.
    EXPECT_EQ(map.followRedirects("https://loop1.test/"), std::nullopt);
    // Scripts: links that ask first, a page that asks before it is left.
    const SimPageContent* ask = map.find("https://ask.test/");
    ASSERT_NE(ask, nullptr);
    ASSERT_EQ(ask->links.size(), 3u);
    // Compares the dialog as a whole, so a wrong kind or a wrong text fails alike.
    EXPECT_EQ(ask->links[1].dialog, (PageDialog{DialogKind::Prompt, "Search for?", "cats"}));
    EXPECT_FALSE(a->links[0].dialog);
    EXPECT_TRUE(map.find("https://stay.test/")->leaveWarning);
    EXPECT_FALSE(ask->leaveWarning);
}

TEST(SiteMap, TheShippedDemoSiteLoads) {
    // Climbs from tests/platform/web/data over web, platform and tests to the root, then down into
    // assets. Moving the data directory to another depth breaks this path.
    const SiteMap map = SiteMap::load(std::filesystem::path(HW_WEB_TEST_DATA) /
                                      "../../../../assets/sites/demo.json");
    EXPECT_NE(map.find("https://www.google.com/"), nullptr);
    EXPECT_NE(map.find("https://www.google.com/search?q=cat%20videos/"), nullptr);
}

// One broken site map and the error it must give. The name becomes the test's name, so it has to
// be unique and made of characters valid in an identifier.
struct BadSite {
    std::string name;
    std::string json;
    std::string path;      // JSON path the error names
    std::string fragment;  // part of the reason
};

class BadSiteMapTest : public ::testing::TestWithParam<BadSite> {};

TEST_P(BadSiteMapTest, FailsNamingFilePathAndReason) {
    const BadSite& c = GetParam();
    try {
        // The name given to the JSON reader is what the error later returns from file(). The rows
        // hold well-formed JSON, so it is the content that has to be refused.
        SiteMap::parse(io::JsonReader::parse(c.json, "bad_site.json"));
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test through googletest.
        FAIL() << "no error";
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.file(), "bad_site.json");
        // The path must match exactly, while the reason is searched for a fragment, which leaves
        // its wording free to change.
        EXPECT_EQ(e.jsonPath(), c.path);
        EXPECT_NE(e.message().find(c.fragment), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSiteMapTest,
    ::testing::Values(
        BadSite{"NoPages", R"({})", "", "pages"},
        BadSite{"RelativeUrl", R"({"pages":[{"url":"a.test"}]})", "pages[0].url", "absolute URL"},
        BadSite{"ControlCharacter", R"({"pages":[{"url":"https://a.test/\u0001x"}]})",
                "pages[0].url", "absolute URL"},
        BadSite{"UnknownMember", R"({"pages":[{"url":"https://a.test/","colour":"#fff"}]})",
                "pages[0].colour", "colour"},
        BadSite{
            "ShortRect",
            R"({"pages":[{"url":"https://a.test/","links":[{"rect":[0,0,1],"target":"https://b.test/"}]}]})",
            "pages[0].links[0].rect", "[x, y, width, height]"},
        BadSite{
            "EmptyRect",
            R"({"pages":[{"url":"https://a.test/","links":[{"rect":[0,0,0,1],"target":"https://b.test/"}]}]})",
            "pages[0].links[0].rect", "positive"},
        BadSite{"LinkWithoutTarget",
                R"({"pages":[{"url":"https://a.test/","links":[{"rect":[0,0,1,1]}]}]})",
                "pages[0].links[0]", "target"},
        BadSite{
            "UnknownDialogKind",
            R"({"pages":[{"url":"https://a.test/","links":[{"rect":[0,0,1,1],"target":"https://b.test/","dialog":{"kind":"beforeunload"}}]}]})",
            "pages[0].links[0].dialog.kind", "\"prompt\""},
        BadSite{
            "DefaultAnswerOfAConfirm",
            R"({"pages":[{"url":"https://a.test/","links":[{"rect":[0,0,1,1],"target":"https://b.test/","dialog":{"kind":"confirm","default":"x"}}]}]})",
            "pages[0].links[0].dialog.default", "only a prompt"},
        BadSite{"NegativeFrames", R"({"loadFrames":-1,"pages":[]})", "loadFrames", "0 or more"},
        BadSite{"BadMatch", R"({"pages":[{"url":"https://a.test/","match":"glob"}]})",
                "pages[0].match", "prefix"},
        BadSite{"DuplicatePage",
                R"({"pages":[{"url":"https://a.test/"},{"url":"https://A.test"}]})", "pages[1].url",
                "twice"},
        BadSite{
            "DuplicateRedirect",
            R"({"pages":[],"redirects":[{"from":"https://a.test/","to":"https://b.test/"},{"from":"https://a.test/","to":"https://c.test/"}]})",
            "redirects[1].from", "second redirect"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hw::web::sim
