#pragma once

// meals/: the meal pages: the meal setup (MealsDB, the meals and their foods) and this daily meal sheet.
// The day tables' columns are in data/MealDayTables.h, shared with the meal report (reports/) and the
// meal reminders (desktop/).

#include "PageTable.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <memory>

// The daily meal sheet: what one user plans to eat (Plan) and ate (Actual) on one day of the cycle. A
// day has six intervals of regular meals and six of supplements, each with a time and a list of
// catalogue foods. One day is one row of DailyMealsDB with its two food-list rows (MealExtDB, one per
// kind) and its portion row (MealPortionsDB); the three are always written together.
//
// The intervals live in memory from the display of a day until Save: time and food edits touch only
// the models, and Cancel, leaving or a "No" to the save question drop them.
class CDailyMealSheet : public CPageTable {
public:
    static constexpr int kIntervals = 6;
    static constexpr int kKinds = 2; // 0 regular meals, 1 supplements
    // A food list column holds 512 bytes with the terminator.
    static constexpr int kMaxListLength = 511;
    static constexpr int kMaxNoteLength = 4095;

    // One kind's intervals. id is the kind's MealExtDB key, 0 while the kind has no list row.
    struct Kind {
        int id = 0;
        std::array<QTime, kIntervals> times;
        std::array<QString, kIntervals> lists; // "12,7,12,"
    };

    // One day as the three tables hold it.
    struct Day {
        quint8 user = 0;
        quint8 day = 1;
        quint8 category = 0;
        QDate date;
        int water = 10;
        std::array<int, 3> portions{};   // protein, carbohydrate, vegetable
        std::array<int, 2> keptValues{}; // the handheld's two values, written back as found
        QString note;
        std::array<Kind, kKinds> kinds;
    };

    // What the sheet asks of the meal reminders after a day was stored: the pending reminder is
    // cancelled at once and today's reminders planned a second later. The reminders set both; while
    // they are unset a store asks nothing.
    struct ReminderHooks {
        std::function<void()> cancelPending;
        std::function<void()> plan;
    };
    ReminderHooks reminders;

    CDailyMealSheet();
    ~CDailyMealSheet() override;

    int Save(const PageSource& source, PageDocument& document) override;
    void Cancel(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;
    void RadioSim(const PageSource& source, PageDocument& document) override;
    void RemoveFromInterval(const PageSource& source, PageDocument& document) override;
    void AddToInterval(const PageSource& source, PageDocument& document) override;

    // The interval (1 to 5) whose time is not later than that of the interval with foods before it, or
    // 0 when the kind's times are in order. Intervals without foods do not count.
    static int TimeOrderError(const Kind& kind);
    // The default interval times of a day made from nothing: 08:00 to 18:00, two hours apart.
    static std::array<QTime, kIntervals> DefaultTimes();

private:
    // --- The flow (DailyMealsDB.cpp) ---
    void ShowKeys(PageDocument& page);
    // The day of (m_user, m_day, m_category): the stored one, or one made now. False when it could be
    // neither read nor made; the page then still shows what it showed.
    bool OpenDay(PageDocument& page);
    // A change of day, category or user; the page already shows the chosen value.
    void ChangeDay(PageDocument& page, const QString& name, const QString& chosen);
    void ChangeKind(PageDocument& page, const QString& chosen);
    void Revert(PageDocument& page, const QString& name);
    // Shows the interval and says so to the page's radios.
    void SelectInterval(PageDocument& page, int interval);
    void ShowRadio(PageDocument& page);
    // Save on a Yes to a save question; true when the day was stored.
    bool SaveAnswered(PageDocument& page);
    void ReplanReminders();

    // --- The page (DailyMealsDBPage.cpp) ---
    void FillMealList(PageDocument& page, int kind);
    void Display(PageDocument& page, const Day& day);
    void ShowInterval(PageDocument& page);
    void ShowTotals(PageDocument& page);
    void WriteIntervalState(PageDocument& page);
    void StoreShownTime(PageDocument& page);
    // The day on the page with the shown keys and the models; false (with the message shown) when the
    // page holds what cannot be stored.
    bool ReadPage(PageDocument& page, Day& day);
    // Water, portions and note as the page holds them.
    void ReadFigures(PageDocument& page, Day& day);
    static int PageInt(PageDocument& page, const QString& name);

    // --- The tables (DailyMealsDBStore.cpp) ---
    void OpenCursor();
    // The day at the cursor with its side rows.
    std::optional<Day> ReadShownDay();
    // A DailyMealsDB row (table columns from 1) with its side rows.
    Day DayFromRow(const CRow& row);
    quint8 DayToShow();
    // Makes the day that has no row yet (and, for an Actual, its Plan first) and stores it.
    bool CreateDay(PageDocument& page);
    std::optional<Day> Template();
    QDate DateOfDay(quint8 day);
    // The rowid of the user's row of that day and category, 0 when there is none.
    qint64 RowOf(quint8 day, quint8 category);
    QString PlanNote();
    // Writes the day into the three tables in one transaction: all of it or nothing.
    bool StoreDay(const Day& day);
    // The writes of one day, inside the caller's transaction.
    bool WriteDay(const Day& day);
    bool WriteDayRow(const Day& day, const QString& note);
    bool WriteList(const Day& day, int kind);
    bool WritePortions(const Day& day);

    std::array<Kind, kKinds> m_kinds;
    quint8 m_user = 0;
    quint8 m_day = 1;
    quint8 m_category = 0;
    int m_kind = 0;
    int m_interval = 0;
    bool m_firstLoad = true;
    // Owns the reminder re-plan timer, so that a timer still pending when the sheet goes never runs.
    std::unique_ptr<QObject> m_timerContext;
};
