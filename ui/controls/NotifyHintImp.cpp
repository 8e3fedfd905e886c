#include "ui/controls/NotifyHintImp.h"

#include "ui/controls/BalloonHintWindow.h"
#include "ui/images/SubImageList.h"

namespace lumivox {

namespace {

constexpr int BalloonIconSize = 16;

// The icon of a balloon: the named image of the store, fitted into 16 x 16
// through a sub-image list that holds that one name. A name that the store
// lacks shows no icon rather than an empty square.
QPixmap balloonIcon(const Ref<IImageList> &imageList, const QString &imageName)
{
    if (!imageList || imageName.isEmpty() || imageList->IndexOf(imageName) < 0) return {};
    TSubImageList icons(BalloonIconSize, BalloonIconSize);
    icons.SetImageList(imageList.get());
    icons.SetImageNames({imageName});
    icons.Rebuild();
    return icons.Pixmap(0, QSize(BalloonIconSize, BalloonIconSize));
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
