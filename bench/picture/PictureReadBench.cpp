// An icon of large dimensions against the same picture at 64 x 64: a
// 9000 x 9000 JPEG (about half a megabyte) read as the programs read an
// icon (ReadPictureScaled at 64 x 64), each run a process of its own
// (lumivox_picture_read), so that its peak resident memory (from wait4)
// is its own. The two run in turn (A B A B ...); the counters give the
// median time and peak of each and min/median/max of the ratios
// large/small of each pair.
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// The test picture: gradients with blocks, as photographs compress.
QImage picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb(x * 255 / side, y * 255 / side, ((x * 8 / side) + (y * 8 / side)) % 2 ? 200 : 40);
    }
    return image;
}

bool writeJpeg(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(85);
    return writer.write(image);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

Run readInChild(const QByteArray &file)
{
    const QByteArray program = LUMIVOX_PICTURE_READ;
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakMiB = double(usage.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void BM_IconJpeg9000AgainstSmall(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString large = dir.filePath("large.jpg");
    const QString small = dir.filePath("small.jpg");
    {
        const QImage image = picture(9000);
        if (!writeJpeg(image, large) || !writeJpeg(image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small)) {
            state.SkipWithError("cannot write the pictures");
            return;
        }
    }
    std::vector<Run> largeRuns, smallRuns;
    for (auto _ : state) {
        for (int i = 0; i < int(state.range(0)); ++i) {
            largeRuns.push_back(readInChild(QFile::encodeName(large)));
            smallRuns.push_back(readInChild(QFile::encodeName(small)));
            if (largeRuns.back().seconds == 0 || smallRuns.back().seconds == 0) {
                state.SkipWithError("the reader failed");
                return;
            }
        }
    }
    const auto report = [&](const char *name, double Run::*field, double scale) {
        std::vector<double> a, b, ratios;
        for (std::size_t i = 0; i < largeRuns.size(); ++i) {
            a.push_back(largeRuns[i].*field);
            b.push_back(smallRuns[i].*field);
            ratios.push_back(a.back() / b.back());
        }
        const std::string n = name;
        state.counters["large_" + n] = scale * median(a);
        state.counters["small_" + n] = scale * median(b);
        std::sort(ratios.begin(), ratios.end());
        state.counters[n + "_ratio_min"] = ratios.front();
        state.counters[n + "_ratio_med"] = median(ratios);
        state.counters[n + "_ratio_max"] = ratios.back();
    };
    report("ms", &Run::seconds, 1000);
    report("peak_MiB", &Run::peakMiB, 1);
    state.counters["large_file_KB"] = double(QFile(large).size()) / 1000;
}
BENCHMARK(BM_IconJpeg9000AgainstSmall)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
