#pragma once

// Symbols that must be shared between the program and the modules it loads:
// exception classes, so that a throw in one module is caught in another,
// and the small class API that plug-in packages link against (the object
// root, metaclasses, the plug-in class registry and the class registry by
// name). The programs export these from their executable; see
// cmake/core-api.list.
#define LV_EXPORT __attribute__((visibility("default")))
