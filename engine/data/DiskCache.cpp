#include "engine/data/DiskCache.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

struct CacheState {
    bool on = false;
    std::filesystem::path folder;
    std::string salt;
};

CacheState& state() {
    static CacheState s;
    return s;
}

// 64-bit FNV-1a, twice with different seeds: 128 bits are plenty to tell sources apart.
uint64_t fnv1a(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

struct Key {
    uint64_t a = 0, b = 0;
};

Key keyOf(std::string_view kind, std::string_view source) {
    Key k{0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (std::string_view part : {std::string_view(state().salt), kind, source}) {
        std::string length = std::to_string(part.size()) + ":";
        k.a = fnv1a(fnv1a(k.a, length), part);
        k.b = fnv1a(fnv1a(k.b, part), length);
    }
    return k;
}

// Every entry starts with its key and length, so a damaged or foreign file reads as a miss.
constexpr char kMagic[8] = {'R', 'B', 'C', 'A', 'C', 'H', 'E', '1'};
struct Header {
    char magic[8];
    uint64_t a, b, size;
};

}  // namespace

void DiskCache::enable(std::filesystem::path folder, std::string salt) {
    state() = CacheState{true, std::move(folder), std::move(salt)};
}

void DiskCache::disable() { state() = CacheState{}; }

bool DiskCache::enabled() { return state().on; }

std::filesystem::path DiskCache::folder() { return state().folder; }

std::filesystem::path DiskCache::entryFile(std::string_view kind, std::string_view source) {
    Key k = keyOf(kind, source);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(k.a),
                  static_cast<unsigned long long>(k.b));
    return state().folder / std::string(kind) / name;
}

std::optional<std::vector<uint8_t>> DiskCache::find(std::string_view kind, std::string_view source) {
    if (!state().on) return std::nullopt;
    std::ifstream in(entryFile(kind, source), std::ios::binary);
    if (!in) return std::nullopt;
    Header h{};
    Key k = keyOf(kind, source);
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.a != k.a || h.b != k.b || h.size > (uint64_t(1) << 34))
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(h.size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return bytes;
}

void DiskCache::store(std::string_view kind, std::string_view source, std::span<const uint8_t> bytes) {
    if (!state().on) return;
    std::filesystem::path file = entryFile(kind, source);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return;
    Key k = keyOf(kind, source);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.a = k.a;
    h.b = k.b;
    h.size = bytes.size();
    std::vector<uint8_t> out(sizeof h + bytes.size());
    std::memcpy(out.data(), &h, sizeof h);
    if (!bytes.empty()) std::memcpy(out.data() + sizeof h, bytes.data(), bytes.size());
    // Written whole under a temporary name and renamed: a run reading at the same time sees
    // the old entry or the new one, never half of one. No flush to the disk: an entry lost
    // in a crash is only made again.
    // Named per writer: a scene load's worker and the main thread may store the same entry.
    static std::atomic<unsigned> writers{0};
    std::filesystem::path tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writers++);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
            f.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace engine
