#include "startup/AppStartup.h"

int main(int argc, char** argv)
{
    return RunVelmoraTQ(argc, argv);
}
