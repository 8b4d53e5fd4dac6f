#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/SaveCommand.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "save") == 0) {
        return md::runSaveCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                  std::cerr);
    }
    std::printf("marrowdeep %s\n", MD_VERSION);
    return 0;
}
