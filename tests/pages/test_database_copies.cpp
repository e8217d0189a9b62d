// The Database Copies page on a real home: the safety copies listed, one restored and the restore undone,
// the program showing the restored data at once; and the daily copy at the start, made off the window's
// thread, its failure said once.
#include "Clock.h"
#include "CycleFixture.h"
#include "PageHarness.h"
#include "SafetyCopy.h"
#include "StartupCopy.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Answer = Dialogs::Answer;

// Each test starts on a ready temporary home with the clock fixed at 09:30 on Sat 7 Mar 2026, the
// start page open for the default user and Anna's cycle arranged as user 2; TearDown removes any
// before-check hook and frees the clock, so neither reaches a later test.
class DatabaseCopiesPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        // The fixed time is where the copies' names and the listed "Sat 7 Mar 2026, 09:30" come
        // from.
        Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(9, 30)));
        ASSERT_TRUE(h.Open("START.HTM")); // the default user, 1
        // Arrange answers with an empty text when it succeeds; any other text says what went wrong
        // and is printed by the assertion.
        ASSERT_EQ(CycleFixture::Arrange(db, anna), "");
    }
    void TearDown() override {
        // The last test installs a hook that damages every copy; if it were left in place, daily
        // copies made by later tests would fail.
        SafetyCopy::SetBeforeCheck({});
        Clock::Release();
    }

    // The table's rows, each as its cells' texts joined by "|".
    QStringList Rows() {
        // slice(1) skips each row's first cell, the one holding the choosing input that Choose
        // clicks, so only the date, kind, size, users and check texts are joined.
        return h
            .Eval("Array.from(document.querySelectorAll('#copy_rows tr')).map(r => "
                  "Array.from(r.cells).slice(1).map(c => c.innerText.trim()).join('|'))")
            .toStringList();
    }
    // Clicks the row of the copy, as a person would choose it.
    void Choose(const QString& fileName) {
        // The file name goes into the selector as it stands, and the click lands on the input's
        // cell rather than on the input itself.
        h.Eval(QString("document.querySelector('#copy_rows input[value=\"%1\"]').closest('td').click()").arg(fileName));
    }
    QStringList Users() {
        return h.Eval("Array.from(document.getElementsByName('AllUserCtrl')[0].options).map(o => o.text)")
            .toStringList();
    }

    TempDatabase db;
    // Declared after db, so db.Home() exists when the harness is built; program controllers make
    // the pages read and write this home's database.
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    CycleFixture::Cycle anna{.user = 2, .name = "Anna", .days = 20, .measurements = 2};
};

