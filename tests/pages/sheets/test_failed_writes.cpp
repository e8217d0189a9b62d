// Every page with a Save, with the database refusing a write: each write of the save fails in turn, the
// way a full disk (the engine rolls the transaction back by itself) or a refused statement would. The
// failed save must say so and leave every table as it was; once the database accepts again, the next
// save must store exactly what a save that never failed stores, and nothing else.
#include "PageHarness.h"
#include "TempDatabase.h"
#include "WriteFaults.h"

#include "Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Answer = Dialogs::Answer;
using Mode = WriteFaults::Mode;

const QDate kToday(2024, 3, 4);

// One page's save as a user makes it.
struct SaveCase {
    const char* name;
    const char* page;
    // A script that is true once the page's controller has shown its record.
    const char* shown;
    // Rows the page starts from, beside the default user the start page makes.
    std::function<bool(TempDatabase&)> arrange;
    // What the user types before saving.
    std::function<void(PageHarness&)> edit;
    // The save itself: the answers it asks for, then the click.
    std::function<void(PageHarness&)> save;
    // The failure comes while the page opens (it writes a proposal), not while it saves.
    bool failWhileOpening = false;
    // How the user stores the page once the database accepts again; the save itself when not given.
    std::function<void(PageHarness&)> retry;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

bool Seed(TempDatabase& db, std::initializer_list<const char*> statements) {
    for (const char* sql : statements)
        if (!db.Exec(sql))
            return false;
    return true;
}

void ClickSave(PageHarness& h) {
    h.Click("Save");
}

// The workout sheets ask first whether the proposal is to be stored as planned.
void SaveAsPlanned(PageHarness& h) {
    h.dialogs.Answer(Answer::Yes);
    h.Click("Save");
}

void LeaveField(PageHarness& h, const QString& name, const QString& value) {
    h.Change(name, value);
    h.Document().Blur(name);
}

// The rows only one of two dumps has, marked with the side they are on ("-" before, "+" after).
QString Changes(const QStringList& expected, const QStringList& actual) {
    const QSet<QString> want(expected.begin(), expected.end());
    const QSet<QString> got(actual.begin(), actual.end());
    QStringList lines;
    for (const QString& row : expected)
        if (!got.contains(row))
            lines << "- " + row;
    for (const QString& row : actual)
        if (!want.contains(row))
            lines << "+ " + row;
    return lines.join('\n');
}

QStringList WithoutWorkTables(const QStringList& rows) {
    QStringList kept;
    for (const QString& row : rows)
        if (!row.startsWith("tmp"))
            kept << row;
    return kept;
}

// A picture of one colour in the home's scratch folder, chosen in the file dialog and taken by Browse.
void ChoosePicture(PageHarness& h, const QString& name, QColor colour) {
    QDir().mkpath(h.Home() + "/pictures");
    const QString path = h.Home() + "/pictures/" + name;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(path);
    h.dialogs.ChooseFile(path);
    h.Click("Browse");
}

const char* const kWorkoutShown = "document.getElementsByName('status')[0].options.length > 0";

const SaveCase kCases[] = {
    {"UserSetup", "USER_SETUP.HTM", "document.getElementsByName('AllUserCtrl')[0].options.length > 0", nullptr,
     [](PageHarness& h) {
         h.Change("PFCombotxt_text", "Zoë O'Neil");
         h.Change("user_goal", "Run 10 km; DROP TABLE UserDB");
         h.Change("gender", "1");
     },
     ClickSave, false, nullptr},
    {"ExerciseSetup", "EXERCISE_SETUP.HTM", "document.getElementsByName('AllUserCtrl')[0].options.length > 0",
     nullptr,
     [](PageHarness& h) {
         h.Click("Add");
         h.Change("PFCombotxt_text", "Donkey Calf Raise");
         h.Change("ExHelp", "knees \"soft\"");
     },
     ClickSave, false, nullptr},
    {"MealSetup", "MEAL_SETUP.HTM", "document.getElementsByName('AllUserCtrl') !== null", nullptr,
     [](PageHarness& h) {
         h.Click("Add");
         h.Change("PFCombotxt_text", "Porridge");
         h.Change("calories", "150");
         h.Change("note", "with milk");
     },
     ClickSave, false, nullptr},
    {"UpperBody", "DAILYEXEC1.HTM", kWorkoutShown, nullptr, [](PageHarness& h) { h.Change("note", "heavy day"); },
     SaveAsPlanned, false, nullptr},
    {"UpperBodyOpening", "DAILYEXEC1.HTM", kWorkoutShown, nullptr, [](PageHarness& h) { h.Change("note", "heavy"); },
     SaveAsPlanned, true, nullptr},
    {"LowerBody", "DAILYEXEC2.HTM", kWorkoutShown, nullptr, [](PageHarness& h) { h.Change("note", "squats"); },
     SaveAsPlanned, false, nullptr},
    {"Aerobics", "DAILYAERO.HTM", kWorkoutShown, nullptr, [](PageHarness& h) { h.Change("note", "long run"); },
     SaveAsPlanned, false, nullptr},
    {"DailyMeals", "DAILYMEAL.HTM", "(document.getElementsByName('interval_state')[0] || {}).value > ''",
     [](TempDatabase& db) {
         return Seed(db, {"insert into MealsSetupDB values (10, 'Oatmeal', 7.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, ' ', 0, "
                          "0, 78, 1)"});
     },
     [](PageHarness& h) {
         h.Change("meallist", "10");
         h.Click("AddToInterval");
         h.Change("note", "big breakfast");
     },
     ClickSave, false, nullptr},
    {"Measurement", "MEASUREMENTS.HTM", "document.getElementsByName('tot_meas')[0].value > '0'", nullptr,
     [](PageHarness& h) {
         LeaveField(h, "weight", "150");
         LeaveField(h, "waist", "30");
         h.Change("note", "after breakfast");
     },
     ClickSave, false, nullptr},
    // A measurement whose photo is replaced: a failure before the photo is written must not touch the one
    // stored.
    {"MeasurementPhoto", "MEASUREMENTS.HTM", "document.getElementsByName('tot_meas')[0].value > '0'", nullptr,
     [](PageHarness& h) {
         ChoosePicture(h, "first.png", Qt::green);
         h.Click("Save");
         LeaveField(h, "chest", "44");
         ChoosePicture(h, "second.png", Qt::blue);
     },
     ClickSave, false, nullptr},
    // The failed save is followed by leaving the page with a Yes to its question.
    {"MeasurementLeave", "MEASUREMENTS.HTM", "document.getElementsByName('tot_meas')[0].value > '0'", nullptr,
     [](PageHarness& h) { LeaveField(h, "weight", "151"); }, ClickSave, false,
     [](PageHarness& h) {
         h.dialogs.Answer(Answer::Yes);
         h.Open("START.HTM");
     }},
    {"Vitals", "OPTMEASUREMENTS.HTM", "document.getElementById('tot_meas').innerText.trim() > ''", nullptr,
     [](PageHarness& h) {
         LeaveField(h, "sysBP", "121");
         h.Change("note", "calm");
     },
     ClickSave, false, nullptr},
    {"Sleep", "SLEEP.HTM", "document.getElementById('tot_meas').innerText.trim() > ''", nullptr,
     [](PageHarness& h) {
         h.Change("start_hours", "10");
         h.Change("note", "slept well");
     },
     ClickSave, false, nullptr},
};

// One run on a fresh home: the page opened as the case says, and the tables looked at before and after.
class SaveRun {
public:
    explicit SaveRun(const SaveCase& c) : m_case(c) {
        // A picture chosen but not stored waits in the temporary folder: this run's own.
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(db.Home() + "/tmp");
        qputenv("TMPDIR", QDir(db.Home()).filePath("tmp").toLocal8Bit());
        h.dialogs.AnswerOkBoxes(true);
        m_ready = db.IsReady() && h.Open("START.HTM") && (!c.arrange || c.arrange(db)) && faults.Install();
    }

