// The keyboard filter in front of the page: what a user types reaches the page, the program's
// forbidden keys never do, and copy and paste still work in text fields.
#include "KeyFilter.h"
#include "PageHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

TEST(KeyFilter, DiscardsEscapeAndControlKeysButTheEditingOnes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool discarded;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},  {Qt::Key_P, Qt::ControlModifier, true},
        {Qt::Key_N, Qt::ControlModifier, true},  {Qt::Key_F, Qt::ControlModifier, true},
        {Qt::Key_R, Qt::ControlModifier, true},  {Qt::Key_C, Qt::ControlModifier, false},
        {Qt::Key_V, Qt::ControlModifier, false}, {Qt::Key_X, Qt::ControlModifier, false},
        {Qt::Key_Z, Qt::ControlModifier, false}, {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_Delete, Qt::NoModifier, false}, {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFilter::Discards(c.key, c.modifiers), c.discarded) << "key " << c.key;
}

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Open("TEST_KEYS.HTM"));
        h.Frame().activateWindow();
        h.Eval("document.getElementById('f1').focus()");
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.Eval("document.activeElement.id").toString() == "f1"; }, 5000));
    }
    QWidget* Target() { return h.View().WebView()->focusProxy(); }
    void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Target(), Qt::Key(key), modifiers);
        h.WaitIdle();
    }
    QString Seen() { return h.Eval("window.keysSeen.join(' ')").toString(); }

    PageHarness h;
};

TEST_F(KeysTest, ForbiddenKeysNeverReachThePage) {
    ASSERT_NE(Target(), nullptr);
    Type(Qt::Key_A);
    Type(Qt::Key_Escape);
    Type(Qt::Key_P, Qt::ControlModifier);
    Type(Qt::Key_N, Qt::ControlModifier);
    Type(Qt::Key_F, Qt::ControlModifier);
    Type(Qt::Key_B);
    // Key presses reach the page's process on their own way; wait for the last one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Seen().endsWith("b"); }, 5000));
    EXPECT_EQ(Seen(), "a b");
    EXPECT_EQ(h.Value("f1"), "ab");
}

TEST_F(KeysTest, CopyAndPasteWorkInTextFields) {
    ASSERT_NE(Target(), nullptr);
    for (int key : {Qt::Key_K, Qt::Key_E, Qt::Key_Y})
        Type(key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.Value("f1") == "key"; }, 5000));
    h.Eval("document.getElementById('f1').select()");
    QGuiApplication::clipboard()->clear();
    Type(Qt::Key_C, Qt::ControlModifier);
    // The copy reaches the clipboard from the page's process, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == "key"; }, 5000));
    h.Eval("document.getElementById('f2').focus()");
    Type(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.Value("f2") == "key"; }, 5000))
        << h.Value("f2").value_or("?").toStdString();
}

} // namespace
