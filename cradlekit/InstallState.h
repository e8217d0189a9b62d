#pragma once

#include <QString>

// What the library remembers between the setup's calls.
namespace InstallState {

// The window of the interactive setup (set by the entry points that receive one); null for an unattended
// setup, which shows no Select User dialog.
void SetParentWindow(void* window);
void* ParentWindow();

// The folder the setup entry point was started from; the Select User dialog loads the install aide there.
void SetSetupFolder(const QString& folder);
QString SetupFolder();

// The handheld user chosen in the Select User dialog; empty until one is chosen.
void SetChosenUser(const QString& name);
QString ChosenUser();

} // namespace InstallState
