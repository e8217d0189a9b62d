// The tip of the day, about and utilities dialogs as the user meets them: the tips on a real database,
// the tick box in the settings, and the two pages in their dialogs on the real browser engine.
#include "ExSetupApp.h"
#include "PageHarness.h"
#include "QtDialogs.h"
#include "Registry.h"
#include "TempDatabase.h"
#include "TipDlg.h"
#include "Utilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Each test starts from an emptied tips table in a temporary home, so only the tips the test
// inserts exist.
class TipDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(db.Exec("delete from tips"));
    }
    // Tips get ids 1 to count; odd ids carry 99 in the third column and even ids carry 1, and the
    // tests see these as the "Desktop Tip" and "Palm Tip" headings.
    void AddTips(int count) {
        for (int id = 1; id <= count; ++id)
            ASSERT_TRUE(db.Exec("insert into tips values (?, ?, ?)",
                                {id, QString("Tip number %1, don't skip it").arg(id), id % 2 ? 99 : 1}));
    }
    // Closes the modal dialog that opens next, after running `inside` in it.
    static void CloseNextModal(std::function<void()> inside = {}) {
        // A zero-delay single shot runs once an event loop turns, which is inside the next modal
        // dialog's exec; it runs `inside`, then closes whatever modal widget is active, if there
        // is one.
        QTimer::singleShot(0, [inside = std::move(inside)] {
            if (inside)
                inside();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    // The result is empty when the registry holds no such value, as before the first dialog is
    // made.
    static std::optional<QString> ShowTip() { return Registry::GetString(CTipDlg::kKey, CTipDlg::kShowTip); }

    TempDatabase db;
    PageHarness h{{.home = db.Home()}};
};

TEST_F(TipDialog, StartsBelowTheLastTipAndNextWrapsAfterIt) {
    AddTips(4);
    QSet<int> firsts;
    // Forty dialogs are made a millisecond apart so the random start varies; with four tips, every
    // first tip must lie from 1 to 3 and never be the last.
    for (int i = 0; i < 40; ++i) {
        CTipDlg dialog;
        firsts.insert(dialog.TipNumber());
        QTest::qWait(1); // another millisecond, another seed
    }
    for (int first : firsts)
        EXPECT_TRUE(first >= 1 && first <= 3) << first;

    CTipDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Korvel Tip of the day");
    QPushButton* next = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "&Next Tip ")
            next = button;
    ASSERT_TRUE(next);
    int expected = dialog.TipNumber();
    for (int step = 0; step < 6; ++step) {
        next->click();
        // Next wraps after the last tip: from 4 it goes to 4 % 4 + 1 = 1, and from 2 to 2 % 4 + 1
        // = 3.
        expected = expected % 4 + 1;
        ASSERT_EQ(dialog.TipNumber(), expected) << "step " << step;
        const QString heading = expected % 2 ? "Desktop Tip:\n\n" : "Palm Tip:\n\n";
        EXPECT_EQ(dialog.Text(), heading + QString("Tip number %1, don't skip it").arg(expected));
    }
}

TEST_F(TipDialog, ALongTipIsCutAtItsColumnLength) {
    // 300 characters are stored, but only 254 are shown, the column's length.
    ASSERT_TRUE(db.Exec("insert into tips values (1, ?, 1)", {QString(300, QChar(0x00e9))}));
    CTipDlg dialog; // one tip: the first is tip 1
    EXPECT_EQ(dialog.TipNumber(), 1);
    EXPECT_EQ(dialog.Text(), "Palm Tip:\n\n" + QString(254, QChar(0x00e9)));
}

TEST_F(TipDialog, AnEmptyTableShowsAFriendlyLine) {
    CTipDlg dialog;
    EXPECT_EQ(dialog.TipNumber(), 0);
    EXPECT_TRUE(dialog.Text().contains("no tips")) << dialog.Text().toStdString();
    // On an empty table NextTip stays at 0, and the Next button is disabled.
    dialog.NextTip();
    EXPECT_EQ(dialog.TipNumber(), 0);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "&Next Tip ") {
            EXPECT_FALSE(button->isEnabled());
        }
    }
}

TEST_F(TipDialog, TheTickBoxDecidesTheStartAndTheStartShowsItOnce) {
    AddTips(4);
    ASSERT_FALSE(ShowTip());
    {
        CTipDlg dialog;
        // Making the first dialog writes the value "1"; each click on the box then writes "0" or
        // "1".
        EXPECT_EQ(ShowTip(), "1"); // created ticked on first use
        auto* box = dialog.findChild<QCheckBox*>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_EQ(ShowTip(), "0");
    }
    // The next start shows no tip.
    EXPECT_FALSE(CTipDlg::OfferAtStart(nullptr));
    {
        CTipDlg dialog;
        EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isChecked());
        dialog.findChild<QCheckBox*>()->click();
        EXPECT_EQ(ShowTip(), "1");
    }
    bool sawDialog = false;
    // The check inside runs while the offered dialog is modal, which shows it was on screen before
    // OfferAtStart returned true.
    CloseNextModal([&] { sawDialog = CTipDlg::IsOpen(); });
    EXPECT_TRUE(CTipDlg::OfferAtStart(nullptr));
    EXPECT_TRUE(sawDialog);
    // A second offer in the same run shows nothing, even with the box ticked.
    EXPECT_FALSE(CTipDlg::OfferAtStart(nullptr)); // once a run
}

