#include "ExSetupApp.h"

#include "BackupMode.h"
#include "ControllerSet.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "DemoSession.h"
#include "ExSetupView.h"
#include "HomeFolder.h"
#include "Ipc.h"
#include "MainFrm.h"
#include "QtDialogs.h"
#include "Registry.h"
#include "StartPage.h"
#include "StartupCopy.h"
#include "TipDlg.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

CExSetupApp::CommandLine CExSetupApp::Parse(const QStringList& arguments) {
    CommandLine line;
    const auto refuse = [&line](const QString& sentence) {
        if (line.error.isEmpty())
            line.error = sentence;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // What follows belongs to the browser engine, which reads it from the same command line.
        if (argument == "--webEngineArgs")
            break;
        if (argument == "--home") {
            if (i + 1 < arguments.size())
                line.home = arguments[++i];
            else
                refuse("korvel: --home needs a folder (korvel --help lists the options)");
            continue;
        }
        QString exchangeError;
        if (ExchangeCommand::TakeOption(arguments, i, line.exchange, &exchangeError)) {
            if (!exchangeError.isEmpty())
                refuse(exchangeError);
            continue;
        }
        if (argument == "--demo")
            line.demo = true;
        else if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if ((argument.startsWith('/') || argument.startsWith('-')) &&
                 argument.mid(1).compare("ShellMin", Qt::CaseInsensitive) == 0)
            line.startHidden = true;
        else if (argument.startsWith('-') && argument != "-")
            // Never a file to open: a mistyped option must not start the program as if nothing was said.
            refuse(QString("korvel: unknown option %1 (korvel --help lists the options)").arg(argument));
        else
            // On this platform a leading "/" starts a path, so only the word above is a flag that way.
            line.files << argument;
    }
    if (line.demo && !line.home.isEmpty())
        refuse("korvel: --demo makes a home of its own; it cannot be used with --home");
    return line;
}

QString CExSetupApp::Usage() {
    return "usage: korvel [--home DIR | --demo] [/ShellMin | -ShellMin]\n"
           "       korvel --message 48836 N | --command 32772 | --state\n"
           "       korvel [--home DIR] --export FOLDER [--user NAME|ID] [--format csv|xlsx]\n"
           "       korvel [--home DIR] --import FILE|FOLDER [--yes]\n"
           "       korvel --help | --version\n"
           "\n"
           "  --home DIR            use DIR as the home folder (database in DIR/res/LumoraDB.mdb,\n"
           "                        photos in DIR/images); made and seeded when it has no database\n"
           "  --demo                try Korvel on a demo home: two users in a twelve-week cycle, in a new\n"
           "                        temporary folder removed at the end; your own data and settings\n"
           "                        are not touched\n"
           "  /ShellMin, -ShellMin  start with the window hidden, in the notification area (any letter case)\n"
           "  --message 48836 N     send the refresh message to the running Korvel and print its answer\n"
           "                        (0 answers 48836; 2 or 3 reload the shown page)\n"
           "  --command 32772       ask the running Korvel to exit\n"
           "  --state               print whether the running Korvel's window is hidden, minimized,\n"
           "                        maximized or normal\n"
           "  --export FOLDER       write every user's data (or --user's) into FOLDER: one CSV file\n"
           "                        per kind, or with --format xlsx one workbook; no window is opened\n"
           "  --import FILE|FOLDER  read the CSV files of an export, show how many rows are new, changed\n"
           "                        and unchanged, and import them after asking (--yes: without asking);\n"
           "                        a file with a fault imports nothing\n"
           "  -h, --help            print this help and exit\n"
           "  --version             print the version and exit\n"
           "\n"
           "Without --home, a working directory that holds res/LumoraDB.mdb is the home; otherwise the\n"
           "per-user data folder ($XDG_DATA_HOME/Korvel, default ~/.local/share/Korvel).\n";
}

QString CExSetupApp::Version() {
    return KORVEL_VERSION;
}

CExSetupApp::CExSetupApp(const QStringList& arguments) : m_commandLine(Parse(arguments)) {}

