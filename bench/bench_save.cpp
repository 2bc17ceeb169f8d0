// Save file encode and decode of a record with all nine levels filled, and the
// same work done by the Mono runtime's binary formatter for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/SaveFormat.hpp"
#include "tests/core/SaveSamples.hpp"

namespace {

// Picks the sample by its name. If no sample matches, the result is a default record, and the
// benchmarks would then measure that instead, so the name must stay in step with the samples.
GameSaveData fullRecord() {
    for (auto& s : save_samples::samples())
        if (s.name == "allNineLevels") return s.record;
    return {};
}

void BM_EncodeSave(benchmark::State& state) {
    const GameSaveData record = fullRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = encodeSave(record);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The record does not change, so the size of the last encode stands for all of them: 1,000
    // iterations of 2,000 bytes would count as 2,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    // Encoding happens once, outside the loop, so only decoding is timed.
    const std::vector<uint8_t> bytes = encodeSave(fullRecord());
    for (auto _ : state) {
        auto decoded = decodeSave(bytes);
        benchmark::DoNotOptimize(decoded.record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSave);

// Builds the interop fixture with mcs into a scratch folder, then has the
// driver time 1000 serialisations and deserialisations of the same file.
void BM_MonoFormatter(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(RB_SOURCE_ASSETS) / ".." / "tests" / "interop";
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("rb_bench_save_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Single quotes let the shell take a path with spaces as one word.
    const auto q = [](const fs::path& p) { return "'" + p.string() + "'"; };
    // Each compile refers to the libraries built before it, so the order matters. The && stops at
    // the first failure, and the non-zero status then keeps the driver from being run.
    const std::string build = "mcs -nologo -target:library -out:" + q(dir / "Corvid.CoreModule.dll") + " " +
                              q(source / "CorvidCoreModule.cs") +
                              " && mcs -nologo -target:library -r:" + q(dir / "Corvid.CoreModule.dll") +
                              " -out:" + q(dir / "Assembly-Main.dll") + " " + q(source / "GameSave.cs") +
                              " && mcs -nologo -r:" + q(dir / "Corvid.CoreModule.dll") +
                              " -r:" + q(dir / "Assembly-Main.dll") + " -out:" + q(dir / "SaveDriver.exe") +
                              " " + q(source / "SaveDriver.cs") + " >/dev/null 2>&1";
    const std::vector<uint8_t> bytes = encodeSave(fullRecord());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the driver reads it.
    std::ofstream(dir / "full.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string out;
    if (std::system(build.c_str()) == 0) {
        const std::string run = "mono " + q(dir / "SaveDriver.exe") + " bench 1000 " + q(dir / "full.dat");
        if (FILE* pipe = popen(run.c_str(), "r")) {
            // Longer output arrives in pieces of up to 255 characters and is joined in out.
            char buf[256];
            while (fgets(buf, sizeof buf, pipe)) out += buf;
            pclose(pipe);
        }
    }
    // Removed before the output is looked at, so the folder is gone on the error path as well.
    fs::remove_all(dir);
    // With exceptions turned off, empty or malformed output gives a discarded value. That is not
    // an object, so a failed build or run ends in the skip below.
    const auto timings = nlohmann::json::parse(out, nullptr, false);
    if (!timings.is_object()) {
        state.SkipWithError("Mono is missing or its driver failed");
        for (auto _ : state) {
        }
        return;
    }
    // The driver has already done the timing, so this loop only meets the library's need for one;
    // the results are in the two counters, not in the benchmark's own time.
    for (auto _ : state) {
    }
    state.counters["monoEncodeNs"] = timings["encodeNs"].get<double>();
    state.counters["monoDecodeNs"] = timings["decodeNs"].get<double>();
}
// A fixed count of one keeps the library from calling the function again with larger counts, which
// would repeat the compiling and the driver run.
BENCHMARK(BM_MonoFormatter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
