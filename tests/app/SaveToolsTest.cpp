// `riverbloom save show` and `save import`: a round trip through JSON, and a
// damaged file refused with status 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.hpp"
#include "core/GameSaveData.hpp"
#include "core/SaveFormat.hpp"
#include "engine/data/Files.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the save commands inside the test process through app::runCommand and judges them by exit
// status, captured output and the files left in a temporary folder. The first test encodes a
// record, lets show print it as JSON, feeds that text to import and decodes the result for a
// whole-record comparison. The second hands both commands unusable input.
TEST(SaveTools, ShowThenImportGivesTheSameRecord) {
    fs::path dir = fs::temp_directory_path() / ("rb-savetools-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameSaveData record = GameSaveData::fresh(engine::SystemLanguage::Japanese);
    record.colideWithStoneTimes = 7;
    auto level = std::make_shared<LevelSaveData>();
    level->maxFlowerBlossom = 8;
    level->starts = {1};
    // The null entry stands for a level without a record, and it has to come back as null.
    record.levelSaveDatas = {level, nullptr};
    // What the file reader takes, the import takes too: a language this build does not know and a
    // long run of empty levels.
    GameSaveData odd = record;
    odd.currentLangId = static_cast<engine::SystemLanguage>(999);
    // The resize pads the list with null entries up to index 39999, so the real level appended
    // next sits at index 40000.
    odd.levelSaveDatas.resize(40000);
    odd.levelSaveDatas.push_back(level);

    for (const GameSaveData* r : {&record, &odd}) {
        ASSERT_TRUE(engine::files::writeAtomic(dir / "a.dat", encodeSave(*r)));
        testing::internal::CaptureStdout();
        EXPECT_EQ(app::runCommand({"save", "show", (dir / "a.dat").string()}), 0);
        std::string json = testing::internal::GetCapturedStdout();
        EXPECT_NE(json.find("\"colideWithStoneTimes\": 7"), std::string::npos);
        // The temporary stream closes at the end of this statement, so import reads a complete
        // file.
        std::ofstream(dir / "a.json") << json;

        testing::internal::CaptureStdout();
        EXPECT_EQ(app::runCommand({"save", "import", (dir / "a.json").string(), (dir / "b.dat").string()}),
                  0);
        testing::internal::GetCapturedStdout();
        auto back = decodeSave(*engine::files::readAll(dir / "b.dat"));
        ASSERT_TRUE(back.record) << back.error;
        EXPECT_TRUE(*back.record == *r);
    }
    fs::remove_all(dir);
}

TEST(SaveTools, ADamagedFileIsOneLineAndStatusTwo) {
    fs::path dir = fs::temp_directory_path() / ("rb-savetools-bad-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.dat", std::ios::binary) << "not a save at all";
    // Valid JSON with the wrong type, so the refusal has to come from reading the field.
    std::ofstream(dir / "bad.json") << R"({"levelSaveDatas": "nope"})";
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::runCommand({"save", "show", (dir / "bad.dat").string()}), 2);
    EXPECT_EQ(app::runCommand({"save", "import", (dir / "bad.json").string(), (dir / "out.dat").string()}),
              2);
    std::string err = testing::internal::GetCapturedStderr();
    // One capture spans both commands, so two newlines mean one line each.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
    fs::remove_all(dir);
}

}  // namespace
