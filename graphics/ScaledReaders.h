#pragma once

// What the readers of pictures shown small share: the picture file read
// where it lies, the box filter that takes the picture's rows one at a
// time, and one reader per format that streams its rows into it.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace lumivox {

// An open regular file, read at positions and never beyond the size it had
// when it was opened: a file of the kernel's that declares no bytes (a log
// that waits for the next line) is read as empty, not until it ends.
struct TPictureFile {
    int Fd = -1;
    std::int64_t Size = 0;
    // Up to count bytes from pos into buffer; fewer at the end, -1 on an
    // error.
    std::int64_t ReadAt(std::int64_t pos, void *buffer, std::int64_t count) const;
};

// The size a picture of width x height is shown at within bounds: its
// proportions kept, at least 1 x 1, never enlarged; empty bounds, or a
// picture that fits, keep its own size.
QSize ScaledPictureSize(std::int64_t width, std::int64_t height, const QSize &bounds);

// Box filter from width x height into target (Format_ARGB32), fed the
// source rows in their order: each target pixel the mean of the pixels it
// covers, colour sums weighted by alpha so that transparent pixels lend no
// colour to their neighbours. With bottomUp the first row fed is the
// picture's last (a bitmap file's order). Holds one row of sums besides
// the target.
class TRowScaler {
public:
    TRowScaler(int width, int height, QImage &target, bool bottomUp = false);
    // The next row: width pixels, B, G, R, A bytes (straight alpha).
    void Add(const std::uint8_t *bgra);
    // Bytes held besides the target for a source width and target width.
    static std::int64_t HeldBytes(std::int64_t width, std::int64_t targetWidth);

private:
    int targetRow(int y) const;
    void flush(int row);

    const int width_;
    const int height_;
    const bool bottomUp_;
    QImage &target_;
    std::vector<std::uint64_t> sums_;
    std::vector<int> columnOf_;
    std::vector<int> perColumn_;
    std::uint64_t rows_ = 0;
    int fed_ = 0;
};

// Each reads its format from file and answers the picture scaled to
// ScaledPictureSize(bounds); a null image for damaged or truncated data and
// for a picture the budget refuses (the refusal goes to the thread's
// refusal scope). The header is judged before the body is read, and the
// body is read a band of rows at a time: the decode holds what its band
// and the scaled picture need, never the whole picture.
QImage ReadJpegScaled(const TPictureFile &file, const QSize &bounds);
QImage ReadTiffScaled(const TPictureFile &file, const QSize &bounds);
QImage ReadBmpScaled(const TPictureFile &file, const QSize &bounds);

} // namespace lumivox
