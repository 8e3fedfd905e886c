/*
 * Carries the menu's settings along two routes. The project file holds them by position: WriteData
 * and ReadData list the fields in one shared order. The initialization file holds them by name,
 * through the key table in AutoRunInf that the export also writes from. A new setting needs a
 * default in SetDefaults, a place at the end of both stream methods and, to reach the disc, an
 * entry in that table.
 */
#include "project/MenuConfig.h"

#include "project/AutoRunInf.h"
#include "project/ProjectStrings.h"

#include "platform/IniFile.h"
#include "project/ProjectLog.h"

#include <QFileInfo>

namespace lumivox {

TMenuConfig::TMenuConfig()
{
    SetDefaults();
}

// Plain assignments to the fields, so no change notification is sent from here.
void TMenuConfig::SetDefaults()
{
    Title = ProjectStrings::Untitled.text();
    Icon.clear();
    ShowBorder = true;
    ShowCloseButton = true;
    CanResize = true;
    FullScreen = false;
    Width = 640;
    Height = 480;
    Style = 3;
    ShowToolBar = true;
    LargeToolBar = false;
    ExitMessage = true;
    ShowForward = true;
    ShowBackward = true;
    ShowHomePage = true;
    ShowAbout = true;
    ShowExit = true;
    ShowPrint = true;
    ShowOptions = true;
    ShowBrowserContextMenu = true;
    ShowBrowserStatusBar = true;
    StartPage.clear();
    InfoPage.clear();
    StartNorvikas = true;
    StartableTypes = QStringLiteral("exe;pdf;chm;hlp;doc");
}

// The data sub-chunk. ExitMessage is not stored; ShowPrint comes before
// ShowExit. Stored records only grow at their end, so a reader takes each
// field only while the sub-chunk has data left.
bool TMenuConfig::WriteData(IVQFStream *stream, TPropertyHeader &header)
{
    if (!TObjectProperty::WriteData(stream, header)) return false;
    stream->BeginWriteSubChunk();
    stream->WriteAnsiString(Title);
    stream->WriteAnsiString(Icon);
    for (const bool b : {ShowBorder, ShowCloseButton, CanResize, FullScreen}) stream->WriteBoolean(b);
    for (const std::int32_t i : {Width, Height, Style}) stream->WriteInteger(i);
    // Exchanging ShowPrint and ShowExit in this list alone would make ReadData load each into the
    // other's field.
    for (const bool b : {ShowToolBar, LargeToolBar, ShowForward, ShowBackward, ShowHomePage, ShowAbout, ShowPrint,
                         ShowExit, ShowOptions, ShowBrowserContextMenu, ShowBrowserStatusBar})
        stream->WriteBoolean(b);
    for (const QString *s : {&StartPage, &InfoPage, &BaseDir}) stream->WriteAnsiString(*s);
    stream->WriteBoolean(StartNorvikas);
    stream->WriteAnsiString(StartableTypes);
    stream->EndWriteSubChunk();
    return true;
}

bool TMenuConfig::ReadData(IVQFStream *stream, TPropertyHeader &header)
{
    if (!TObjectProperty::ReadData(stream, header)) return false;
    stream->BeginReadSubChunk();
    // The three readers take the field by reference and leave it alone once the data has run out:
    // a record ending after Height keeps Style at 3 in a new configuration.
    const auto text = [stream](QString &field) {
        if (!stream->EndOfSubChunk()) field = stream->ReadAnsiStringValue();
    };
    const auto flag = [stream](bool &field) {
        if (!stream->EndOfSubChunk()) field = stream->ReadBooleanValue();
    };
    const auto number = [stream](std::int32_t &field) {
        if (!stream->EndOfSubChunk()) field = stream->ReadIntegerValue();
    };
    text(Title);
    text(Icon);
    // The list holds addresses because a list of bool values would fill copies and leave the
    // fields unchanged.
    for (bool *b : {&ShowBorder, &ShowCloseButton, &CanResize, &FullScreen}) flag(*b);
    for (std::int32_t *i : {&Width, &Height, &Style}) number(*i);
    for (bool *b : {&ShowToolBar, &LargeToolBar, &ShowForward, &ShowBackward, &ShowHomePage, &ShowAbout, &ShowPrint,
                    &ShowExit, &ShowOptions, &ShowBrowserContextMenu, &ShowBrowserStatusBar})
        flag(*b);
    for (QString *s : {&StartPage, &InfoPage, &BaseDir}) text(*s);
    flag(StartNorvikas);
    text(StartableTypes);
    stream->EndReadSubChunk();
    return true;
}

bool TMenuConfig::LoadFromIni(const QString &iniFileName)
{
    // A file that is missing or cannot be read has no keys: every field
    // keeps its value (the file's reader logs why it could not be read).
    const TIniFile ini(iniFileName);
    // Only a file that exists and was read gets this warning; a missing one stays quiet.
    if (!ini.ReadFailed() && QFileInfo::exists(iniFileName)
        && !ini.SectionExists(QString::fromUtf8(AutoRunInf::ProductSection)))
        qCWarning(lcProject).noquote() << "settings file" << iniFileName << "has no section ["
                                             + QString::fromUtf8(AutoRunInf::ProductSection)
                                             + "], the menu's defaults are used";
    return LoadFromIni(ini);
}

bool TMenuConfig::LoadFromIni(const TIniFile &ini)
{
    const QString autoRun = QString::fromUtf8(AutoRunInf::AutoRunSection);
    const QString section = QString::fromUtf8(AutoRunInf::ProductSection);
    // The export writes the bare file name, so an icon chosen as "art/menu.ico" comes back as
    // "menu.ico".
    Icon = ini.ReadString(autoRun, QString::fromUtf8(AutoRunInf::IconKey), QString());
    // Keys that the export leaves out are read too, so "ExitMessage=0" added by hand takes effect.
    // Without a "Width" key a new configuration stays at 640.
    for (const AutoRunInf::ProductKey &key : AutoRunInf::ProductKeys) ReadProductKey(ini, section, *this, key);
    return true;
}

} // namespace lumivox
