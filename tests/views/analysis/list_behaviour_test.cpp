// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "month/name_count_row.h"
#include "views/analysis/list_shortcuts.h"
#include "views/analysis/list_sorter.h"

namespace trafikon {
namespace {

TEST(SortStateTest, TogglesOnTheSameColumnAndRestartsOnAnother) {
    struct Step {
        int click;
        int state;
    };
    const std::vector<Step> steps = {
        {0, 1},  // fresh list: first click on the name column sorts Z to A
        {0, 0},  // then A to Z
        {1, 2},  // count column: largest first
        {1, 3},  // then smallest first
        {1, 2}, {0, 0}, {0, 1}, {1, 2},
    };
    SortState s;
    for (const Step& step : steps)
        EXPECT_EQ(s.Click(step.click), step.state);
}

std::vector<std::string> Names(const std::vector<NameCountRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.name);
    return out;
}

std::vector<NameCountRow> Rows() {
    return {{"beta", "5", 5, 0},
            {"Alpha", "20", 20, 1},
            {"_x", "5", 5, 2},
            {"alpha", "3", 3, 3},
            {"Zulu", "100", 100, 4}};
}

TEST(SortRowsTest, EachStateSortsAsItsColumnAndDirectionSay) {
    auto text = [](const NameCountRow& r) -> std::string_view { return r.name; };
    auto number = [](const NameCountRow& r) { return r.number; };
    struct Case {
        int state;
        std::vector<std::string> order;
    } cases[] = {
        // Letters folded onto A-Z ('_' is 95, after 'Z' 90);
        // stable for equal keys ("Alpha" before "alpha").
        {0, {"Alpha", "alpha", "beta", "Zulu", "_x"}},
        {1, {"_x", "Zulu", "beta", "Alpha", "alpha"}},
        {2, {"Zulu", "Alpha", "beta", "_x", "alpha"}},  // counts as integers, largest first
        {3, {"alpha", "beta", "_x", "Alpha", "Zulu"}},  // smallest first
        {4, {"Zulu", "Alpha", "beta", "_x", "alpha"}},  // any other column sorts by count
    };
    for (const Case& c : cases) {
        auto rows = Rows();
        SortRowsByState(rows, c.state, text, number);
        EXPECT_EQ(Names(rows), c.order) << "state " << c.state;
    }
}

TEST(SortRowsTest, TextOnlyListsIgnoreTheColumn) {
    auto text = [](const NameCountRow& r) -> std::string_view { return r.name; };
    auto rows = Rows();
    SortRowsByTextOnly(rows, 2, text);  // column 1, bit 0
    EXPECT_EQ(Names(rows).front(), "Alpha");
    SortRowsByTextOnly(rows, 3, text);  // column 1, bit 1
    EXPECT_EQ(Names(rows).front(), "_x");
}

TEST(CompareListTextTest, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(CompareListText("ABC", "abc"), 0);
    EXPECT_LT(CompareListText("abc", "abd"), 0);
    EXPECT_LT(CompareListText("ab", "abc"), 0);
    EXPECT_GT(CompareListText("\xe9", "\xc9"), 0);  // accented letters by code
    EXPECT_LT(CompareListText("Z", "_"), 0);
}

TEST(ShortcutTest, KeysMapToTheirActions) {
    struct Case {
        int key;
        bool ctrl, shift;
        ListShortcut expected;
    } cases[] = {
        {'C', true, false, ListShortcut::Copy},   {kInsertKey, true, false, ListShortcut::Copy},
        {'C', true, true, ListShortcut::CopyAll}, {kInsertKey, true, true, ListShortcut::CopyAll},
        {'V', true, false, ListShortcut::Open},   {'V', true, true, ListShortcut::None},
        {'C', false, false, ListShortcut::None},  {'V', false, false, ListShortcut::None},
        {'X', true, false, ListShortcut::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutFor(c.key, c.ctrl, c.shift), c.expected) << c.key << c.ctrl << c.shift;
}

TEST(OpenableAddressTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool open;
    } cases[] = {
        {"http://www.example.com/page.html", true},
        {"https://example.com/?q=a b", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-dangerous-option", false},
        {"/index.html", false},
        {"", false},
        {"www.example.com", false},
        {"http://a\nb", false},
        {" http://example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableAddress(c.address), c.open) << c.address;
    EXPECT_EQ(SitePageAddress("http://www.site.com", "/a.html"), "http://www.site.com/a.html");
}

TEST(OpenableAddressTest, APageOfTheSiteStaysOnTheSiteHost) {
    const std::string site = "http://WWW.Site.com:8080";
    EXPECT_TRUE(LeadsToSite("http://www.site.com:8080/a@b.html", site));
    EXPECT_TRUE(LeadsToSite("http://www.site.com:8080?q=1", site));
    EXPECT_FALSE(LeadsToSite("http://WWW.Site.com:8080@evil.example/", site));
    EXPECT_FALSE(LeadsToSite("http://WWW.Site.com:8080\\@evil.example/", site));  // \ goes as %5C
    EXPECT_FALSE(LeadsToSite("http://WWW.Site.com:8080.evil.example/", site));
    EXPECT_FALSE(LeadsToSite("http://www.site.com/", ""));
    EXPECT_EQ(AddressForOpener("http://h/a b\"<>%20\x80\xe9\x81"),
              "http://h/a%20b%22%3C%3E%20%E2%82%AC%C3%A9%C2%81");
}

TEST(CopyAllTest, EveryNameEndsWithALineFeed) {
    EXPECT_EQ(JoinWithLineFeeds(std::vector<std::string>{"/a", "/b", "/c"}), "/a\n/b\n/c\n");
    EXPECT_EQ(JoinWithLineFeeds(std::vector<std::string>{}), "");
}

TEST(DetailRefreshTest, ComputesOncePerNewRow) {
    DetailRefresh d;
    EXPECT_FALSE(d.Accept(-1));  // nothing selected
    EXPECT_TRUE(d.Accept(2));
    EXPECT_FALSE(d.Accept(2));  // click and selection notice of one action
    EXPECT_TRUE(d.Accept(0));
    d.Forget();
    EXPECT_TRUE(d.Accept(0));
}

}  // namespace
}  // namespace trafikon
