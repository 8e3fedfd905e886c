/*
 * Keeps pictures of one size in a vector and paints them, copies them or wraps them as icons by
 * index. Add, Insert and Replace pass what they are given through fitted, so a stored picture has
 * the list's size and ARGB32 format. Edits end in Change, which stays silent while an update is
 * open. Reading or drawing at a bad index yields nothing, whereas the editing methods that take an
 * index throw before they touch the list.
 */
#include "ui/images/CustomImageList.h"

#include "ui/UiStrings.h"
#include "core/base/Exception.h"

#include <QPainter>
#include <QPixmap>

namespace lumivox {

TCustomImageList::TCustomImageList(QObject *owner) : QObject(owner) {}

TCustomImageList::TCustomImageList(int width, int height, QObject *owner) : QObject(owner)
{
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetSize(int width, int height)
{
    // Clamped before the comparison: SetSize(0, 16) on a 1 x 16 list is no change and keeps the
    // images.
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    images_.clear();
    Change();
}

void TCustomImageList::checkIndex(int index, int limit) const
{
    // The limit itself is allowed. Insert passes Count() so that an image can go at the end; the
    // others pass Count() - 1, which is -1 for an empty list and so rejects index 0 too.
    if (index < 0 || index > limit) throw Exception(UiStrings::Translate(UiStrings::ImageListIndexError).arg(index));
}

QImage TCustomImageList::fitted(const QImage &image, const QImage &mask) const
{
    QImage out(width_, height_, QImage::Format_ARGB32);
    // What the source does not cover stays transparent: a 20 x 10 image in a 16 x 16 list fills 16
    // columns of rows 0 to 9. A null image gives a wholly transparent entry.
    out.fill(Qt::transparent);
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = std::min(width_, src.width());
    const int h = std::min(height_, src.height());
    const QImage m = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        const QRgb *ms = (!m.isNull() && y < m.height()) ? reinterpret_cast<const QRgb *>(m.constScanLine(y)) : nullptr;
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Pixels beyond the edge of a smaller mask count as unmasked. The alpha byte is cut
            // off because RGB32 black still carries 0xFF there.
            const bool masked = ms != nullptr && x < m.width() && (ms[x] & 0x00FFFFFFu) != 0;
            d[x] = masked ? 0u : s[x];
        }
    }
    return out;
}

int TCustomImageList::Add(const QImage &image, const QImage &mask)
{
    if (images_.size() == images_.capacity()) images_.reserve(images_.size() + std::size_t(allocBy_));
    images_.push_back(fitted(image, mask));
    Change();
    return Count() - 1;
}

int TCustomImageList::AddMasked(const QImage &image, QRgb maskColor)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = maskColor & 0x00FFFFFFu;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *p = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((p[x] & 0x00FFFFFFu) == key) p[x] = 0;
    }
    return Add(img);
}

void TCustomImageList::Insert(int index, const QImage &image, const QImage &mask)
{
    checkIndex(index, Count());
    images_.insert(images_.begin() + index, fitted(image, mask));
    Change();
}

void TCustomImageList::Replace(int index, const QImage &image, const QImage &mask)
{
    checkIndex(index, Count() - 1);
    images_[std::size_t(index)] = fitted(image, mask);
    Change();
}

void TCustomImageList::Delete(int index)
{
    checkIndex(index, Count() - 1);
    images_.erase(images_.begin() + index);
    Change();
}

void TCustomImageList::Move(int curIndex, int newIndex)
{
    // Both indexes are checked before anything moves, so a throw leaves the list as it was.
    checkIndex(curIndex, Count() - 1);
    checkIndex(newIndex, Count() - 1);
    if (curIndex == newIndex) return;
    QImage image = std::move(images_[std::size_t(curIndex)]);
    images_.erase(images_.begin() + curIndex);
    // newIndex is the position after the removal: moving 0 to 2 in A, B, C gives B, C, A.
    images_.insert(images_.begin() + newIndex, std::move(image));
    Change();
}

void TCustomImageList::Clear()
{
    if (images_.empty()) return;
    images_.clear();
    Change();
}

QImage TCustomImageList::GetImage(int index) const
{
    if (index < 0 || index >= Count()) return {};
    return images_[std::size_t(index)];
}

void TCustomImageList::Draw(QPainter &canvas, int x, int y, int index, bool enabled)
{
    DoDraw(index, canvas, x, y, 0, enabled);
}

void TCustomImageList::DoDraw(int index, QPainter &canvas, int x, int y, unsigned, bool enabled)
{
    if (index < 0 || index >= Count()) return;
    const QImage &image = images_[std::size_t(index)];
    canvas.drawImage(x, y, enabled ? image : DisabledImage(image));
}

QIcon TCustomImageList::Icon(int index)
{
    if (index < 0 || index >= Count()) return {};
    return QIcon(QPixmap::fromImage(images_[std::size_t(index)]));
}

void TCustomImageList::EndUpdate()
{
    // Nested updates notify at the outermost end, even when nothing was edited. A call without a
    // matching BeginUpdate is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0) Change();
}

void TCustomImageList::Change()
{
    if (updateCount_ == 0) emit changed();
}

QImage DisabledImage(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *p = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(p[x]);
            // Opaque red (255, 0, 0) becomes grey 87 with alpha 127.
            p[x] = qRgba(g, g, g, qAlpha(p[x]) / 2);
        }
    }
    return out;
}

} // namespace lumivox
