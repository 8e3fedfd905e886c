#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The standard services of the authoring program, registered in the
// interface factory under the program's module: creators for memory,
// resource and container streams, change notifiers, GUID lists, error
// counters, progress, bitmaps and balloon hints; singletons for the named
// folders, the timers, the image list, the folder history and the
// don't-show-again dialog.
void RegisterBaseInterfaces();
// The named folders of the authoring program, without owner: "HomeDir"
// (the program's data folder: share/lumivox/ when installed, else the
// program folder), "IconDir", "MenuDir", "DataDir" (the data folder
// followed by "Icons", "Menu" and "DataDir"), "ProjectDir" (the user's
// documents folder, GetDocumentsPath) and "BaseDir" (the current folder
// at start).
void RegisterDefaultDirs();

// The menu program's variant: the same creators; of the singletons only
// the named folders, the timers and the image list.
void RegisterMenuBaseInterfaces();
// The menu program's only default folder: "BaseDir", the current folder.
void RegisterMenuDefaultDirs();

// The registration units, placed after every other unit of the program:
// "RegisterBaseInterfaces" of the authoring program and
// "RegisterLumivoxBaseApplicationInterfaces" of the menu program. Their
// initialisation registers the services and the default folders.
const UnitEntry &BaseInterfacesUnit();
const UnitEntry &MenuBaseInterfacesUnit();

} // namespace lumivox
