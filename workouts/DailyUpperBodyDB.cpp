/*
 * Sets up the shared strength-sheet flow for upper-body days. It gives the flow five body parts,
 * the group-0 exercise query sorted by muscle, then name, and a default end of 6:46. Unlike the
 * lower-body sheet, it reports date failures and uses a final rest of 0.
 */
#include "DailyUpperBodyDB.h"

const StrengthSheetTraits& CDailyExec1Sheet::Traits() {
    static const StrengthSheetTraits traits{
        .flow =
            {.realTable = "DailyUpperBodyDB",
             .workTable = "tmpUpperBodyDB",
             .defaultFilter = " where category = 0 And UserID = 0",
             .dayType = WorkoutCalendar::UpperBodyDay,
             .title = " Daily Upper Body Exercise - Korvel",
             .fetchFailed = "Could not retrive Record",
             .reportsDateFailure = true,
             .pendingAlwaysActual = false,
             .columns =
                 {.day = 1, .date = 2, .start = 3, .end = 4, .category = 11, .note = 12, .attribute = 14, .user = 15}},
        .bodyParts = 5,
        .exerciseQuery = "Select * from ExSetupDB where ExGroup=0 ORDER BY ExMuscle,ExName",
        .weightQuery = "Select Weights,ID from WeightsDB order by weights",
        .defaultEnd = QTime(6, 46),
        .lastBodyPartLastRest = 0, // Biceps end without a rest
        .regroupButton = "fire_onload",
    };
    return traits;
}

// The constructor only passes these traits to CStrengthSheet, which does all the work.
CDailyExec1Sheet::CDailyExec1Sheet() : CStrengthSheet(Traits()) {}
