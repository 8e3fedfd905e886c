#pragma once

#include "graphics/GraphicFormats.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace lumivox {

// A picture file read to be shown at most bounds large (an icon, a
// preview): the formats of the image readers, icon files (".ico") and
// drawings (".svg", rendered at the size shown), within the same decode
// budget. A PNG picture, also one inside an icon
// file, is scaled while it is decoded (ReadPngImageScaled), so a picture
// of large dimensions never exists at full size; other pictures are
// decoded whole within the budget and then scaled. Proportions are kept
// and nothing is enlarged.
//
// Answers a null image for a file that is missing, no regular file,
// damaged or in no known format, and for a picture the budget refuses;
// the refusal is logged with the file's name and, when refusal is given,
// described there.
QImage ReadPictureScaled(const QString &fileName, const QSize &bounds, TPictureRefusal *refusal = nullptr);

} // namespace lumivox
