#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRgb>
#include <vector>

class QPainter;

namespace lumivox {

// The platform image list that controls draw their images from: images of
// one size (Width x Height) addressed by index. Images are 32-bit with
// alpha (QImage::Format_ARGB32); an image of another size is placed at the
// top-left corner and cut to the list's size. changed() stands for the
// list's change notification; BeginUpdate/EndUpdate gather changes into one.
class TCustomImageList : public QObject {
    Q_OBJECT
public:
    explicit TCustomImageList(QObject *owner = nullptr);
    TCustomImageList(int width, int height, QObject *owner = nullptr);
    ~TCustomImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new size clears the list.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    // The growth step of the storage.
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int value) { allocBy_ = value < 1 ? 1 : value; }

    int Count() const { return int(images_.size()); }
    // With a mask, its non-black pixels are transparent. Answers the index.
    int Add(const QImage &image, const QImage &mask = QImage());
    // Pixels of maskColor's RGB become transparent.
    int AddMasked(const QImage &image, QRgb maskColor);
    void Insert(int index, const QImage &image, const QImage &mask = QImage());
    void Replace(int index, const QImage &image, const QImage &mask = QImage());
    void Delete(int index);
    void Move(int curIndex, int newIndex);
    void Clear();
    // A copy of the image at index; a null image outside the list.
    QImage GetImage(int index) const;

    // Draws the image at index with its top-left corner at x, y.
    void Draw(QPainter &canvas, int x, int y, int index, bool enabled = true);
    // An icon of the image at index, for Qt's buttons, menus and views.
    virtual QIcon Icon(int index);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

signals:
    void changed();

protected:
    // The drawing entry; Style is the platform's drawing style (unused here).
    virtual void DoDraw(int index, QPainter &canvas, int x, int y, unsigned style, bool enabled);
    // Tells the listeners unless an update is under way.
    void Change();
    void checkIndex(int index, int limit) const;
    // The image brought to the list's size and format.
    QImage fitted(const QImage &image, const QImage &mask) const;

private:
    int width_ = 16;
    int height_ = 16;
    int allocBy_ = 4;
    int updateCount_ = 0;
    std::vector<QImage> images_;
};

// The disabled look of the platform list: grey, half transparent.
QImage DisabledImage(const QImage &image);

} // namespace lumivox
