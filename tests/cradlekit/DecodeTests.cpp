/*
 * Checks DecodePCIErrorCode through the message boxes a BoxWatcher records. Each known code
 * returns 1 and raises exactly one warning with the library's caption and that code's text. Any
 * other code returns 0 and shows nothing.
 */
#include "BoxWatcher.h"

#include "Cradlekit.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    int code;
    const char* message;
};

class DecodeKnownCode : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(DecodeKnownCode, ShowsItsMessageAsAWarning) {
    BoxWatcher watcher;
    EXPECT_EQ(DecodePCIErrorCode(GetParam().code), 1);
    // ASSERT stops the test before boxes[0] is read when no box, or more than one, was shown.
    ASSERT_EQ(watcher.boxes.size(), 1);
    EXPECT_EQ(watcher.boxes[0].text, QString(GetParam().message));
    EXPECT_EQ(watcher.boxes[0].caption, "Cradlekit.dll");
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Warning);
}

// The library's own codes and the ends and a middle of the conduit manager's range.
INSTANTIATE_TEST_SUITE_P(
    Codes, DecodeKnownCode,
    ::testing::Values(DecodeCase{-1201, "Error: CondMgr.dll not included with installer!\n"},
                      DecodeCase{-1202, "Error: invalid CondMgr.dll!\n"},
                      DecodeCase{-1203, "Error: HSAPI.dll not found!\n"},
                      DecodeCase{-1204, "Error: conduit dll not found!\n"},
                      DecodeCase{-1205, "Error: HotSync in progress!\n"},
                      DecodeCase{-1000, "Error: Unknown Conduit Manager error!\n"},
                      DecodeCase{-1001, "Error: Conduit Manager, index out of range!\n"},
                      DecodeCase{-1003, "Error: Conduit Manager, conduit not previously installed!\n"},
                      DecodeCase{-1016, "Error: Conduit Manager, invalid COM port type!\n"},
                      DecodeCase{-1017, "Error: Conduit Manager, function no longer supported!\n"}),
    [](const auto& info) { return "Code" + std::to_string(-info.param.code); });

TEST(DecodePCIErrorCode, OtherCodesShowNothing) {
    BoxWatcher watcher;
    // The codes just outside each known range check both of its ends: -999 and -1018 sit around
    // -1000 to -1017, and -1200 and -1206 around -1201 to -1205. Zero and positive codes are
    // covered too.
    for (int code : {17, 0, 1, -1, -999, -1018, -1200, -1206})
        EXPECT_EQ(DecodePCIErrorCode(code), 0) << code;
    EXPECT_TRUE(watcher.boxes.isEmpty());
}