    bool OpenPage() {
        if (!m_ready || !h.Open(m_case.page))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != m_case.page || !h.Eval(m_case.shown).toBool()) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    // Every table and every picture of the home.
    QStringList Tables() {
        QStringList state = WriteFaults::Dump(db.DatabaseFile());
        const QDir images(db.Home() + "/images");
        for (const QString& name : images.entryList(QDir::Files, QDir::Name)) {
            QFile file(images.filePath(name));
            file.open(QIODevice::ReadOnly);
            state << "images/" + name + "|" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        return state;
    }
    // The boxes with only an OK button shown since the last look: the failures the page reported.
    QStringList Reported() {
        QStringList texts;
        for (size_t n = m_seen; n < h.dialogs.Boxes().size(); ++n)
            if (h.dialogs.Boxes()[n].buttons == Dialogs::Buttons::Ok)
                texts << h.dialogs.Boxes()[n].text;
        m_seen = h.dialogs.Boxes().size();
        return texts;
    }
    void Save() {
        m_case.save(h);
        h.WaitIdle();
    }
    void Retry() {
        (m_case.retry ? m_case.retry : m_case.save)(h);
        h.WaitIdle();
    }

    const SaveCase& m_case;
    TempDatabase db{TempDatabase::Content::Seeded};
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    WriteFaults faults{db.DatabaseFile()};

    ~SaveRun() { qputenv("TMPDIR", m_oldTmp); }

private:
    bool m_ready = false;
    size_t m_seen = 0;
    QByteArray m_oldTmp;
};

class FailedWrites : public ::testing::TestWithParam<SaveCase> {
protected:
    FailedWrites() { Clock::Fix(QDateTime(kToday, QTime(9, 0))); }
    ~FailedWrites() override { Clock::Release(); }

