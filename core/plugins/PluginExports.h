#pragma once

// The binary interface between a program and the modules it loads, the
// same on both sides. A plug-in library (".plg") and a plug-in package
// export these functions with C linkage; every export is optional.
//
// Each export answers null when it succeeded, else its failure message as
// UTF-8 text that stays valid until the next call into the module. No
// exception ever crosses an export: a module wraps its work in
// GuardedExport(), which turns a failure into that message.

#include "core/base/CoreStrings.h"
#include "core/object/AfterInitialization.h"
#include "core/object/InterfaceFactoryInt.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

// Marks a function that a module exports to the program.
#define LV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace lumivox {

using TPluginExportResult = const char *;

// Plug-in libraries. The factories are the program's (null at unload): a
// library keeps them in its own holders and registers its services there
// under its own module handle.
inline constexpr const char *ExportSetInterfaceFactory = "SetInterfaceFactory";
inline constexpr const char *ExportSetPluginFactory = "SetPluginFactory";
inline constexpr const char *ExportSetLanguage = "SetLanguage";
inline constexpr const char *ExportGetAfterInitialization = "GetAfterInitialization";
inline constexpr const char *ExportProcessCommandLine = "ProcessCommandLine";
inline constexpr const char *ExportDeinitPlugin = "DeinitPlugin";

using TSetInterfaceFactoryExport = TPluginExportResult (*)(IInterfaceFactory *factory) noexcept;
using TSetPluginFactoryExport = TPluginExportResult (*)(IPluginInterfaceFactory *factory) noexcept;
// A Windows locale identifier (1031 for German).
using TSetLanguageExport = TPluginExportResult (*)(std::int32_t languageId) noexcept;
// Hands out the library's after-initialization list with one reference
// that the program gives back (null when the library has none).
using TGetAfterInitializationExport = TPluginExportResult (*)(IAfterInitialization **list) noexcept;
using TDeinitPluginExport = TPluginExportResult (*)() noexcept;

// Plug-in packages. A package shares the program's core: it is loaded,
// then initialised (its registrar classes enter the program's class
// registry by name), and finalised before it is unloaded.
inline constexpr const char *ExportInitializePackage = "InitializePackage";
inline constexpr const char *ExportFinalizePackage = "FinalizePackage";
inline constexpr const char *ExportRegisterPluginsClassname = "RegisterPluginsClassname";

using TInitializePackageExport = TPluginExportResult (*)() noexcept;
using TFinalizePackageExport = TPluginExportResult (*)() noexcept;
// The class names of the package's registrars, separated by CR LF.
using TRegisterPluginsClassnameExport = TPluginExportResult (*)(QString *classNames) noexcept;

namespace detail {
// One per module: the text of the last failed export.
static inline std::string &lastExportFailure()
{
    static std::string text;
    return text;
}
} // namespace detail

// Runs body and answers null, or the failure message when it throws.
template <class Body>
TPluginExportResult GuardedExport(Body &&body) noexcept
{
    try {
        body();
        return nullptr;
    } catch (const std::exception &e) {
        detail::lastExportFailure() = e.what();
    } catch (...) {
        // Not swallowed: the loader receives the failure as the answer and
        // logs it; an exception without a text is named by the fallback.
        detail::lastExportFailure().clear();
    }
    if (detail::lastExportFailure().empty()) detail::lastExportFailure() = CoreStrings::PluginUnknownFailure.text().toStdString();
    return detail::lastExportFailure().c_str();
}

} // namespace lumivox
