#include <iostream>

#include "app/App.hpp"

namespace app {

int runCommand(const std::vector<std::string>& command) {
    std::cerr << "riverbloom: '" << command[0] << "' is not available in this build\n";
    return 2;
}

}  // namespace app
