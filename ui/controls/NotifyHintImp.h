#pragma once

#include "core/object/InterfaceImp.h"
#include "ui/controls/NotifyHintInt.h"

#include <QPointer>

namespace lumivox {

class TBalloonHintWindow;

// The settings of a notify hint; the getters and setters have no side
// effects. Subclasses decide how the notice is shown.
class TBaseNotifyHint : public Implements<TInterfaceImp, INotifyHint, IChangeNotifierSource> {
    LV_CLASS(TBaseNotifyHint, TInterfaceImp)
public:
    TBaseNotifyHint();

    QPoint GetPosition() override { return Position; }
    bool GetShowCloseButton() override { return ShowCloseButton; }
    int GetTimeout() override { return Timeout; }
    QString GetText() override { return Text; }
    QString GetHeader() override { return Header; }
    Ref<IImageList> GetImageList() override { return ImageList; }
    QString GetImageName() override { return ImageName; }
    std::uint8_t GetIconKind() override { return IconKind; }
    void SetPosition(const QPoint &p) override { Position = p; }
    void SetShowCloseButton(bool value) override { ShowCloseButton = value; }
    void SetTimeout(int value) override { Timeout = value; }
    void SetText(const QString &value) override { Text = value; }
    void SetHeader(const QString &value) override { Header = value; }
    void SetImageList(const Ref<IImageList> &value) override { ImageList = value; }
    void SetImageName(const QString &value) override { ImageName = value; }
    void SetIconKind(std::uint8_t value) override { IconKind = value; }
    void Hide() override {}

    Ref<IChangeNotifier> GetChangeNotifier() override { return Notifier; }

protected:
    QPoint Position;
    bool ShowCloseButton = false;
    int Timeout = 5000;
    QString Text;
    QString Header;
    Ref<IImageList> ImageList;
    QString ImageName;
    std::uint8_t IconKind = 0;
    Ref<IChangeNotifier> Notifier;
};

// Shows the notice as a balloon window. The balloon outlives the hint: it
// stays until its time-out, a click, its close button or Hide.
class TBalloonHint : public TBaseNotifyHint {
    LV_CLASS(TBalloonHint, TBaseNotifyHint)
public:
    ~TBalloonHint() override;

    void Show() override;
    void Hide() override;

    // The balloon of the last Show while it is open (null otherwise).
    TBalloonHintWindow *balloon() const;

private:
    QPointer<TBalloonHintWindow> Balloon;
};

// Makes a new TBalloonHint per request; registered under INotifyHint.
class TIBalloonHintCreator : public TCreatorOf<TBalloonHint> {};

} // namespace lumivox
