// Renders the main window's skin at build time: seven PNG pictures of our
// own drawing (gradients, a disc for the logo, the company and product
// names as text), one module resource each.
//
//   SkinRender <out-dir>
//
// Output: <out-dir>/RCDATA/<NAME> for BGLEFT, BGREPEAT, BGLOGORIGHT,
// BGAPPCOMPANY, BGAPPTITLE, BGMENUTOP and BGMENUREPEAT.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int BandHeight = 110;
constexpr int BarWidth = 110;

const QColor Night(0x14, 0x22, 0x3c);
const QColor Dusk(0x24, 0x4a, 0x7c);
const QColor Glow(0x5a, 0x8f, 0xc8);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The band's light from above, shared by its left part and its tiles.
void shade(QPainter &p, const QRect &r)
{
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, QColor(255, 255, 255, 28));
    g.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(r, g);
}

// The left part of the band: a night-blue gradient with a soft light arc.
QImage bgLeft()
{
    QImage image = blank(300, BandHeight);
    QPainter p(&image);
    QLinearGradient g(0, 0, 300, 0);
    g.setColorAt(0, Night);
    g.setColorAt(1, Dusk);
    p.fillRect(image.rect(), g);
    shade(p, image.rect());
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient arc(40, BandHeight + 40, 150);
    arc.setColorAt(0, QColor(255, 255, 255, 70));
    arc.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), arc);
    return image;
}

// One column group that continues the band: the right end colour of BGLEFT
// with a faint vertical shading and a fine groove every tile.
QImage bgRepeat()
{
    QImage image = blank(16, BandHeight);
    QPainter p(&image);
    p.fillRect(image.rect(), Dusk);
    shade(p, image.rect());
    p.fillRect(QRect(15, 0, 1, BandHeight), QColor(0, 0, 0, 18));
    return image;
}

// The logo at the right end: a disc with a light centre, transparent around.
QImage bgLogoRight()
{
    QImage image = blank(110, BandHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(20, 15, 80, 80);
    QRadialGradient g(disc.center(), 40);
    g.setColorAt(0, QColor(255, 255, 255, 230));
    g.setColorAt(0.18, QColor(220, 230, 245, 230));
    g.setColorAt(0.2, QColor(30, 40, 60, 230));
    g.setColorAt(0.25, Glow);
    g.setColorAt(1, QColor(140, 180, 230, 200));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.drawEllipse(disc);
    return image;
}

QImage text(const QString &s, int pixelSize, bool bold, const QColor &colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    const QFontMetrics m(font);
    QImage image = blank(m.horizontalAdvance(s) + 8, m.height() + 4);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPoint(5, 3 + m.ascent()), s);
    p.setPen(colour);
    p.drawText(QPoint(4, 2 + m.ascent()), s);
    return image;
}

// The top of the page-button bar and its continuation downwards.
QImage bgMenuTop()
{
    QImage image = blank(BarWidth, 140);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 140);
    g.setColorAt(0, Dusk.darker(130));
    g.setColorAt(1, Night);
    p.fillRect(image.rect(), g);
    return image;
}

QImage bgMenuRepeat()
{
    QImage image = blank(BarWidth, 16);
    QPainter p(&image);
    QLinearGradient g(0, 0, BarWidth, 0);
    g.setColorAt(0, Night);
    g.setColorAt(1, Night.lighter(130));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 15, BarWidth, 1), QColor(255, 255, 255, 6));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: SkinRender <out-dir>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/RCDATA/");
    QDir().mkpath(out);
    const struct {
        const char *name;
        QImage image;
    } images[] = {
        {"BGLEFT", bgLeft()},
        {"BGREPEAT", bgRepeat()},
        {"BGLOGORIGHT", bgLogoRight()},
        {"BGAPPCOMPANY", text(QStringLiteral("Velmorin"), 15, false, QColor(0xd8, 0xe4, 0xf4))},
        {"BGAPPTITLE", text(QStringLiteral("Lumivox"), 34, true, Qt::white)},
        {"BGMENUTOP", bgMenuTop()},
        {"BGMENUREPEAT", bgMenuRepeat()},
    };
    for (const auto &i : images) {
        if (!i.image.save(out + QLatin1String(i.name), "PNG")) {
            std::fprintf(stderr, "SkinRender: cannot write %s\n", i.name);
            return 1;
        }
    }
    return 0;
}
