/*
 * Converts a GameSaveData to the record stream of .NET's binary formatter and back. One table of
 * class layouts drives both directions: the encoder takes names, types and member order from it,
 * and the decoder rejects a stream that differs from it. Encoding starts at the root, numbers
 * objects as they are first referred to, and works through a queue until nothing is pending.
 * Decoding first parses records into a map of loosely typed objects keyed by id, then checks that
 * references resolve and builds the game record from the root. Damage is thrown as an internal
 * exception, which decodeSave turns into an error text.
 */
#include "core/SaveFormat.hpp"

#include <algorithm>
#include <bit>
#include <deque>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace {

// Record types of the binary format used by the save graph.
enum Record : uint8_t {
    // The values are the bytes that open a record in the stream, so they must keep their numbers.
    rtHeader = 0,
    // Stands for an object whose class was described earlier: it carries the object's id and the
    // id of the record that holds the member metadata.
    rtClassWithId = 1,
    rtSystemClassWithMembersAndTypes = 4,
    rtClassWithMembersAndTypes = 5,
    rtBinaryArray = 7,
    rtMemberReference = 9,
    rtObjectNull = 10,
    rtMessageEnd = 11,
    rtBinaryLibrary = 12,
    // Holds a one-byte count, so runs of 256 nulls or more need rtObjectNullMultiple and its
    // four-byte count.
    rtObjectNullMultiple256 = 13,
    rtObjectNullMultiple = 14,
    rtArraySinglePrimitive = 15,
};

// Also wire bytes. The type decides what the metadata adds for a member: a primitive type byte for
// primitives and their arrays, a type name for a system class, a type name and a library id for a
// class.
enum BinaryType : uint8_t { btPrimitive = 0, btSystemClass = 3, btClass = 4, btPrimitiveArray = 7 };
enum Primitive : uint8_t { ptNone = 0, ptBoolean = 1, ptInt32 = 8, ptSingle = 11, ptDateTime = 13 };

// Used as an index into Encoder::libraryIds_. System classes name no library in the stream, so
// that value leads to no library record.
enum class Lib : uint8_t { System, Game, Engine };
// Doubles as the index into classes() and Encoder::metadataIds_, so the order here, the order of
// the table and kKindCount have to change together.
enum class Kind : uint8_t { GameSave, LevelSave, LevelList, IntList, Language };
constexpr size_t kKindCount = 5;

// Library names are compared whole when decoding, so changing a single character makes existing
// saves unreadable.
constexpr std::string_view kGameLibrary =
    "Assembly-Main, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kEngineLibrary =
    "Corvid.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Serves both as the name of the list class and as the type name of members that hold such a list.
// Both places are matched exactly by the decoder.
constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kLevelListName =
    "System.Collections.Generic.List`1[[LevelSaveData, Assembly-Main, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

// The views point at string literals, which live as long as the program, so copies of a layout
// stay valid.
struct MemberLayout {
    std::string_view name;
    BinaryType type;
    Primitive prim = ptNone;      // for primitives and primitive arrays
    std::string_view typeName{};  // for class and system-class members
    Lib lib = Lib::System;        // for class members
};

struct ClassLayout {
    // The name is what the decoder searches for to find the Kind, so it has to be unique within
    // the table.
    std::string_view name;
    Lib lib;
    // Members are in stream order. Values carry no names of their own, so writeRoot, writePending,
    // level and buildRoot must handle them in this same order.
    std::vector<MemberLayout> members;
};

MemberLayout prim(std::string_view name, Primitive p) { return {name, btPrimitive, p}; }
MemberLayout gameClass(std::string_view name, std::string_view type) {
    return {name, btClass, ptNone, type, Lib::Game};
}
MemberLayout sysClass(std::string_view name, std::string_view type) {
    return {name, btSystemClass, ptNone, type};
}

const std::vector<ClassLayout>& classes() {
    // Built on first use and indexed by Kind, so entries must stand in the order of that enum.
    // Adding a member to GameSaveData also means updating writeRoot, buildRoot and, if it comes
    // before currentLangId, the fixed position in gsm.
    static const std::vector<ClassLayout> table = {
        {"GameSaveData",
         Lib::Game,
         {sysClass("levelSaveDatas", kLevelListName),
          gameClass("levelTempData", "LevelSaveData"),
          gameClass("levelTempPartData", "LevelSaveData"),
          {"skinUnlock", btPrimitiveArray, ptInt32},
          prim("completeTimes", ptInt32),
          prim("dodgeBlackAttack", ptInt32),
          prim("level7WorldEdge", ptBoolean),
          prim("level2NeverBeLooked", ptBoolean),
          prim("level5NeverBeLooked", ptBoolean),
          prim("hasNeverBeenShocked2", ptInt32),
          prim("hasNeverBeenShocked5", ptInt32),
          prim("attackedTimes", ptInt32),
          prim("level7Part2Seconds", ptInt32),
          prim("talkWithToadTimes", ptInt32),
          prim("smallFishLinkedTimes", ptInt32),
          prim("colideWithStoneTimes", ptInt32),
          prim("staySeconds", ptSingle),
          prim("swimDistance", ptSingle),
          prim("totalPlayedSeconds", ptInt32),
          prim("lastLaunchTime", ptDateTime),
          prim("touchBlossomFlower", ptInt32),
          prim("attackedByShocked", ptInt32),
          prim("level6NeverBeShocked", ptBoolean),
          prim("currentLevelNumber", ptInt32),
          prim("currentSkinId", ptInt32),
          {"currentLangId", btClass, ptNone, "Corvid.SystemLanguage", Lib::Engine},
          sysClass("awardedTrophies", kIntListName),
          prim("level9unlocked", ptBoolean)}},
        {"LevelSaveData",
         Lib::Game,
         {prim("maxFlowerBlossom", ptInt32), sysClass("starts", kIntListName),
          sysClass("puzzles", kIntListName), prim("collected", ptInt32), prim("collectTotal", ptInt32),
          prim("blackFishAim", ptInt32), prim("talkWithToad", ptInt32), prim("levelPassedNum", ptInt32)}},
        {kLevelListName,
         Lib::System,
         {gameClass("_items", "LevelSaveData[]"), prim("_size", ptInt32), prim("_version", ptInt32)}},
        {kIntListName,
         Lib::System,
         {{"_items", btPrimitiveArray, ptInt32}, prim("_size", ptInt32), prim("_version", ptInt32)}},
        {"Corvid.SystemLanguage", Lib::Engine, {prim("value__", ptInt32)}},
    };
    return table;
}

