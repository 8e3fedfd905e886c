#pragma once

#include "core/object/ChangeNotifier.h"
#include "ui/images/ImageListInt.h"

#include <QPoint>
#include <QString>
#include <cstdint>

namespace lumivox {

// Objects that tell listeners about their changes through a notifier.
struct IChangeNotifierSource : IInterface {
    static constexpr Guid iid = "{22544774-51EF-48EE-93AB-CACFA22ED184}"_guid;
    virtual Ref<IChangeNotifier> GetChangeNotifier() = 0;
};

// A short notice in a balloon whose stem points at a screen position.
// Made per use through the interface factory, filled, then shown. The
// change notifier (IChangeNotifierSource) is told with the value 0 and the
// hint as sender when the user clicks the balloon.
//
// IconKind says where the balloon sits relative to Position:
// 1 left-up, 2 left-down, 3 right-up, 4 right-down, anything else chosen
// so that the balloon fits on the screen.
struct INotifyHint : IInterface {
    static constexpr Guid iid = "{E858610A-1C75-43F5-9D60-F96C53EA2C44}"_guid;
    virtual QPoint GetPosition() = 0;
    virtual bool GetShowCloseButton() = 0;
    virtual int GetTimeout() = 0;
    virtual QString GetText() = 0;
    virtual QString GetHeader() = 0;
    virtual Ref<IImageList> GetImageList() = 0;
    virtual QString GetImageName() = 0;
    virtual std::uint8_t GetIconKind() = 0;
    virtual void SetPosition(const QPoint &p) = 0;
    virtual void SetShowCloseButton(bool value) = 0;
    virtual void SetTimeout(int value) = 0;
    virtual void SetText(const QString &value) = 0;
    virtual void SetHeader(const QString &value) = 0;
    virtual void SetImageList(const Ref<IImageList> &value) = 0;
    virtual void SetImageName(const QString &value) = 0;
    virtual void SetIconKind(std::uint8_t value) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// A new hint from the interface factory (the calling module's registration
// preferred), filled and shown. The balloon stays until its time-out, a
// click or its close button, also when the caller drops the hint at once.
Ref<INotifyHint> ShowNotifyHintEx(const QPoint &p, const QString &header, const QString &text, int timeout,
                                  bool showCloseButton, std::uint8_t iconKind,
                                  ModuleHandle module = thisModuleHandle());
// ShowNotifyHintEx without a close button.
Ref<INotifyHint> ShowNotifyHint(const QPoint &p, const QString &header, const QString &text, int timeout,
                                std::uint8_t iconKind, ModuleHandle module = thisModuleHandle());

} // namespace lumivox
