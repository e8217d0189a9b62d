#pragma once

// users/: who the pages are for: this user setup page and the start page, which creates the default user.
// Removing a user's records is in data/UserRecords.h, shared with a new cycle.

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
