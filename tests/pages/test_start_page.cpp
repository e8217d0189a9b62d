// The start page on a real database: the user count, and the default user on an empty user table.
#include "PageHarness.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class StartPage : public ::testing::Test {
protected:
    // Members are built in declaration order, so the database exists before the harness that takes
    // its home folder.
    TempDatabase db;
    PageHarness h{{.home = db.Home()}};
};

TEST_F(StartPage, AnEmptyUserTableGetsExactlyOneDefaultUser) {
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    ASSERT_TRUE(h.Open("START.HTM"));
    EXPECT_EQ(h.Frame().windowTitle(), " Korvel");
    EXPECT_EQ(h.Eval("document.getElementById('userNos').innerText").toString(), "1");
    // Loading again, and the handler running twice for one page, create nobody else.
    ASSERT_TRUE(h.Open("START.HTM"));
    // The user count is read only after the second load's pending document work has been flushed.
    h.View().CurrentDocument()->Flush();
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB"), 1);

    EXPECT_EQ(db.QueryInt("select ID from UserDB"), 1);
    EXPECT_EQ(db.QueryText("select UserName from UserDB"), "Default User");
    EXPECT_EQ(db.QueryInt("select HHRecordID from UserDB"), 0);
    EXPECT_EQ(db.QueryInt("select Attribute from UserDB"), 32);
    // A missing Goal becomes an empty string, which splits into one line and so fails the
    // five-line check.
    const QString motto = db.QueryText("select Goal from UserDB").value_or("");
    const QStringList lines = motto.split('\n');
    ASSERT_EQ(lines.size(), 5);
    // Only the indentation of the first two lines is checked: ten spaces, then a tab and eleven
    // spaces.
    EXPECT_TRUE(lines[0].startsWith(QString(10, ' ')));
    EXPECT_TRUE(lines[1].startsWith('\t' + QString(11, ' ')));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(lines[3], "\t\t Yes, Yes,");
    EXPECT_EQ(lines[4], "\t I Will Definately Do It!");
}

TEST_F(StartPage, ShowsHowManyUsersThereAreAndChangesNothing) {
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    for (int id : {2, 4, 6})
        ASSERT_TRUE(db.Exec("insert into UserDB values (?, ?, 'goal', 0, 78)", {id, QString("User %1").arg(id)}));
    ASSERT_TRUE(h.Open("START.HTM"));
    EXPECT_EQ(h.Eval("document.getElementById('userNos').innerText").toString(), "3");
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB"), 3);
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB where ID = 1"), 0);
}

TEST_F(StartPage, EveryLinkLeadsToAPageOfTheProgram) {
    ASSERT_TRUE(h.Open("START.HTM"));
    // The hrefs come back as one newline-joined string and are split again on the C++ side.
    const QStringList links = h.Eval("Array.from(document.links).map(a => a.href).join('\\n')").toString().split('\n');
    EXPECT_EQ(links.size(), 19);
    for (const QString& link : links)
        EXPECT_TRUE(link.startsWith("res://korvel.exe/")) << link.toStdString();
}

} // namespace
