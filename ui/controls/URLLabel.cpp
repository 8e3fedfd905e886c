/*
 * Shows a link label and opens its address on a left click. The mouse release leads to Click,
 * which lets url_ reach the desktop only after IsOpenableURL accepts it; the caption has no
 * influence on the target.
 */
#include "ui/controls/URLLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace lumivox {

TURL::TURL(QWidget *parent) : QLabel(parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00)); // maroon
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

TURL::TURL(const QString &caption, const QString &url, QWidget *parent) : TURL(parent)
{
    setText(caption);
    url_ = url;
}

bool IsOpenableURL(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid()) return false;
    const QString scheme = u.scheme().toLower();
    // A mailto address has no host; the recipient is in the path.
    if (scheme == QLatin1String("mailto")) return !u.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty();
}

bool TURL::Click()
{
    if (!IsOpenableURL(url_)) return false;
    return QDesktopServices::openUrl(QUrl(url_.trimmed(), QUrl::StrictMode));
}

void TURL::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The label keeps receiving the mouse after a press, so dragging off before release cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

} // namespace lumivox
