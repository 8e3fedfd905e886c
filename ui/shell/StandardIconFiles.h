#pragma once

#include <QIcon>
#include <QStyle>

class QStyleOption;

namespace lumivox {

// The standard icons that the program's windows ask for while they start
// (the extension arrow of every menu bar and tool bar, the open button of
// the file-name edit), made from the same pictures and sizes as Qt's common
// style gives them, but decoded with libpng (ReadPngImage). Qt's own file
// loading would load every image-format plug-in and its libraries at the
// first such icon. An icon theme that has the icon still wins, as in Qt's
// style. A null icon for any other pixmap, or when a picture cannot be
// read: the caller then asks its base style.
QIcon StandardIconFromFiles(QStyle::StandardPixmap pixmap, const QStyleOption *option);

} // namespace lumivox
