// Tool commands: `save show [FILE]` and `save import JSON [FILE]`.

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/App.hpp"
#include "core/GameDataManager.hpp"
#include "core/SaveFormat.hpp"
#include "core/SaveJson.hpp"
#include "engine/data/Files.hpp"
#include "engine/data/Json.hpp"

namespace app {
namespace {

// Reads, decodes and prints in turn. Each failure goes to stderr with exit code 2, so stdout
// carries nothing but the JSON and can be piped.
int saveShow(const std::string& file) {
    std::string error;
    auto bytes = engine::files::readAll(file, &error);
    if (!bytes) {
        std::cerr << "riverbloom: " << error << "\n";
        return 2;
    }
    DecodeResult decoded = decodeSave(*bytes);
    if (!decoded.record) {
        std::cerr << "riverbloom: '" << file << "' is not a readable save file: " << decoded.error << "\n";
        return 2;
    }
    std::cout << saveToJson(*decoded.record).dump(2) << "\n";
    return 0;
}

// Goes from JSON text to a document, to a record, to encoded bytes. Nothing is written until all
// of these have succeeded, so bad JSON leaves an existing save as it was.
int saveImport(const std::string& jsonFile, const std::string& file) {
    std::string error;
    auto text = engine::files::readText(jsonFile, &error);
    if (!text) {
        std::cerr << "riverbloom: " << error << "\n";
        return 2;
    }
    nlohmann::json doc;
    if (!engine::parseJson(*text, jsonFile, doc, error)) {
        std::cerr << "riverbloom: " << error << "\n";
        return 2;
    }
    DecodeResult record;
    try {
        record = saveFromJson(doc);
    } catch (const std::exception& e) {
        // A throw leaves record.record empty, so the check below reports exceptions and ordinary
        // refusals in the same way.
        record.error = engine::exceptionMessage(e);
    }
    if (!record.record) {
        std::cerr << "riverbloom: '" << jsonFile << "': " << record.error << "\n";
        return 2;
    }
    std::filesystem::path target(file);
    // A bare file name such as "my.sav" has an empty parent path and needs no folder made.
    if (!target.parent_path().empty() && !engine::Paths::ensure(target.parent_path())) return 2;
    if (!engine::files::writeAtomic(target, encodeSave(*record.record), &error)) {
        std::cerr << "riverbloom: " << error << "\n";
        return 2;
    }
    std::cout << "wrote " << target.string() << "\n";
    return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& command) {
    // command[0] is "save"; parseOptions checked the shape.
    const std::string defaultFile = GameDataManager::savePath().string();
    if (command[1] == "show") return saveShow(command.size() > 2 ? command[2] : defaultFile);
    // With "save import a.json" the size is 3 and the default save is the target; a fourth word
    // replaces it. command[2] is read unchecked, relying on parseOptions.
    return saveImport(command[2], command.size() > 3 ? command[3] : defaultFile);
}

}  // namespace app
