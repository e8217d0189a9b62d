// The handheld's synchronisation holds the database locked while a user acts: one statement of the action
// waits the data source's busy time-out, the action's later writes fail at once, reads go on, and the
// next action tries again.
#include "ProbeTable.h"
#include "Statement.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Another program's write transaction on the same file.
class OtherWriter {
public:
    explicit OtherWriter(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "BEGIN IMMEDIATE; INSERT INTO tips (tipid, tiptext) VALUES (9001, 'held')", nullptr, nullptr,
                     nullptr);
    }
    ~OtherWriter() {
        Release();
        sqlite3_close(m_db);
    }
    void Release() { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

bool Locked(const Odbc::Status& status) {
    return !status.diagnostics.isEmpty() && status.diagnostics.first().native == 5;
}

} // namespace

TEST(LockedDatabase, AnActionWaitsOnceItsLaterWritesFailAtOnceAndReadsGoOn) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    ProbeTable cursor("tips", "");
    CStatement first = CStatement::OpenOn(cursor.Connection());
    CStatement second = CStatement::OpenOn(cursor.Connection());
    CStatement read = CStatement::OpenOn(cursor.Connection());
    OtherWriter other(db.DatabaseFile());
    {
        Odbc::Action action;
        EXPECT_FALSE(first.Execute("insert into tips (tipid, tiptext) values (1, ?)", {QString("a")}));
        EXPECT_TRUE(Locked(first.LastStatus())) << qPrintable(first.LastStatus().Text());
        EXPECT_FALSE(first.LastStatus().what.contains("not tried"));

        EXPECT_FALSE(second.Execute("update tips set tiptext = ? where tipid = 1", {QString("b")}));
        EXPECT_TRUE(second.LastStatus().what.contains("not tried")) << qPrintable(second.LastStatus().Text());

        ASSERT_TRUE(read.Execute("select count(*) from tips"));
        EXPECT_TRUE(read.Fetch());
    }
    other.Release();
    {
        Odbc::Action next;
        EXPECT_TRUE(second.Execute("insert into tips (tipid, tiptext) values (2, ?)", {QString("c")}))
            << qPrintable(second.LastStatus().Text());
    }
    EXPECT_EQ(db.QueryText("select tiptext from tips where tipid = 2"), "c");
}
