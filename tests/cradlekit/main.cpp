#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The driver manager reads ODBCSYSINI once per process and keeps it. The installer registers the driver
// in that folder, so it is pinned to a folder of this run before anything asks: no test may write the
// machine's own driver list (the tests run as root, where that write succeeds).
bool PinDriverList(const QTemporaryDir& folder) {
    const QByteArray inForce = qEnvironmentVariableIsEmpty("ODBCSYSINI") ? QByteArray("/etc") : qgetenv("ODBCSYSINI");
    QFile::copy(QString::fromLocal8Bit(inForce) + "/odbcinst.ini", folder.path() + "/odbcinst.ini");
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
    char path[1024] = {};
    WORD length = 0;
    return SQLInstallDriverManager(path, sizeof path, &length) && folder.path() == QString::fromLocal8Bit(path);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir driverList;
    if (!driverList.isValid() || !PinDriverList(driverList)) {
        std::fputs("cannot give the driver manager a driver list of this run\n", stderr);
        return 1;
    }
    // The library shows its dialog and boxes inside this application, as it would inside a setup's.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that end the process run in a fresh copy of this program, not in a fork of a Qt process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
