// Resampling and compositing of 32-bit bitmaps, each next to Qt's own
// QImage::scaled / QPainter on the same pixel layout (Format_ARGB32).
// CPU times are the whole process's: Qt scales smoothly on several threads.
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"

#include "PairedRatio.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>

using namespace lumivox;

namespace {

// An opaque picture with gradients and fine detail, like a photograph.
void photo(TBitmap32 &b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32 *row = b.ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = Color32(x * 255 / w, y * 255 / h, ((x ^ y) * 7) & 0xFF);
    }
}

// An icon: a soft-edged disc on transparency.
void icon(TBitmap32 &b, int size)
{
    b.SetSize(size, size);
    const double r = size * 0.45;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            const int a = int(std::clamp((r - d) * 32, 0.0, 255.0));
            b.SetPixel(x, y, Color32(40 + x * 200 / size, 90, 200 - y * 150 / size, a));
        }
}

// A full frame with an alpha gradient (an overlay faded over the picture).
void overlay(TBitmap32 &b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32 *row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) row[x] = Color32(255, x & 0xFF, y & 0xFF, x * 255 / w);
    }
}

QImage copyOf(const TBitmap32 &b)
{
    return b.image().copy();
}

void BM_Resample_4000x3000_to_1920x1080(benchmark::State &state)
{
    TBitmap32 src;
    photo(src, 4000, 3000);
    SetResamplerKind(&src, std::uint8_t(state.range(0)));
    TBitmap32 dst;
    dst.SetSize(1920, 1080);
    for (auto _ : state) {
        dst.Draw(TRect{0, 0, 1920, 1080}, src.BoundsRect(), &src);
        benchmark::DoNotOptimize(dst.Bits());
    }
}
BENCHMARK(BM_Resample_4000x3000_to_1920x1080)->DenseRange(0, 6)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_Qt_Scaled_4000x3000_to_1920x1080(benchmark::State &state)
{
    TBitmap32 src;
    photo(src, 4000, 3000);
    const QImage img = copyOf(src);
    const auto mode = state.range(0) ? Qt::SmoothTransformation : Qt::FastTransformation;
    for (auto _ : state) {
        QImage out = img.scaled(1920, 1080, Qt::IgnoreAspectRatio, mode);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_Qt_Scaled_4000x3000_to_1920x1080)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The floor of each kind: one pixman_image_composite32 of the same source
// into the same target, with the same filter where pixman has it (nearest;
// the box and linear kernels of kinds 1 and 2; Lanczos-3 for kind 5), and
// pixman's kernel of the same width otherwise (cosine: linear, width 1;
// spline and Mitchell: pixman's cubic, width 2). Alternated with our draw,
// 9 pairs per iteration; the counters give the ratios ours/pixman.
struct PixmanFilter {
    pixman_filter_t filter;
    pixman_kernel_t kernel;
};

PixmanFilter pixmanFilterOfKind(int kind)
{
    switch (kind) {
    case 0: return {PIXMAN_FILTER_NEAREST, PIXMAN_KERNEL_IMPULSE};
    case 1: return {PIXMAN_FILTER_SEPARABLE_CONVOLUTION, PIXMAN_KERNEL_BOX};
    case 2: return {PIXMAN_FILTER_SEPARABLE_CONVOLUTION, PIXMAN_KERNEL_LINEAR};
    case 3: return {PIXMAN_FILTER_SEPARABLE_CONVOLUTION, PIXMAN_KERNEL_LINEAR};
    case 5: return {PIXMAN_FILTER_SEPARABLE_CONVOLUTION, PIXMAN_KERNEL_LANCZOS3};
    default: return {PIXMAN_FILTER_SEPARABLE_CONVOLUTION, PIXMAN_KERNEL_CUBIC};
    }
}

void pixmanScale(TBitmap32 &src, TBitmap32 &dst, int kind)
{
    const PixmanFilter f = pixmanFilterOfKind(kind);
    pixman_image_t *s = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, src.Width(), src.Height(),
                                                          src.Bits(), src.Width() * 4);
    pixman_image_t *d = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, dst.Width(), dst.Height(), dst.Bits(),
                                                          dst.Width() * 4);
    const double sx = double(src.Width()) / dst.Width();
    const double sy = double(src.Height()) / dst.Height();
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(s, &t);
    if (f.filter == PIXMAN_FILTER_SEPARABLE_CONVOLUTION) {
        int n = 0;
        // Shrinking: the kernel widened by the scale, sampled by a box.
        pixman_fixed_t *params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)), f.kernel,
            f.kernel, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        pixman_image_set_filter(s, f.filter, params, n);
        free(params);
    } else {
        pixman_image_set_filter(s, f.filter, nullptr, 0);
    }
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, dst.Width(), dst.Height());
    pixman_image_unref(d);
    pixman_image_unref(s);
}

