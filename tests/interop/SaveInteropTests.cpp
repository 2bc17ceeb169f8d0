// Save files written by the Mono runtime's binary formatter load here, and
// files written here load there, field by field. One mono process per
// direction handles every case.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/SaveFormat.hpp"
#include "core/SaveJson.hpp"
#include "tests/core/SaveSamples.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

// Checks that the save encoder and decoder agree with a second implementation run through an
// external driver. Suite setup has the driver write its samples, encodes our own samples to files,
// then has the driver read those and print one JSON line per file. The tests start no process:
// they compare what setup left in the temp directory and the static members. With either path
// macro empty, setup does nothing and the tests are skipped.
bool monoAvailable() { return std::string(RB_MONO).size() && std::string(RB_SAVE_DRIVER).size(); }

// Quotes one word for the shell that popen starts. A single quote can't be escaped inside single
// quotes, so it closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the driver; its stdout, or none when it failed.
std::optional<std::string> runDriver(const std::string& args) {
    // args goes in as it is, so callers must quote each path themselves.
    const std::string command = quoted(RB_MONO) + " " + quoted(RB_SAVE_DRIVER) + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // A non-zero status also throws away output already read, so callers don't parse half a dump.
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

// A file that can't be opened gives an empty vector, not an error; the caller's decode or
// comparison has to notice.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names every field where the two records differ, through their JSON form.
std::string differences(const GameSaveData& got, const GameSaveData& want) {
    // The loop below walks want's keys and at() throws on a key missing from got, so both records
    // must serialize with the same keys.
    const json a = saveToJson(got), b = saveToJson(want);
    std::string out;
    for (const auto& item : b.items())
        if (a.at(item.key()) != item.value())
            out += "\n  " + item.key() + ": got " + a.at(item.key()).dump() + ", want " + item.value().dump();
    return out;
}

class SaveInteropTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!monoAvailable()) return;
        // The process id keeps concurrent runs apart; remove_all clears what an earlier process
        // with the same id may have left.
        dir_ = fs::temp_directory_path() / ("rb_save_interop_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "ours");
        monoWrote_ = runDriver("write " + quoted((dir_ / "mono").string())).has_value();

        // The paths are collected into one argument string so that a single driver process reads
        // them all.
        std::string files;
        for (const auto& s : save_samples::samples()) {
            const fs::path path = dir_ / "ours" / (s.name + ".dat");
            writeFile(path, encodeSave(s.record));
            files += " " + quoted(path.string());
        }
        // A failed dump leaves monoRead_ empty, which the last test reports as a missing answer.
        if (const auto out = runDriver("dump" + files)) {
            std::istringstream lines(*out);
            for (std::string line; std::getline(lines, line);) {
                // With exceptions off, a line that isn't JSON becomes a discarded value, fails
                // is_object() and is skipped.
                const json j = json::parse(line, nullptr, false);
                // Answers are keyed by file stem, so ours/x.dat is found again under the sample
                // name x.
                if (j.is_object() && j.contains("file"))
                    monoRead_[fs::path(j["file"].get<std::string>()).stem()] = j;
            }
        }
    }

    static void TearDownTestSuite() {
        // dir_ is empty when setup returned early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void SetUp() override {
        if (!monoAvailable())
            GTEST_SKIP() << "Mono is missing (mcs and mono were not found when configuring)";
    }

    // Static because setup runs once for the suite, while each test gets a new fixture object.
    static inline fs::path dir_;
    static inline bool monoWrote_ = false;
    static inline std::map<std::string, json> monoRead_;
};

TEST_F(SaveInteropTest, FilesTheFormatterWritesDecodeFieldByField) {
    ASSERT_TRUE(monoWrote_) << "the Mono driver failed to write its samples";
    std::ifstream index(dir_ / "mono" / "cases.txt");
    int cases = 0;
    // Each index entry is a case name followed by a flag telling whether its bytes must be
    // reproduced exactly.
    for (std::string name; index >> name;) {
        int exact = 0;
        index >> exact;
        ++cases;
        const Bytes bytes = readFile(dir_ / "mono" / (name + ".dat"));
        const auto decoded = decodeSave(bytes);
        ASSERT_TRUE(decoded) << name << ": " << decoded.error;
        std::ifstream dumpFile(dir_ / "mono" / (name + ".json"));
        const auto expected = saveFromJson(json::parse(dumpFile));
        ASSERT_TRUE(expected) << name << ": the driver's dump does not load: " << expected.error;
        EXPECT_EQ(*decoded.record, *expected.record)
            << name << differences(*decoded.record, *expected.record);
        // Lists grown one element at a time have the capacity our encoder gives them,
        // so writing the record again must reproduce the formatter's bytes exactly.
        if (exact) {
            EXPECT_EQ(encodeSave(*decoded.record), bytes) << name << " re-encodes differently";
        }
    }
    // Without this, a missing or empty index would run the loop zero times and pass.
    EXPECT_GE(cases, 6);
}

TEST_F(SaveInteropTest, SharedLevelFromTheFormatterStaysShared) {
    const auto decoded = decodeSave(readFile(dir_ / "mono" / "monoSharedLevel.dat"));
    ASSERT_TRUE(decoded) << decoded.error;
    // The list holds shared pointers, so this compares addresses: two separate levels with equal
    // contents would fail.
    EXPECT_EQ(decoded.record->levelTempData, decoded.record->levelSaveDatas.at(1));
}

TEST_F(SaveInteropTest, FilesWrittenHereLoadInTheFormatterWithEveryValue) {
    for (const auto& s : save_samples::samples()) {
        auto it = monoRead_.find(s.name);
        ASSERT_NE(it, monoRead_.end()) << s.name << ": no answer from the Mono driver";
        const json& answer = it->second;
        // answer["error"] is evaluated only when the assertion fails, so only when the key exists.
        ASSERT_FALSE(answer.contains("error")) << s.name << ": " << answer["error"];
        const auto seen = saveFromJson(answer["record"]);
        ASSERT_TRUE(seen) << s.name << ": " << seen.error;
        EXPECT_EQ(*seen.record, s.record) << s.name << differences(*seen.record, s.record);
        // The formatter writing back what it read gives our bytes: same graph, ids and layout.
        const fs::path ours = dir_ / "ours" / (s.name + ".dat");
        // The driver's rewritten copy lies beside its input, as in x.dat.mono.
        EXPECT_EQ(readFile(ours.string() + ".mono"), readFile(ours)) << s.name;
    }
    EXPECT_EQ(monoRead_.at("sharedLevelAndFullTrophies")["sharedTempLevel"], 2);
}

}  // namespace
