/*
 * Sets up the shared strength-sheet flow for lower-body days. It gives the flow its tables,
 * filter, title and row column positions, four body parts, and the group-1 exercise query sorted
 * by muscle, then name. It also supplies the weight list, a default end of 6:42, and a last rest
 * value of 2 for the last body part.
 */
#include "DailyLowerBodyDB.h"

const StrengthSheetTraits& CDailyExec2Sheet::Traits() {
    static const StrengthSheetTraits traits{
        .flow =
            {.realTable = "DailyLowerBodyDB",
             .workTable = "tmpLowerBodyDB",
             .defaultFilter = " where category = 0 and UserID =0",
             .dayType = WorkoutCalendar::LowerBodyDay,
             .title = " Daily Lower Body Exercise  - Korvel",
             .fetchFailed = "Could not Retrive record",
             .reportsDateFailure = false,
             .pendingAlwaysActual = false,
             .columns =
                 {.day = 1, .date = 2, .start = 3, .end = 4, .category = 11, .note = 12, .attribute = 14, .user = 15}},
        .bodyParts = 4,
        .exerciseQuery = "Select * from ExSetupDB where ExGroup=1 ORDER BY ExMuscle, ExName",
        .weightQuery = "Select weights,ID from WeightsDB order by weights",
        .defaultEnd = QTime(6, 42),
        .lastBodyPartLastRest = 2,
        .regroupButton = "fire_onload",
    };
    return traits;
}

// The constructor only passes these traits to CStrengthSheet, which does all the work.
CDailyExec2Sheet::CDailyExec2Sheet() : CStrengthSheet(Traits()) {}
