#include "menu/LumivoxProgram.h"

int main(int argc, char **argv)
{
    return lumivox::RunLumivox(argc, argv);
}
