#pragma once

#include "core/object/Interface.h"

class QWidget;

namespace lumivox {

// A module that wants to know the main window registers a service for
// IMainFormHookService whose object also answers IMainFormHook; the window
// calls SetMainForm with itself after its construction and with null when
// it goes. Nothing in the programs registers one.
struct IMainFormHookService : IInterface {
    static constexpr Guid iid = "{A9A205D1-3AD4-40A6-B655-7CD9E49037D6}"_guid;
};

struct IMainFormHook : IInterface {
    static constexpr Guid iid = "{68C9C13F-9E42-46B4-9725-94648B37DB30}"_guid;
    virtual void SetMainForm(QWidget *form) = 0;
};

} // namespace lumivox
