#pragma once

#include "core/services/DirManagerInt.h"
#include "core/object/Interface.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

namespace lumivox {

// The busy indicator. Calls nest: only the outermost Show opens the window
// and only the matching last Hide closes it.
struct IWorkProgress : IInterface {
    static constexpr Guid iid = "{50B88009-1645-49F0-8A1F-377121F80876}"_guid;
    virtual void Show(const QString &caption) = 0;
    // A non-empty caption replaces the text; the window repaints at once,
    // also while the caller keeps the GUI thread busy.
    virtual void SetCaption(const QString &caption) = 0;
    virtual void Hide() = 0;
};

// GetDirManager (core/DirManagerInt.h), the named-folder service that the
// busy window takes its pictures from ("DataDir"), is reached from here too.

// The program-wide busy indicator, created on first use.
Ref<IWorkProgress> GetWorkProgress();
// Frees the program-wide busy indicator, closing a window still open.
void FreeWorkProgress();

// Shows one level of the busy window. The picture is gifFile, or when that
// is empty or missing a random "*.gif" of the data folder; without one the
// window says "Bitte warten...".
void ShowWorking(const QString &caption, const QString &gifFile = {});
// As ShowWorking; a newly opened window is placed in rect: 1 centred,
// 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right, else untouched.
void ShowWorkingAt(const QRect &rect, std::uint8_t placement, const QString &caption, const QString &gifFile = {});
// Hides one level; nothing without a preceding show.
void HideWorking();

// Runs work on a worker thread while the busy window is shown and keeps
// animating; meanwhile the GUI thread runs its events, ignoring user input.
// Returns when work is done and rethrows its exception. work must not
// touch widgets.
void RunWorking(const QString &caption, const std::function<void()> &work, const QString &gifFile = {});
// The same without the busy window: the GUI thread keeps painting but
// takes no user input until work is done.
void RunWithoutFreezing(const std::function<void()> &work);

// A random "*.gif" of folder (regular files, hidden ones included), or empty.
QString PickWorkingPicture(const QString &folder);

} // namespace lumivox
