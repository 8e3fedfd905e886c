/*
 * Obtains a hint for the given module, fills it and shows it; the shorter helper forwards with the
 * close button off.
 */
#include "ui/controls/NotifyHintInt.h"

namespace lumivox {

Ref<INotifyHint> ShowNotifyHintEx(const QPoint &p, const QString &header, const QString &text, int timeout,
                                  bool showCloseButton, std::uint8_t iconKind, ModuleHandle module)
{
    Ref<INotifyHint> hint = getInterface<INotifyHint>(module);
    hint->SetShowCloseButton(showCloseButton);
    hint->SetPosition(p);
    hint->SetHeader(header);
    hint->SetText(text);
    hint->SetTimeout(timeout);
    hint->SetIconKind(iconKind);
    // Comes last because TBalloonHint copies its settings into the balloon here; later setters do
    // not change an open one.
    hint->Show();
    return hint;
}

Ref<INotifyHint> ShowNotifyHint(const QPoint &p, const QString &header, const QString &text, int timeout,
                                std::uint8_t iconKind, ModuleHandle module)
{
    return ShowNotifyHintEx(p, header, text, timeout, false, iconKind, module);
}

} // namespace lumivox
