/*
 * Keeps the setup's parent window, setup folder and chosen handheld user in file-local globals,
 * each written and read through one setter and getter pair.
 */
#include "InstallState.h"

namespace {

void* g_parentWindow = nullptr;
QString g_setupFolder;
QString g_chosenUser;

} // namespace

namespace InstallState {

void SetParentWindow(void* window) {
    g_parentWindow = window;
}
void* ParentWindow() {
    return g_parentWindow;
}

void SetSetupFolder(const QString& folder) {
    g_setupFolder = folder;
}
QString SetupFolder() {
    return g_setupFolder;
}

void SetChosenUser(const QString& name) {
    g_chosenUser = name;
}
QString ChosenUser() {
    return g_chosenUser;
}

} // namespace InstallState
