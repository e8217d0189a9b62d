// The conversions the controllers share: clock times, minutes between times, meal list keys, numbers.
#include "CommonFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace CommonFunc;

// Each case is checked both ways: To24Hour must turn the twelve-hour reading into hour24, and
// To12Hour of the packed result must give the same reading back. The edges are the two twelves:
// 12:00 with pm 0 is hour 0, and 12:00 with pm 1 is hour 12, while 1:05 with pm 1 is 13.
TEST(Conversions, TwelveHourTimesBecomeTimesOfDayAndBack) {
    struct Case {
        int hour, minute, pm, hour24;
    } cases[] = {{12, 0, 0, 0}, {12, 0, 1, 12}, {1, 5, 1, 13}, {11, 59, 0, 11}, {11, 59, 1, 23}, {6, 30, 0, 6}};
    for (const Case& c : cases) {
        const TimeOfDay time = To24Hour(c.hour, c.minute, c.pm);
        EXPECT_EQ(time.hour, c.hour24) << c.hour << (c.pm ? " PM" : " AM");
        EXPECT_EQ(time.minute, c.minute);
        const ShownTime shown = To12Hour(Pack(time.hour, time.minute));
        EXPECT_EQ(shown.hour, c.hour);
        EXPECT_EQ(shown.minute, c.minute);
        EXPECT_EQ(shown.pm, c.pm);
    }
    EXPECT_EQ(Unpack(Pack(23, 59)).hour, 23);
    EXPECT_EQ(Unpack(Pack(23, 59)).minute, 59);
    // Pack keeps the minute in the upper sixteen bits and the hour in the lower ones, so 7:30
    // packs to 30 * 65536 + 7 = 1966087, and Unpack takes the two fields back out.
    EXPECT_EQ(Pack(7, 30), (30u << 16) | 7u);
}

