/*
 * Measures a caption twice: first the widest line without wrapping, then the whole text within
 * that width scaled to the screen, which yields the line count and height.
 */
#include "ui/controls/AutoSizeControls.h"

#include "ui/controls/GUITools.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace lumivox {

namespace {

constexpr int TextFlags = Qt::TextShowMnemonic | Qt::TextExpandTabs;

} // namespace

QSize AutoSizeCaptionSize(const QWidget *control, const QString &caption, bool wordWrap)
{
    if (caption.trimmed().isEmpty()) return {13, 13};
    const QFontMetrics fm(control->font());
    int m = 0;
    for (const QString &line : caption.split(u'\n'))
        m = std::max(m, fm.boundingRect(QRect(), TextFlags, line).width());
    // Fallback when no single line gave a width; the caption is not blank here.
    if (m == 0) m = fm.boundingRect(QRect(), TextFlags, caption).width();
    const double f = double(ScreenPixelsPerInch()) / double(FormPixelsPerInch(control));
    const int d = int(std::ceil(m * f));
    const int flags = TextFlags | (wordWrap ? Qt::TextWordWrap : 0);
    const QRect r = fm.boundingRect(QRect(0, 0, d + 5, 10), flags, caption);
    // Lines are as high as the font with its external leading.
    const int lines = std::max(1, int(std::lround(double(r.height()) / std::max(1, fm.height()))));
    const int right = r.x() + r.width();
    const int bottom = r.y() + std::max(r.height(), lines * fm.lineSpacing());
    // With a scale of 1.25, a right edge of 100 and a bottom of 16 give 125 + 25 = 150 by 20 + 2 =
    // 22.
    return {int(std::ceil(right * f)) + 25, std::max(17, int(std::ceil(bottom * f)) + 2)};
}

} // namespace lumivox
