#pragma once

#include "graphics/GraphicFormats.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace lumivox {

// A picture file read to be shown at most bounds large (an icon, a
// preview): the formats of the image readers, icon files (".ico") and
// drawings (".svg", rendered at the size shown), within the same decode
// budget. Each picture's header is judged before its pixels are read, and
// pictures are scaled while they are decoded, so that one of large
// dimensions never exists at full size: a PNG (also one inside an icon
// file) row by row (ReadPngImageScaled); a JPEG by libjpeg's own scaling
// to 1/2, 1/4 or 1/8 and then row by row; a TIFF strip by strip or tile by
// tile; a Windows bitmap row by row. JPEG, TIFF and bitmap files are read
// where they lie, a band at a time; the other formats are read whole.
// Proportions are kept and nothing is enlarged.
//
// Only a regular file is opened, and without waiting (a pipe or a device
// answers at once), and nothing beyond the size the file declares is read
// (a kernel file that declares none, such as a log, gives no picture).
// Answers a null image for a file that is missing, no regular file,
// damaged or in no known format, and for a picture the budget refuses;
// the refusal is logged with the file's name and, when refusal is given,
// described there.
QImage ReadPictureScaled(const QString &fileName, const QSize &bounds, TPictureRefusal *refusal = nullptr);

} // namespace lumivox
