/*
 * Checks the two saved page lists, bookmarks and history: their order, the limit on history, how
 * they come back from disk and what happens to a file that cannot be read. A list reads its file
 * when it is constructed and writes it in save, so the tests build a second object to see what a
 * restart would see. Damaged files are written by hand first, and the outcome is judged by the
 * folder's contents and the log lines.
 */
#include "platform/engine/log.h"
#include "profile/bookmarks.h"
#include "profile/history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace hw::profile {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> urls(const PageList& list) {
    std::vector<std::string> out;
    for (const PageEntry& e : list.entries()) out.push_back(e.url);
    return out;
}

class PageLists : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "hoverweb-lists-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in name itself, so name must be a writable string and root_
        // can be set only afterwards.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = name;
        log_.setConsole(false);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path root_;
    Log log_;
};

TEST_F(PageLists, BookmarksToggleAndSurviveARestart) {
    const fs::path file = root_ / "bookmarks.json";
    {
        // The scope ends this object before the file is read again, so what the second one holds
        // can come only from disk.
        Bookmarks marks(file, &log_);
        EXPECT_TRUE(marks.toggle("https://a.example/", "A", 100));
        EXPECT_TRUE(marks.toggle("https://b.example/", "B <b>", 200));
        EXPECT_TRUE(marks.toggle("https://c.example/", "C", 300));
        EXPECT_FALSE(marks.toggle("https://a.example/", "A", 400));  // tapped again: removed
        marks.retitle("https://c.example/", "C, titled");
        marks.save();
    }
    Bookmarks again(file, &log_);
    // Newest first: b came at 200 and c at 300, and the new title for c does not move it.
    EXPECT_EQ(urls(again), (std::vector<std::string>{"https://c.example/", "https://b.example/"}));
    EXPECT_EQ(again.entries()[0].title, "C, titled");
    EXPECT_EQ(again.entries()[1].title, "B <b>");
    EXPECT_EQ(again.entries()[1].time, 200);
    EXPECT_FALSE(again.contains("https://a.example/"));
}

TEST_F(PageLists, HistoryListsAPageOnceMostRecentFirstAndKeepsItsTitle) {
    History history(root_ / "history.json", &log_);
    history.visit("https://a.example/", "", 1);
    history.retitle("https://a.example/", "A");
    history.visit("https://b.example/", "B", 2);
    // The empty title must not wipe the stored A. The visit updates the existing entry, to 2
    // visits and time 3, and moves it in front of b.
    history.visit("https://a.example/", "", 3);  // again, before its title came
    EXPECT_EQ(urls(history),
              (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    EXPECT_EQ(history.entries()[0].title, "A");
    EXPECT_EQ(history.entries()[0].visits, 2);
    EXPECT_EQ(history.entries()[0].time, 3);
}

TEST_F(PageLists, HistoryIsBoundedDroppingTheOldest) {
    History history;
    // The bound is inclusive, so this makes one visit more than the list holds: page 0 drops out
    // and page kMaxPages is at the front.
    for (std::size_t i = 0; i <= History::kMaxPages; ++i) {
        history.visit("https://p.example/" + std::to_string(i), "", static_cast<int>(i));
    }
    ASSERT_EQ(history.entries().size(), History::kMaxPages);
    EXPECT_EQ(history.entries().front().url,
              "https://p.example/" + std::to_string(History::kMaxPages));
    EXPECT_EQ(history.find("https://p.example/0"), nullptr);
}

struct DamagedCase {
    const char* name;
    const char* text;
    const char* why;  // in the log line
};

class DamagedFile : public PageLists, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsKeptAsideAndReportedNeverEmptied) {
    const fs::path file = root_ / "history.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // History opens the file.
    std::ofstream(file) << GetParam().text;
    History history(file, &log_);
    EXPECT_TRUE(history.entries().empty());
    const std::vector<std::string> names = files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("history.json.damaged-", 0), 0u) << names[0];
    std::ifstream aside(root_ / names[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), GetParam().text);
    // No closing bracket follows the reason here, so a case needs to give only the start of it.
    EXPECT_EQ(
        log_.countContaining("History file " + file.string() + " is damaged (" + GetParam().why),
        1u);
    EXPECT_EQ(log_.countContaining("it was kept as " + (root_ / names[0]).string()), 1u);

    // The next save writes a new file beside the one kept aside.
    history.visit("https://a.example/", "A", 1);
    history.save();
    EXPECT_EQ(files().size(), 2u);
    EXPECT_EQ(urls(History(file, &log_)), std::vector<std::string>{"https://a.example/"});
}

// PageWithoutUrl has a sound first page, yet the list must come up empty: one bad page rejects the
// whole file. Pages are counted from 0 in the reason, hence pages[1] for the second.
INSTANTIATE_TEST_SUITE_P(
    PageLists, DamagedFile,
    ::testing::Values(DamagedCase{"Truncated", "{\"version\": 1, \"pages\": [{\"url\": \"htt",
                                  "not JSON"},
                      DamagedCase{"NotAList", "[1, 2]", "expected an object"},
                      DamagedCase{"PageWithoutUrl",
                                  "{\"pages\": [{\"url\": \"https://a/\"}, {\"title\": \"x\"}]}",
                                  "pages[1]: expected a page with a \"url\" string"},
                      DamagedCase{"TitleNotText",
                                  "{\"pages\": [{\"url\": \"https://a/\", "
                                  "\"title\": 5}]}",
                                  "pages[0]: expected a \"title\" string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageLists, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
    const fs::path file = root_ / "bookmarks.json";
    std::ofstream(file) << "{damaged";
    // Without write permission on the folder the file can be read but not renamed. Root is not
    // held back by these bits, hence the skip above.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        Bookmarks marks(file, &log_);
        marks.toggle("https://a.example/", "A", 1);
        marks.save();
    }
    // Given back so that TearDown can remove the folder.
    fs::permissions(root_, fs::perms::owner_all);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{damaged");
    EXPECT_EQ(log_.countContaining("could not be kept aside"), 1u);
}

struct MatchCase {
    const char* query;
    bool matches;
};

class Search : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Search, EveryWordInTitleOrAddressWithoutCase) {
    const PageEntry page{"https://news.example/World", "Daily News", 0, 1};
    EXPECT_EQ(pageMatches(page, GetParam().query), GetParam().matches) << GetParam().query;
}

// An empty query has no words to miss, so it matches. Words may come in another order and from
// either field: world is found in the address and daily in the title, while daily sports fails on
// its second word.
INSTANTIATE_TEST_SUITE_P(PageLists, Search,
                         ::testing::Values(MatchCase{"", true}, MatchCase{"  ", true},
                                           MatchCase{"daily", true}, MatchCase{"WORLD", true},
                                           MatchCase{"news  daily", true},
                                           MatchCase{"daily sports", false},
                                           MatchCase{"weekly", false}));

}  // namespace
}  // namespace hw::profile
