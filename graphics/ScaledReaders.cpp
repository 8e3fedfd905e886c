/*
 * Reads byte ranges of an open file and shrinks a picture from rows fed one at a time. The
 * TRowScaler constructor assigns each source column to a target column; Add sums a row into those
 * columns, and flush turns the sums into one target row and clears them for the next. The target
 * is held by reference, so it must outlive the scaler.
 */
#include "graphics/ScaledReaders.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace lumivox {

std::int64_t TPictureFile::ReadAt(std::int64_t pos, void *buffer, std::int64_t count) const
{
    if (pos < 0 || count < 0) return -1;
    if (pos >= Size) return 0;
    // Stops at the recorded Size even if the file has grown since; subtracting avoids overflow in
    // pos + count.
    count = std::min(count, Size - pos);
    std::int64_t done = 0;
    auto *out = static_cast<char *>(buffer);
    while (done < count) {
        const ssize_t n = ::pread(Fd, out + done, std::size_t(count - done), off_t(pos + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // The file has become shorter than Size: the bytes read so far are the answer.
        if (n == 0) break;
        done += n;
    }
    return done;
}

QSize ScaledPictureSize(std::int64_t width, std::int64_t height, const QSize &bounds)
{
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    if (bounds.isEmpty() || (width <= bounds.width() && height <= bounds.height())) return size;
    // 1000 x 2 within 100 x 100 scales to 100 x 0, hence the minimum of 1.
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TRowScaler::TRowScaler(int width, int height, QImage &target, bool bottomUp)
    : width_(width), height_(height), bottomUp_(bottomUp), target_(target), sums_(std::size_t(target.width()) * 4),
      columnOf_(std::size_t(width)), perColumn_(std::size_t(target.width()))
{
    for (int x = 0; x < width; ++x) {
        // Width 5 into 2 gives columns 0, 0, 0, 1, 1, so perColumn_ becomes 3, 2.
        columnOf_[std::size_t(x)] = int(std::int64_t(x) * target.width() / width);
        ++perColumn_[std::size_t(columnOf_[std::size_t(x)])];
    }
}

std::int64_t TRowScaler::HeldBytes(std::int64_t width, std::int64_t targetWidth)
{
    return width * std::int64_t(2 * sizeof(int)) + targetWidth * std::int64_t(4 * sizeof(std::uint64_t) + sizeof(int));
}

int TRowScaler::targetRow(int fed) const
{
    const int y = bottomUp_ ? height_ - 1 - fed : fed;
    return int(std::int64_t(y) * target_.height() / height_);
}

void TRowScaler::Add(const std::uint8_t *bgra)
{
    if (fed_ >= height_) return;
    for (int x = 0; x < width_; ++x) {
        const std::uint8_t *p = bgra + 4 * x;
        std::uint64_t *s = &sums_[std::size_t(columnOf_[std::size_t(x)]) * 4];
        s[0] += std::uint64_t(p[0]) * p[3];
        s[1] += std::uint64_t(p[1]) * p[3];
        s[2] += std::uint64_t(p[2]) * p[3];
        s[3] += p[3];
    }
    ++rows_;
    const int row = targetRow(fed_);
    ++fed_;
    // A target row is complete once the next source row maps elsewhere; the last has no successor,
    // so it is tested first.
    if (fed_ == height_ || targetRow(fed_) != row) flush(row);
}

void TRowScaler::flush(int row)
{
    auto *out = reinterpret_cast<std::uint32_t *>(target_.scanLine(row));
    for (int tx = 0; tx < target_.width(); ++tx) {
        std::uint64_t *s = &sums_[std::size_t(tx) * 4];
        const std::uint64_t count = std::uint64_t(perColumn_[std::size_t(tx)]) * rows_;
        const std::uint64_t alpha = s[3];
        // Dividing by the alpha sum undoes the weighting: blue 200 opaque beside a transparent
        // pixel stays 200, with alpha 128.
        const auto channel = [&](std::uint64_t sum) { return alpha ? std::uint32_t((sum + alpha / 2) / alpha) : 0u; };
        const std::uint32_t a = count ? std::uint32_t((alpha + count / 2) / count) : 0u;
        out[tx] = a << 24 | channel(s[2]) << 16 | channel(s[1]) << 8 | channel(s[0]);
        std::fill_n(s, 4, 0);
    }
    rows_ = 0;
}

} // namespace lumivox
