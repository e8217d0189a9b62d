// The Export / Import page on a real database, used as a person would: the menu bar's entry, a folder typed,
// Export clicked, a file chosen, the preview read, Import or Cancel clicked, the boxes answered.
#include "Clock.h"
#include "CycleFixture.h"
#include "PageHarness.h"
#include "TempDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

class ExchangePage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(out.isValid());
        Clock::Fix(QDateTime(QDate(2006, 3, 7), QTime(9, 30)));
        ASSERT_TRUE(h.Open("START.HTM")); // the default user, 1
        ASSERT_EQ(CycleFixture::Arrange(db, {.user = 2, .name = "Anna", .days = 84, .measurements = 12}), "");
    }
    void TearDown() override { Clock::Release(); }

    QStringList Options(const QString& select) {
        return h
            .Eval(QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.text + '=' + o.value)")
                      .arg(select))
            .toStringList();
    }
    bool Disabled(const QString& name) {
        return h.Eval(QString("document.getElementsByName('%1')[0].disabled").arg(name)).toBool();
    }
    QString Text(const QString& id) {
        return h.Eval(QString("document.getElementById('%1').innerText").arg(id)).toString().simplified();
    }
    // Every value the progress bar took while the page was watched.
    void WatchProgress() {
        h.Eval("window.seen = []; new MutationObserver(() => seen.push(document.getElementById('progress').value))"
               ".observe(document.getElementById('progress'), {attributes: true})");
    }
    QList<int> ProgressSeen() {
        QList<int> values;
        for (const QVariant& value : h.Eval("window.seen").toList())
            values << value.toInt();
        return values;
    }
    void ExportCsv() {
        h.Document().SetValue("export_folder", out.path());
        h.dialogs.Answer(Answer::Ok);
        h.Click("Export");
    }

    TempDatabase db;
    QTemporaryDir out;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};

TEST_F(ExchangePage, TheMenuBarLeadsToThePage) {
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    const int generation = h.View().Generation();
    h.Click("exchange_menu");
    for (int i = 0; i < 400 && (h.View().Generation() == generation || h.View().FormId() != "ExchangeSheet"); ++i)
        ASSERT_TRUE(h.WaitIdle());
    ASSERT_EQ(h.ShownPage(), "EXCHANGE.HTM");
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(Options("export_user"), QStringList({"All users=", "Default User=1", "Anna=2"}));
    EXPECT_TRUE(Disabled("Import"));
    EXPECT_TRUE(Disabled("CancelImport"));
    // The page fits the window the program opens at, 1024 x 768, without a sideways scroll bar.
    EXPECT_LE(h.Eval("document.documentElement.scrollWidth").toInt(), 1024);
}

// A user's whole cycle goes out, one of its days is changed in the file and another is lost from the database:
// the preview says so, and Import writes just those two, marking the changed handheld row for the handheld.
TEST_F(ExchangePage, ExportPreviewAndImportAUsersCycle) {
    ASSERT_TRUE(h.Open("EXCHANGE.HTM"));
    h.Change("export_user", "2");
    WatchProgress();
    ExportCsv();
    ASSERT_EQ(h.dialogs.Texts().size(), 1);
    // Anna, her 168 rows of each daily kind, 12 measurements, vitals and sleep records; the empty catalogue.
    EXPECT_TRUE(h.dialogs.Texts().first().startsWith(QString("%1 rows were exported to:").arg(1 + 4 * 168 + 3 * 12)))
        << h.dialogs.Texts().first().toStdString();
    // The bar moved with every kind written, while the export ran, and ended full.
    const QList<int> seen = ProgressSeen();
    EXPECT_GE(seen.size(), 9);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.value(seen.size() - 1), 100);
    EXPECT_EQ(Text("progress_text"), QString("%1 rows exported.").arg(1 + 4 * 168 + 3 * 12));

    const QString file = QDir(out.path()).filePath("upper-body.csv");
    QByteArray bytes = TempDatabase::ReadFile(file);
    ASSERT_EQ(bytes.count("\"day 3 of user 2, it's done\",\r\n"), 30);
    bytes.replace("\"day 3 of user 2, it's done\",\r\n", "\"an extra set\",\r\n");
    ASSERT_TRUE(TempDatabase::WriteFile(file, bytes));
    ASSERT_TRUE(db.Exec("DELETE FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 9 AND category = 0"));

    h.dialogs.ChooseFile(file);
    h.Click("Browse");
    EXPECT_EQ(h.Value("import_path"), QDir::toNativeSeparators(file));
    EXPECT_EQ(Text("preview"), "Kind User New Changed Unchanged upper-body user 2 1 1 166");
    EXPECT_EQ(Text("progress_text"), "168 rows read; 2 would be written.");
    ASSERT_FALSE(Disabled("Import"));
    h.dialogs.Answer(Answer::Ok);
    h.Click("Import");
    EXPECT_EQ(h.dialogs.Texts().last(), "2 rows were imported.");
    EXPECT_EQ(db.QueryText("SELECT Note || ' ' || RecordAttr FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 3 "
                           "AND category = 1"),
              "an extra set 85");
    EXPECT_EQ(db.QueryInt("SELECT RecordAttr FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 9 AND category = 0"), 78);
    EXPECT_EQ(Text("preview"), "");
    EXPECT_TRUE(Disabled("Import"));
}

// A file with a fault shows its faults and cannot be imported; Cancel empties the preview.
TEST_F(ExchangePage, AFaultyFileIsShownAndNotImported) {
    ASSERT_TRUE(h.Open("EXCHANGE.HTM"));
    const QString file = QDir(out.path()).filePath("sleep.csv");
    ASSERT_TRUE(TempDatabase::WriteFile(file, "sleep_id,user_id,date,sleep_time,wakeup_time,hours,quality,note\r\n"
                                              "900,2,2006-01-01,25:00,06:00,7,1,x\r\n"));
    h.Document().SetValue("import_path", file);
    h.Click("Show");
    EXPECT_EQ(Text("preview"), "Nothing can be imported: the files have these faults. sleep.csv: line 2: sleep_time "
                               "\"25:00\" is not a time from 00:00 to 23:59 (HH:MM)");
    EXPECT_TRUE(Disabled("Import"));
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM SleepDB WHERE ID = 900"), 0);

    ASSERT_TRUE(TempDatabase::WriteFile(file, "sleep_id,user_id,date,sleep_time,wakeup_time,hours,quality,note\r\n"
                                              "900,2,2006-01-01,23:00,06:00,7,1,x\r\n"));
    h.Click("Show");
    EXPECT_EQ(Text("preview"), "Kind User New Changed Unchanged sleep user 2 1 0 0");
    EXPECT_FALSE(Disabled("CancelImport"));
    h.Click("CancelImport");
    EXPECT_EQ(Text("preview"), "");
    EXPECT_TRUE(Disabled("Import"));
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM SleepDB WHERE ID = 900"), 0);
}

} // namespace
