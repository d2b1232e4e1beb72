#include "Cli/CliMain.h"

#include <cstdio>

int RunCli(int, char**) {
    std::fprintf(stderr, "tessivox-cli: no commands yet\n");
    return 1;
}
