/*
 * Owns every page controller, each under the form id it serves, all built in one fixed order in
 * the constructor. ForForm and the header's Find scan the list from the front and return the first
 * match as a borrowed pointer. All hands out the same pointers in construction order. The
 * destructor tears the list down from the back, so each controller goes while the ones built
 * before it still exist.
 */
#include "ControllerSet.h"

#include "AerobicsReport.h"
#include "ChartReport.h"
#include "DailyAerobicsDB.h"
#include "DailyLowerBodyDB.h"
#include "DailyMealReport.h"
#include "DailyMealsDB.h"
#include "DailyUpperBodyDB.h"
#include "DatabaseCopies.h"
#include "ExSetupDb.h"
#include "ExchangeSheet.h"
#include "ImageReport.h"
#include "IrrMeasurement.h"
#include "MealsDB.h"
#include "MeasReport.h"
#include "MeasurementDB.h"
#include "NewCycle.h"
#include "ProgressReport.h"
#include "Sleep.h"
#include "SleepChart.h"
#include "SleepMeasReport.h"
#include "UBLBReport.h"
#include "UserDB.h"
#include "VitalChart.h"
#include "VitalMeasReport.h"

ControllerSet::ControllerSet() {
    // Each id is converted from Latin-1 and paired with its controller, and the set takes
    // ownership of the controller.
    auto add = [this](const char* formId, std::unique_ptr<CPageTable> controller) {
        m_controllers.emplace_back(QString::fromLatin1(formId), std::move(controller));
    };
    // Lookups return the first match, so a repeated id or controller type added later in this list
    // would never be reached.
    add("ExSetup", std::make_unique<CExSetupDb>());
    add("UserSetup", std::make_unique<CUserSetup>());
    add("MealSetup", std::make_unique<CMealSetup>());
    add("MeasurementSheet", std::make_unique<CMeasurementSheet>());
    add("DailyMealSheet", std::make_unique<CDailyMealSheet>());
    add("DailyAeroSheet", std::make_unique<CDailyAeroSheet>());
    // One class serves two forms here, and Find<CBodyReport> returns the upper-body one because it
    // comes first.
    add("UpperBodyReport", std::make_unique<CBodyReport>(CBodyReport::UpperBody));
    add("LowerBodyReport", std::make_unique<CBodyReport>(CBodyReport::LowerBody));
    add("AerobicsReport", std::make_unique<CAerobicsReport>());
    add("DailyMealReport", std::make_unique<CDailyMealReport>());
    add("DailyExec1Sheet", std::make_unique<CDailyExec1Sheet>());
    add("DailyExec2Sheet", std::make_unique<CDailyExec2Sheet>());
    add("DailyMeasReport", std::make_unique<CDailyMeasReport>());
    add("ChartReport", std::make_unique<CChartReport>());
    add("ImageReport", std::make_unique<CImageReport>());
    add("NewCycle", std::make_unique<CNewCycle>());
    add("IrrMeasurementSheet", std::make_unique<CIrrMeasurementSheet>());
    add("SleepSheet", std::make_unique<CSleepSheet>());
    add("SleepChartReport", std::make_unique<CSleepChartReport>());
    add("VitalChartReport", std::make_unique<CVitalChartReport>());
    add("VitalMeasReport", std::make_unique<CVitalMeasReport>());
    add("SleepMeasReport", std::make_unique<CSleepMeasReport>());
    add("DatabaseCopies", std::make_unique<CDatabaseCopies>());
    add("ProgressReport", std::make_unique<CProgressReport>());
    add("ExchangeSheet", std::make_unique<CExchangeSheet>());
}

ControllerSet::~ControllerSet() {
    // Popping from the back destroys the controllers in reverse construction order, an order the
    // vector's own destructor does not specify.
    while (!m_controllers.empty())
        m_controllers.pop_back();
}

// The id must match exactly and with the same case, and an unknown id yields nullptr.
CPageTable* ControllerSet::ForForm(const QString& formId) const {
    for (const auto& entry : m_controllers)
        if (entry.first == formId)
            return entry.second.get();
    return nullptr;
}

// The set keeps ownership of these pointers, and they are valid only while the set lives.
std::vector<CPageTable*> ControllerSet::All() const {
    std::vector<CPageTable*> all;
    for (const auto& entry : m_controllers)
        all.push_back(entry.second.get());
    return all;
}
