#pragma once

#include <QDialog>
#include <cstdint>

class QPushButton;
class QWidget;

namespace lumivox {

class TProperties;
class TPropertyEditorFrame;
class TPropertyEditorFrameMeta;

// The dialog that edits one settings object on one page: the page fills
// MainPanel, "OK" and "Abbrechen" sit centred in Panel2 below it.
class TPropertyFrameDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyFrameDialog(QWidget *owner = nullptr);

    // Edits a copy of properties on a page of frameClass; OK (when the page
    // can close) assigns the copy to properties, Cancel drops it. Caption
    // empty: "Einstellungen". Answers whether OK closed the dialog.
    static bool Edit(TProperties &properties, const TPropertyEditorFrameMeta &frameClass, const QString &caption,
                     std::int32_t initValue, bool stayOnTop);

    // The page shown while Edit runs (null otherwise).
    TPropertyEditorFrame *Frame() const { return frame_; }

    QWidget *Panel2 = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QWidget *BorderPanel = nullptr;
    QWidget *MainPanel = nullptr;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeButtons();
    TPropertyEditorFrame *frame_ = nullptr;
};

} // namespace lumivox
