#pragma once

#include "ExSetupView.h"
#include "MainFrm.h"
#include "ScriptedDialogs.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

class CPageTable;
class ControllerSet;

// The real page host, offscreen, on a temporary home and settings file, with scripted dialogs.
// A test registers the controllers it wants (its own or the program's), opens a page and then acts as
// a user would:
//
//     PageHarness h;
//     h.Serve("UserSetup", &myController);
//     ASSERT_TRUE(h.Open("USER_SETUP.HTM"));
//     h.Change("AllUserCtrl", "2");          // choose an option, the page's and the host's change run
//     h.dialogs.Answer(Dialogs::Answer::Yes);
//     h.Click("Save");
//     EXPECT_EQ(h.Value("name"), "Anna");
class PageHarness {
public:
    struct Options {
        bool programControllers = false; // serve every form with the program's own controllers
        QString home;                    // use this folder as the home instead of a fresh one
    };

    PageHarness();
    explicit PageHarness(Options options);
    ~PageHarness();

    // Makes `controller` serve the form id (it wins over the program's own).
    void Serve(const QString& formId, CPageTable* controller);
    // What the start page's load runs instead of the program's own handler.
    void ServeStartPage(std::function<void(PageDocument&)> handler);

    // Shows the page (a resource name such as "START.HTM") and waits until its load has run.
    bool Open(const QString& page);
    bool WaitIdle(int timeoutMs = 15000) { return m_frame ? View().WaitIdle(timeoutMs) : false; }

    // As a user would: set a field or choose an option and fire its change; click an element.
    void Change(const QString& name, const QString& value);
    void Click(const QString& name);
    // At the keyboard, as a person would: focuses the field (by id), selects what it holds and types the
    // text over it key by key, or pastes it from the clipboard with Ctrl+V. The field's own limits apply
    // as they would to a person. True once the field holds exactly that text (false when it cut it).
    bool Type(const QString& id, const QString& text);
    bool Paste(const QString& id, const QString& text);
    // Runs a script in the page's own world and answers its value (after the queue is idle).
    QVariant Eval(const QString& script);

    std::optional<QString> Value(const QString& name) { return Document().GetValue(name); }
    PageDocument& Document() { return *View().CurrentDocument(); }
    CExSetupView& View();
    CMainFrame& Frame() { return *m_frame; }
    // Destroys the window and its view, as the end of the program does; the home stays until the harness goes.
    void CloseWindow() { m_frame.reset(); }
    ControllerSet* Controllers() { return m_controllers.get(); }
    QString Home() const { return m_home; }
    // The page shown, as the resource name in upper case ("START.HTM").
    QString ShownPage();

    ScriptedDialogs dialogs;

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_oldCwd;
    QHash<QString, CPageTable*> m_served;
    std::function<void(PageDocument&)> m_startPage;
    std::unique_ptr<ControllerSet> m_controllers;
    std::unique_ptr<CMainFrame> m_frame;
};

// Readable test failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << "{ ";
    for (const QString& text : list)
        *out << '"' << text.toStdString() << "\" ";
    *out << "}";
}
