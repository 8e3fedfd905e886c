// Reads one picture file as the programs read an icon (ReadPictureScaled
// at 64 x 64), prints its size and the process's peak resident memory
// (KiB) and ends: PictureReadBench starts it for each run, so that
// each run's peak resident memory is its own.
#include "graphics/ScaledPicture.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    const QImage image = lumivox::ReadPictureScaled(QString::fromLocal8Bit(argv[1]), QSize(64, 64));
    // The peak resident memory of this process: what the read cost at most
    // (ru_maxrss from wait4 would count the parent's peak of a vfork).
    long peakKiB = 0;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peakKiB) == 1) break;
        std::fclose(status);
    }
    std::printf("%d x %d %ld\n", image.width(), image.height(), peakKiB);
    return image.isNull() ? 1 : 0;
}
