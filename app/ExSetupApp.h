#pragma once

#include "ExchangeCommand.h"

#include <QStringList>
#include <memory>

class ControllerSet;
class CMainFrame;
class CStartupCopy;
class QtDialogs;
class DemoSession;
namespace Ipc {
class Server;
}

// The application: command line, the controllers, the single-instance check, the main frame.
class CExSetupApp {
public:
    struct CommandLine {
        bool startHidden = false; // "/ShellMin" or "-ShellMin", any letter case
        QString home;             // --home DIR
        bool demo = false;        // --demo: a new temporary demo home, nothing of the user's touched
        QStringList files;        // plain arguments (there are no documents to open)
        bool help = false;        // --help or -h
        bool version = false;     // --version
        ExchangeCommand::Options exchange; // --export, --import and their options
        QString error;            // the first argument not understood, as a sentence for the terminal
    };
    static CommandLine Parse(const QStringList& arguments);
    // What "korvel --help" prints, and the version (set in the top-level CMakeLists.txt).
    static QString Usage();
    static QString Version();

    explicit CExSetupApp(const QStringList& arguments);
    ~CExSetupApp();

    // Runs the program to its end and answers the process exit code.
    int Run();

private:
    bool InitInstance();
    void ExitInstance();

    CommandLine m_commandLine;
    int m_startHidden = 0;
    std::unique_ptr<DemoSession> m_demo; // first in, last out: its folder holds the home the rest uses
    std::unique_ptr<QtDialogs> m_dialogs;
    std::unique_ptr<ControllerSet> m_controllers;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<Ipc::Server> m_ipc;
    std::unique_ptr<CStartupCopy> m_startupCopy;
};
