// Renders the authoring program's logo at build time, our own drawing: a
// night-blue card with a shining disc, the company and product names and
// the version, as the JPEG picture of the start's logo window, and the
// disc alone as the program's icon for the desktop.
//
//   LogoRender <logo.jpg> <icon.png>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor Night(0x14, 0x22, 0x3c);
const QColor Dusk(0x24, 0x4a, 0x7c);
const QColor Glow(0x5a, 0x8f, 0xc8);

// A disc seen from above: silver rings around a hole, with a light beam.
void drawDisc(QPainter &p, const QPointF &centre, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(centre, radius);
    face.setColorAt(0.0, QColor(0xf4, 0xf7, 0xfb));
    face.setColorAt(0.55, QColor(0xc9, 0xd6, 0xe6));
    face.setColorAt(1.0, QColor(0x8d, 0xa6, 0xc4));
    p.setPen(QPen(QColor(0x0c, 0x16, 0x28), radius / 40));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    // The light that gives the product its name: a wedge of colour.
    QPainterPath beam;
    beam.moveTo(centre);
    beam.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 20, 50);
    beam.closeSubpath();
    QLinearGradient colours(centre, centre + QPointF(radius, -radius));
    colours.setColorAt(0, QColor(255, 210, 90, 40));
    colours.setColorAt(0.5, QColor(120, 220, 255, 150));
    colours.setColorAt(1, QColor(200, 120, 255, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(colours);
    p.drawPath(beam);
    p.setBrush(Night);
    p.drawEllipse(centre, radius * 0.18, radius * 0.18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), radius / 60));
    p.drawEllipse(centre, radius * 0.34, radius * 0.34);
    p.restore();
}

QImage logo()
{
    QImage image(287, 224, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, Dusk);
    g.setColorAt(1, Night);
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient halo(QPointF(143, 82), 110);
    halo.setColorAt(0, QColor(Glow.red(), Glow.green(), Glow.blue(), 120));
    halo.setColorAt(1, QColor(Glow.red(), Glow.green(), Glow.blue(), 0));
    p.fillRect(image.rect(), halo);
    drawDisc(p, QPointF(143, 82), 58);
    p.setPen(QColor(0xdc, 0xe6, 0xf2));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(13);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(small);
    p.drawText(QRect(0, 148, 287, 18), Qt::AlignHCenter, QStringLiteral("VELMORIN"));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 164, 287, 36), Qt::AlignHCenter, QStringLiteral("Lumivox"));
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0xa8, 0xbc, 0xd6));
    p.drawText(QRect(0, 202, 287, 16), Qt::AlignHCenter, QStringLiteral("Version 2.x"));
    return image;
}

QImage icon()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawDisc(p, QPointF(64, 64), 60);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: LogoRender <logo.jpg> <icon.png>\n");
        return 2;
    }
    if (!logo().save(QString::fromLocal8Bit(argv[1]), "JPEG", 92)) return 1;
    if (!icon().save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    return 0;
}
