// Renders an icon set of Lumivox at build time: each line of a map file
// names an icon and says how to draw it from the installed icon theme (or
// with one of the small drawings below); the result is one PNG resource per
// icon and the list resource that the program's loader reads.
//
//   IconRender <theme-dir> <map-file> <size> <list-name> <prefix> <out-dir>
//
// Map lines: Name <TAB> recipe. A recipe is a base followed by modifiers,
// separated by blanks:
//   base      <folder>/<icon> of the theme's scalable icons, draw:<kind>[:arg…]
//             or blank
//   modifiers flip-h, flip-v, rot=<degrees>, scale=<factor>, grey, dark,
//             soft, tint=#rrggbb, badge=<base> (small, bottom right)
// Output: <out-dir>/RCDATA/<prefix><Name> (PNG) and <out-dir>/RCDATA/<list-name>
// with the lines "PNG/<size>/<name>.png" TAB Name, CR LF.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>

#include <cstdio>
#include <stdexcept>

namespace {

// Set once by main before the first icon is rendered; renderTheme appends "/scalable/" to it.
QString themeDir;

// Tango's palette.
const QColor butter(0xc4, 0xa0, 0x00);
const QColor chameleon(0x4e, 0x9a, 0x06);
const QColor skyBlue(0x34, 0x65, 0xa4);
const QColor scarlet(0xcc, 0x00, 0x00);
const QColor aluminium(0x88, 0x8a, 0x85);
const QColor darkAluminium(0x2e, 0x34, 0x36);
const QColor paper(0xee, 0xee, 0xec);

// Ends the run from any depth of the rendering. The catch in main puts the map file and line
// number before the message, so callers name just what is wrong.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The fill is needed because a new QImage has undefined pixels, and the drawings leave much of the
// square untouched.
QImage canvas(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Index counts from the drawing's kind at 0. A missing colour and one that does not parse both
// give the fallback without a message, whereas a bad tint= ends the run.
QColor colorArg(const QStringList &args, int index, const QColor &fallback)
{
    if (index >= args.size()) return fallback;
    const QColor c = QColor::fromString(args[index]);
    return c.isValid() ? c : fallback;
}

// The icon name includes its folder but no extension; a plain .svg wins over a compressed .svgz of
// the same name. The picture is fitted to the whole square, so an icon that is not square gets
// stretched.
QImage renderTheme(const QString &icon, int size)
{
    QString path;
    for (const char *ext : {".svg", ".svgz"}) {
        const QString p = themeDir + QStringLiteral("/scalable/") + icon + QString::fromLatin1(ext);
        if (QFileInfo::exists(p)) {
            path = p;
            break;
        }
    }
    if (path.isEmpty()) fail(QStringLiteral("icon not in the theme: ") + icon);
    QSvgRenderer svg(path);
    if (!svg.isValid()) fail(QStringLiteral("unreadable icon: ") + path);
    QImage img = canvas(size);
    QPainter p(&img);
    svg.render(&p, QRectF(0, 0, size, size));
    return img;
}

// A pen that scales with the icon.
QPen pen(const QColor &c, double width, int size)
{
    // Widths are given for an icon of 48 pixels: width 4 is 4 pixels at size 48 and 2 pixels at
    // size 24.
    QPen pn(c, width * size / 48.0);
    pn.setCapStyle(Qt::RoundCap);
    pn.setJoinStyle(Qt::RoundJoin);
    return pn;
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, int size, bool bothEnds)
{
    p.setPen(pen(c, 4, size));
    p.drawLine(from, to);
    const double head = size * 0.16;
    // Draws the two strokes of an arrow head at b, each 0.5 radians (about 29 degrees) off the
    // line from a. For a level arrow at size 48 the head length is 7.68, so the strokes end about
    // 6.7 pixels behind the tip and 3.7 above and below it. The second moveTo keeps them separate
    // strokes.
    auto tip = [&](QPointF a, QPointF b) {
        const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
        QPainterPath path;
        path.moveTo(b);
        path.lineTo(b - QPointF(std::cos(ang - 0.5), std::sin(ang - 0.5)) * head);
        path.moveTo(b);
        path.lineTo(b - QPointF(std::cos(ang + 0.5), std::sin(ang + 0.5)) * head);
        p.drawPath(path);
    };
    tip(from, to);
    if (bothEnds) tip(to, from);
}

// Leaves its own pen and brush set in the painter, so a caller that goes on drawing has to choose
// its colours after this call.
void tile(QPainter &p, const QRectF &r, const QColor &fill, int size)
{
    p.setPen(pen(darkAluminium, 1.5, size));
    p.setBrush(fill);
    p.drawRoundedRect(r, size * 0.06, size * 0.06);
}

// The style picks what is drawn under the text; an empty or unknown style draws the text alone.
// All but "border" go on to the plain text at the end, which therefore lies on top.
void drawText(QPainter &p, const QString &text, const QString &style, const QColor &color, int size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Longer texts get a smaller font so that they fit the square: at size 48 one character is 38
    // pixels high, two are 26, three are 20, and four or more are 15.
    font.setPixelSize(int(size * (text.size() <= 1 ? 0.8 : text.size() == 2 ? 0.55 : text.size() == 3 ? 0.42 : 0.32)));
    p.setFont(font);
    const QRectF box(0, 0, size, size);
    const double u = size / 24.0;
    if (style == QLatin1String("shadow")) {
        p.setPen(QColor(0, 0, 0, 110));
        p.drawText(box.translated(2 * u, 2 * u), Qt::AlignCenter, text);
    } else if (style == QLatin1String("3d")) {
        // The darker copies are shifted right and down by 2.1, 1.4 and 0.7 units; at size 48 a
        // unit is 2 pixels, which gives 4.2, 2.8 and 1.4 pixels of depth.
        for (int i = 3; i >= 1; --i) {
            p.setPen(color.darker(160));
            p.drawText(box.translated(i * u * 0.7, i * u * 0.7), Qt::AlignCenter, text);
        }
    } else if (style == QLatin1String("border")) {
        QPainterPath path;
        const QFontMetricsF fm(font);
        const QRectF br = fm.boundingRect(text);
        // addText wants the left end of the baseline, not a corner. Subtracting br.left() removes
        // the gap before the first glyph, and adding the ascent goes from the top of the centred
        // line down to its baseline.
        path.addText((size - br.width()) / 2 - br.left(), (size - fm.height()) / 2 + fm.ascent(), font, text);
        p.setPen(pen(darkAluminium, 3, size));
        p.setBrush(color);
        p.drawPath(path);
        // The path has already drawn fill and outline; the plain text below would paint over the
        // inner part of the outline.
        return;
    } else if (style == QLatin1String("tile")) {
        tile(p, QRectF(size * 0.06, size * 0.18, size * 0.88, size * 0.64), paper, size);
    }
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

// Draws one of the built-in pictures; args is the recipe's base split at the colons, with the kind
// first. Positions are fractions of the size, so a drawing keeps its proportions at any size.
// args.value gives an empty string for a missing argument, which the branches turn into a default
// or an error.
QImage renderDraw(const QStringList &args, int size)
{
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QString kind = args.value(0);
    const double s = size;
    const double m = s * 0.12; // margin
    if (kind == QLatin1String("text")) {
        // text:<TEXT>[:style][:#colour]
        QString style;
        QColor color = darkAluminium;
        // Arguments 0 and 1 are the kind and the text. Style and colour may come in either order,
        // as the leading # tells them apart: text:AB:shadow:#cc0000 gives the text AB, the style
        // shadow and a red colour. If one is given twice, the last counts.
        for (int i = 2; i < args.size(); ++i) {
            if (args[i].startsWith(QLatin1Char('#')))
                color = colorArg(args, i, color);
            else
                style = args[i];
        }
        drawText(p, args.value(1), style, color, size);
    } else if (kind == QLatin1String("arrows-h")) {
        arrow(p, {m, s / 2}, {s - m, s / 2}, skyBlue, size, true);
    } else if (kind == QLatin1String("arrows-v")) {
        arrow(p, {s / 2, m}, {s / 2, s - m}, skyBlue, size, true);
    } else if (kind == QLatin1String("arrows-hv")) {
        arrow(p, {m, s / 2}, {s - m, s / 2}, skyBlue, size, true);
        arrow(p, {s / 2, m}, {s / 2, s - m}, skyBlue, size, true);
    } else if (kind == QLatin1String("gradient")) {
        const QRectF r(m, m, s - 2 * m, s - 2 * m);
        QBrush brush;
        const QString dir = args.value(1);
        if (dir == QLatin1String("radial")) {
            // A radius of 0.7 of the width nearly reaches the corners, which lie 0.707 of it from
            // the centre, so the blue arrives at the edge of the square.
            QRadialGradient g(r.center(), r.width() * 0.7);
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, skyBlue);
            brush = g;
        } else {
            // "v" runs from top to bottom, and other values, a missing one included, from left to
            // right. "yb" also runs left to right but starts in yellow instead of white.
            QLinearGradient g(r.topLeft(), dir == QLatin1String("v") ? r.bottomLeft() : r.topRight());
            g.setColorAt(0, dir == QLatin1String("yb") ? QColor(0xfc, 0xe9, 0x4f) : QColor(Qt::white));
            g.setColorAt(1, skyBlue);
            brush = g;
        }
        p.setPen(pen(darkAluminium, 1.5, size));
        p.setBrush(brush);
        p.drawRoundedRect(r, s * 0.05, s * 0.05);
    } else if (kind == QLatin1String("grid")) {
        // grid:N — N x N thumbnails
        const int n = std::max(1, args.value(1).toInt());
        // The lower bound of 1 on n keeps a missing or unreadable count, which toInt turns into 0,
        // out of this division. With n = 3 at size 48 a cell is 36.48 / 3 = 12.16 pixels, and a
        // tile fills 84 percent of it, which leaves the gaps.
        const double cell = (s - 2 * m) / n;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                tile(p, QRectF(m + x * cell + cell * 0.08, m + y * cell + cell * 0.08, cell * 0.84, cell * 0.84),
                     (x + y) % 2 ? paper : QColor(0x72, 0x9f, 0xcf), size);
    } else if (kind == QLatin1String("placement")) {
        // placement:<row><column>, row T/M/B, column L/C/R
        const QString cellName = args.value(1);
        // The length must be checked before the two characters are indexed below.
        if (cellName.size() != 2) fail(QStringLiteral("placement needs a row and a column: ") + cellName);
        // The position of the letter in the string is the row or column number: "BL" gives row 2
        // and column 0, and a letter not found gives -1.
        const int row = QStringLiteral("TMB").indexOf(cellName[0]);
        const int col = QStringLiteral("LCR").indexOf(cellName[1]);
        if (row < 0 || col < 0) fail(QStringLiteral("bad placement: ") + cellName);
        tile(p, QRectF(m * 0.6, m * 0.6, s - 1.2 * m, s - 1.2 * m), paper, size);
        // The cells divide the area inside the full margin, while the sheet reaches out to 0.6 of
        // it, so the marker stays off the border. For "BL" at size 48 the marker starts at about x
        // 7.2, y 31.5 and is 9.2 pixels wide.
        const double cell = (s - 2 * m) / 3;
        p.setPen(Qt::NoPen);
        p.setBrush(scarlet);
        p.drawRect(QRectF(m + col * cell + cell * 0.12, m + row * cell + cell * 0.12, cell * 0.76, cell * 0.76));
    } else if (kind == QLatin1String("valign")) {
        tile(p, QRectF(m * 0.6, m * 0.6, s - 1.2 * m, s - 1.2 * m), paper, size);
        const QString where = args.value(1);
        // The height of the first of three lines that are 0.12 of the size apart. At size 48 "top"
        // starts at 8.1, "bottom" at 25.5, and anything else at 16.8, near the middle.
        const double y0 = where == QLatin1String("top") ? m * 1.4 : where == QLatin1String("bottom") ? s - m * 1.4 - s * 0.3 : s * 0.35;
        p.setPen(pen(darkAluminium, 3, size));
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(m * 1.6, y0 + i * s * 0.12), QPointF(s - m * 1.6, y0 + i * s * 0.12));
    } else if (kind == QLatin1String("check")) {
        p.setPen(pen(colorArg(args, 1, chameleon), 7, size));
        p.drawPolyline(QPolygonF{{s * 0.18, s * 0.52}, {s * 0.42, s * 0.76}, {s * 0.84, s * 0.24}});
    } else if (kind == QLatin1String("checkbox")) {
        tile(p, QRectF(m, m, s - 2 * m, s - 2 * m), Qt::white, size);
        p.setPen(pen(chameleon, 6, size));
        p.drawPolyline(QPolygonF{{s * 0.26, s * 0.52}, {s * 0.44, s * 0.70}, {s * 0.76, s * 0.30}});
    } else if (kind == QLatin1String("cross")) {
        p.setPen(pen(scarlet, 7, size));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
    } else if (kind == QLatin1String("crop")) {
        p.setPen(pen(darkAluminium, 4, size));
        p.drawPolyline(QPolygonF{{s * 0.3, m}, {s * 0.3, s * 0.7}, {s - m, s * 0.7}});
        p.drawPolyline(QPolygonF{{m, s * 0.3}, {s * 0.7, s * 0.3}, {s * 0.7, s - m}});
    } else if (kind == QLatin1String("contrast")) {
        const QRectF r(m, m, s - 2 * m, s - 2 * m);
        p.setPen(pen(darkAluminium, 2, size));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        p.setBrush(darkAluminium);
        // Qt counts pie angles in sixteenths of a degree, counterclockwise from three o'clock:
        // starting at 90 and spanning 180 degrees fills the left half.
        p.drawPie(r, 90 * 16, 180 * 16);
    } else if (kind == QLatin1String("histogram")) {
        const double heights[] = {0.3, 0.55, 0.8, 0.65, 0.4, 0.2};
        const double w = (s - 2 * m) / 6;
        p.setPen(Qt::NoPen);
        p.setBrush(skyBlue);
        // y grows downwards, so a bar starts at the base line less its height. At size 48 the 0.8
        // bar is 29.2 pixels high and starts at y 13.1.
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(m + i * w, s - m - heights[i] * (s - 2 * m), w * 0.85, heights[i] * (s - 2 * m)));
        // The base line comes last so that it covers the lower ends of the bars.
        p.setPen(pen(darkAluminium, 2, size));
        p.drawLine(QPointF(m, s - m), QPointF(s - m, s - m));
    } else if (kind == QLatin1String("sharpen")) {
        p.setPen(pen(darkAluminium, 2, size));
        p.setBrush(skyBlue);
        p.drawPolygon(QPolygonF{{s / 2, m}, {s - m, s / 2}, {s / 2, s - m}, {m, s / 2}});
    } else if (kind == QLatin1String("checker")) {
        const int n = 4;
        const double c = (s - 2 * m) / n;
        p.setPen(Qt::NoPen);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                p.setBrush((x + y) % 2 ? QColor(Qt::white) : aluminium);
                p.drawRect(QRectF(m + x * c, m + y * c, c, c));
            }
    } else if (kind == QLatin1String("path") || kind == QLatin1String("curve") || kind == QLatin1String("edge")) {
        // The three kinds share their end points and markers: "path" is a dashed curve, red by
        // default, "curve" a solid one and "edge" two straight lines, both blue by default.
        const QColor c = colorArg(args, 1, kind == QLatin1String("path") ? scarlet : skyBlue);
        QPainterPath path;
        const QPointF a(m, s - m), b(s * 0.5, s * 0.35), d(s - m, s * 0.6);
        path.moveTo(a);
        if (kind == QLatin1String("edge")) {
            path.lineTo(b);
            path.lineTo(d);
        } else {
            path.cubicTo(QPointF(m, m), QPointF(s - m, m), d);
        }
        QPen pn = pen(c, 3, size);
        if (kind == QLatin1String("path")) pn.setStyle(Qt::DashLine);
        p.setPen(pn);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(pen(darkAluminium, 1.5, size));
        p.setBrush(Qt::white);
        const double r = s * 0.07;
        // The middle marker of an edge sits on its corner b. The curve does not pass through b, so
        // its marker is taken from the curve itself: at size 48 that is (24, 13.2), while b is
        // (24, 16.8). Drawn after the line, the white discs cover it.
        for (const QPointF &pt : {a, kind == QLatin1String("edge") ? b : path.pointAtPercent(0.5), d})
            p.drawEllipse(pt, r, r);
    } else if (kind == QLatin1String("clock")) {
        const QRectF r(m, m, s - 2 * m, s - 2 * m);
        p.setPen(pen(darkAluminium, 2, size));
        p.setBrush(colorArg(args, 1, skyBlue));
        p.drawEllipse(r);
        // A smaller white disc on the coloured one leaves a ring of 0.07 of the size as the rim.
        p.setBrush(Qt::white);
        p.drawEllipse(r.adjusted(s * 0.07, s * 0.07, -s * 0.07, -s * 0.07));
        p.setPen(pen(darkAluminium, 3, size));
        p.drawLine(r.center(), r.center() + QPointF(0, -s * 0.24));
        p.drawLine(r.center(), r.center() + QPointF(s * 0.16, 0));
    } else if (kind == QLatin1String("pin")) {
        const QColor c = colorArg(args, 1, scarlet);
        p.setPen(pen(darkAluminium, 2, size));
        // The needle starts at 0.45 of the size and the head reaches down to 0.5, so the head,
        // drawn afterwards, hides the needle's upper end.
        p.drawLine(QPointF(s / 2, s * 0.45), QPointF(s / 2, s - m));
        p.setBrush(c);
        p.drawEllipse(QPointF(s / 2, s * 0.3), s * 0.2, s * 0.2);
    } else if (kind == QLatin1String("scale")) {
        p.setPen(pen(darkAluminium, 2.5, size));
        p.drawLine(QPointF(m, s * 0.6), QPointF(s - m, s * 0.6));
        for (int i = 0; i <= 4; ++i) {
            const double x = m + i * (s - 2 * m) / 4;
            // Even marks are long and odd ones short, so the ends and the middle stand out among
            // the five.
            p.drawLine(QPointF(x, s * 0.6), QPointF(x, s * (i % 2 ? 0.5 : 0.42)));
        }
    } else if (kind == QLatin1String("lines") || kind == QLatin1String("parallel")) {
        p.setPen(pen(darkAluminium, 3.5, size));
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3 puts the first and the last of the four lines on the margins. The same
            // t serves as y for "lines" and as x for "parallel".
            const double t = m + i * (s - 2 * m) / 3;
            if (kind == QLatin1String("lines"))
                p.drawLine(QPointF(m, t), QPointF(s - m, t));
            else
                p.drawLine(QPointF(t, m), QPointF(t, s - m));
        }
    } else if (kind == QLatin1String("particles")) {
        // Each row holds x, y and radius as fractions of the size.
        const double pts[][3] = {{0.2, 0.3, 0.06}, {0.5, 0.2, 0.08}, {0.78, 0.35, 0.05}, {0.35, 0.6, 0.09},
                                 {0.7, 0.7, 0.07}, {0.25, 0.85, 0.04}, {0.55, 0.45, 0.04}, {0.85, 0.85, 0.05}};
        p.setPen(Qt::NoPen);
        int i = 0;
        for (const auto &pt : pts) {
            p.setBrush(i++ % 2 ? butter : skyBlue);
            p.drawEllipse(QPointF(pt[0] * s, pt[1] * s), pt[2] * s, pt[2] * s);
        }
    } else if (kind == QLatin1String("timeline")) {
        p.setPen(pen(darkAluminium, 2.5, size));
        p.drawLine(QPointF(m, s * 0.75), QPointF(s - m, s * 0.75));
        p.setPen(Qt::NoPen);
        const QColor colours[] = {skyBlue, chameleon, butter};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            // Each bar starts where the previous third ends and 0.1 of the size lower. The last
            // one ends at 0.63, still above the axis at 0.75.
            p.drawRect(QRectF(m + i * (s - 2 * m) / 3, s * (0.25 + 0.1 * i), (s - 2 * m) / 3 - s * 0.03, s * 0.18));
        }
    } else if (kind == QLatin1String("tree")) {
        const QColor c = colorArg(args, 1, skyBlue);
        p.setPen(pen(darkAluminium, 2, size));
        p.drawLine(QPointF(s * 0.25, s * 0.3), QPointF(s * 0.25, s * 0.75));
        p.drawLine(QPointF(s * 0.25, s * 0.5), QPointF(s * 0.55, s * 0.5));
        p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.55, s * 0.75));
        p.setBrush(c);
        // The points are the centres of the boxes, which are drawn after the lines so that the
        // upper box covers the start of the trunk.
        for (const QPointF &pt : {QPointF(s * 0.25, s * 0.22), QPointF(s * 0.68, s * 0.5), QPointF(s * 0.68, s * 0.75)})
            p.drawRect(QRectF(pt.x() - s * 0.12, pt.y() - s * 0.09, s * 0.24, s * 0.18));
    } else {
        fail(QStringLiteral("unknown drawing: ") + args.join(QLatin1Char(':')));
    }
    return img;
}

