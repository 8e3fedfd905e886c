#include "wizard/LumivoxWizardProgram.h"

int main(int argc, char **argv)
{
    return lumivox::RunLumivoxWizard(argc, argv);
}