TEST_F(DatabaseCopiesPage, ListsTheCopiesAndRestoresOneThenTheRestoreIsUndone) {
    const SafetyCopy::Outcome morning = SafetyCopy::KeepSafetyCopy(db.Home(), "daily");
    ASSERT_TRUE(morning.ok) << morning.reason.toStdString();
    const QList<qint64> annasRows = CycleFixture::UserRows(db, anna.user);
    // The mistake a copy is there for: Anna's days gone, the default user renamed.
    ASSERT_TRUE(db.Exec("delete from DailyUpperBodyDB where UserID = 2"));
    ASSERT_TRUE(db.Exec("update UserDB set UserName = 'Renamed' where ID = 1"));
    // A restore needs the program's connections to be the only ones open; the second test shows a
    // restore refused while this one stays open.
    db.CloseConnection(); // the program's own connections are the only ones to the file

    ASSERT_TRUE(h.Open("DBCOPIES.HTM"));
    EXPECT_EQ(h.Frame().windowTitle(), " Database Copies - Korvel");
    // The size is rounded up to whole kilobytes: a 40,961-byte copy gives (40961 + 1023) / 1024 =
    // 41, shown as "41 KB".
    const QString size = QString::number((QFileInfo(morning.path).size() + 1023) / 1024) + " KB";
    EXPECT_EQ(Rows(),
              QStringList{"Sat 7 Mar 2026, 09:30|Daily, at the first start|" + size + "|Default User, Anna|Checked"});

    // Nothing chosen: said, nothing changed.
    h.dialogs.Answer(Answer::Ok);
    h.Click("Restore");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Please select a copy from the list."});

    // At 11:15 the copy kept before the restore gets a time of its own, distinct from the 09:30
    // copy being restored.
    Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(11, 15)));
    Choose(QFileInfo(morning.path).fileName());
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    h.Click("Restore");
    // There are three texts: the earlier "select a copy" message, the Yes question and the Ok
    // result.
    ASSERT_EQ(h.dialogs.Texts().size(), 3) << h.dialogs.Texts().join('\n').toStdString();
    EXPECT_EQ(h.dialogs.Texts()[1], "Restore the copy of Sat 7 Mar 2026, 09:30?\nKorvel's database is replaced by it. "
                                    "The database as it is now is kept as a copy first, so you can go back to it.");
    EXPECT_EQ(h.dialogs.Texts()[2], "The copy of Sat 7 Mar 2026, 09:30 is Korvel's database now.\nThe database as it "
                                    "was is kept as the copy of Sat 7 Mar 2026, 11:15; restore that one to undo.");
    EXPECT_EQ(CycleFixture::UserRows(db, anna.user), annasRows);
    // The connection is closed again before the next restore, for the same reason as before the
    // first one.
    db.CloseConnection();
    // The program shows the restored data without a restart: the list, and every other page.
    EXPECT_EQ(Rows().size(), 1);
    EXPECT_TRUE(Rows().value(0).startsWith("Sat 7 Mar 2026, 11:15|Before a restore|"));
    EXPECT_TRUE(Rows().value(0).endsWith("|Renamed, Anna|Checked"));
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    EXPECT_EQ(Users(), QStringList({"Default User", "Anna"}));

    // Undo: the copy kept before the restore goes back in place.
    ASSERT_TRUE(h.Open("DBCOPIES.HTM"));
    Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(11, 20)));
    // The only copy listed now is the 11:15 one, so restoring it brings back the deleted days and
    // the rename.
    Choose(SafetyCopy::List(db.Home(), false).value(0).fileName);
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    h.Click("Restore");
    EXPECT_EQ(db.QueryInt("select count(*) from DailyUpperBodyDB where UserID = 2"), 0);
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), "Renamed");
    db.CloseConnection();
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    EXPECT_EQ(Users(), QStringList({"Renamed", "Anna"}));
}

TEST_F(DatabaseCopiesPage, ARestoreWhileAnotherProgramHasTheDatabaseOpenChangesNothing) {
    const SafetyCopy::Outcome morning = SafetyCopy::KeepSafetyCopy(db.Home(), "daily");
    ASSERT_TRUE(morning.ok);
    // The test's connection stays open through the restore, which must then refuse and leave the
    // rename, the copy file and the other pages as they were.
    ASSERT_TRUE(db.Exec("update UserDB set UserName = 'Renamed' where ID = 1")); // and it stays open
    ASSERT_TRUE(h.Open("DBCOPIES.HTM"));
    Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    Choose(QFileInfo(morning.path).fileName());
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    h.Click("Restore");
    // Only the question and the refusal are shown; no success text follows.
    ASSERT_EQ(h.dialogs.Texts().size(), 2);
    EXPECT_TRUE(h.dialogs.Texts()[1].startsWith("The copy was not restored: The database "));
    EXPECT_TRUE(h.dialogs.Texts()[1].contains("is still open in another program"));
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), "Renamed");
    EXPECT_TRUE(QFileInfo::exists(morning.path));
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    EXPECT_EQ(Users(), QStringList({"Renamed", "Anna"}));
}