TEST_F(TipDialog, OnlyOneIsOpenAtATime) {
    AddTips(2);
    bool second = true;
    int secondResult = -1;
    // Inside the open dialog's loop, a second ShowTipOfTheDay refuses, and a dialog made directly
    // ends Rejected by itself.
    CloseNextModal([&] {
        second = CTipDlg::ShowTipOfTheDay(nullptr);
        CTipDlg another; // made some other way, it closes itself
        secondResult = another.exec();
    });
    EXPECT_TRUE(CTipDlg::ShowTipOfTheDay(nullptr));
    EXPECT_FALSE(second);
    EXPECT_EQ(secondResult, QDialog::Rejected);
    EXPECT_FALSE(CTipDlg::IsOpen());
    CloseNextModal();
    EXPECT_TRUE(CTipDlg::ShowTipOfTheDay(nullptr)); // and opens again once closed
}

// The about and utilities pages in their own dialogs, on the real engine.
class PageDialogs : public ::testing::Test {
protected:
    // Returns nullptr when the dialog can't be made or its page hasn't loaded within 15 seconds,
    // and the tests assert on that.
    std::unique_ptr<CUtilities> Open(Dialogs::Modal which) {
        std::unique_ptr<CUtilities> dialog = QtDialogs::PageDialog(&h.Frame(), which);
        if (!dialog)
            return nullptr;
        dialog->show();
        if (!QTest::qWaitFor([&] { return dialog->Loaded(); }, 15000))
            return nullptr;
        return dialog;
    }
    static QVariant Run(CUtilities& dialog, const QString& script) {
        QVariant result;
        bool done = false;
        // runJavaScript answers asynchronously, so the callback sets done and Run waits up to 10
        // seconds for it; on a timeout the result is an empty QVariant.
        dialog.WebView()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }
    // Types into a field and leaves it, then clicks the calculator's button, as a user would.
    static void Enter(CUtilities& dialog, const QString& field, const QString& text) {
        // Single quotes in the text are escaped so it fits inside the JavaScript string literal;
        // the change event is the one that leaving the field would fire.
        Run(dialog, QString("(function(){var e=document.getElementsByName('%1')[0]; e.focus(); e.value=%2;"
                            "e.dispatchEvent(new Event('change'));})()")
                        .arg(field, "'" + QString(text).replace("'", "\\'") + "'"));
    }
    static QString Value(CUtilities& dialog, const QString& field) {
        return Run(dialog, QString("document.getElementsByName('%1')[0].value").arg(field)).toString();
    }
    static void Press(CUtilities& dialog, const QString& button) {
        Run(dialog, QString("document.getElementsByName('%1')[0].click()").arg(button));
    }

    PageHarness h;
};

TEST_F(PageDialogs, AboutNamesTheProgramAndTheVersionOfThisBuild) {
    auto dialog = Open(Dialogs::Modal::About);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "About Korvel");
    const QString text = Run(*dialog, "document.body.innerText").toString();
    EXPECT_TRUE(text.contains("About Korvel")) << text.toStdString();
    EXPECT_TRUE(text.contains("Version: " + CExSetupApp::Version())) << text.toStdString();
    EXPECT_TRUE(text.contains("Version: 1.0")) << text.toStdString(); // the product's one version
    // It stays on its page: nothing leads to another one.
    Run(*dialog, "location.href = 'res://Korvel.exe/START.HTM'");
    QTest::qWait(300);
    EXPECT_TRUE(dialog->WebView()->url().path().endsWith("ABOUT.HTM"));
}

TEST_F(PageDialogs, TheCalculatorsAnswerAndTheirMessagesReachTheKorvelBox) {
    auto dialog = Open(Dialogs::Modal::Utilities);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Utility");
    // The height is set without events to 5 ft 10 in, so a weight of 170 gives a BMI of 24.4.
    Run(*dialog, "document.getElementsByName('htf')[0].value = '5'; document.getElementsByName('hti')[0].value = '10'");
    Enter(*dialog, "bmiweight", "170");
    Press(*dialog, "bmi_calc");
    EXPECT_EQ(Value(*dialog, "bmi"), "24.4");
    Enter(*dialog, "Age", "40");
    Press(*dialog, "hr_calc");
    // This matches 60 % and 85 % of 220 minus the age: 180 × 0.6 = 108 and 180 × 0.85 = 153.
    EXPECT_EQ(Value(*dialog, "hrratio"), "108 to 153");
    EXPECT_TRUE(h.dialogs.Boxes().empty());

    // Two Oks are queued, one for each box the bad entries raise: "forty" raises the letters
    // message, and "3O" raises the positive-values message and resets the field to "0".
    h.dialogs.Answer(Dialogs::Answer::Ok);
    Enter(*dialog, "Age", "forty");
    Press(*dialog, "hr_calc");
    h.dialogs.Answer(Dialogs::Answer::Ok);
    Enter(*dialog, "whwaist", "3O"); // a letter O for a zero, caught as the field is left
    EXPECT_EQ(Value(*dialog, "whwaist"), "0");
    ASSERT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Please do not include letters.");
    EXPECT_EQ(h.dialogs.Boxes()[0].caption, "Korvel");
    EXPECT_EQ(h.dialogs.Boxes()[1].text, "\nOnly positive numerical values allowed");
    // The failed calculation also emptied the earlier "108 to 153".
    EXPECT_EQ(Value(*dialog, "hrratio"), "");
}

} // namespace
