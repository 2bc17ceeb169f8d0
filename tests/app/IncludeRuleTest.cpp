// The layering of the source tree, read from the include lines themselves: the engine knows no
// game code, and each game folder includes only its own band and the bands below it. A wrong
// include compiles fine today and ties the layers into a knot tomorrow, so it fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& sourceRoot() {
    static const fs::path root = fs::path(RB_SOURCE_ASSETS).parent_path();
    return root;
}

// The folders a folder's files may include from (its own always).
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::set<std::string> kEngine = {"engine"};
    static const std::set<std::string> kCore = {"engine", "core"};
    static const std::set<std::string> kWorld = {"engine", "core", "input", "services",
                                                 "level",  "fish", "world"};
    static const std::set<std::string> kPuzzles = {"engine", "core", "input", "services",
                                                   "level",  "fish", "world", "puzzles"};
    static const std::set<std::string> kMenus = {"engine", "core",  "input",   "services", "level",
                                                 "fish",   "world", "puzzles", "menus"};
    static const std::map<std::string, std::set<std::string>> rules = {
        {"engine", kEngine}, {"core", kCore},   {"services", kCore},   {"input", kCore},  {"level", kWorld},
        {"fish", kWorld},    {"world", kWorld}, {"puzzles", kPuzzles}, {"menus", kMenus},
    };
    return rules;
}

/// The first folder of every quoted include of a file that names a folder ("core/Const.hpp").
std::vector<std::pair<int, std::string>> quotedIncludes(const fs::path& file) {
    std::vector<std::pair<int, std::string>> out;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view rest(line);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with("#")) continue;
        rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with("include")) continue;
        size_t open = rest.find('"');
        if (open == std::string_view::npos) continue;
        size_t slash = rest.find('/', open);
        size_t close = rest.find('"', open + 1);
        if (slash == std::string_view::npos || close == std::string_view::npos || slash > close) continue;
        out.emplace_back(number, std::string(rest.substr(open + 1, slash - open - 1)));
    }
    return out;
}

std::vector<std::string> violations() {
    std::set<std::string> layers;
    for (const auto& [folder, _] : allowed()) layers.insert(folder);
    std::vector<std::string> found;
    for (const auto& [folder, may] : allowed()) {
        fs::path dir = sourceRoot() / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".hpp" && p.extension() != ".cpp") continue;
            for (const auto& [line, target] : quotedIncludes(p)) {
                if (!layers.count(target) || target == folder || may.count(target)) continue;
                found.push_back(fs::relative(p, sourceRoot()).string() + ":" + std::to_string(line) +
                                " includes " + target + "/");
            }
        }
    }
    return found;
}

TEST(IncludeRule, EngineKnowsNoGameCodeAndGameFoldersIncludeOnlyDownwards) {
    ASSERT_TRUE(fs::exists(sourceRoot() / "engine")) << sourceRoot();
    for (const std::string& v : violations()) ADD_FAILURE() << v;
}

}  // namespace
