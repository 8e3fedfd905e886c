#pragma once

#include "core/settings/PropertiesList.h"

namespace lumivox {

// The program-wide settings list. Units that own settings add their class
// at start-up (AddClass with the class as key and the category
// "Grundeinstellungen"); the options dialog edits them page by page.
class TProgramProperties : public TPropertiesList {
    LV_CLASS(TProgramProperties, TPropertiesList)
};

// The settings unit's start: creates the program-wide list and adds it to
// the object plug-ins of the program's module (unless an object of that
// class name is there), and queues the loading of the stored settings.
void CreateProgramProperties();
// The settings unit's end: frees the list.
void FreeProgramProperties();

// The first TProgramProperties among the object plug-ins of the calling
// module; null when there is none.
TProgramProperties *GetProgramProperties(ModuleHandle module = thisModuleHandle());

// The product key of IApplicationInfo followed by "ProgProperties" and the
// running program's file name.
QString GetProgPropertiesKey();
// Reads the stored settings into the program-wide list: the machine's
// values first, the user's over them. Runs once after the procedures of
// the after-initialization list.
void LoadProgramProperties();
// Writes the program-wide list to the user's hive.
bool SaveProgramProperties();

// The key of the program settings that the authoring program's start
// reads (the machine's hive, then the user's) and writes: the product key
// of IApplicationInfo followed by "ProgProperties".
QString GetStartPropertiesKey();
// Writes the program-wide list under GetStartPropertiesKey to the user's
// hive, so that the next start finds it even when this run never ends
// normally.
bool SaveStartProperties();

// The category of the basic settings: the German text "Grundeinstellungen"
// as the string table holds it, the same in every language, so that a
// category stays one whatever language was running when it was set.
// CategoryCaption shows it in the current language.
QString BasicSettingsCategory();
// A category as the options dialog shows it: the string table's text in
// the current language; a category of no string table stays as it is.
QString CategoryCaption(const QString &category);

} // namespace lumivox
