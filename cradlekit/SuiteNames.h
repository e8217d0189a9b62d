#pragma once

// The file names of the synchronisation suite and of the handheld side's files on this platform.
namespace SuiteNames {

inline constexpr char kCondMgrLibrary[] = "libCondMgr.so";
inline constexpr char kHsApiLibrary[] = "libHsApi.so";
inline constexpr char kInstAideLibrary[] = "libInstAide.so";

// The conduit and the notifier are shared libraries here too; the handheld file keeps its name.
inline constexpr char kConduitLibrary[] = "libLumoraDB.so";
inline constexpr char kNotifierLibrary[] = "libLumoraNotify.so";
inline constexpr char kHandheldFile[] = "Lumora.prc";

// The conduit's registration, as the setup entry point makes it.
inline constexpr char kCreator[] = "Lumx";
inline constexpr char kConduitDirectory[] = "Lumora";
inline constexpr char kDisplayName[] = "Lumora (Version 2.0c)";
inline constexpr int kConduitPriority = 2;
inline constexpr char kConduitInformation[] = "Conduit for Lumora Version 2.0c";

} // namespace SuiteNames
