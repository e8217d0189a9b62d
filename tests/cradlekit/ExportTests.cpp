#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

// The setup finds the entry points by name, and nothing of the project's own code may leak out of the
// library: two copies of the same static library in one process must not bind to each other.
TEST(CradlekitLibrary, ExportsExactlyItsEntryPoints) {
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", CRADLEKIT_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(10000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().constData();
    QSet<QString> exported;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3)
            exported.insert(QString::fromLatin1(words[2]));
    }
    const QSet<QString> expected = {"InstallConduit",
                                    "UninstallConduit",
                                    "InstallShieldInstallConduit",
                                    "InstallShieldUninstallConduit",
                                    "UninstInitialize",
                                    "UninstUnInitialize",
                                    "CloseHotsync",
                                    "DecodePCIErrorCode",
                                    "Test1"};
    EXPECT_EQ(exported, expected);
}
