/*
 * Checks encodeSave and decodeSave against each other and against streams in the .NET binary
 * serialization format. Sample records go through both functions and must come back equal, which
 * covers what our encoder writes. Stream builds valid input in layouts the encoder does not use,
 * and the refusal tests patch or cut a good encoding and look for the stated reason in the error.
 * Those patches search for exact byte patterns, including object ids, so a change in the encoder's
 * record order or numbering means updating them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "core/SaveFormat.hpp"
#include "tests/core/SaveSamples.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kGameLib = "Assembly-Main, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kEngineLib =
    "Corvid.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// A generic type's name carries its element type together with that type's library, and the
// decoder compares this text, so one changed character makes the list a different type.
constexpr std::string_view kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kLevelList =
    "System.Collections.Generic.List`1[[LevelSaveData, Assembly-Main, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

// Writes streams by hand, in orders and shapes our own encoder never uses.
struct Stream {
    Bytes b;
    // The writers return the stream so that a chain of calls reads in byte order.
    Stream& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes the low byte first whatever the host's byte order. The unsigned cast makes negative
    // values come out as their two's complement bytes, so -1 becomes ff ff ff ff.
    Stream& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The format stores lengths seven bits to a byte, with the top bit meaning that another byte
    // follows. A single byte is enough up to 127; the longest name used, kIntList, has 126.
    Stream& str(std::string_view s) {
        u8(static_cast<uint8_t>(s.size()));  // every name here is shorter than 128
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
    Stream& null() { return u8(10); }
    Stream& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    // The values follow the header directly, without a record of their own; the 8 before them is
    // the Int32 type code.
    Stream& intArray(int32_t id, std::vector<int32_t> v) {
        u8(15).i32(id).i32(static_cast<int32_t>(v.size())).u8(8);
        for (int32_t x : v) i32(x);
        return *this;
    }
    // Metadata of an integer list: three names, three kinds (an array of primitives, then two
    // primitives), then one Int32 code for each. The caller must add the three values: the items
    // reference, the size and the version. Record type 4 names no library, unlike type 5 below,
    // which ends with a library id.
    Stream& intListHead(int32_t id) {
        return u8(4)
            .i32(id)
            .str(kIntList)
            .i32(3)
            .str("_items")
            .str("_size")
            .str("_version")
            .u8(7)
            .u8(0)
            .u8(0)
            .u8(8)
            .u8(8)
            .u8(8);
    }
    Stream& levelHead(int32_t id) {
        u8(5).i32(id).str("LevelSaveData").i32(8);
        for (auto n : {"maxFlowerBlossom", "starts", "puzzles", "collected", "collectTotal", "blackFishAim",
                       "talkWithToad", "levelPassedNum"})
            str(n);
        // One kind byte for each of the eight members: 0 is a primitive, 3 a system class. The
        // next line gives the details in the same order, a type code for a primitive and the type
        // name for a list, and ends with library id 2, which the caller must have declared.
        u8(0).u8(3).u8(3).u8(0).u8(0).u8(0).u8(0).u8(0);
        return u8(8).str(kIntList).str(kIntList).u8(8).u8(8).u8(8).u8(8).u8(8).i32(2);
    }
    // Root metadata; the members' values follow, written by the caller.
    Stream& gameSaveHead(int32_t id) {
        const std::string_view names[] = {
            "levelSaveDatas",      "levelTempData",        "levelTempPartData",    "skinUnlock",
            "completeTimes",       "dodgeBlackAttack",     "level7WorldEdge",      "level2NeverBeLooked",
            "level5NeverBeLooked", "hasNeverBeenShocked2", "hasNeverBeenShocked5", "attackedTimes",
            "level7Part2Seconds",  "talkWithToadTimes",    "smallFishLinkedTimes", "colideWithStoneTimes",
            "staySeconds",         "swimDistance",         "totalPlayedSeconds",   "lastLaunchTime",
            "touchBlossomFlower",  "attackedByShocked",    "level6NeverBeShocked", "currentLevelNumber",
            "currentSkinId",       "currentLangId",        "awardedTrophies",      "level9unlocked"};
        // Primitive type codes of members 4 to 24 (Int32 8, Boolean 1, Single 11, DateTime 13).
        const uint8_t prims[] = {8, 8, 1, 1, 1, 8, 8, 8, 8, 8, 8, 8, 11, 11, 8, 13, 8, 8, 1, 8, 8};
        u8(5).i32(id).str("GameSaveData").i32(28);
        for (auto n : names) str(n);
        // The kinds add up to the 28 members: four here, 21 primitives, and three for the
        // language, the trophy list and the last flag.
        u8(3).u8(4).u8(4).u8(7);
        for (size_t i = 0; i < std::size(prims); ++i) u8(0);
        u8(4).u8(3).u8(0);
        // Details follow in member order. A class of the game or engine needs its name and a
        // library id, a system class only its name, and the skin array only its element code.
        str(kLevelList).str("LevelSaveData").i32(2).str("LevelSaveData").i32(2).u8(8);
        for (uint8_t p : prims) u8(p);
        return str("Corvid.SystemLanguage").i32(3).str(kIntList).u8(1).i32(2);
    }
};

// Damages a stream at the first match only. A pattern that is not found fails the test, so a stale
// pattern cannot pass off an undamaged stream as a refused one.
Bytes replaceFirst(Bytes bytes, std::string_view from, std::string_view to) {
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(it, bytes.end()) << "pattern not found: " << from;
    if (it == bytes.end()) return bytes;
    // The position is kept as an offset because erasing makes the iterator invalid.
    auto at = it - bytes.begin();
    bytes.erase(it, it + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

// A view with an explicit length, so zero bytes do not end the search. It is valid only as long as
// the vector lives unchanged.
std::string_view text(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// Builds the string byte by byte because a plain literal turned into a view would stop at its
// first zero.
std::string pattern(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Returns a copy, so a test may change the record freely. An unknown name fails the test and
// yields an empty record.
GameSaveData sample(const char* name) {
    for (auto& s : save_samples::samples())
        if (s.name == name) return s.record;
    ADD_FAILURE() << "no sample " << name;
    return {};
}

TEST(SaveFormatTest, EverySampleSurvivesARoundTrip) {
    for (const auto& s : save_samples::samples()) {
        const auto decoded = decodeSave(encodeSave(s.record));
        ASSERT_TRUE(decoded) << s.name << ": " << decoded.error;
        EXPECT_EQ(*decoded.record, s.record) << s.name;
        // Comparing the bytes too requires a decoded record to encode exactly like the one it came
        // from.
        EXPECT_EQ(encodeSave(*decoded.record), encodeSave(s.record)) << s.name;
    }
}

TEST(SaveFormatTest, OddValuesKeepEveryBit) {
    GameSaveData r;
    // NaN is unequal to itself and -0 equals 0 in ordinary float comparison, so this test needs a
    // record comparison that looks at the bits. The language value 1000 must likewise pass through
    // unchanged and not be mapped to a known one.
    r.staySeconds = std::numeric_limits<float>::quiet_NaN();
    r.swimDistance = -0.0f;
    r.lastLaunchTime = DotNetDateTime::fromTicks(123, DotNetDateTime::Kind::Local);
    r.currentLangId = static_cast<engine::SystemLanguage>(1000);
    const auto decoded = decodeSave(encodeSave(r));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.record, r);
}

TEST(SaveFormatTest, OneLevelReferencedTwiceIsWrittenOnceAndLoadsShared) {
    const GameSaveData r = sample("sharedLevelAndFullTrophies");
    const Bytes bytes = encodeSave(r);
    const auto decoded = decodeSave(bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    // These compare pointers: the three places must lead to one object, not to three equal ones.
    EXPECT_EQ(decoded.record->levelTempData, decoded.record->levelSaveDatas[2]);
    EXPECT_EQ(decoded.record->levelTempPartData, decoded.record->levelSaveDatas[2]);
    // Three level records: one class record with metadata plus two by metadata id.
    auto countOf = [&](std::string_view p) {
        size_t n = 0;
        for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), p.begin(), p.end())) != bytes.end();
             ++it)
            ++n;
        return n;
    };
    // The pattern is the name with its length 13 in front and the low byte of the member count 8
    // behind. Where the name only describes a member's type, a library id follows instead, so such
    // places are not counted.
    EXPECT_EQ(countOf("\x0dLevelSaveData\x08"), 1u);
}

TEST(SaveFormatTest, EmptyIntListsShareOneEmptyArray) {
    const Bytes bytes = encodeSave(sample("fresh"));  // four empty level lists and the trophy list
    const std::string emptyIntArray = pattern({0, 0, 0, 0, 8, 11});  // length 0, Int32, then the message end
    // The first match has to be at the very end, which places the shared array last and rules out
    // an earlier one.
    EXPECT_EQ(text(bytes).find(emptyIntArray), bytes.size() - emptyIntArray.size());
    size_t emptyArrays = 0;
    // Such a record takes 10 bytes: type 15, four id bytes, four for the length and one for the
    // element type. The id is skipped because any value may stand there.
    for (size_t i = 0; i + 10 <= bytes.size(); ++i)
        emptyArrays += bytes[i] == 15 && text(bytes).substr(i + 5, 5) == pattern({0, 0, 0, 0, 8});
    EXPECT_EQ(emptyArrays, 1u);
}

TEST(SaveFormatTest, ReadsForwardReferencesInlineObjectsAndSpareCapacity) {
    Stream s;
    // The header is 17 bytes: the record type, the root id, the header id and the two version
    // numbers. The major version therefore starts at byte 9, which the damage tests rely on.
    s.u8(0).i32(1).i32(-1).i32(1).i32(0);
    s.library(2, kGameLib);
    s.intArray(20, {7, 8, 0, 0, 0, 0, 0, 0});  // capacity 8 for two ids
    s.intArray(21, {});
    // The size 2 decides what is read: only 7 and 8 belong to the list, and the six zeros behind
    // them are spare capacity.
    s.intListHead(30).ref(20).i32(2).i32(9);
    s.library(3, kEngineLib);
    s.gameSaveHead(1);
    s.ref(40);  // levelSaveDatas, written further down
    // Record type 1 reuses known metadata: object 51 is a list laid out like object 30, so only
    // its values follow. It stands where a reference could stand, and the decoder must accept
    // both.
    s.levelHead(50).i32(3).ref(30).u8(1).i32(51).i32(30).ref(21).i32(0).i32(0);  // puzzles: an inline list
    s.i32(4).i32(5).i32(6).i32(7).i32(8);
    s.null();                                     // levelTempPartData
    s.intArray(60, {1, 0, 1, 0, 1, 0, 1, 0, 1});  // skinUnlock in place
    s.i32(1).i32(2).u8(1).u8(0).u8(1).i32(0).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
    s.i32(0x3fc00000).i32(0);                   // 1.5f, 0f
    // The low word comes first. The top two bits of the high word, 0x48df60bb, are 01, which is
    // the UTC kind; the rest belongs to the ticks.
    s.i32(77).i32(0x3c7a5400).i32(0x48df60bb);  // ticks, UTC
    s.i32(8).i32(9).u8(1).i32(2).i32(3);
    // An enum is stored as a small class with one value. Its id is negative, which the decoder
    // must accept, and 40 has to come back as ChineseSimplified.
    s.u8(5).i32(-70).str("Corvid.SystemLanguage").i32(1).str("value__").u8(0).u8(8).i32(3).i32(40);
    s.ref(30);  // awardedTrophies shares the stars list object
    s.u8(1);
    // The list that the root's first member referred to as object 40. Its array comes later still,
    // so references can be resolved only once the objects they name have been read.
    s.u8(4)
        .i32(40)
        .str(kLevelList)
        .i32(3)
        .str("_items")
        .str("_size")
        .str("_version")
        .u8(4)
        .u8(0)
        .u8(0)
        .str("LevelSaveData[]")
        .i32(2)
        .u8(8)
        .u8(8);
    s.ref(41).i32(4).i32(0);
    // An array of 16 slots with one dimension, of which the list uses four: a reference, a null, a
    // level in place and the first null of the runs.
    s.u8(7).i32(41).u8(0).i32(1).i32(16).u8(4).str("LevelSaveData").i32(2);
    s.ref(50).null();
    s.u8(1).i32(52).i32(50).i32(9).u8(1).i32(53).i32(30).ref(21).i32(0).i32(0).ref(51);  // a level in place
    s.i32(0).i32(0).i32(0).i32(0).i32(1);
    // The short form holds its count in one byte, the long form in four. With the three slots
    // already filled, 3 + 2 + 11 gives exactly 16.
    s.u8(13).u8(2).u8(14).i32(11);  // the rest of the 16 slots: null runs of both kinds
    s.u8(11);

    const auto decoded = decodeSave(s.b);
    ASSERT_TRUE(decoded) << decoded.error;
    const GameSaveData& r = *decoded.record;
    ASSERT_EQ(r.levelSaveDatas.size(), 4u);
    EXPECT_EQ(r.levelSaveDatas[0], r.levelTempData);
    EXPECT_EQ(r.levelSaveDatas[1], nullptr);
    ASSERT_NE(r.levelSaveDatas[2], nullptr);
    EXPECT_EQ(*r.levelSaveDatas[2], (LevelSaveData{9, {}, {}, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.levelSaveDatas[3], nullptr);
    EXPECT_EQ(*r.levelTempData, (LevelSaveData{3, {7, 8}, {}, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.levelTempPartData, nullptr);
    EXPECT_EQ(r.skinUnlock, (std::array<int32_t, 9>{1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(r.staySeconds, 1.5f);
    EXPECT_EQ(r.lastLaunchTime.kind(), DotNetDateTime::Kind::Utc);
    EXPECT_EQ(r.currentLangId, engine::SystemLanguage::ChineseSimplified);
    EXPECT_EQ(r.awardedTrophies, (std::vector<int32_t>{7, 8}));
    EXPECT_TRUE(r.level9unlocked);
}

TEST(SaveFormatTest, MissingTrophyListDecodesAsNone) {
    const auto decoded = decodeSave(encodeSave(sample("nullLevelsNoTrophyList")));
    ASSERT_TRUE(decoded) << decoded.error;
    // None must stay distinct from an empty list here; turning it into an empty one is left to the
    // game's loading.
    EXPECT_FALSE(decoded.record->awardedTrophies.has_value());
}

TEST(SaveFormatTest, EveryTruncationIsRefused) {
    const Bytes full = encodeSave(sample("allNineLevels"));
    // Cuts at every length from 0 to one byte short of the whole, so each field is broken off at
    // some point and even a missing end record counts as an error.
    for (size_t n = 0; n < full.size(); ++n) {
        const auto decoded = decodeSave(std::span(full.data(), n));
        ASSERT_FALSE(decoded) << "accepted " << n << " of " << full.size() << " bytes";
        ASSERT_FALSE(decoded.error.empty());
    }
}

TEST(SaveFormatTest, DamagedStreamsAreRefusedWithAReason) {
    const Bytes good = encodeSave(sample("allNineLevels"));
    ASSERT_TRUE(decodeSave(good));
    auto patched = [&](size_t at, std::initializer_list<int> with) {
        Bytes b = good;
        size_t i = at;
        for (int v : with) b[i++] = static_cast<uint8_t>(v);
        return b;
    };
    // The skin array's header: type 15, id 7, length 9, Int32. Its length starts at offset 5 and
    // its element type at 9.
    const size_t skinArray = text(good).find(pattern({15, 7, 0, 0, 0, 9, 0, 0, 0, 8}));
    // The level array's header. The number of dimensions is at offset 6 and the length at 10.
    const size_t levelArray = text(good).find(pattern({7, 10, 0, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_NE(skinArray, std::string::npos);
    ASSERT_NE(levelArray, std::string::npos);
    Bytes unknownLibrary = good;
    Stream lib;
    lib.library(50, "Evil, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Goes in right behind the 17-byte header, between two whole records, so the stream is well
    // formed and only the library's name can be at fault.
    unknownLibrary.insert(unknownLibrary.begin() + 17, lib.b.begin(), lib.b.end());
    Bytes trailing = good;
    trailing.push_back(0);

    // The reason is a piece of the expected message, so a stream refused for some other cause
    // fails its case. Lengths are low byte first: ff ff ff 7f is 2147483647, which must be turned
    // down before space is reserved for it, and ff ff ff ff is -1. The dangling reference e7 03 is
    // id 999. In the last case the array shrinks from 16 slots to 10, so the null run no longer
    // fits.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "ends"},
        {"not a header", patched(0, {1}), "header"},
        {"version 2", patched(9, {2}), "version"},
        {"wrong class name", replaceFirst(good, "\x0cGameSaveData", "\x0cGameSaveDatx"), "unknown class"},
        {"wrong member name", replaceFirst(good, "maxFlowerBlossom", "maxFlowerBlossum"),
         "member 'maxFlowerBlossum'"},
        {"member renamed in root", replaceFirst(good, "level9unlocked", "level9Unlocked"), "level9Unlocked"},
        {"wrong list element type", replaceFirst(good, "System.Int32, mscorlib", "System.Int64, mscorlib"),
         "has type"},
        {"wrong member kind",
         replaceFirst(good, pattern({'N', 'u', 'm', 0, 3, 3}), pattern({'N', 'u', 'm', 1, 3, 3})),
         "wrong type"},
        {"wrong primitive type", replaceFirst(good, pattern({1, 8, 8, 0x15}), pattern({1, 8, 6, 0x15})),
         "primitive type"},
        {"float array", patched(skinArray + 9, {11}), "Int32"},
        {"huge primitive array", patched(skinArray + 5, {0xff, 0xff, 0xff, 0x7f}), "ends inside"},
        {"negative array length", patched(skinArray + 5, {0xff, 0xff, 0xff, 0xff}), "negative"},
        {"huge object array", patched(levelArray + 10, {0xff, 0xff, 0xff, 0x7f}), "more level records"},
        {"two-dimensional array", patched(levelArray + 6, {2}), "rank"},
        {"dangling reference", replaceFirst(good, pattern({9, 4, 0, 0, 0}), pattern({9, 0xe7, 3, 0, 0})),
         "lacks"},
        {"reference to id 0", replaceFirst(good, pattern({9, 4, 0, 0, 0}), pattern({9, 0, 0, 0, 0})), "id 0"},
        {"duplicate id",
         replaceFirst(good, pattern({1, 6, 0, 0, 0, 5, 0, 0, 0}), pattern({1, 5, 0, 0, 0, 5, 0, 0, 0})),
         "twice"},
        {"unknown metadata id",
         replaceFirst(good, pattern({1, 6, 0, 0, 0, 5, 0, 0, 0}), pattern({1, 6, 0, 0, 0, 99, 0, 0, 0})),
         "metadata"},
        {"root of another type", patched(1, {5}), "root object"},
        {"missing root", patched(1, {77}), "root object is missing"},
        {"unknown library", unknownLibrary, "unknown library"},
        {"wrong library for class",
         replaceFirst(good, pattern({'_', '_', 0, 8, 3, 0, 0, 0}), pattern({'_', '_', 0, 8, 2, 0, 0, 0})),
         "library"},
        {"undeclared library",
         replaceFirst(good, pattern({'S', 'a', 'v', 'e', 'D', 'a', 't', 'a', 2, 0, 0, 0}),
                      pattern({'S', 'a', 'v', 'e', 'D', 'a', 't', 'a', 9, 0, 0, 0})),
         "not declared"},
        {"bytes after the end", trailing, "after the message end"},
        {"string record", patched(good.size() - 1, {6}), "record type 6"},
        {"bool out of range",
         replaceFirst(good, pattern({0x11, 0, 0, 0, 1, 1, 0}), pattern({0x11, 0, 0, 0, 2, 1, 0})), "boolean"},
        {"null run past the end",
         replaceFirst(good, pattern({7, 10, 0, 0, 0, 0, 1, 0, 0, 0, 16}),
                      pattern({7, 10, 0, 0, 0, 0, 1, 0, 0, 0, 10})),
         "null run"},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeSave(c.bytes);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
    }
}

TEST(SaveFormatTest, ARefusalNamesTheFirstByteOfTheBadField) {
    const Bytes good = encodeSave(sample("allNineLevels"));
    Bytes header = good;
    header[0] = 1;
    Bytes version = good;
    version[9] = 2;
    Bytes trailing = good;
    trailing.push_back(0);
    // The colon ends the number, so byte 9 cannot match byte 90. Trailing data is reported at the
    // old size, the position of the first byte too many.
    const std::pair<Bytes, std::string> cases[] = {
        {header, "byte 0:"}, {version, "byte 9:"}, {trailing, "byte " + std::to_string(good.size()) + ":"}};
    for (const auto& [bytes, at] : cases) {
        const auto decoded = decodeSave(bytes);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the position.
        EXPECT_EQ(decoded.error.rfind(at, 0), 0u) << decoded.error;
    }
}

TEST(SaveFormatTest, LongRunsOfEmptyLevelsReadBackUpToTheLimit) {
    GameSaveData r = sample("allNineLevels");
    r.levelSaveDatas.resize(60000);
    // A real level at the end keeps the nulls before it inside the list, where they cannot be
    // dropped as spare slots. The run is far longer than a one-byte count of 255 can hold, so it
    // needs the four-byte form.
    r.levelSaveDatas.push_back(std::make_shared<LevelSaveData>());
    const auto back = decodeSave(encodeSave(r));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.record->levelSaveDatas.size(), r.levelSaveDatas.size());
}

}  // namespace
