#pragma once

// Symbols that must be shared between the program and plug-in libraries
// (exception classes, so that a throw in one module is caught in another).
#define LV_EXPORT __attribute__((visibility("default")))
