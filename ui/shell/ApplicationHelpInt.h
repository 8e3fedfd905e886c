#pragma once

#include "core/object/Interface.h"

#include <QString>

class QWidget;

namespace lumivox {

// The program's help, offered by the main window while it exists.
struct IHelpFile : IInterface {
    static constexpr Guid iid = "{753C9624-C2F3-403E-99C3-88B9F9784069}"_guid;
    // Opens the help at a context number; an empty file name means the
    // program's help file.
    virtual void ShowHelpContext(QWidget *caller, int contextId, const QString &fileName) = 0;
    virtual void ShowHelpTopic(QWidget *caller, const QString &topic, const QString &fileName) = 0;
};

} // namespace lumivox