void BM_ResampleVsPixman_4000x3000_to_1920x1080(benchmark::State &state)
{
    const int kind = int(state.range(0));
    TBitmap32 src;
    photo(src, 4000, 3000);
    SetResamplerKind(&src, std::uint8_t(kind));
    TBitmap32 ours, floor;
    ours.SetSize(1920, 1080);
    floor.SetSize(1920, 1080);
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(9, [&] { ours.Draw(TRect{0, 0, 1920, 1080}, src.BoundsRect(), &src); },
                  [&] { pixmanScale(src, floor, kind); });
    benchmark::DoNotOptimize(ours.Bits());
    benchmark::DoNotOptimize(floor.Bits());
    pairs.report(state, "ours", "pixman");
}
BENCHMARK(BM_ResampleVsPixman_4000x3000_to_1920x1080)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: resampler kind, icon side.
void BM_Resample_Icon256(benchmark::State &state)
{
    TBitmap32 src;
    icon(src, 256);
    src.SetDrawMode(dmBlend);
    SetResamplerKind(&src, std::uint8_t(state.range(0)));
    const int side = int(state.range(1));
    TBitmap32 dst;
    dst.SetSize(side, side);
    for (auto _ : state) {
        dst.Clear(0);
        dst.Draw(TRect{0, 0, side, side}, src.BoundsRect(), &src);
        benchmark::DoNotOptimize(dst.Bits());
    }
}
BENCHMARK(BM_Resample_Icon256)->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {16, 32}})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Arguments: smooth, icon side.
void BM_Qt_Scaled_Icon256(benchmark::State &state)
{
    TBitmap32 src;
    icon(src, 256);
    const QImage img = copyOf(src);
    const auto mode = state.range(0) ? Qt::SmoothTransformation : Qt::FastTransformation;
    const int side = int(state.range(1));
    for (auto _ : state) {
        QImage out = img.scaled(side, side, Qt::IgnoreAspectRatio, mode);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_Qt_Scaled_Icon256)->ArgsProduct({{0, 1}, {16, 32}})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_Blend_FullFrame_1920x1080(benchmark::State &state)
{
    TBitmap32 back;
    photo(back, 1920, 1080);
    TBitmap32 over;
    overlay(over, 1920, 1080);
    over.SetDrawMode(dmBlend);
    over.SetMasterAlpha(unsigned(state.range(0)));
    for (auto _ : state) {
        back.Draw(0, 0, &over);
        benchmark::DoNotOptimize(back.Bits());
    }
}
BENCHMARK(BM_Blend_FullFrame_1920x1080)->Arg(255)->Arg(128)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Argument 1: both images premultiplied, Qt's own fastest layout.
void BM_Qt_Painter_FullFrame_1920x1080(benchmark::State &state)
{
    TBitmap32 b;
    photo(b, 1920, 1080);
    TBitmap32 o;
    overlay(o, 1920, 1080);
    const auto format = state.range(0) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    QImage back = copyOf(b).convertToFormat(format);
    const QImage over = copyOf(o).convertToFormat(format);
    for (auto _ : state) {
        QPainter p(&back);
        p.drawImage(0, 0, over);
        p.end();
        benchmark::DoNotOptimize(back.constBits());
    }
}
BENCHMARK(BM_Qt_Painter_FullFrame_1920x1080)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
