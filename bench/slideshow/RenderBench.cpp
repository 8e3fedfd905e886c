// The player's frame at 1920 x 1080 with 1, 8 and 32 moving sprites of
// 128 x 128 pixels: RenderFrame (restore the last areas, draw, flush the
// merged areas) against one full-frame copy of the same buffers, and
// against the same frames drawn full-frame (restore all, draw, flush all).
// The sides run in alternated pairs and the ratios are printed
// (bench/PairedRatio.h); counters give the pixels copied and the
// rectangles flushed per frame.

#include "../PairedRatio.h"

#include "BenchCoreUnits.h"
#include "core/object/Units.h"
#include "graphics/Bitmap32.h"
#include "graphics/RectCopy.h"
#include "graphics/RectTools.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/player/MovingRectSlideShowObject.h"
#include "slideshow/player/PlayerDisplay.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/player/SlideShowPlayerWindow.h"

#include <benchmark/benchmark.h>

using namespace lumivox;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Sprite = 128;
constexpr int Frames = 50;
constexpr std::int32_t FrameStep = 20;

// The window's picture is a bitmap; a flush copies into it as the demo
// window does.
class TBenchDisplay : public TPlayerDisplay {
public:
    TBitmap32 *Buffer() override { return buffer_.get(); }
    void Flush() override { Flush(buffer_->BoundsRect()); }
    void Flush(const TRect &r) override
    {
        Pixels += copier_.Copy(r);
        ++Rects;
    }
    void Refresh() override {}
    int TextHeight(const QString &) override { return 16; }
    void Rectangle(const TRect &) override {}
    void TextOut(int, int, const QString &) override {}
    TBitmap32 *Screen() { return screen_.get(); }

    std::int64_t Pixels = 0;
    std::int64_t Rects = 0;

private:
    static TBitmap32 *sized(TBitmap32 *b)
    {
        b->SetSize(Width, Height);
        return b;
    }
    OwnedPtr<TBitmap32> buffer_{sized(create<TBitmap32>())};
    OwnedPtr<TBitmap32> screen_{sized(create<TBitmap32>())};
    TRectCopier copier_{*screen_, *buffer_};
};

class TBenchWindow : public TSlideShowPlayerWindow {
public:
    TBenchWindow()
    {
        back_.reset(create<TBitmap32>());
        back_->SetSize(Width, Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) back_->Bits()[y * Width + x] = 0xFF000000 | std::uint32_t(x * 3 + y * 5);
    }
    void Setup(TSlideShowPlayer *, TSlideShow *, std::int32_t, std::int32_t, TSlideShowPlayerProperties *) override {}
    void SetTickHandler(TTickHandler) override {}
    void SetMessageHandler(TMessageHandler) override {}
    void RunModal() override {}
    void PostMessage(const TPlayerMessage &) override {}
    void SendMessage(const TPlayerMessage &) override {}
    TPlayerDisplay *GetDisplay() override { return &display_; }
    TBitmap32 *GetBackBuffer() override { return back_.get(); }
    TBenchDisplay &Display() { return display_; }

private:
    TBenchDisplay display_;
    OwnedPtr<TBitmap32> back_;
};

class TBenchPlayer : public TSlideShowPlayer {
    LV_CLASS(TBenchPlayer, TSlideShowPlayer)
public:
    std::int32_t GetShowClock() override { return Clock; }
    void MeasureCPU() override {}
    std::int32_t Clock = 0;
};

// A player in the bench window with n sprites that cross the picture in
// different directions.
struct Scene {
    explicit Scene(int n)
    {
        EnsureBenchCoreUnits();
        player.reset(create<TBenchPlayer>());
        player->Window = std::make_unique<TBenchWindow>();
        sprites.reset(create<TSlideShowObjectList>(nullptr, true));
        for (int i = 0; i < n; ++i) {
            auto *s = create<TMovingRectSlideShowObject>();
            s->X = (i * 211) % (Width - Sprite);
            s->Y = (i * 137) % (Height - Sprite);
            s->Width = Sprite;
            s->Height = Sprite;
            s->SpeedX = 120 + 40 * (i % 7);
            s->SpeedY = 80 - 30 * (i % 5);
            s->Color = 0xFF000000 | std::uint32_t(0x3F1F7F * (i + 1));
            s->SetDuration(1000000);
            s->SetStartTime(0);
            s->Prepare();
            sprites->Add(s);
            player->ActiveList->Add(s);
        }
        player->DirtyRects->Add(Bounds(0, 0, Width, Height));
        player->FrameDirty = true;
        player->RenderFrame(player->ActiveList); // the first frame repaints all
    }
    ~Scene()
    {
        player->ActiveList->Clear();
        player.reset();
    }
    TBenchWindow &window() { return *static_cast<TBenchWindow *>(player->Window.get()); }
    TBenchDisplay &display() { return window().Display(); }

    void renderFrames()
    {
        for (int f = 0; f < Frames; ++f) {
            player->Clock += FrameStep;
            player->RenderFrame(player->ActiveList);
        }
    }
    // The same frames without dirty areas: the whole background, every
    // sprite, the whole picture to the window.
    void fullFrames()
    {
        TBenchDisplay &d = display();
        for (int f = 0; f < Frames; ++f) {
            player->Clock += FrameStep;
            CopyRectReplacing(*d.Buffer(), *window().GetBackBuffer(), d.BoundsRect());
            for (int i = 0; i < sprites->Count(); ++i)
                static_cast<TMovingRectSlideShowObject *>(sprites->GetObject(i))->Start(player.get(), false);
            d.Flush();
        }
    }
    // One copy of the whole picture per frame and nothing else.
    void fullCopies()
    {
        TBenchDisplay &d = display();
        for (int f = 0; f < Frames; ++f) CopyRectReplacing(*d.Screen(), *d.Buffer(), d.BoundsRect());
    }

    OwnedPtr<TBenchPlayer> player;
    OwnedPtr<TSlideShowObjectList> sprites;
};

void reportCopies(benchmark::State &state, Scene &scene)
{
    TBenchDisplay &d = scene.display();
    d.Pixels = 0;
    d.Rects = 0;
    scene.renderFrames();
    state.counters["px_per_frame"] = double(d.Pixels) / Frames;
    state.counters["rects_per_frame"] = double(d.Rects) / Frames;
    state.counters["full_px"] = double(Width) * Height;
}

} // namespace

void BM_RenderFrame_vs_FullCopy(benchmark::State &state)
{
    Scene scene(int(state.range(0)));
    bench::PairedRatio ratio;
    for (auto _ : state) ratio.run(5, [&] { scene.renderFrames(); }, [&] { scene.fullCopies(); });
    ratio.report(state, "render", "fullcopy");
    reportCopies(state, scene);
}
BENCHMARK(BM_RenderFrame_vs_FullCopy)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_RenderFrame_vs_FullFrame(benchmark::State &state)
{
    Scene scene(int(state.range(0)));
    bench::PairedRatio ratio;
    for (auto _ : state) ratio.run(5, [&] { scene.renderFrames(); }, [&] { scene.fullFrames(); });
    ratio.report(state, "render", "fullframe");
    reportCopies(state, scene);
}
BENCHMARK(BM_RenderFrame_vs_FullFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(4);
