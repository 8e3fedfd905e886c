// Reads one picture file as the programs read an icon (ReadPictureScaled
// at 64 x 64) and ends: PictureReadBench starts it for each run, so that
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
    std::printf("%d x %d\n", image.width(), image.height());
    return image.isNull() ? 1 : 0;
}
