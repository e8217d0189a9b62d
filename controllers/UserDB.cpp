/*
 * Constructs the user setup page over UserDB with an empty clause string.
 */
#include "UserDB.h"

CUserSetup::CUserSetup() : CPageTable("UserDB", "") {}
