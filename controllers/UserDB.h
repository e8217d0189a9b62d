#pragma once

#include "PageTable.h"

// The user setup page: up to five users with name, goal, salutation and birth date. The cursor always
// holds only the shown user (right after a deletion, the whole table); the salutation and the birth
// date live beside the user in UserMoreInfoDB. The user chosen here becomes the current user of every
// other page.
class CUserSetup : public CPageTable {
public:
    CUserSetup();

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Add(const PageSource& source, PageDocument& document) override;
    void Delete(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    // The goal a new user starts with.
    static QString DefaultGoal();
    static constexpr int kMaxUsers = 5;
    static constexpr int kMaxNameLength = 20;
    static constexpr int kMaxGoalLength = 4096;

private:
    void OpenUser(int id);
    bool NameTakenByAnother(const QString& name, int ownId);
    // Writes the salutation and birth date beside the user, on this cursor's connection.
    bool StoreMoreInfo(int id, const QDate& birth, int salutation);
};

// Removes everything of user `user` from the connected database, in one transaction: the daily sheets,
// the meal lists, the measurements with their photos (the files go only once the rows are gone), the
// salutation and birth date, and, when asked, the user row itself. Vitals and sleep stay.
// True when all of it was removed; on failure nothing is.
bool DeleteUserData(CPageTable& cursor, int user, bool withUserRow);
// The rows of DeleteUserData, inside a transaction the caller holds on the cursor's connection. The photo
// files of the removed measurements (paths under the home) are added to photos, for the caller to remove
// once it has committed. False, with the cursor's LastWriteStatus, when a statement failed.
bool DeleteUserRecords(CPageTable& cursor, int user, bool withUserRow, QStringList& photos);