const ClassLayout& layout(Kind kind) { return classes()[static_cast<size_t>(kind)]; }

// Meant for Game and Engine. Encoder::library returns before calling it for System, which would
// otherwise get the engine's name.
std::string_view libraryName(Lib lib) { return lib == Lib::Game ? kGameLibrary : kEngineLibrary; }

// Member positions the encoder and the builder share.
namespace gsm {
// Indices into the members of the GameSaveData layout. The members between skinUnlock (3) and
// currentLangId (25) have no name here because buildRoot walks them with a running index.
enum : size_t {
    levelSaveDatas,
    levelTempData,
    levelTempPartData,
    skinUnlock,
    currentLangId = 25,
    awardedTrophies
};
}

// The smallest backing array a .NET list reaches by adding one element at a time.
int32_t listCapacity(size_t size) {
    // Zero needs its own case, since the minimum of four below would give an empty list a backing
    // array of four.
    if (size == 0) return 0;
    // Growth starts at four slots and doubles: 3 elements give 4, 5 give 8, and 9 give 16.
    return static_cast<int32_t>(std::bit_ceil(std::max<size_t>(size, 4)));
}

// Good for one run: the output is moved out at the end while ids and metadata stay behind. It
// keeps plain pointers into the record, which must stay alive and unchanged until run returns.
class Encoder {
public:
    std::vector<uint8_t> run(const GameSaveData& record) {
        out_.reserve(4096);
        // Must be the first lookup, so that the root takes id 1. The header and the root's own
        // record both need that id.
        const int32_t rootId = lookup(What::Root, &record).first;
        u8(rtHeader);
        i32(rootId);
        // The header ends with a header id of -1 and format version 1.0, the values the decoder
        // insists on.
        i32(-1);
        i32(1);
        i32(0);
        writeRoot(record, rootId);
        // Breadth first: each object's references were queued as it was written.
        while (!queue_.empty()) {
            // Copied before the pop, because the front element is destroyed by it and writePending
            // may add to the same queue.
            Pending p = queue_.front();
            queue_.pop_front();
            writePending(p);
        }
        u8(rtMessageEnd);
        return std::move(out_);
    }

private:
    // Says how to read an untyped object pointer, and separates objects that share an address. A
    // list and its backing array are both identified by the address of the one C++ vector.
    enum class What : uint8_t {
        Root,
        Library,
        LevelList,
        Level,
        IntList,
        IntArray,
        EmptyIntArray,
        LevelArray
    };
    struct Pending {
        What what;
        int32_t id;
        const void* object;
        // Length to write for an array, including unused slots; -1 selects the fixed skin array.
        // Other kinds of object ignore it.
        int32_t capacity;
    };