// MinutesBetween counts forward inside one day only. A target earlier than the start gives -1
// instead of wrapping past midnight (7:30 to 7:10, 8:00 to 7:59), equal times give 0, and 6:30 to
// 8:10 gives 100.
TEST(Conversions, MinutesBetweenTwoTimesOfOneDay) {
    struct Case {
        int fromHour, fromMinute, toHour, toMinute, minutes;
    } cases[] = {{6, 0, 6, 46, 46}, {6, 30, 7, 10, 40},  {7, 30, 7, 10, -1}, {8, 0, 7, 59, -1},
                 {6, 59, 7, 0, 1},  {6, 30, 8, 10, 100}, {6, 20, 6, 20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MinutesBetween(Pack(c.fromHour, c.fromMinute), Pack(c.toHour, c.toMinute)), c.minutes)
            << c.fromHour << ":" << c.fromMinute << " to " << c.toHour << ":" << c.toMinute;
}

TEST(Conversions, ReportsPrintTimesWithALeadingBlankDatesInEnglishAndSizeTheirNotes) {
    struct TimeCase {
        int hour, minute;
        const char* shown;
    } times[] = {{6, 0, " 6:00 AM"},   {6, 5, " 6:05 AM"},   {0, 0, "12:00 AM"}, {12, 0, "12:00 PM"},
                 {13, 30, " 1:30 PM"}, {23, 59, "11:59 PM"}, {10, 7, "10:07 AM"}};
    // Hours below ten get a leading blank instead of a zero, so 6:05 prints as " 6:05 AM" and
    // lines up under "10:07 AM"; hour 0 prints as 12 AM and hour 12 as 12 PM.
    for (const TimeCase& c : times)
        EXPECT_EQ(ReportTime(QTime(c.hour, c.minute)), c.shown);
    // An invalid QTime prints as midnight, not as an empty string.
    EXPECT_EQ(ReportTime(QTime()), "12:00 AM"); // a row without a time

    // The day of the month always has two digits, and the names are the English ones whatever
    // locale the test runs under.
    EXPECT_EQ(ReportDate(QDate(2007, 1, 8)), "Monday, January 08, 2007");
    EXPECT_EQ(ReportDate(QDate(2008, 2, 29)), "Friday, February 29, 2008");
    // An invalid date gives an empty string.
    EXPECT_EQ(ReportDate(QDate()), "");

    struct NoteCase {
        QString text;
        int rows;
    } notes[] = {
        {"", 1},        {"short", 1}, {QString(65, 'x'), 1}, {QString(66, 'x'), 2}, {"Plan:\n" + QString(130, 'x'), 4},
        {"a\nb\nc", 3}, {"\n", 2}};
    // Every line break starts another row, so "\n" alone needs 2 rows, and an empty note still
    // needs 1. A line of 65 characters fits in one row while 66 need a second.
    for (const NoteCase& c : notes)
        EXPECT_EQ(NoteRows(c.text), c.rows) << c.text.size();
}

// The key is user * 1024 + day * 4 + category * 2 + kind. For (1, 2, 1, 0) that is 1024 + 8 + 2 +
// 0 = 1034. A day up to 255 stays below the next user's 1024.
TEST(Conversions, MealListKeysPackUserDayCategoryAndKind) {
    EXPECT_EQ(MealListId(1, 2, 1, 0), 1034u);
    EXPECT_EQ(MealListId(2, 84, 1, 1), 2u * 1024 + 84 * 4 + 2 + 1);
}

TEST(Conversions, PageNumbersReadLikeTheProgramAlwaysHas) {
    EXPECT_EQ(ToLong("42"), 42);
    EXPECT_EQ(ToLong(" 7kg"), 7);
    EXPECT_EQ(ToLong("-3"), -3);
    EXPECT_EQ(ToLong(""), 0);
    EXPECT_EQ(ToLong("abc"), 0);
    EXPECT_DOUBLE_EQ(ToDouble("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(ToDouble("2.25 in"), 2.25);
    EXPECT_DOUBLE_EQ(ToDouble("x"), 0.0);
    // Whatever the user's locale: a comma is not a decimal point here.
    EXPECT_DOUBLE_EQ(ToDouble("1,5"), 1.0);
}

namespace {

// Succeeds only when every byte was written, so a short write fails the ASSERT that uses it.
bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A file that cannot be opened reads as "(missing)", so the comparison fails visibly instead of
// matching an empty file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// Only names that match the pattern are copied, an existing file of the same name is overwritten,
// and the destination folder is created when it is missing.
TEST(Conversions, CopyFolderFilesCopiesTheMatchingFilesOverwriting) {
    QTemporaryDir dir;
    const QString from = dir.filePath("from"), to = dir.filePath("to/deeper");
    QDir().mkpath(from);
    QDir().mkpath(to);
    ASSERT_TRUE(WriteFile(from + "/11.jpg", "new"));
    ASSERT_TRUE(WriteFile(from + "/12.jpg", "two"));
    ASSERT_TRUE(WriteFile(from + "/notes.txt", "skip"));
    ASSERT_TRUE(WriteFile(to + "/11.jpg", "old"));
    EXPECT_TRUE(CopyFolderFiles(from, to, "*.jpg"));
    EXPECT_EQ(ReadFile(to + "/11.jpg"), "new");
    EXPECT_TRUE(QFile::exists(to + "/12.jpg"));
    EXPECT_FALSE(QFile::exists(to + "/notes.txt"));
    // When nothing matches, the call still creates the folder and reports success.
    EXPECT_TRUE(CopyFolderFiles(from, dir.filePath("made/here"), "*.png")); // no match: only the folder
    EXPECT_TRUE(QDir(dir.filePath("made/here")).exists());
}

// A copy that fails half way leaves the file it would have replaced, and a folder copied onto itself keeps
// its files: the new cycle copies the photos this way before it deletes any.
TEST(Conversions, CopyFolderFilesNeverLosesTheFileItWouldReplace) {
    QTemporaryDir dir;
    const QString from = dir.filePath("from"), to = dir.filePath("to");
    QDir().mkpath(from);
    QDir().mkpath(to);
    ASSERT_TRUE(WriteFile(from + "/11.jpg", "new"));
    ASSERT_TRUE(WriteFile(from + "/12.jpg", QByteArray(8192, 'p')));
    ASSERT_TRUE(WriteFile(to + "/11.jpg", "old"));
    ASSERT_TRUE(WriteFile(to + "/12.jpg", "kept"));
    {
        // The second photo cannot be written whole (a full disk would do the same), even by root.
        struct FileSizeLimit {
            // Holds the limits in force before the test so that the destructor can put them back.
            rlimit before{};
            FileSizeLimit() {
                getrlimit(RLIMIT_FSIZE, &before);
                // With SIGXFSZ ignored, a write past the limit fails with an error instead of
                // ending the whole test process.
                std::signal(SIGXFSZ, SIG_IGN);
                // A soft limit of 4096 bytes lets the 3-byte photo through but not the 8192-byte
                // one. The hard limit stays as it was, so the destructor can raise the soft limit
                // again.
                const rlimit limit{4096, before.rlim_max};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~FileSizeLimit() {
                setrlimit(RLIMIT_FSIZE, &before);
                std::signal(SIGXFSZ, SIG_DFL);
            }
        } limit;
        // The object above restores the limit when this block ends, so the reads below are not
        // limited.
        EXPECT_FALSE(CopyFolderFiles(from, to, "*.jpg"));
    }
    // The first photo was replaced before the second one failed: copying goes file by file, and a
    // failed file leaves its old copy in place.
    EXPECT_EQ(ReadFile(to + "/11.jpg"), "new");
    EXPECT_EQ(ReadFile(to + "/12.jpg"), "kept");
    // QDir::Hidden is included so that a hidden temporary file left behind by the failed copy
    // would show in the list.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden), QStringList({"11.jpg", "12.jpg"})) << "no copy left half";

    // The second path names the same folder through ".." and ".". Copying a folder onto itself
    // must succeed and keep the contents shown below.
    for (const QString& self : {to, dir.filePath("from/../to/.")})
        EXPECT_TRUE(CopyFolderFiles(to, self, "*.jpg")) << self.toStdString();
    EXPECT_EQ(ReadFile(to + "/11.jpg"), "new");
    EXPECT_EQ(ReadFile(to + "/12.jpg"), "kept");
}
