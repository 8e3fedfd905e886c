#include "ui/NotifyHintImp.h"

#include "ui/BalloonHintWindow.h"

namespace lumivox {

namespace {

// The icon of a balloon: the named image of the store, at 16 x 16. The
// store has no way yet to hand out a rendered image, so balloons show
// their text without an icon for now.
QPixmap balloonIcon(const Ref<IImageList> &imageList, const QString &imageName)
{
    if (!imageList || imageName.isEmpty()) return {};
    return {};
}

} // namespace

TBaseNotifyHint::TBaseNotifyHint() : Notifier(make<TChangeNotifier>()) {}

TBalloonHint::~TBalloonHint()
{
    // Only reached once an open balloon has let go of this hint.
    if (Balloon) Balloon->cancel();
}

void TBalloonHint::Show()
{
    Hide();
    TBalloonHintWindow::TContent content;
    content.header = Header;
    content.text = Text;
    content.icon = balloonIcon(ImageList, ImageName);
    content.showCloseButton = ShowCloseButton;
    content.timeout = Timeout;
    Balloon = new TBalloonHintWindow(content, balloonPositionOfIconKind(IconKind), Position, Notifier,
                                     Ref<IInterface>(identity()));
    Balloon->show();
}

void TBalloonHint::Hide()
{
    if (Balloon) Balloon->cancel();
    Balloon = nullptr;
}

TBalloonHintWindow *TBalloonHint::balloon() const
{
    return Balloon && !Balloon->isClosing() ? Balloon.data() : nullptr;
}

} // namespace lumivox
