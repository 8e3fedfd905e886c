#include "ui/shell/StandardIconFiles.h"

#include "graphics/PngFormat.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QGuiApplication>
#include <QPixmap>
#include <QStyleOption>

namespace lumivox {

namespace {

struct IconFiles {
    QStyle::StandardPixmap pixmap;
    const char *themeName; // the name Qt's style looks up in an icon theme first, or none
    const char *pattern;   // %1: the size in the file name
    int sizes[3];
};

// As Qt's common style names them (":/qt-project.org/styles/commonstyle/images/").
const IconFiles Table[] = {
    {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, "toolbar-ext-h-%1.png", {8, 16, 32}},
    {QStyle::SP_ToolBarVerticalExtensionButton, nullptr, "toolbar-ext-v-%1.png", {5, 10, 20}},
    {QStyle::SP_DialogOpenButton, "document-open", "standardbutton-open-%1.png", {16, 32, 128}},
};

} // namespace

QIcon StandardIconFromFiles(QStyle::StandardPixmap pixmap, const QStyleOption *option)
{
    const IconFiles *entry = nullptr;
    for (const IconFiles &e : Table)
        if (e.pixmap == pixmap) entry = &e;
    if (!entry) return {};
    if (entry->themeName && !QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(QLatin1String(entry->themeName)))
        return {};
    QString pattern = QLatin1String(entry->pattern);
    // The horizontal arrow points the other way in a right-to-left layout.
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft
                                    : QGuiApplication::layoutDirection() == Qt::RightToLeft;
    if (pixmap == QStyle::SP_ToolBarHorizontalExtensionButton && rightToLeft)
        pattern = QStringLiteral("toolbar-ext-h-rtl-%1.png");
    // Decoded once per picture set: styles ask again for every tool bar.
    // Images, not pixmaps, outlive the application safely.
    static QHash<QString, QList<QImage>> decoded;
    auto known = decoded.constFind(pattern);
    if (known == decoded.constEnd()) {
        QList<QImage> images;
        for (const int size : entry->sizes) {
            QFile file(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + pattern.arg(size));
            if (!file.open(QIODevice::ReadOnly)) return {};
            QImage image = ReadPngImage(file.readAll());
            if (image.isNull()) return {};
            images.append(std::move(image));
        }
        known = decoded.insert(pattern, images);
    }
    QIcon icon;
    for (const QImage &image : *known) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace lumivox
