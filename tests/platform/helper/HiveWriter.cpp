// Writes one value into the user's hive in a process of its own, for the
// tests of processes that start together: "HiveWriter <key> <name>" waits
// until its standard input closes, so that several of them can be let go at
// once, then opens the key (creating the hive when missing) and writes the
// value. Exit code 0 only when the value was written.
#include "platform/Registry.h"

#include <QString>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
    lumivox::TRegistry reg;
    if (!reg.OpenKey(QString::fromLocal8Bit(argv[1]), true)) return 3;
    return reg.WriteInteger(QString::fromLocal8Bit(argv[2]), 1) ? 0 : 4;
}
