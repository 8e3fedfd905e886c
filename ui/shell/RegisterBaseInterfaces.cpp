/*
 * Fills the interface factory with the base services at program start and sets the named folders.
 * There are two variants, each with its own unit entry: the full one, and a menu one with fewer
 * singletons and only the base folder. In both, registration has to run before the folders are
 * set, because the folder step fetches the directory manager back from the factory instead of
 * using the object just made.
 */
#include "ui/shell/RegisterBaseInterfaces.h"

#include "core/object/ChangeNotifier.h"
#include "core/services/DirManagerImp.h"
#include "core/services/ErrorCounterImp.h"
#include "core/base/FileTools.h"
#include "core/services/FolderManagerImp.h"
#include "core/base/GUIDListImp.h"
#include "core/threads/ProgressImp.h"
#include "core/stream/StreamImp.h"
#include "core/threads/TimerManagerImp.h"
#include "core/stream/VQFStream.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/images/ImageListImp.h"
#include "ui/controls/NotifyHintImp.h"

#include <QDir>

namespace lumivox {

namespace {

// The registration's own reference to the named-folder service; the
// factory's keeps it alive after the unit has let go.
TDirManager *&dirManager()
{
    static TDirManager *manager = nullptr;
    return manager;
}

// Hands the factory a creator object for each interface id, unlike the singletons below, where the
// finished object itself is registered.
void registerCreators(IInterfaceFactory &f, ModuleHandle module)
{
    f.RegisterCreator(IMemoryStream::iid, make<TIMemoryStreamCreator>(), module);
    f.RegisterCreator(IResourceStream::iid, make<TIResourceStreamCreator>(), module);
    f.RegisterCreator(IVQFStream::iid, make<TIVQFStreamCreator>(), module);
    f.RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), module);
    f.RegisterCreator(IGUIDList::iid, make<TIGUIDListCreator>(), module);
    f.RegisterCreator(IErrorCounter::iid, make<TIErrorCounterCreator>(), module);
    f.RegisterCreator(IProgress::iid, make<TIProgressCreator>(), module);
    f.RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), module);
    f.RegisterCreator(INotifyHint::iid, make<TIBalloonHintCreator>(), module);
}

// The singletons that both programs have: named folders, timers, images.
void registerCommonSingletons(IInterfaceFactory &f, ModuleHandle module)
{
    // The cast selects the IDirManager side of the object, matching the id it is registered under;
    // the other singletons follow the same pattern.
    const Ref<TDirManager> dirs = make<TDirManager>();
    // A refused registration releases the new manager: keep the one in place.
    if (f.RegisterSingleton(IDirManager::iid, Ref<IInterface>(static_cast<IDirManager *>(dirs.get())), module))
        dirManager() = dirs.get();
    const Ref<TTimerManager> timers = make<TTimerManager>();
    f.RegisterSingleton(ITimerManager::iid, Ref<IInterface>(static_cast<ITimerManager *>(timers.get())), module);
    const Ref<TImageListImp> images = make<TImageListImp>();
    f.RegisterSingleton(IGlobalImageList::iid, Ref<IInterface>(static_cast<IGlobalImageList *>(images.get())),
                        module);
}

// The directory manager as the program's module sees it; raises the factory
// exception when there is none.
Ref<IDirManager> programDirManager()
{
    // Asks on behalf of this module, the same handle the registration used.
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    if (!f) raiseInterfaceNotCreated(IDirManager::iid);
    return as<IDirManager>(f->GetFromModule(IDirManager::iid, thisModuleHandle()));
}

void setBaseDir(IDirManager &dirs)
{
    // The working directory is read once, here; a later change of it does not alter the stored
    // folder.
    dirs.SetDir(QStringLiteral("BaseDir"), QDir::currentPath(), 0);
}

void initBaseInterfaces()
{
    RegisterBaseInterfaces();
    RegisterDefaultDirs();
}

void initMenuBaseInterfaces()
{
    RegisterMenuBaseInterfaces();
    RegisterMenuDefaultDirs();
}

void finalizeBaseInterfaces()
{
    // Clears the raw pointer only; nothing is released or unregistered here.
    dirManager() = nullptr;
}

} // namespace

void RegisterBaseInterfaces()
{
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    // Without a factory this returns quietly, but the unit's next step, RegisterDefaultDirs, then
    // raises through programDirManager.
    if (!f) return;
    const ModuleHandle module = thisModuleHandle();
    registerCreators(*f, module);
    registerCommonSingletons(*f, module);
    // The temporary from make lives until the whole call has ended, so the object is still held
    // while the factory registers it.
    f->RegisterSingleton(IFolderManager::iid,
                         Ref<IInterface>(static_cast<IFolderManager *>(make<TFolderManager>().get())), module);
    if (TDontShowAgainDialogProperties *dontShowAgain = GetDontShowAgainDialog())
        f->RegisterSingleton(IDontShowAgainDialog::iid,
                             Ref<IInterface>(static_cast<IDontShowAgainDialog *>(dontShowAgain)), module);
}

// Leaves out the folder manager and the "don't show again" dialog, which only the full variant
// registers.
void RegisterMenuBaseInterfaces()
{
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    if (!f) return;
    const ModuleHandle module = thisModuleHandle();
    registerCreators(*f, module);
    registerCommonSingletons(*f, module);
}

void RegisterDefaultDirs()
{
    const Ref<IDirManager> dirs = programDirManager();
    // The subfolder names are appended without a separator, so home has to end in one: "/x/" gives
    // "/x/Icons", while "/x" would give "/xIcons".
    const QString home = GetProgramDataFolder();
    dirs->SetDir(QStringLiteral("HomeDir"), home, 0);
    dirs->SetDir(QStringLiteral("IconDir"), home + QStringLiteral("Icons"), 0);
    // Projects are the user's documents: the program's folders are neither
    // the user's nor writable once installed.
    dirs->SetDir(QStringLiteral("ProjectDir"), GetDocumentsPath(), 0);
    dirs->SetDir(QStringLiteral("MenuDir"), home + QStringLiteral("Menu"), 0);
    // The busy window looks here for its "*.gif" pictures when it is given none of its own.
    dirs->SetDir(QStringLiteral("DataDir"), home + QStringLiteral("DataDir"), 0);
    setBaseDir(*dirs);
}

void RegisterMenuDefaultDirs()
{
    // Sets "BaseDir" alone; "HomeDir", "DataDir" and the others are not set by this variant. The
    // temporary reference keeps the manager alive for the length of the call.
    setBaseDir(*programDirManager());
}

const UnitEntry &BaseInterfacesUnit()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for whoever stores it.
    static const UnitEntry unit{"RegisterBaseInterfaces", &initBaseInterfaces, &finalizeBaseInterfaces};
    return unit;
}

const UnitEntry &MenuBaseInterfacesUnit()
{
    static const UnitEntry unit{"RegisterLumivoxBaseApplicationInterfaces", &initMenuBaseInterfaces,
                                &finalizeBaseInterfaces};
    return unit;
}

} // namespace lumivox
