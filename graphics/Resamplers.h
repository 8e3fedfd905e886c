#pragma once

#include "graphics/Color32.h"
#include "core/object/Object.h"
#include "platform/Geometry.h"

#include <QString>
#include <memory>
#include <vector>

namespace lumivox {

// A filter kernel of the kernel resampler: a weight for a distance (in
// source pixels at scale 1) and the distance beyond which it is 0.
class TCustomKernel : public TObject {
    LV_CLASS(TCustomKernel, TObject)
public:
    virtual double Filter(double value) const = 0;
    virtual double GetWidth() const = 0;
};

class TBoxKernel : public TCustomKernel {
    LV_CLASS(TBoxKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 1; }
};

class TLinearKernel : public TCustomKernel {
    LV_CLASS(TLinearKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 1; }
};

class TCosineKernel : public TCustomKernel {
    LV_CLASS(TCosineKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 1; }
};

// The cubic B-spline: smooth, never negative, a little soft.
class TSplineKernel : public TCustomKernel {
    LV_CLASS(TSplineKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 2; }
};

// Windowed sinc with three lobes.
class TLanczosKernel : public TCustomKernel {
    LV_CLASS(TLanczosKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 3; }
};

// Mitchell-Netravali cubic with B = C = 1/3.
class TMitchellKernel : public TCustomKernel {
    LV_CLASS(TMitchellKernel, TCustomKernel)
public:
    double Filter(double value) const override;
    double GetWidth() const override { return 2; }
};

// The pixels of a source rectangle, rows Stride pixels apart.
struct TSourceView {
    const TColor32 *Bits = nullptr;
    int Stride = 0;
    int Width = 0;
    int Height = 0;
};

// A resampled block: Width x Height pixels, straight or premultiplied.
struct TResampledBlock {
    std::unique_ptr<TColor32[]> Pixels; // left uninitialised by Allocate
    int Width = 0;
    int Height = 0;
    bool Premultiplied = false;

    void Allocate(int width, int height)
    {
        Width = width;
        Height = height;
        Pixels.reset(new TColor32[std::size_t(width) * std::size_t(height)]);
    }
    TColor32 *Bits() const { return Pixels.get(); }
    std::size_t Count() const { return std::size_t(Width) * std::size_t(Height); }
};

// Stretches a source rectangle to a destination size. Only the visible part
// (relative to the destination rectangle's top-left) is computed. Edge
// pixels are repeated, never mixed with transparency from outside.
class TCustomResampler : public TObject {
    LV_CLASS(TCustomResampler, TObject)
public:
    virtual void Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                          TResampledBlock &out) const = 0;
    // The same straight pixels as Resample, written directly into dst (the
    // visible block's top-left pixel, rows dstStride pixels apart), which
    // must not overlap the source. False when this resampler cannot, and
    // nothing was written: the caller then resamples into a block.
    virtual bool ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                              TColor32 *dst, int dstStride) const;
    // A new resampler of the same class and settings.
    virtual TCustomResampler *Clone() const = 0;
};

class TNearestResampler : public TCustomResampler {
    LV_CLASS(TNearestResampler, TCustomResampler)
public:
    void Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                  TResampledBlock &out) const override;
    bool ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, TColor32 *dst,
                      int dstStride) const override;
    TCustomResampler *Clone() const override { return create<TNearestResampler>(); }
};

// Fast: box averages when shrinking, bilinear when enlarging.
class TDraftResampler : public TCustomResampler {
    LV_CLASS(TDraftResampler, TCustomResampler)
public:
    void Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                  TResampledBlock &out) const override;
    bool ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, TColor32 *dst,
                      int dstStride) const override;
    TCustomResampler *Clone() const override { return create<TDraftResampler>(); }
};

// A triangle filter, widened when shrinking; bilinear when enlarging.
class TLinearResampler : public TCustomResampler {
    LV_CLASS(TLinearResampler, TCustomResampler)
public:
    void Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                  TResampledBlock &out) const override;
    bool ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, TColor32 *dst,
                      int dstStride) const override;
    TCustomResampler *Clone() const override { return create<TLinearResampler>(); }
};

enum TKernelMode { kmDynamic, kmTableNearest, kmTableLinear };

// A separable filter with an exchangeable kernel (owned).
class TKernelResampler : public TCustomResampler {
    LV_CLASS(TKernelResampler, TCustomResampler)
public:
    TKernelResampler();
    ~TKernelResampler() override;

    TCustomKernel *Kernel() const { return kernel_; }
    // Takes ownership; null installs the box kernel.
    void SetKernel(TCustomKernel *kernel);
    QString KernelClassName() const;
    // Unknown names leave the kernel unchanged.
    bool SetKernelClassName(const QString &name);
    // The weights are computed per destination column and row once per
    // call, so every mode samples the kernel exactly; the mode is kept for
    // callers that store it.
    TKernelMode KernelMode = kmDynamic;

    void Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                  TResampledBlock &out) const override;
    bool ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, TColor32 *dst,
                      int dstStride) const override;
    TCustomResampler *Clone() const override;

private:
    TCustomKernel *kernel_ = nullptr;
};

// The resampler and kernel classes by name (compared without regard to
// case); null for unknown names.
const MetaClass *FindResamplerClass(const QString &name);
const MetaClass *FindKernelClass(const QString &name);
TCustomResampler *CreateResampler(const QString &className);
TCustomKernel *CreateKernel(const QString &className);

} // namespace lumivox
