#pragma once

#include "PageTable.h"

#include <QStringList>
#include <functional>

// The exercise catalogue page: the exercises of one group (upper body, lower body, aerobics) and, for
// the two weight-training groups, one muscle group at a time, with name and description. No delete.
class CExSetupDb : public CPageTable {
public:
    enum Group { UpperBody = 0, LowerBody = 1, Aerobics = 2 };
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxHelpLength = 4096;

    CExSetupDb();

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Add(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    // The muscle groups of a group, in the order of their codes (none for aerobics).
    static QStringList MuscleNames(int group);

private:
    struct Selection {
        int group = 0;
        int muscle = 0;
    };
    Selection PageSelection(PageDocument& document) const;
    static QString FilterOf(const Selection& selection, const char* where = " where");
    void FillExerciseList(PageDocument& document, const QString& filter);
    void ShowGroup(const PageSource& source, PageDocument& document, const QString& where);
    void SetMuscleSelector(PageDocument& document, int group);
    // Offers to save unsaved edits before the page shows something else; false when the user cancelled.
    // `restore` puts what the edits belong to back into the page, `reapply` the user's new choice.
    bool OfferSave(const PageSource& source, PageDocument& document, const std::function<void()>& restore,
                   const std::function<void()>& reapply);

    Selection m_shown; // the group and muscle whose exercises the page shows
};
