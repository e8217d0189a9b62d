#include "PageRules.h"

namespace PageRules {

const QStringList& HookupFormIds() {
    static const QStringList ids{
        "ExSetup", "UserSetup", "MealSetup", "MeasurementSheet", "DailyMealSheet", "DailyExec1Sheet", "DailyExec2Sheet",
        "DailyAeroSheet", "UpperBodyReport", "LowerBodyReport", "AerobicsReport", "DailyMealReport", "DailyMeasReport",
        "WeightSheet", "start", "ChartReport", "ImageReport", "NewCycle", "IrrMeasurementSheet", "SleepSheet",
        "SleepChartReport", "VitalChartReport", "VitalMeasReport", "SleepMeasReport",
        // Pages added since, at the end so that the positions above keep their meaning.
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
    static const QStringList ids = [] {
        QStringList list = LoadFormIds();
        list.removeAll("start");
        return list;
    }();
    return ids;
}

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
    const int position = HookupFormIds().indexOf(formId);
    switch (position) {
    case 0:
    case 1:
    case 2:
    case 13:
        return {"AllUserCtrl", "ExGroup", "ExMuscle", "type", "usdacoll", "usda_category"};
    case 3:
        return {"unit1", "unit2", "measureno", "AllUserCtrl"};
    case 4:
        return {"category", "type", "day", "AllUserCtrl", "hours", "minutes", "amorpm", "unit"};
    case 5:
    case 6:
        return {"bodypart", "category", "day", "set1to5", "set6", "AllUserCtrl", "status"};
    case 7:
        return {"category", "day", "AllUserCtrl", "status"};
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return {"day", "AllUserCtrl", "mealsupplement"};
    case 15:
        return {"AllUserCtrl", "CompareOn"};
    case 16:
    case 20:
    case 21:
        return {"AllUserCtrl"};
    case 17:
        return {"AllUserCtrl", "backup"};
    case 18:
    case 19:
        return {"measureno", "AllUserCtrl"};
    case 22:
    case 23:
        return {"AllUserCtrl", "day"};
    case 25: // ProgressReport (24, DatabaseCopies, and 26, ExchangeSheet, read their lists only on a click)
        return {"AllUserCtrl", "measure", "exercise"};
    default: // "start", and pages without a known form
        return {};
    }
}

} // namespace PageRules
