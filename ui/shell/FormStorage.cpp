/*
 * Carries a window's geometry to and from the registry, with both directions addressing the same
 * key through KeyPath. Restoring checks the stored size, fits it to the form's limits and the
 * present screens, and only then touches the form, so a false return leaves it unchanged.
 */
#include "ui/shell/FormStorage.h"

#include "platform/Registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumivox {

namespace {

constexpr int StateMaximized = 2;

bool onSomeScreen(const QRect &r)
{
    for (const QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r)) return true;
    return false;
}

} // namespace

QString TFormStorage::KeyPath() const
{
    // Exactly one separator is ensured after the root, and trailing ones are cut, so an empty path
    // yields the root key itself.
    QString key = root_;
    if (!key.endsWith(QLatin1Char('\\'))) key += QLatin1Char('\\');
    key += path_;
    while (key.endsWith(QLatin1Char('\\'))) key.chop(1);
    return key;
}

bool TFormStorage::RestorePlacement(QWidget *form) const
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(KeyPath())) return false;
    if (!reg.ValueExists(QStringLiteral("Width")) || !reg.ValueExists(QStringLiteral("Height"))) return false;
    QRect r(reg.ReadInteger(QStringLiteral("Left")), reg.ReadInteger(QStringLiteral("Top")),
            reg.ReadInteger(QStringLiteral("Width")), reg.ReadInteger(QStringLiteral("Height")));
    const int state = reg.ReadInteger(QStringLiteral("State"));
    // A damaged or foreign size keeps the window's own.
    if (r.width() <= 0 || r.height() <= 0 || r.width() > 100000 || r.height() > 100000) return false;
    r.setSize(r.size().expandedTo(form->minimumSize()).boundedTo(form->maximumSize()));
    // Any overlap with a screen's available area counts, so a partly visible window stays put.
    // Otherwise 3000x900 on a 1920x1040 area becomes 1920x900 at its top left, unless the form's
    // minimum is larger.
    if (!onSomeScreen(r)) {
        if (const QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect avail = primary->availableGeometry();
            r.setSize(r.size().boundedTo(avail.size()).expandedTo(form->minimumSize()));
            r.moveTopLeft(avail.topLeft());
        }
    }
    form->setGeometry(r);
    // Set after the geometry, which thus remains the size to return to from maximised.
    if (state == StateMaximized) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return true;
}

bool TFormStorage::SavePlacement(const QWidget *form) const
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(KeyPath(), true)) return false;
    const QRect r = form->isMaximized() ? form->normalGeometry() : form->geometry();
    bool ok = reg.WriteInteger(QStringLiteral("Left"), r.left());
    // The write stands before "&& ok" so that an earlier failure does not skip it.
    ok = reg.WriteInteger(QStringLiteral("Top"), r.top()) && ok;
    ok = reg.WriteInteger(QStringLiteral("Width"), r.width()) && ok;
    ok = reg.WriteInteger(QStringLiteral("Height"), r.height()) && ok;
    ok = reg.WriteInteger(QStringLiteral("State"), form->isMaximized() ? StateMaximized : 0) && ok;
    return ok;
}

} // namespace lumivox
