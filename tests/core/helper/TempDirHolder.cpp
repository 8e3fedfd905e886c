// Holds the temporary-folder lock of a root in a process of its own, for
// the tests of running instances: "TempDirHolder <root>" takes the lock,
// prints "ready" and lets go when its standard input closes or gives a line.
#include "core/settings/TempProperties.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    using namespace lumivox;
    TTempProperties *temp = create<TTempProperties>();
    temp->SetTempDir(QString::fromLocal8Bit(argv[1]));
    temp->SetUseWindowsTemp(false);
    if (temp->LockedRoot().isEmpty()) return 3;
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    temp->free();
    return 0;
}
