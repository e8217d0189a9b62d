// The start-up recovery of backup mode on every state a run can leave the photo folders in, and on the
// states it must leave alone: it puts the live photos back into images, loses no photo on the way, and
// clears the registry only once the live photos are back.
#include "BackupMode.h"
#include "CycleFixture.h"
#include "FakePage.h"
#include "PageTable.h"
#include "ProcessState.h"
#include "Registry.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

namespace {

using Files = QMap<QString, QByteArray>;

const char* const kInfoKey = "Software\\Microsoft\\Windows\\CurrentVersion\\LumxInfo1";
const QString kName = "LumxBKAnna_2_7_3_2006";
const Files kLive = {{"not.jpg", "placeholder"}, {"1020.jpg", "live photo"}};
const Files kKept = {{"not.jpg", "placeholder"}, {"2020.jpg", "photo of the backup"}};
const Files kNone;

void Put(const QString& folder, const Files& files) {
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(folder + '/' + it.key());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

TEST(BackupRecovery, TheNextStartPutsTheLivePhotosBackOrLeavesEverythingAsItIs) {
    const struct {
        const char* name;
        Files images, aside, named; // images, tmpBkImages and the backup's own folder before the start
        QString userInfo;           // the registry's backup name
        bool otherHome = false;     // the registry names another home
        bool running = false;       // a Korvel that shows the backup still runs in this home
        Files imagesAfter, namedAfter;
        bool recovered; // registry cleared, no box
    } cases[] = {
        {"both folders swapped", kKept, kLive, kNone, kName, false, false, kLive, kKept, true},
        {"the backup had no photo folder",
         {{"not.jpg", "placeholder"}},
         kLive,
         kNone,
         kName,
         false,
         false,
         kLive,
         {{"not.jpg", "placeholder"}},
         true},
        {"ended between the two moves", kNone, kLive, kKept, kName, false, false, kLive, kKept, true},
        {"ended before anything moved", kLive, kNone, kKept, kName, false, false, kLive, kKept, true},
        {"a folder in the way of the backup's photos",
         kKept,
         kLive,
         {{"x.jpg", "x"}},
         kName,
         false,
         false,
         kKept,
         {{"x.jpg", "x"}},
         false},
        {"no backup name kept", kKept, kLive, kNone, "", false, false, kKept, kNone, false},
        {"another home's backup", kKept, kLive, kNone, kName, true, false, kKept, kNone, false},
        {"a running Korvel shows the backup", kKept, kLive, kNone, kName, false, true, kKept, kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        QDir(db.Home() + "/images").removeRecursively();
        Put(db.Home() + "/images", c.images);
        if (c.images.isEmpty())
            QDir(db.Home() + "/images").removeRecursively();
        if (!c.aside.isEmpty())
            Put(db.Home() + "/tmpBkImages", c.aside);
        if (!c.named.isEmpty())
            Put(db.Home() + '/' + kName, c.named);
        Registry::UseFile(db.Home() + "/registry.ini");
        Registry::SetInt(kInfoKey, "IsBkMode", 1);
        Registry::SetString(kInfoKey, "UserInfo", c.userInfo);
        Registry::SetString(kInfoKey, "BkHome", c.otherHome ? "/somewhere/else" : QDir::current().canonicalPath());
        QLockFile running(db.Home() + "/res/BackupMode.lock");
        if (c.running) {
            ASSERT_TRUE(running.tryLock(0));
        }
        RecordingDialogs dialogs;
        Dialogs::Install(&dialogs);

        ProcessState::Reset();
        CBackupMode::InstallStartupRecovery();
        {
            CPageTable start("UserDB", "");
            EXPECT_TRUE(start.IsConnected());
        }
        ProcessState::SetStartupRecovery(nullptr);
        Dialogs::Install(nullptr);

        EXPECT_EQ(CycleFixture::FolderFiles(db.Home() + "/images"), c.imagesAfter);
        EXPECT_EQ(CycleFixture::FolderFiles(db.Home() + '/' + kName), c.namedAfter);
        // Whatever happened, the live photos are in images or still aside: none is lost.
        const Files aside = CycleFixture::FolderFiles(db.Home() + "/tmpBkImages");
        EXPECT_TRUE(c.imagesAfter == kLive ? aside.isEmpty() : aside == kLive);
        EXPECT_EQ(Registry::GetInt(kInfoKey, "IsBkMode"), c.recovered ? 0 : 1);
        const bool told = !c.recovered && !c.otherHome && !c.running;
        ASSERT_EQ(dialogs.boxes.size(), told ? 1 : 0);
        if (told) {
            EXPECT_EQ(dialogs.boxes[0].text, "Failed to restore normal mode");
            EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Error);
        }
    }
}

} // namespace
