/*
 * Binds CExSetupDb to ExSetupDB, filtered to ExGroup 0 and ExMuscle 0.
 */
#include "ExSetupDb.h"

CExSetupDb::CExSetupDb() : CPageTable("ExSetupDB", " where ExGroup = 0 AND ExMuscle = 0") {}