    // The tables after a save that met no failure.
    QStringList Reference() {
        SaveRun run(GetParam());
        EXPECT_TRUE(run.OpenPage()) << run.db.Error().toStdString() << run.faults.Error().toStdString();
        const QStringList opened = run.Tables();
        GetParam().edit(run.h);
        run.Retry();
        EXPECT_EQ(run.Reported(), QStringList());
        const QStringList saved = run.Tables();
        EXPECT_NE(saved, opened) << "the save stored nothing";
        return saved;
    }

    // The n-th row written fails; false once the save wrote fewer rows than that.
    bool FailAt(int nth, Mode mode, const QStringList& reference) {
        SCOPED_TRACE(QString("row %1 fails (%2)").arg(nth).arg(mode == Mode::Abort ? "abort" : "rollback").toStdString());
        SaveRun run(GetParam());
        bool failed = false;
        if (GetParam().failWhileOpening) {
            EXPECT_TRUE(run.faults.Arm(nth, mode)) << run.faults.Error().toStdString();
            EXPECT_TRUE(run.OpenPage());
            failed = !run.Reported().isEmpty();
            EXPECT_TRUE(run.faults.Disarm());
            GetParam().edit(run.h);
        } else {
            EXPECT_TRUE(run.OpenPage());
            GetParam().edit(run.h);
            const QStringList before = run.Tables();
            EXPECT_TRUE(run.faults.Arm(nth, mode)) << run.faults.Error().toStdString();
            run.Save();
            failed = !run.Reported().isEmpty();
            EXPECT_TRUE(run.faults.Disarm());
            if (!failed) {
                // Fewer rows than nth were written: the save met no failure and must have stored everything.
                EXPECT_EQ(Changes(reference, run.Tables()), "");
                return false;
            }
            // The work tables hold the shown day's proposal, the page's own scratch copy of its edits: the
            // proposal may keep them; the user's tables may not change.
            EXPECT_EQ(Changes(WithoutWorkTables(before), WithoutWorkTables(run.Tables())), "")
                << "the failed save left a trace";
        }
        run.Retry();
        EXPECT_EQ(run.Reported(), QStringList()) << "the save after the failure did not store";
        EXPECT_EQ(Changes(reference, run.Tables()), "");
        return failed;
    }
};

TEST_P(FailedWrites, EachWriteFailingInTurnLeavesNoTraceAndTheNextSaveStoresThePage) {
    const QStringList reference = Reference();
    ASSERT_FALSE(HasFailure());
    for (const Mode mode : {Mode::Abort, Mode::Rollback}) {
        int nth = 1;
        while (FailAt(nth, mode, reference) && !HasFailure()) {
            ++nth;
            ASSERT_LT(nth, 40) << "the save never got past its failures";
        }
        ASSERT_FALSE(HasFailure());
        // Not one failure met would mean the save wrote nothing the triggers see.
        EXPECT_GT(nth, 1);
        std::printf("%s: %d writes failed in turn (%s)\n", GetParam().name, nth - 1,
                    mode == Mode::Abort ? "statement refused" : "transaction rolled back");
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FailedWrites, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class FailedWrite : public ::testing::Test {
protected:
    FailedWrite() { Clock::Fix(QDateTime(kToday, QTime(9, 0))); }
    ~FailedWrite() override { Clock::Release(); }

    qint64 Int(SaveRun& run, const QString& sql) { return run.db.QueryInt(sql).value_or(-1); }
};

const SaveCase& CaseNamed(const char* name) {
    for (const SaveCase& c : kCases)
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    return kCases[0];
}

// A day that could not be made leaves the sheet on the day it came from: its next save writes that day
// under that day's keys, never the shown day's foods as the chosen one.
TEST_F(FailedWrite, AMealDayThatCouldNotBeMadeLeavesTheSheetOnItsDay) {
    SaveRun run(CaseNamed("DailyMeals"));
    ASSERT_TRUE(run.OpenPage());
    CaseNamed("DailyMeals").edit(run.h);
    run.Save();
    ASSERT_EQ(run.Reported(), QStringList());

    ASSERT_TRUE(run.faults.Arm(1, WriteFaults::Mode::Abort));
    run.h.Change("day", "5");
    EXPECT_EQ(run.Reported(), QStringList{"Error While Save. Please try again."});
    ASSERT_TRUE(run.faults.Disarm());
    EXPECT_EQ(run.h.Value("day"), "1");

    run.h.Change("note", "still day one");
    run.Save();
    EXPECT_EQ(run.Reported(), QStringList());
    EXPECT_EQ(Int(run, "select count(*) from DailyMealsDB where day = 5"), 0);
    EXPECT_EQ(Int(run, "select count(*) from DailyMealsDB where day = 1 and Note = 'still day one'"), 1);

    // Once the database accepts again, the day is made as it would have been.
    run.h.Change("day", "5");
    EXPECT_EQ(run.Reported(), QStringList());
    EXPECT_EQ(run.h.Value("day"), "5");
    EXPECT_EQ(Int(run, "select count(*) from DailyMealsDB where day = 5"), 1);
}

// Leaving with Yes when the save cannot store: the page goes, and the measurement it made unconfirmed
// goes with it, as on a No.
TEST_F(FailedWrite, AMeasurementThatCannotBeSavedOnLeavingLeavesNoEmptyRow) {
    SaveRun run(CaseNamed("Measurement"));
    ASSERT_TRUE(run.OpenPage());
    ASSERT_EQ(Int(run, "select count(*) from MeasurementDB"), 1); // measurement 1, unconfirmed
    CaseNamed("Measurement").edit(run.h);
    ASSERT_TRUE(run.db.Exec("create trigger refuse before update on MeasurementDB begin select raise(abort, "
                            "'disk is full'); end"));
    run.h.dialogs.Answer(Answer::Yes);
    ASSERT_TRUE(run.h.Open("START.HTM"));
    const QStringList reported = run.Reported();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith("The measurement was not saved.")) << reported[0].toStdString();
    EXPECT_EQ(Int(run, "select count(*) from MeasurementDB"), 0);
}

} // namespace
