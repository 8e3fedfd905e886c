#pragma once

#include "ui/controls/ChooseResolution.h"

namespace lumivox {

// The resolution choice with "Vollbild" on top of the custom choice: full
// screen disables the custom size. Width, height and full screen can be
// set from outside; each setter tells changed().
class TChooseResolutionFrame3 : public TChooseResolutionFrame {
    Q_OBJECT
public:
    explicit TChooseResolutionFrame3(QWidget *parent = nullptr);

    void SetWidth(int value);
    void SetHeight(int value);
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool value);

    QRadioButton *rbFullScreen;

protected:
    void UpdateControls(bool custom) override;
    QList<QWidget *> RightColumn() const override;
    void RetranslateTexts() override;
    void PresetChosen() override;
    void DoChange() override;
    void ResUserClick() override;
    void rbFullScreenClick();
    virtual void UpdateOwnResEnabled();

private:
    bool fullScreen_ = false;
};

// Sets width, height and full screen in this order without telling the
// frame's listeners.
void SetResolutionSilently(TChooseResolutionFrame3 *frame, int width, int height, bool fullScreen);

} // namespace lumivox
