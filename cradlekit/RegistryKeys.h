#pragma once

// Registry values the installer shares with the setup program and with Korvel.
namespace RegistryKeys {

// Where the setup records Korvel's install folder; the uninstaller reads it back.
inline constexpr char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Korvel.exe";
inline constexpr char kAppPathsFolder[] = "Path";

// The name Test1 gives the default user.
inline constexpr char kUserInfo[] = "Software\\Microsoft\\Windows\\CurrentVersion\\LumxInfo1";
inline constexpr char kUserName[] = "UserName";

} // namespace RegistryKeys
