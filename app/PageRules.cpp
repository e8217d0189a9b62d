/*
 * Holds the fixed name lists that decide which forms, clickable elements and selects are wired to
 * controllers. Each list is a function-local static built on its first call, so callers get a
 * reference that stays valid for the program's life. SelectsFor alone answers a copy, looked up by
 * form id in a table built the same way.
 */
#include "PageRules.h"

#include <QHash>

namespace PageRules {

// Holds the same 27 ids as LoadFormIds, only in another order, so a form added to one list is not
// added to the other by itself.
const QStringList& HookupFormIds() {
    static const QStringList ids{
        "ExSetup", "UserSetup", "MealSetup", "MeasurementSheet", "DailyMealSheet", "DailyExec1Sheet", "DailyExec2Sheet",
        "DailyAeroSheet", "UpperBodyReport", "LowerBodyReport", "AerobicsReport", "DailyMealReport", "DailyMeasReport",
        "WeightSheet", "start", "ChartReport", "ImageReport", "NewCycle", "IrrMeasurementSheet", "SleepSheet",
        "SleepChartReport", "VitalChartReport", "VitalMeasReport", "SleepMeasReport",
        // Pages added since.
        "DatabaseCopies", "ProgressReport", "ExchangeSheet"};
    return ids;
}

const QStringList& LoadFormIds() {
    static const QStringList ids{
        "ExSetup", "UserSetup", "MealSetup", "MeasurementSheet", "DailyMealSheet", "DailyAeroSheet", "UpperBodyReport",
        "LowerBodyReport", "AerobicsReport", "DailyMealReport", "DailyExec1Sheet", "DailyExec2Sheet", "DailyMeasReport",
        "ChartReport", "ImageReport", "NewCycle", "IrrMeasurementSheet", "SleepSheet", "SleepChartReport",
        "VitalChartReport", "VitalMeasReport", "SleepMeasReport", "start", "WeightSheet",
        // Pages added since.
        "DatabaseCopies", "ProgressReport", "ExchangeSheet"};
    return ids;
}

const QStringList& ClickFormIds() {
    // Built once from LoadFormIds with every "start" removed, so it holds 26 ids and follows any
    // change made to the load list.
    static const QStringList ids = [] {
        QStringList list = LoadFormIds();
        list.removeAll("start");
        return list;
    }();
    return ids;
}

// Order matters here: with kNamedFrom at 8, the first eight names (Add to cancel) get listeners
// only on image inputs, and from before_unload on, on any element. Inserting a name early moves
// another name across that line.
const QStringList& ClickableNames() {
    static const QStringList names{
        "Add",          "Save",       "First",         "Prev",           "Next",
        "Last",         "delete",     "cancel",        "before_unload",  "vc_msg",
        "ab_dlg",       "bk_changed", "utilities_dlg", "Browse",         "Show",
        "DelImg",       "prevpage",   "nextPage",      "CreateNewCycle", "View",
        "Restore",      "copyusda",   "blnUSDAButton", "radioSim",       "RemoveFromInterval",
        "AddToInterval", "Export",     "Import",        "CancelImport"};
    return names;
}

QStringList SelectsFor(const QString& formId) {
    // By form id, so that a page added to the lists above cannot take over another page's selects. Pages not
    // named here ("start", Database Copies, Export / Import, unknown forms) read their lists only on a click.
    static const QHash<QString, QStringList> selects = [] {
        // These lists are shared by forms that have the same selects, and each list's order is the
        // order its selects are attached in.
        const QStringList setup{"AllUserCtrl", "ExGroup", "ExMuscle", "type", "usdacoll", "usda_category"};
        const QStringList strength{"bodypart", "category", "day", "set1to5", "set6", "AllUserCtrl", "status"};
        const QStringList dayReport{"day", "AllUserCtrl", "mealsupplement"};
        const QStringList users{"AllUserCtrl"};
        const QStringList entryReport{"AllUserCtrl", "day"};
        const QStringList entrySheet{"measureno", "AllUserCtrl"};
        return QHash<QString, QStringList>{
            {"ExSetup", setup},
            {"UserSetup", setup},
            {"MealSetup", setup},
            {"WeightSheet", setup},
            {"MeasurementSheet", {"unit1", "unit2", "measureno", "AllUserCtrl"}},
            {"DailyMealSheet", {"category", "type", "day", "AllUserCtrl", "hours", "minutes", "amorpm", "unit"}},
            {"DailyExec1Sheet", strength},
            {"DailyExec2Sheet", strength},
            {"DailyAeroSheet", {"category", "day", "AllUserCtrl", "status"}},
            {"UpperBodyReport", dayReport},
            {"LowerBodyReport", dayReport},
            {"AerobicsReport", dayReport},
            {"DailyMealReport", dayReport},
            {"DailyMeasReport", dayReport},
            {"ChartReport", {"AllUserCtrl", "CompareOn"}},
            {"ImageReport", users},
            {"SleepChartReport", users},
            {"VitalChartReport", users},
            {"NewCycle", {"AllUserCtrl", "backup"}},
            {"IrrMeasurementSheet", entrySheet},
            {"SleepSheet", entrySheet},
            {"VitalMeasReport", entryReport},
            {"SleepMeasReport", entryReport},
            {"ProgressReport", {"AllUserCtrl", "measure", "exercise"}},
        };
    }();
    // QHash::value answers an empty list for an id missing from the table, such as "start", so
    // that page gets no select listeners at hook-up.
    return selects.value(formId);
}

} // namespace PageRules