TEST_F(DatabaseCopiesPage, ADamagedCopyIsListedAsDamagedAndNotRestored) {
    const SafetyCopy::Outcome morning = SafetyCopy::KeepSafetyCopy(db.Home(), "daily");
    ASSERT_TRUE(morning.ok);
    db.CloseConnection();
    // The connection is closed first so the copy's pages can be damaged; the live file's bytes are
    // read here and compared afterwards to show the refusal wrote nothing.
    ASSERT_TRUE(CycleFixture::DamagePages(morning.path));
    const QByteArray live = TempDatabase::ReadFile(db.DatabaseFile());
    ASSERT_TRUE(h.Open("DBCOPIES.HTM"));
    ASSERT_EQ(Rows().size(), 1);
    // For a damaged copy the users cell is empty, and the last cell gives the check's finding
    // instead of "Checked".
    EXPECT_TRUE(Rows()[0].endsWith("|Daily, at the first start|" +
                                   QString::number((QFileInfo(morning.path).size() + 1023) / 1024) +
                                   " KB||SQLite's check finds it damaged."))
        << Rows()[0].toStdString();
    Choose(QFileInfo(morning.path).fileName());
    // Only one Ok is queued, because a damaged copy is refused without the Yes question.
    h.dialogs.Answer(Answer::Ok);
    h.Click("Restore");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"This copy cannot be restored: SQLite's check finds it damaged."});
    EXPECT_EQ(TempDatabase::ReadFile(db.DatabaseFile()), live);
    EXPECT_TRUE(QFileInfo::exists(morning.path));
}

TEST_F(DatabaseCopiesPage, TheDailyCopyRunsOffTheWindowsThreadAndItsFailureIsSaidOnce) {
    const std::thread::id window = std::this_thread::get_id();
    std::thread::id copiedOn;
    int attempts = 0;
    // The hook runs with the path of the copy just made, before its check; it records the thread
    // and counts the calls, and it damages the copy so the check fails.
    SafetyCopy::SetBeforeCheck([&](const QString& passing) {
        copiedOn = std::this_thread::get_id();
        ++attempts;
        CycleFixture::DamagePages(passing);
    });
    std::optional<SafetyCopy::Outcome> outcome;
    h.dialogs.Answer(Answer::Ok);
    CStartupCopy copy;
    // Start returns at once; the outcome arrives only through the callback while events are
    // processed, hence the loop below.
    copy.Start(db.Home(), &h.Frame(), [&](const SafetyCopy::Outcome& o) { outcome = o; });
    QElapsedTimer timer;
    timer.start();
    // The timer is started only once, so the 20 seconds cover all three waits together, not each
    // one.
    while (!outcome && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(outcome);
    EXPECT_NE(copiedOn, window);
    // There is one attempt: the failed copy is not retried within the same start.
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(outcome->ok);
    ASSERT_EQ(h.dialogs.Texts().size(), 1);
    EXPECT_EQ(h.dialogs.Texts()[0], CStartupCopy::FailureText(outcome->reason));
    EXPECT_TRUE(h.dialogs.Texts()[0].contains("SQLite's check of the copy failed"));
    // The failed copy leaves nothing in the list.
    EXPECT_TRUE(SafetyCopy::List(db.Home()).isEmpty());

    // Sound again: the copy is made, nothing is said, and a second start that day copies nothing.
    SafetyCopy::SetBeforeCheck({});
    outcome.reset();
    copy.Start(db.Home(), &h.Frame(), [&](const SafetyCopy::Outcome& o) { outcome = o; });
    while (!outcome && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(outcome && outcome->ok);
    // There is still only the one failure text, because a successful copy shows no box.
    EXPECT_EQ(h.dialogs.Texts().size(), 1);
    const QString path = outcome->path;
    outcome.reset();
    // The clock still stands at 09:30 on the same day, so this start reports the existing copy's
    // path and makes no second copy.
    copy.Start(db.Home(), &h.Frame(), [&](const SafetyCopy::Outcome& o) { outcome = o; });
    while (!outcome && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(outcome && outcome->ok);
    EXPECT_EQ(outcome->path, path);
    EXPECT_EQ(SafetyCopy::List(db.Home()).size(), 1);
}

} // namespace
