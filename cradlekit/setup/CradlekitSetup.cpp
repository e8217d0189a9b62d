// cradlekit-setup: installs and removes the handheld conduit and Korvel's data source from a terminal,
// through the same entry points a graphical setup calls.

#include "Autostart.h"
#include "Cradlekit.h"
#include "RegistryKeys.h"

#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// Prints the help to stderr and returns exit code 2, the result of every malformed command line.
int Usage() {
    std::fputs("usage: cradlekit-setup install HOME [--unattended]\n"
               "       cradlekit-setup uninstall\n"
               "       cradlekit-setup decode CODE\n"
               "       cradlekit-setup test1 FOLDER [--unattended]\n"
               "\n"
               "install    registers the conduit from HOME/res (suite libraries, conduit, handheld file,\n"
               "           LumoraDB.mdb), installs the handheld file for the handheld user chosen in a\n"
               "           dialog, registers the LumoraDB data source and its default user, and records\n"
               "           HOME as Korvel's install folder for uninstall; then Korvel starts hidden at\n"
               "           login on HOME (the user's autostart entry)\n"
               "uninstall  ends a running Korvel, removes the data source, the conduit and the\n"
               "           autostart entry\n"
               "decode     shows the message of an error code\n"
               "test1      registers the data source for FOLDER/LumoraDB.mdb with its default user\n"
               "--unattended  shows no dialog (no handheld user is chosen)\n",
               stderr);
    return 2;
}

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The korvel installed beside this program; else the one the login session finds on its path.
QString KorvelProgram() {
    // Resolving /proc/self/exe follows symlinks, so a program started through a link still finds
    // the korvel beside the real file.
    const QFileInfo beside(QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + "/korvel");
    // Otherwise the bare name is left for the login session's PATH to resolve.
    return beside.isFile() && beside.isExecutable() ? beside.absoluteFilePath() : QString("korvel");
}

// Any non-null handle tells the library that a user sits at this setup.
int g_interactive = 0;

void* Window(const QStringList& options) {
    // The address of g_interactive only marks an interactive setup; a null window means no dialog
    // is shown.
    return options.contains("--unattended") ? nullptr : &g_interactive;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QStringList options;
    // Any argument starting with -- is an option wherever it stands, so "install --unattended
    // HOME" and "install HOME --unattended" are the same.
    for (const QString& arg : args)
        if (arg.startsWith("--"))
            options << arg;
    QStringList words = args;
    for (const QString& option : options)
        words.removeAll(option);
    // Only --unattended is known; any other option is a usage error.
    for (const QString& option : options)
        if (option != "--unattended")
            return Usage();

    const QString command = words.value(0);
    if (command == "install" && words.size() == 2) {
        const QString home = Absolute(words[1]);
        // The install folder is recorded first; if that fails nothing else is attempted and the
        // exit code is 1.
        if (!Registry::SetString(RegistryKeys::kAppPaths, RegistryKeys::kAppPathsFolder, home)) {
            std::fprintf(stderr, "cradlekit-setup: cannot write %s\n", qPrintable(Registry::FilePath()));
            return 1;
        }
        // The suite libraries and files are expected under HOME/res; the byte array keeps the text
        // alive for the call.
        const QByteArray setupFolder = (home + "/res").toLocal8Bit();
        const int rc = InstallShieldInstallConduit(Window(options), nullptr, setupFolder.constData());
        std::printf("InstallShieldInstallConduit: %d\n", rc);
        // The entry point reports success as 1; any other value ends the command before the
        // autostart entry is written.
        if (rc != 1)
            return 1;
        QString error;
        if (!Autostart::Write(KorvelProgram(), home, &error)) {
            std::fprintf(stderr, "cradlekit-setup: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("Korvel starts at login: %s\n", qPrintable(Autostart::EntryPath()));
        return 0;
    }
    if (command == "uninstall" && words.size() == 1) {
        // Initialize and UnInitialize run as a pair, the autostart entry is removed whatever rc
        // is, and rc alone decides between exit codes 0 and 1 after that.
        const int rc = UninstInitialize(nullptr, nullptr, 0);
        UninstUnInitialize(nullptr, nullptr, 0);
        std::printf("UninstInitialize: %d\n", rc);
        QString error;
        if (!Autostart::Remove(&error)) {
            std::fprintf(stderr, "cradlekit-setup: %s\n", qPrintable(error));
            return 1;
        }
        return rc == 0 ? 0 : 1;
    }
    if (command == "decode" && words.size() == 2) {
        bool ok = false;
        // toInt reads base 10, so anything else, such as 0x10, shows the usage.
        const int code = words[1].toInt(&ok);
        if (!ok)
            return Usage();
        std::printf("DecodePCIErrorCode: %d\n", DecodePCIErrorCode(code));
        return 0;
    }
    if (command == "test1" && words.size() == 2) {
        const QByteArray folder = Absolute(words[1]).toLocal8Bit();
        const int rc = Test1(Window(options), nullptr, folder.constData());
        std::printf("Test1: %d\n", rc);
        // As with install, 1 from the entry point means success and maps to exit code 0.
        return rc == 1 ? 0 : 1;
    }
    // An unknown command or a wrong number of words.
    return Usage();
}