CExSetupApp::~CExSetupApp() = default;

int CExSetupApp::Run() {
    if (!m_commandLine.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_commandLine.error));
        return 2;
    }
    QString error;
    QString home = m_commandLine.home;
    if (m_commandLine.demo) {
        m_demo = std::make_unique<DemoSession>();
        if (!m_demo->Start(&error)) {
            QMessageBox::critical(nullptr, "Korvel", error);
            return 1;
        }
        home = m_demo->Home();
        // The reminder a minute from now is what the demo shows first; the tip would stand in front of it.
        Registry::SetString(CTipDlg::kKey, CTipDlg::kShowTip, "0");
        std::printf("Korvel demo home: %s\n", qPrintable(home));
        std::fflush(stdout);
    }
    if (!EnterHome(home, &error)) {
        QMessageBox::critical(nullptr, "Korvel", error);
        return 1;
    }
    // Before anything connects: a damaged file would otherwise show as an empty database, and the start
    // page would write a default user into it.
    if (const std::optional<QString> problem =
            DatabaseFile::Problem(DataSource::DatabaseFileUnder(QDir::currentPath()))) {
        QMessageBox::critical(nullptr, "Korvel", *problem);
        return 1;
    }
    m_dialogs = std::make_unique<QtDialogs>();
    Dialogs::Install(m_dialogs.get());
    // The controllers come first, on every start: the first one registers the data source for this
    // working directory, also on a start that the single-instance check then ends. It also puts the photo
    // folders back when the last run ended while it showed a backup.
    CBackupMode::InstallStartupRecovery();
    m_controllers = std::make_unique<ControllerSet>();
    const int code = InitInstance() ? QApplication::exec() : 0;
    ExitInstance();
    return code;
}

bool CExSetupApp::InitInstance() {
    m_ipc = std::make_unique<Ipc::Server>();
    if (!m_ipc->Listen()) {
        // Another instance runs: bring it to the front and end this start without a window.
        Ipc::Send("activate");
        std::fprintf(stderr, "Korvel is already running; its window was brought to the front.\n");
        return false;
    }

    CExSetupSink::Targets targets;
    ControllerSet* controllers = m_controllers.get();
    targets.controllerFor = [controllers](const QString& formId) { return controllers->ForForm(formId); };
    targets.startPage = StartPageLoad;
    targets.openModal = [this](Dialogs::Modal which) { Dialogs::Current().RunModal(m_frame.get(), which); };
    m_frame = std::make_unique<CMainFrame>(std::move(targets));

    CMainFrame* frame = m_frame.get();
    m_ipc->onActivate = [frame] { frame->Activate(); };
    m_ipc->onMessage = [frame](int message, long wparam) { return frame->OnMessage(message, wparam); };
    m_ipc->onCommand = [frame](int command) { frame->OnCommand(command); };
    m_ipc->onState = [frame] { return frame->StateWord(); };

    // The tip of the day follows the first page, outside the page's operation, once a run.
    QObject::connect(
        frame->View(), &CExSetupView::pageReady, frame,
        [frame] { QTimer::singleShot(0, frame, [frame] { CTipDlg::OfferAtStart(frame); }); }, Qt::SingleShotConnection);

    // Once a day, a checked copy of the database for the user to go back to; it runs beside the first page.
    m_startupCopy = std::make_unique<CStartupCopy>();
    m_startupCopy->Start(QDir::currentPath(), frame);

    m_startHidden = m_commandLine.startHidden ? 1 : 0;
    frame->View()->InitialUpdate();
    if (m_startHidden)
        frame->hide();
    else
        frame->ShowMaximizedWindow();
    return true;
}

void CExSetupApp::ExitInstance() {
    m_ipc.reset();
    m_startupCopy.reset(); // waits for a copy under way
    m_frame.reset();       // the view puts the text size back as it goes
    m_controllers.reset();
    Dialogs::Install(nullptr);
    m_demo.reset(); // the demo home goes with the run
}
