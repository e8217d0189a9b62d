// The data source and the default user the installation leaves in the shipped database, read back through
// the real driver.

#include "BoxWatcher.h"
#include "SuiteMachine.h"

#include "Cradlekit.h"
#include "DataSource.h"
#include "DefaultUser.h"
#include "Registry.h"
#include "RegistryKeys.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

namespace {

// The user table holds exactly the default user with this name, as the installation writes it.
void ExpectOnlyDefaultUser(TempDatabase& db, const QString& name) {
    // Each later query reads row ID 1, and this count first makes sure that row is the only one,
    // so a second insert or a missing row fails here.
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM UserDB"), 1) << qPrintable(db.LastError());
    EXPECT_EQ(db.QueryText("SELECT UserName FROM UserDB WHERE ID = 1"), name);
    EXPECT_EQ(db.QueryInt("SELECT HHRecordID FROM UserDB WHERE ID = 1"), 0);
    EXPECT_EQ(db.QueryInt("SELECT Attribute FROM UserDB WHERE ID = 1"), 32);
    // A missing Goal becomes an empty string, which then fails both the equality with the
    // installer's motto and the five-line check below.
    const QString goal = db.QueryText("SELECT Goal FROM UserDB WHERE ID = 1").value_or(QString());
    EXPECT_EQ(goal, DefaultUser::Motto(DefaultUser::MottoOf::Installer));
    // The split pins the motto's layout apart from DefaultUser::Motto, so a change to that
    // function alone still fails: five lines, the third one blank.
    const QStringList motto = goal.split('\n');
    ASSERT_EQ(motto.size(), 5);
    EXPECT_TRUE(motto[2].isEmpty());
    EXPECT_EQ(motto[3].trimmed(), "Yes, Yes,");
    EXPECT_EQ(motto[4].trimmed(), "I Will Definitely Do It!");
}

// The driver manager keeps the folder of its driver list for the whole process (pinned by main).
QString DriverListInForce() {
    // The buffer starts zeroed so the text stays terminated; the length the call reports is not
    // used.
    char folder[1024] = {};
    WORD length = 0;
    SQLInstallDriverManager(folder, sizeof folder, &length);
    return QString::fromLocal8Bit(folder) + "/odbcinst.ini";
}

// One row of the parameterised default-user test: name goes into the registry only when inRegistry
// is set, and stored is what UserName must read back.
struct NameCase {
    const char* label;
    const char* name;
    bool inRegistry;
    const char* stored; // UserName holds 20 characters: a longer handheld name is stored cut
};

// gtest uses this to print a parameter when a case fails, so the output shows the label rather
// than the raw fields.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class Test1DefaultUser : public ::testing::TestWithParam<NameCase> {};

} // namespace

TEST_P(Test1DefaultUser, RegistersTheDataSourceAndAddsOneDefaultUser) {
    SuiteMachine machine;
    // The data source is removed first so the check after the call proves that Test1 registered
    // it, not an earlier test; Test1 reports success as 1.
    ASSERT_TRUE(DataSource::Remove(DataSource::MainName));
    if (GetParam().inRegistry) {
        ASSERT_TRUE(Registry::SetString(RegistryKeys::kUserInfo, RegistryKeys::kUserName, GetParam().name));
    }

    EXPECT_EQ(Test1(nullptr, nullptr, machine.SetupFolderText()), 1);

    EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), machine.SetupFolder() + "/LumoraDB.mdb");
    ExpectOnlyDefaultUser(machine.Database(), GetParam().stored);
}

// Quote characters and SQL text must be stored literally and cut at 20 characters, so the Quotes
// name keeps "x', 0, 0); DROP TABL". A missing registry value is stored as an empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, Test1DefaultUser,
    ::testing::Values(NameCase{"Plain", "Pat", true, "Pat"}, NameCase{"Apostrophe", "O'Brien", true, "O'Brien"},
                      NameCase{"Quotes", "x', 0, 0); DROP TABLE UserDB; --", true, "x', 0, 0); DROP TABL"},
                      NameCase{"LongerThanTheColumn", "Christopher Montgomery-Fitzwilliam Junior", true,
                               "Christopher Montgome"},
                      NameCase{"NoRegistryValue", "", false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// A second run with a different registry name must neither add a row nor rename the user, so the
// first run's Pat stays the only user.
TEST(Test1, DatabaseWithAUserAlreadyKeepsIt) {
    SuiteMachine machine;
    ASSERT_TRUE(Registry::SetString(RegistryKeys::kUserInfo, RegistryKeys::kUserName, "Pat"));
    EXPECT_EQ(Test1(nullptr, nullptr, machine.SetupFolderText()), 1);
    ASSERT_TRUE(Registry::SetString(RegistryKeys::kUserInfo, RegistryKeys::kUserName, "Sam"));

    EXPECT_EQ(Test1(nullptr, nullptr, machine.SetupFolderText()), 1);

    ExpectOnlyDefaultUser(machine.Database(), "Pat");
}

TEST(InstallShieldInstallConduit, LeavesTheDataSourceTheDefaultUserAndTheDriverEntry) {
    SuiteMachine machine;
    machine.SetUsers({"Ann", "O'Brien"});
    ASSERT_TRUE(DataSource::Remove(DataSource::MainName));
    const QString driverList = DriverListInForce();
    // The test needs the SQLite3 driver already registered; a missing UsageCount counts as 0, so a
    // first registration would read back 1.
    const auto driverBefore = IniValue(driverList, "SQLite3", "Driver");
    ASSERT_TRUE(driverBefore);
    const int usageBefore = IniValue(driverList, "SQLite3", "UsageCount").value_or("0").toInt();
    BoxWatcher watcher;
    // Of the two handheld users, the watcher picks O'Brien in the dialog, and that name is what
    // the user table must hold afterwards.
    watcher.userToChoose = "O'Brien";

    EXPECT_EQ(InstallShieldInstallConduit(InteractiveWindow(), nullptr, machine.SetupFolderText()), 1);

    EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), machine.SetupFolder() + "/LumoraDB.mdb");
    ExpectOnlyDefaultUser(machine.Database(), "O'Brien");
    // The driver was registered once more (inquiry, then complete), under the library it had.
    EXPECT_EQ(IniValue(driverList, "SQLite3", "UsageCount"), QString::number(usageBefore + 1));
    EXPECT_EQ(IniValue(driverList, "SQLite3", "Driver"), driverBefore);
}
