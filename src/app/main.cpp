// marrowdeep: the game, its headless runner and the save-file tool.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/SaveCommand.h"

int main(int argc, char** argv) {
    // marrowdeep save dump FILE | write JSON OUT | cloud-text PROFILE | from-cloud-text TEXT
    // PROFILE
    if (argc >= 2 && std::string(argv[1]) == "save")
        return md::runSaveCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                  std::cerr);
    md::RunOptions options;
    if (auto code = md::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    return md::runGame(options);
}