    // The address alone would not do: an IntList and its IntArray would collapse into one id.
    struct Key {
        What what;
        const void* object;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.object) * 31 + static_cast<size_t>(k.what);
        }
    };

    std::vector<uint8_t> out_;
    // Object ids follow the .NET formatter's numbering, so that a record it
    // would write comes out byte for byte the same: every lookup takes the
    // next number, even one that finds a known object, except a repeat of
    // the lookup just before.
    int32_t counter_ = 1;
    Key previous_{What::Root, nullptr};
    // Zero means no lookup has happened yet, as real ids start at 1.
    int32_t previousId_ = 0;
    std::unordered_map<Key, int32_t, KeyHash> ids_;
    // Zero marks a library not yet written. The address of a slot also serves as the identity of
    // its library in lookup.
    int32_t libraryIds_[3] = {0, 0, 0};
    // For each Kind, the id of the object whose record carried the full metadata, or 0 while the
    // class has not appeared. The language enum stores a negative id here.
    int32_t metadataIds_[kKindCount] = {};
    std::deque<Pending> queue_;

    // The object's id, and whether this is its first appearance.
    std::pair<int32_t, bool> lookup(What what, const void* object) {
        const Key key{what, object};
        // Two empty lists written one after the other both ask for the shared empty array, so the
        // second request ends here and takes no number.
        if (previousId_ && key == previous_) return {previousId_, false};
        // A known key keeps its old id, yet the counter still moves. With counter_ at 7, looking
        // up an object known as 3 returns 3, and the next new object gets 8.
        auto [it, added] = ids_.try_emplace(key, counter_);
        ++counter_;
        previous_ = key;
        previousId_ = it->second;
        return {it->second, added};
    }

    void u8(uint8_t v) { out_.push_back(v); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u32(uint32_t v) {
        // Lowest byte first, independent of the byte order of the machine.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow. A length of 200 becomes C8 01: 200 & 7F is 48, plus the flag gives C8, and 200
        // >> 7 leaves 1. An empty string still writes one zero byte.
        do {
            const auto low = static_cast<uint8_t>(n & 0x7f);
            n >>= 7;
            u8(n ? low | 0x80 : low);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    int32_t library(Lib lib) {
        int32_t& id = libraryIds_[static_cast<size_t>(lib)];
        // A System class yields 0 and writes nothing; a library already declared yields its id and
        // writes nothing.
        if (lib == Lib::System || id) return id;
        // Writes the library record at the current position as a side effect, so the first call
        // for a library must fall between records, not inside one.
        id = lookup(What::Library, &libraryIds_[static_cast<size_t>(lib)]).first;
        u8(rtBinaryLibrary);
        i32(id);
        str(libraryName(lib));
        return id;
    }

    // The class record's head: full member metadata the first time a class
    // appears, a pointer back to it afterwards.
    void beginObject(Kind kind, int32_t id) {
        int32_t& metadata = metadataIds_[static_cast<size_t>(kind)];
        if (metadata) {
            u8(rtClassWithId);
            i32(id);
            i32(metadata);
            return;
        }
        // The object's own id becomes the metadata id that later objects of this class point back
        // to.
        metadata = id;
        const ClassLayout& s = layout(kind);
        // Libraries go out before the record that names them.
        library(s.lib);
        // Covers the libraries of member types too. After this loop the library calls further down
        // merely return ids; without it, a library record would land in the middle of the class
        // record.
        for (const MemberLayout& m : s.members)
            if (m.type == btClass) library(m.lib);
        u8(s.lib == Lib::System ? rtSystemClassWithMembersAndTypes : rtClassWithMembersAndTypes);
        i32(id);
        str(s.name);
        i32(static_cast<int32_t>(s.members.size()));
        for (const MemberLayout& m : s.members) str(m.name);
        // Names, types and extra type information are three separate runs over the members, not
        // one group per member. The decoder reads them in the same three passes.
        for (const MemberLayout& m : s.members) u8(m.type);
        for (const MemberLayout& m : s.members) {
            switch (m.type) {
                case btPrimitive:
                case btPrimitiveArray:
                    u8(m.prim);
                    break;
                case btSystemClass:
                    str(m.typeName);
                    break;
                case btClass:
                    str(m.typeName);
                    i32(library(m.lib));
                    break;
            }
        }
        if (s.lib != Lib::System) i32(library(s.lib));
    }

    // A member or element holding an object: its id, queueing the object on first sight.
    void reference(What what, const void* object, int32_t capacity = 0) {
        // A null takes no id and leaves the counter alone.
        if (!object) {
            u8(rtObjectNull);
            return;
        }
        const auto [id, first] = lookup(what, object);
        // Queued on first sight only, so an object reached by several references, such as a level
        // held both in the list and in levelTempData, is written once.
        if (first) queue_.push_back({what, id, object, capacity});
        u8(rtMemberReference);
        i32(id);
    }

    void intListMembers(const std::vector<int32_t>& list) {
        // Every empty .NET list points at the one static empty array.
        static const int kSharedEmptyArray = 0;
        // The address of a static gives empty lists a common identity, so they end up with one id
        // and one zero-length array in the stream.
        if (list.empty())
            reference(What::EmptyIntArray, &kSharedEmptyArray, 0);
        else
            reference(What::IntArray, &list, listCapacity(list.size()));
        i32(static_cast<int32_t>(list.size()));
        // The second value is _version, which .NET raises by one for each Add; a list filled one
        // element at a time therefore has a version equal to its size.
        i32(static_cast<int32_t>(list.size()));
    }

    // Writes values in the order of the GameSaveData layout. Nothing checks the two against each
    // other here, so a line moved or left out would shift what the decoder reads for the members
    // after it.
    void writeRoot(const GameSaveData& r, int32_t id) {
        beginObject(Kind::GameSave, id);
        reference(What::LevelList, &r.levelSaveDatas);
        reference(What::Level, r.levelTempData.get());
        reference(What::Level, r.levelTempPartData.get());
        reference(What::IntArray, &r.skinUnlock, -1);
        i32(r.completeTimes);
        i32(r.dodgeBlackAttack);
        // A bool becomes 0 or 1, the two values readMembers accepts.
        u8(r.level7WorldEdge);
        u8(r.level2NeverBeLooked);
        u8(r.level5NeverBeLooked);
        i32(r.hasNeverBeenShocked2);
        i32(r.hasNeverBeenShocked5);
        i32(r.attackedTimes);
        i32(r.level7Part2Seconds);
        i32(r.talkWithToadTimes);
        i32(r.smallFishLinkedTimes);
        i32(r.colideWithStoneTimes);
        // Copies the bit pattern of the float, so the value comes back exactly.
        u32(std::bit_cast<uint32_t>(r.staySeconds));
        u32(std::bit_cast<uint32_t>(r.swimDistance));
        i32(r.totalPlayedSeconds);
        u64(r.lastLaunchTime.raw);
        i32(r.touchBlossomFlower);
        i32(r.attackedByShocked);
        u8(r.level6NeverBeShocked);
        i32(r.currentLevelNumber);
        i32(r.currentSkinId);
        // An enum is a value type: written in place, under a negative id.
        beginObject(Kind::Language, -counter_++);
        // The enum's one member, value__, follows its class head directly inside the root record.
        i32(static_cast<int32_t>(r.currentLangId));
        // An absent list is written as null, an empty one as a list of size 0, and buildRoot keeps
        // the two apart.
        reference(What::IntList, r.awardedTrophies ? &*r.awardedTrophies : nullptr);
        u8(r.level9unlocked);
    }

    void writePending(const Pending& p) {
        switch (p.what) {
            case What::LevelList: {
                const auto& list = *static_cast<const std::vector<std::shared_ptr<LevelSaveData>>*>(p.object);
                beginObject(Kind::LevelList, p.id);
                // The vector's address now stands for the backing array, under a different What
                // than the list object itself. A list of 5 levels gets an array of 8 slots.
                reference(What::LevelArray, &list, listCapacity(list.size()));
                i32(static_cast<int32_t>(list.size()));
                i32(static_cast<int32_t>(list.size()));
                break;
            }
            case What::Level: {
                const auto& level = *static_cast<const LevelSaveData*>(p.object);
                // Integers are written in place, while the two lists become references whose
                // contents are queued behind whatever is already waiting.
                beginObject(Kind::LevelSave, p.id);
                i32(level.maxFlowerBlossom);
                reference(What::IntList, &level.starts);
                reference(What::IntList, &level.puzzles);
                i32(level.collected);
                i32(level.collectTotal);
                i32(level.blackFishAim);
                i32(level.talkWithToad);
                i32(level.levelPassedNum);
                break;
            }
            case What::IntList:
                beginObject(Kind::IntList, p.id);
                intListMembers(*static_cast<const std::vector<int32_t>*>(p.object));
                break;
            case What::EmptyIntArray:
            case What::IntArray: {
                // capacity -1 marks the fixed skin array; lists pad their backing array with zeros.
                const int32_t* values = nullptr;
                // An EmptyIntArray leaves values null and count 0. Its capacity is 0 as well, so
                // the loop below never reads through the pointer.
                size_t count = 0;
                int32_t length = p.capacity;
                if (p.capacity < 0) {
                    const auto& skins =
                        *static_cast<const std::array<int32_t, GameSaveData::cntSkinUnlock>*>(p.object);
                    values = skins.data();
                    count = skins.size();
                    length = static_cast<int32_t>(count);
                } else if (p.what == What::IntArray) {
                    const auto& list = *static_cast<const std::vector<int32_t>*>(p.object);
                    values = list.data();
                    count = list.size();
                }
                u8(rtArraySinglePrimitive);
                i32(p.id);
                i32(length);
                u8(ptInt32);
                // A list of 5 with capacity 8 writes its five values and then three zeros.
                for (int32_t i = 0; i < length; ++i) i32(static_cast<size_t>(i) < count ? values[i] : 0);
                break;
            }
            // Neither is queued: run writes the root directly, and library writes its own record.
            case What::Root:
            case What::Library:
                break;
            case What::LevelArray: {
                const auto& list = *static_cast<const std::vector<std::shared_ptr<LevelSaveData>>*>(p.object);
                u8(rtBinaryArray);
                i32(p.id);
                u8(0);  // single dimension
                i32(1);
                i32(p.capacity);
                u8(btClass);
                str("LevelSaveData");
                // The root's metadata has already declared the game library, so this returns an id
                // without writing a record inside the array head.
                i32(library(Lib::Game));
                int32_t nulls = 0;
                // Writes the pending nulls in the shortest form for their count: 1 as a plain
                // null, 3 as rtObjectNullMultiple256 followed by 3, 300 as rtObjectNullMultiple
                // followed by a four-byte 300. With none pending it writes nothing.
                auto flushNulls = [&] {
                    if (nulls == 1) {
                        u8(rtObjectNull);
                    } else if (nulls > 1 && nulls < 256) {
                        u8(rtObjectNullMultiple256);
                        u8(static_cast<uint8_t>(nulls));
                    } else if (nulls >= 256) {
                        u8(rtObjectNullMultiple);
                        i32(nulls);
                    }
                    nulls = 0;
                };
                for (int32_t i = 0; i < p.capacity; ++i) {
                    const auto idx = static_cast<size_t>(i);
                    // Spare slots behind the list's end and empty pointers within it count alike
                    // as nulls, so a run may span both.
                    if (idx >= list.size() || !list[idx]) {
                        ++nulls;
                        continue;
                    }
                    // The nulls stand before this element, so they have to go out before its
                    // reference.
                    flushNulls();
                    reference(What::Level, list[idx].get());
                }
                // Writes the run that reaches the end of the array, such as the three spare slots
                // of a 5-element list.
                flushNulls();
                break;
            }
        }
    }
};

// Stays inside this file: Decoder::fail throws it and decodeSave catches it.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Value {
    enum Tag : uint8_t { Prim, Null, Ref } tag = Null;
    // An id is stored as its unsigned 32-bit pattern, so a negative one such as -4 is kept as
    // FFFFFFFC and turns back into -4 when cast.
    uint64_t bits = 0;  // the primitive's bytes, or the referenced id
};

struct Object {
    // Decides which fields count: Class uses kind and members, IntArray uses ints, and LevelArray
    // uses length and elements.
    enum Shape : uint8_t { Class, IntArray, LevelArray } shape = Class;
    Kind kind = Kind::GameSave;
    std::vector<Value> members;
    std::vector<int32_t> ints;
    int32_t length = 0;
    // The id may name an object of the wrong class at this stage; level checks that when the
    // record is built.
    std::vector<std::pair<int32_t, int32_t>> elements;  // non-null slots of a level array: index, id
};

// Bounds the recursion through records written in place, so input cannot exhaust the stack. A
// top-level record has depth 0 and depth 9 is refused. What the encoder writes reaches depth 1,
// for the language enum inside the root.
constexpr int kMaxNesting = 8;

// Makes text from the input fit for an error message: bytes outside printable ASCII become '?',
// and a name of 100 bytes is cut to 80 followed by dots.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 80) out += "...";
    return out;
}