// Serves the recipe's base and the badge alike, so a badge can be a theme icon, a drawing or
// blank. It takes no modifiers.
QImage renderBase(const QString &base, int size)
{
    if (base == QLatin1String("blank")) return canvas(size);
    if (base.startsWith(QLatin1String("draw:"))) return renderDraw(base.mid(5).split(QLatin1Char(':')), size);
    return renderTheme(base, size);
}

// Applies f to each pixel. The conversion to plain ARGB matters because premultiplied channels are
// already scaled by alpha: a half-transparent pure red would read as about 128 instead of 255. f
// has to carry the alpha over itself.
void recolour(QImage &img, const std::function<QRgb(QRgb)> &f)
{
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *px = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) px[x] = f(px[x]);
    }
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the base, then applies the modifiers from left to right, so their order matters: "flip-h
// badge=..." leaves the badge as it is, while "badge=... flip-h" mirrors it along with the icon
// and moves it to the left.
QImage render(const QString &recipe, int size)
{
    const QStringList tokens = recipe.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty()) fail(QStringLiteral("empty recipe"));
    double scale = 1.0;
    // The scale is needed before the base is drawn, so it is looked up first; its place among the
    // modifiers makes no difference, and the last one given counts.
    for (const QString &t : tokens.mid(1))
        if (t.startsWith(QLatin1String("scale="))) scale = t.mid(6).toDouble();
    QImage img;
    if (scale != 1.0) {
        // The base is rendered at its final size instead of being resized as pixels, which keeps
        // it sharp. At size 48, scale=0.75 gives 36 pixels with an offset of 6; scale=1.5 gives 72
        // with an offset of -12, and the overhang is cut off.
        const int inner = std::max(1, int(std::lround(size * scale)));
        img = canvas(size);
        QPainter p(&img);
        p.drawImage((size - inner) / 2, (size - inner) / 2, renderBase(tokens[0], inner));
    } else {
        img = renderBase(tokens[0], size);
    }
    for (const QString &t : tokens.mid(1)) {
        if (t == QLatin1String("flip-h")) {
            img = img.mirrored(true, false);
        } else if (t == QLatin1String("flip-v")) {
            img = img.mirrored(false, true);
        } else if (t.startsWith(QLatin1String("rot="))) {
            QImage out = canvas(size);
            QPainter p(&out);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Moving the origin to the centre and back makes the icon turn about its middle; a
            // positive angle turns clockwise. Corners that leave the square are lost.
            p.translate(size / 2.0, size / 2.0);
            p.rotate(t.mid(4).toDouble());
            p.translate(-size / 2.0, -size / 2.0);
            p.drawImage(0, 0, img);
            p.end();
            img = out;
        } else if (t == QLatin1String("grey")) {
            recolour(img, [](QRgb c) { const int g = qGray(c); return qRgba(g, g, g, qAlpha(c)); });
        } else if (t == QLatin1String("dark")) {
            // Multiplying before the integer division keeps the precision: 200 * 3 / 5 is 120,
            // whereas 3 / 5 alone would be 0.
            recolour(img, [](QRgb c) { return qRgba(qRed(c) * 3 / 5, qGreen(c) * 3 / 5, qBlue(c) * 3 / 5, qAlpha(c)); });
        } else if (t.startsWith(QLatin1String("tint="))) {
            const QColor tint = QColor::fromString(t.mid(5));
            if (!tint.isValid()) fail(QStringLiteral("bad colour: ") + t);
            // Hue and saturation come from the tint and lightness from the pixel, so shading
            // survives, and black and white remain black and white.
            recolour(img, [tint](QRgb c) {
                const QColor src = QColor::fromRgba(c);
                const QColor out = QColor::fromHsl(tint.hslHue(), tint.hslSaturation(), src.lightness(), qAlpha(c));
                return out.rgba();
            });
        } else if (t == QLatin1String("soft")) {
            // Shrinking to a fifth and enlarging again blurs the icon: 48 pixels become 9 and then
            // 48 again.
            const int small = std::max(1, size / 5);
            img = img.scaled(small, small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else if (t.startsWith(QLatin1String("badge="))) {
            // The badge covers 55 percent of the side: at size 48 it is 26 pixels wide and starts
            // at (22, 22). It is drawn over the icon as the earlier modifiers left it.
            const int b = int(size * 0.55);
            const QImage badge = renderBase(t.mid(6), b);
            QPainter p(&img);
            p.drawImage(size - b, size - b, badge);
        } else if (!t.startsWith(QLatin1String("scale="))) {
            // scale= does not get here because it was applied with the base. Other unknown words
            // stop the run, so a misspelt modifier does not silently yield a plain icon.
            fail(QStringLiteral("unknown modifier: ") + t);
        }
    }
    // PNG stores colours that are not multiplied by alpha.
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is constructed, which loads the platform plugin; with
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir; // Qt wants one; build machines often have none
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        // Qt expects the runtime folder to be accessible to its owner alone. The folder lasts
        // until main returns, as runtimeDir removes it when it is destroyed.
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's name and six arguments.
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: IconRender <theme-dir> <map-file> <size> <list-name> <prefix> <out-dir>\n");
        return 2;
    }
    themeDir = args[1];
    const int size = args[3].toInt();
    const QString listName = args[4];
    // "-": no prefix.
    const QString prefix = args[5] == QStringLiteral("-") ? QString() : args[5];
    const QDir out(args[6] + QStringLiteral("/RCDATA"));
    QDir().mkpath(out.path());
    QFile map(args[2]);
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "IconRender: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    // Collected in memory and written after the loop, so a failing map line leaves the list file
    // untouched, though icons finished before it have already been written.
    QByteArray list;
    int lineNo = 0;
    try {
        QTextStream in(&map);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Counted before blank lines and comments are skipped, so that the number in an error
            // message is the line's number in the map file.
            ++lineNo;
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            // Skipping empty parts lets several tabs stand between name and recipe to line up the
            // columns.
            const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            if (fields.size() != 2) fail(QStringLiteral("expected: name TAB recipe"));
            const QString name = fields[0].trimmed();
            const QImage img = render(fields[1].trimmed(), size);
            // QSaveFile puts the new content in place at commit, so a write that fails halfway
            // does not leave a truncated icon under the final name.
            QSaveFile file(out.filePath(prefix + name));
            if (!file.open(QIODevice::WriteOnly) || !img.save(&file, "PNG") || !file.commit())
                fail(QStringLiteral("cannot write ") + file.fileName());
            // With size 24 the name Open gives "PNG/24/open.png", a tab and "Open"; the prefix
            // goes into the resource's file name but not into the list. Passing both names in one
            // arg call keeps a %-sequence in the first from being replaced by the second.
            list += QStringLiteral("PNG/%1/%2.png\t%3\r\n").arg(size).arg(name.toLower(), name).toUtf8();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[2]), lineNo, e.what());
        return 1;
    }
    QSaveFile listFile(out.filePath(listName));
    // Comparing the count also catches a short write before anything is committed.
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list) != list.size() || !listFile.commit()) {
        std::fprintf(stderr, "IconRender: cannot write %s\n", qPrintable(listFile.fileName()));
        return 1;
    }
    return 0;
}
