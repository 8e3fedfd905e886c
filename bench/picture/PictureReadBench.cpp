// An icon of large dimensions against the same picture at 64 x 64: a
// 9000 x 9000 JPEG (a file of 1.7 MB) read as the programs read an
// icon (ReadPictureScaled at 64 x 64), each run a process of its own
// (lumivox_picture_read, which reports its peak resident memory), so that
// each peak is the read's own. The two run in turn (A B A B ...); the counters give the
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
#include <cstdio>
#include <unistd.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// The test picture: gradients with blocks.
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
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    int width = 0, height = 0;
    long peakKiB = 0;
    if (started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0
        && std::sscanf(text.c_str(), "%d x %d %ld", &width, &height, &peakKiB) == 3) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMiB = double(peakKiB) / 1024.0;
    }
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
