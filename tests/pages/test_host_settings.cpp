// What the host writes into the settings when it shows pages, and what it puts back when it goes.
// Its own program: the text size found at start is read once per process.
#include "PageHarness.h"
#include "PrintSetup.h"
#include "Registry.h"
#include "TextSize.h"

#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

TEST(HostSettings, PagesShowAtMediumTextAndTheUsersSizeComesBackAtTheEnd) {
    PageHarness h;
    TextSize::Write(4);
    Registry::SetString(PrintSetup::kPageSetupKey, "header", "&w&bPage &p of &P");
    Registry::SetString(PrintSetup::kPageSetupKey, "margin_left", "0.75");
    Registry::SetString(PrintSetup::kMainKey, "Print_Background", "no");

    ASSERT_TRUE(h.Open("TEST_MATCH.HTM"));
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    EXPECT_EQ(TextSize::Read(), 2);
    EXPECT_DOUBLE_EQ(h.View().WebView()->zoomFactor(), TextSize::ZoomFactor(2));

    struct Expected {
        const char* key;
        const char* name;
        const char* value;
    } expected[] = {
        {PrintSetup::kPageSetupKey, "header", ""},         {PrintSetup::kPageSetupKey, "footer", ""},
        {PrintSetup::kPageSetupKey, "margin_top", "0"},    {PrintSetup::kPageSetupKey, "margin_left", "0.25"},
        {PrintSetup::kPageSetupKey, "margin_right", "0"},  {PrintSetup::kPageSetupKey, "margin_bottom", "0"},
        {PrintSetup::kMainKey, "Print_Background", "yes"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Registry::GetString(e.key, e.name), QString(e.value)) << e.name;

    h.CloseWindow();
    EXPECT_EQ(TextSize::Read(), 4);
}

} // namespace
