/*
 * Supplies two menu commands: one starts a check through the registered update service, the other
 * opens a web page whose query names the program, its version and its language.
 */
#include "ui/web/UpdateMenuItemPlugins.h"

#include "core/services/ApplicationInfoInt.h"
#include "platform/DesktopOpen.h"
#include "ui/shell/RegistrationUpdateInt.h"
#include "ui/UiStrings.h"
#include "ui/web/Updater.h"

#include <QUrl>
#include <QUrlQuery>

namespace lumivox {

QString TVelmorinUpdateOnlineMenuItemPlugin::Caption()
{
    return UiStrings::UpdateOnlineCaption.text();
}

QString TVelmorinUpdateOnlineMenuItemPlugin::Description()
{
    return UiStrings::UpdateOnlineHint.text();
}

bool TVelmorinUpdateOnlineMenuItemPlugin::Execute()
{
    // Without a registered service nothing is started, and the command still answers true.
    if (const Ref<IRegistrationUpdate> service = GetRegistrationUpdate()) service->RunUpdateCheck(0);
    return true;
}

QString TBuyPluginsMenuItemPlugin::Caption()
{
    return UiStrings::BuyPluginsCaption.text();
}

QString TBuyPluginsMenuItemPlugin::Description()
{
    return UiStrings::BuyPluginsHint.text();
}

QString TBuyPluginsMenuItemPlugin::PluginsPageURL()
{
    const Ref<IApplicationInfo> info = GetApplicationInfo();
    const Ref<IUpdateServiceInfo> service = query<IUpdateServiceInfo>(info);
    // Application information that lacks the update service interface leads to the home page
    // instead.
    QString page = service ? service->GetPluginsPageURL() : info->GetHomepageURL();
    QUrlQuery q;
    // Encoded beforehand because QUrlQuery reads its input as already encoded: "A&B" goes in as
    // "A%26B", so the ampersand cannot split the query.
    q.addQueryItem(QStringLiteral("app"), QString::fromUtf8(QUrl::toPercentEncoding(info->GetProductFileName())));
    q.addQueryItem(QStringLiteral("version"), VersionQueryValue(info->GetFullVersion()));
    q.addQueryItem(QStringLiteral("lang"), QString::number(GetCurrentLocaleForQuery()));
    return page + QLatin1Char('?') + q.toString(QUrl::FullyEncoded);
}

bool TBuyPluginsMenuItemPlugin::Execute()
{
    desktopOpen(PluginsPageURL());
    return true;
}

} // namespace lumivox