// Reads the bytes in place without copying them, so they must outlive run. One instance decodes
// one stream.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> in) : in_(in) {}

    GameSaveData run() {
        if (u8() != rtHeader) fail("the stream does not start with a header");
        rootId_ = i32();
        if (i32() != -1) fail("header id is not -1");
        // Remembered so that a bad version is reported at the major number, even though the minor
        // number has been read by then.
        const size_t versionAt = pos_;
        const int32_t major = i32();
        const int32_t minor = i32();
        if (major != 1 || minor != 0) {
            field_ = versionAt;
            fail("unsupported format version");
        }
        for (;;) {
            if (pos_ >= in_.size()) fail("the stream ends before its message end");
            const uint8_t type = u8();
            if (type == rtMessageEnd) break;
            if (type == rtBinaryLibrary)
                readLibrary();
            else
                readObject(type, 0);
        }
        if (pos_ != in_.size()) {
            field_ = pos_;
            fail("bytes after the message end");
        }
        // A reference may come before the object it names, so ids are resolved once everything is
        // read. The objects_.at calls of the build step depend on this: a missing id there would
        // throw std::out_of_range, which decodeSave does not catch.
        for (int32_t id : references_)
            if (!objects_.count(id))
                fail("reference to object " + std::to_string(id) + ", which the stream lacks");
        return buildRoot();
    }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    size_t field_ = 0;  ///< where the field being read starts
    int32_t rootId_ = 0;
    std::unordered_map<int32_t, Lib> libraries_;
    // Maps the id of an object whose record carried full metadata to its class, for later
    // rtClassWithId records.
    std::unordered_map<int32_t, Kind> metadata_;
    std::unordered_map<int32_t, Object> objects_;
    // Ids named by references, kept until the end of the stream, when their objects must all
    // exist.
    std::vector<int32_t> references_;
    // Levels already built, by object id, so that shared references share one LevelSaveData.
    std::unordered_map<int32_t, std::shared_ptr<LevelSaveData>> levels_;

    // A failure names the first byte of the field it was reading, not the byte after it.
    [[noreturn]] void fail(const std::string& why) const {
        throw Damaged("byte " + std::to_string(field_) + ": " + why);
    }

    // Cannot wrap below zero, because pos_ moves forward only after need has confirmed the bytes
    // are there.
    size_t remaining() const { return in_.size() - pos_; }
    void need(size_t n) const {
        if (remaining() < n) fail("the stream ends inside a record");
    }
    // The raw readers leave field_ alone. Readers that span several raw reads, such as str and
    // u64, set it once, so an error points at their first byte.
    uint8_t rawU8() {
        need(1);
        return in_[pos_++];
    }
    uint32_t rawU32() {
        need(4);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_++]) << (8 * i);
        return v;
    }
    uint8_t u8() {
        field_ = pos_;
        return rawU8();
    }
    uint32_t u32() {
        field_ = pos_;
        return rawU32();
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() {
        field_ = pos_;
        const uint64_t low = rawU32();
        return low | (static_cast<uint64_t>(rawU32()) << 32);
    }
    std::string_view str() {
        field_ = pos_;
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts run 0, 7, 14, 21, 28, which allows five length bytes; a sixth is refused
            // before it is read.
            if (shift > 28) fail("string length runs past five bytes");
            const uint8_t b = rawU8();
            n |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > 0x7fff'ffffu) fail("string length out of range");
        need(n);
        // A view into the input, not a copy. It is valid as long as the bytes given to the
        // constructor.
        std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    int32_t count(const char* what) {
        const int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what);
        return n;
    }

    int32_t objectId() {
        const int32_t id = i32();
        // Negative ids are accepted, since an enum value carries one.
        if (id == 0) fail("object id 0");
        if (objects_.count(id)) fail("object id " + std::to_string(id) + " used twice");
        return id;
    }

    Lib library(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library id " + std::to_string(id) + " was not declared");
        return it->second;
    }

    void readLibrary() {
        const int32_t id = i32();
        // Library ids have a map of their own, so they are not compared with object ids.
        if (id == 0) fail("library id 0");
        const std::string_view name = str();
        Lib lib = Lib::System;
        if (name == kGameLibrary)
            lib = Lib::Game;
        else if (name == kEngineLibrary)
            lib = Lib::Engine;
        else
            fail("unknown library '" + printable(name) + "'");
        if (!libraries_.emplace(id, lib).second) fail("library id " + std::to_string(id) + " declared twice");
    }

    void checkTypeName(std::string_view got, std::string_view want, const ClassLayout& s,
                       const MemberLayout& m) {
        if (got != want)
            fail("member " + std::string(s.name) + "." + std::string(m.name) + " has type '" +
                 printable(got) + "'");
    }

    // Checks the described class piece by piece against the layout table, then reads the object's
    // values. A class with one member more, fewer, renamed or retyped is refused, so readMembers
    // can rely on the layout alone.
    int32_t readClassWithMetadata(bool system, int depth) {
        const int32_t id = objectId();
        const std::string_view name = str();
        size_t index = 0;
        while (index < kKindCount && classes()[index].name != name) ++index;
        if (index == kKindCount) fail("unknown class '" + printable(name) + "'");
        // The position in the table is the Kind, which is why both share one order.
        const auto kind = static_cast<Kind>(index);
        const ClassLayout& s = layout(kind);
        if (system != (s.lib == Lib::System))
            fail("class " + printable(name) + " in the wrong kind of record");
        const int32_t n = count("member count");
        if (static_cast<size_t>(n) != s.members.size())
            fail("class " + std::string(s.name) + " has " + std::to_string(n) + " members");
        for (const MemberLayout& m : s.members) {
            const std::string_view got = str();
            if (got != m.name)
                fail("class " + std::string(s.name) + " has member '" + printable(got) + "' where '" +
                     std::string(m.name) + "' belongs");
        }
        for (const MemberLayout& m : s.members)
            if (u8() != m.type)
                fail("member " + std::string(s.name) + "." + std::string(m.name) + " has a wrong type");
        for (const MemberLayout& m : s.members) {
            switch (m.type) {
                case btPrimitive:
                case btPrimitiveArray:
                    if (u8() != m.prim)
                        fail("member " + std::string(s.name) + "." + std::string(m.name) +
                             " has a wrong primitive type");
                    break;
                case btSystemClass:
                    checkTypeName(str(), m.typeName, s, m);
                    break;
                case btClass:
                    checkTypeName(str(), m.typeName, s, m);
                    // The library must have been declared earlier in the stream, or the lookup
                    // fails.
                    if (library(i32()) != m.lib)
                        fail("member " + std::string(s.name) + "." + std::string(m.name) +
                             " names the wrong library");
                    break;
            }
        }
        if (!system && library(i32()) != s.lib)
            fail("class " + std::string(s.name) + " in the wrong library");
        // Recorded before the members are read, so an object nested in them can already point back
        // to this metadata.
        metadata_.emplace(id, kind);
        readMembers(id, kind, depth);
        return id;
    }

    // Pushes exactly one Value for each layout member. The build step indexes members by position
    // on the strength of this, once classObject has confirmed the kind.
    void readMembers(int32_t id, Kind kind, int depth) {
        const ClassLayout& s = layout(kind);
        Object object;
        object.kind = kind;
        object.members.reserve(s.members.size());
        for (const MemberLayout& m : s.members) {
            Value v;
            if (m.type == btPrimitive) {
                v.tag = Value::Prim;
                switch (m.prim) {
                    case ptBoolean:
                        v.bits = u8();
                        if (v.bits > 1) fail(std::string(m.name) + " is not a boolean");
                        break;
                    case ptDateTime: {
                        v.bits = u64();
                        if (!DotNetDateTime{v.bits}.valid())
                            fail(std::string(m.name) + " is past the year 9999");
                        break;
                    }
                    // Int32 and Single both arrive as 32 raw bits; asInt or asFloat gives them
                    // their meaning later.
                    default:
                        v.bits = u32();
                        break;
                }
            } else {
                v = readReferenceValue(depth);
            }
            object.members.push_back(v);
        }
        store(id, std::move(object));
    }

    void store(int32_t id, Object&& object) {
        // objectId has looked for duplicates already, but an object is stored only after its
        // contents. If object 5 holds in place another object 5, both pass that first check, the
        // inner one is stored, and the outer one fails here.
        if (!objects_.emplace(id, std::move(object)).second)
            fail("object id " + std::to_string(id) + " used twice");
    }

    // A member or element that holds an object: a reference, a null, or the
    // object's record in place.
    Value readReferenceValue(int depth) {
        // Loops because library records may stand ahead of the value; they are taken in and the
        // next record is tried.
        for (;;) {
            const uint8_t type = u8();
            switch (type) {
                case rtBinaryLibrary:
                    readLibrary();
                    continue;
                case rtObjectNull:
                    return {Value::Null, 0};
                case rtMemberReference: {
                    const int32_t id = i32();
                    if (id == 0) fail("reference to object id 0");
                    references_.push_back(id);
                    return {Value::Ref, static_cast<uint64_t>(static_cast<uint32_t>(id))};
                }
                default: {
                    // A record in place is stored under its own id and then treated like a
                    // reference, so the build step sees one form for both.
                    const int32_t id = readObject(type, depth + 1);
                    return {Value::Ref, static_cast<uint64_t>(static_cast<uint32_t>(id))};
                }
            }
        }
    }

    int32_t readObject(uint8_t type, int depth) {
        if (depth > kMaxNesting) fail("objects nested too deeply");
        switch (type) {
            case rtClassWithId: {
                const int32_t id = objectId();
                const int32_t metadataId = i32();
                auto it = metadata_.find(metadataId);
                if (it == metadata_.end())
                    fail("class metadata id " + std::to_string(metadataId) + " is unknown");
                readMembers(id, it->second, depth);
                return id;
            }
            case rtSystemClassWithMembersAndTypes:
                return readClassWithMetadata(true, depth);
            case rtClassWithMembersAndTypes:
                return readClassWithMetadata(false, depth);
            case rtArraySinglePrimitive: {
                const int32_t id = objectId();
                const int32_t length = count("array length");
                if (u8() != ptInt32) fail("a primitive array that is not of Int32");
                // Checked before the allocation below, so a short stream that claims a huge array
                // fails instead of asking for gigabytes.
                need(static_cast<size_t>(length) * 4);
                Object object;
                object.shape = Object::IntArray;
                object.ints.resize(static_cast<size_t>(length));
                for (int32_t& v : object.ints) v = i32();
                store(id, std::move(object));
                return id;
            }
            case rtBinaryArray:
                return readLevelArray(depth);
            default:
                fail("record type " + std::to_string(type) + " does not belong in a save");
        }
    }

    int32_t readLevelArray(int depth) {
        const int32_t id = objectId();
        if (u8() != 0) fail("only single-dimension arrays belong in a save");
        if (i32() != 1) fail("an array of rank other than 1");
        const int32_t length = count("array length");
        // Null runs may stand for any number of empty levels in five bytes, so the length is
        // bounded by what a save can hold rather than by the bytes left.
        if (length > kMaxLevelRecords) fail("more level records than a save holds");
        if (u8() != btClass) fail("an object array whose elements are not LevelSaveData");
        if (str() != "LevelSaveData") fail("an object array whose elements are not LevelSaveData");
        if (library(i32()) != Lib::Game) fail("LevelSaveData array in the wrong library");
        Object object;
        object.shape = Object::LevelArray;
        object.length = length;
        int32_t index = 0;
        // Runs until every slot is accounted for. A library record fills no slot, a reference or
        // an object in place fills one, and a null run fills as many as it states.
        while (index < length) {
            const uint8_t type = u8();
            int64_t nulls = 0;
            switch (type) {
                case rtBinaryLibrary:
                    readLibrary();
                    continue;
                case rtObjectNull:
                    nulls = 1;
                    break;
                case rtObjectNullMultiple256:
                    nulls = u8();
                    break;
                case rtObjectNullMultiple:
                    nulls = i32();
                    break;
                case rtMemberReference: {
                    const int32_t ref = i32();
                    if (ref == 0) fail("reference to object id 0");
                    references_.push_back(ref);
                    object.elements.emplace_back(index++, ref);
                    continue;
                }
                default:
                    // Accepts an object of any known class for now; its kind is checked when the
                    // level is built.
                    object.elements.emplace_back(index++, readObject(type, depth + 1));
                    continue;
            }
            // With length 8 and index 5, a run of 3 ends the array exactly and a run of 4 is
            // refused. Zero and negative counts are refused too.
            if (nulls < 1 || nulls > length - index) fail("a null run past the end of its array");
            index += static_cast<int32_t>(nulls);
        }
        store(id, std::move(object));
        return id;
    }

    // Once this returns, the members can be indexed by the layout of the given kind.
    const Object& classObject(const Value& v, Kind kind, const char* what) {
        if (v.tag != Value::Ref) fail(std::string(what) + " is null");
        const Object& o = objects_.at(static_cast<int32_t>(static_cast<uint32_t>(v.bits)));
        if (o.shape != Object::Class || o.kind != kind)
            fail(std::string(what) + " refers to an object of another type");
        return o;
    }

    const Object& arrayObject(const Value& v, Object::Shape shape, const char* what) {
        if (v.tag != Value::Ref) fail(std::string(what) + " is null");
        const Object& o = objects_.at(static_cast<int32_t>(static_cast<uint32_t>(v.bits)));
        if (o.shape != shape) fail(std::string(what) + " refers to an object of another type");
        return o;
    }

    static int32_t asInt(const Value& v) { return static_cast<int32_t>(static_cast<uint32_t>(v.bits)); }
    static float asFloat(const Value& v) { return std::bit_cast<float>(static_cast<uint32_t>(v.bits)); }

    // Both list classes keep _size at position 1. The size may be smaller than the array, as with
    // 5 elements in 8 slots, but never larger, which keeps the callers' ranges within bounds.
    int32_t listSize(const Object& list, int32_t capacity, const char* what) {
        const int32_t size = asInt(list.members[1]);
        if (size < 0 || size > capacity) fail(std::string(what) + " has a size outside its backing array");
        return size;
    }

    std::vector<int32_t> intList(const Value& v, const char* what) {
        const Object& list = classObject(v, Kind::IntList, what);
        const Object& items = arrayObject(list.members[0], Object::IntArray, what);
        const int32_t size = listSize(list, static_cast<int32_t>(items.ints.size()), what);
        // Copies the used part and drops the padding. Two members that refer to one list object
        // end up with separate vectors.
        return {items.ints.begin(), items.ints.begin() + size};
    }

    std::shared_ptr<LevelSaveData> level(const Value& v, const char* what) {
        if (v.tag == Value::Null) return nullptr;
        const Object& o = classObject(v, Kind::LevelSave, what);
        // The reference into the map stays valid while the lists are read, since they add nothing
        // to levels_. The slot is filled once the level is complete.
        auto& built = levels_[asInt(v)];
        if (built) return built;  // one record referenced twice stays one record
        auto l = std::make_shared<LevelSaveData>();
        l->maxFlowerBlossom = asInt(o.members[0]);
        l->starts = intList(o.members[1], "LevelSaveData.starts");
        l->puzzles = intList(o.members[2], "LevelSaveData.puzzles");
        l->collected = asInt(o.members[3]);
        l->collectTotal = asInt(o.members[4]);
        l->blackFishAim = asInt(o.members[5]);
        l->talkWithToad = asInt(o.members[6]);
        l->levelPassedNum = asInt(o.members[7]);
        built = l;
        return l;
    }

    GameSaveData buildRoot() {
        auto it = objects_.find(rootId_);
        if (it == objects_.end()) fail("the root object is missing");
        // Failures from here on name the position of the message end, the last field read, because
        // building reads no more bytes.
        const Object& root = classObject({Value::Ref, static_cast<uint64_t>(static_cast<uint32_t>(rootId_))},
                                         Kind::GameSave, "the root object");
        const auto& m = root.members;
        GameSaveData r;
        {
            const Object& list = classObject(m[gsm::levelSaveDatas], Kind::LevelList, "levelSaveDatas");
            const Object& items = arrayObject(list.members[0], Object::LevelArray, "levelSaveDatas");
            const int32_t size = listSize(list, items.length, "levelSaveDatas");
            r.levelSaveDatas.resize(static_cast<size_t>(size));
            // Slots without an element stay null pointers from the resize. Elements at or past the
            // list's size are spare capacity and are ignored.
            for (auto [index, id] : items.elements)
                if (index < size)
                    r.levelSaveDatas[static_cast<size_t>(index)] = level(
                        {Value::Ref, static_cast<uint64_t>(static_cast<uint32_t>(id))}, "levelSaveDatas");
        }
        r.levelTempData = level(m[gsm::levelTempData], "levelTempData");
        r.levelTempPartData = level(m[gsm::levelTempPartData], "levelTempPartData");
        const Object& skins = arrayObject(m[gsm::skinUnlock], Object::IntArray, "skinUnlock");
        if (skins.ints.size() != r.skinUnlock.size()) fail("skinUnlock does not hold 9 entries");
        std::copy(skins.ints.begin(), skins.ints.end(), r.skinUnlock.begin());
        // Starts at completeTimes (4) and moves one member per line, arriving at 25, the position
        // of currentLangId. The lines must follow the layout's order; swapping two would exchange
        // their values without an error.
        size_t i = gsm::skinUnlock + 1;
        r.completeTimes = asInt(m[i++]);
        r.dodgeBlackAttack = asInt(m[i++]);
        r.level7WorldEdge = m[i++].bits != 0;
        r.level2NeverBeLooked = m[i++].bits != 0;
        r.level5NeverBeLooked = m[i++].bits != 0;
        r.hasNeverBeenShocked2 = asInt(m[i++]);
        r.hasNeverBeenShocked5 = asInt(m[i++]);
        r.attackedTimes = asInt(m[i++]);
        r.level7Part2Seconds = asInt(m[i++]);
        r.talkWithToadTimes = asInt(m[i++]);
        r.smallFishLinkedTimes = asInt(m[i++]);
        r.colideWithStoneTimes = asInt(m[i++]);
        r.staySeconds = asFloat(m[i++]);
        r.swimDistance = asFloat(m[i++]);
        r.totalPlayedSeconds = asInt(m[i++]);
        r.lastLaunchTime.raw = m[i++].bits;
        r.touchBlossomFlower = asInt(m[i++]);
        r.attackedByShocked = asInt(m[i++]);
        r.level6NeverBeShocked = m[i++].bits != 0;
        r.currentLevelNumber = asInt(m[i++]);
        r.currentSkinId = asInt(m[i++]);
        // An enum is stored like any other object, so its number is the first member of that
        // object.
        const Object& lang = classObject(m[gsm::currentLangId], Kind::Language, "currentLangId");
        r.currentLangId = static_cast<engine::SystemLanguage>(asInt(lang.members[0]));
        if (m[gsm::awardedTrophies].tag == Value::Null)
            r.awardedTrophies.reset();
        else
            r.awardedTrophies = intList(m[gsm::awardedTrophies], "awardedTrophies");
        r.level9unlocked = m[gsm::awardedTrophies + 1].bits != 0;
        return r;
    }
};

}  // namespace

// A new encoder for each call, so ids and class metadata start afresh.
std::vector<uint8_t> encodeSave(const GameSaveData& record) { return Encoder().run(record); }

DecodeResult decodeSave(std::span<const uint8_t> bytes) {
    DecodeResult result;
    try {
        // If decoding throws, the assignment does not happen and the record stays as DecodeResult
        // created it, with the reason in error.
        result.record = Decoder(bytes).run();
    } catch (const Damaged& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}
