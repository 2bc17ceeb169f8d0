// Test driver for the save file interop tests, running the runtime's own
// binary formatter on the save classes.
//   write DIR            writes sample saves DIR/NAME.dat, their field dumps DIR/NAME.json
//                        and DIR/cases.txt ("NAME EXACT" per line; EXACT 1 when every list
//                        was grown one element at a time, so a re-encode must match byte for byte)
//   dump FILE...         prints one JSON line per file with its fields, and writes FILE.mono,
//                        the formatter's own encoding of what it read
//   bench N FILE         times N serialisations and N deserialisations of FILE
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class SaveDriver {
    static readonly DateTime SampleTime = new DateTime(638448092551234567L, DateTimeKind.Utc);

    static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "write") return Write(args[1]);
            if (args.Length >= 2 && args[0] == "dump") return Dump(args);
            if (args.Length == 3 && args[0] == "bench") return Bench(int.Parse(args[1]), args[2]);
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 2;
        }
        Console.Error.WriteLine("usage: write DIR | dump FILE... | bench N FILE");
        return 1;
    }

    static LevelSaveData Level(int seed, int stars, int puzzles) {
        var l = new LevelSaveData();
        l.maxFlowerBlossom = seed;
        for (int i = 0; i < stars; ++i) l.starts.Add(seed * 100 + i);
        for (int i = 0; i < puzzles; ++i) l.puzzles.Add(seed * 100 + 50 - i);
        l.collected = seed + 1;
        l.collectTotal = seed + 2;
        l.blackFishAim = seed + 3;
        l.talkWithToad = seed + 4;
        l.levelPassedNum = seed + 5;
        return l;
    }

    static List<KeyValuePair<string, GameSaveData>> exact = new List<KeyValuePair<string, GameSaveData>>();
    static List<KeyValuePair<string, GameSaveData>> loose = new List<KeyValuePair<string, GameSaveData>>();

    static void Cases() {
        var fresh = new GameSaveData();
        fresh.lastLaunchTime = SampleTime;
        exact.Add(new KeyValuePair<string, GameSaveData>("monoFresh", fresh));

        var full = new GameSaveData();
        for (int i = 0; i < 9; ++i) full.levelSaveDatas.Add(Level(i + 1, i % 6, (i * 2) % 5));
        full.levelTempData = Level(20, 3, 1);
        full.levelTempPartData = Level(30, 0, 2);
        full.skinUnlock = new int[] { 1, 1, 0, 1, 0, 1, 1, 0, 1 };
        full.completeTimes = 1;
        full.dodgeBlackAttack = 17;
        full.level7WorldEdge = true;
        full.level2NeverBeLooked = true;
        full.hasNeverBeenShocked2 = 1;
        full.hasNeverBeenShocked5 = 1;
        full.attackedTimes = int.MaxValue;
        full.level7Part2Seconds = 93;
        full.talkWithToadTimes = int.MinValue;
        full.smallFishLinkedTimes = 250;
        full.colideWithStoneTimes = 12;
        full.staySeconds = 3.25f;
        full.swimDistance = 12345.678f;
        full.totalPlayedSeconds = 86399;
        full.lastLaunchTime = SampleTime;
        full.touchBlossomFlower = 4;
        full.attackedByShocked = -3;
        full.level6NeverBeShocked = true;
        full.currentLevelNumber = 8;
        full.currentSkinId = 5;
        full.currentLangId = Corvid.SystemLanguage.ChineseSimplified;
        foreach (int t in new[] { 3, 0, 18, 7, 11 }) full.awardedTrophies.Add(t);
        full.level9unlocked = true;
        exact.Add(new KeyValuePair<string, GameSaveData>("monoAllNineLevels", full));

        var gaps = new GameSaveData();
        gaps.levelSaveDatas.Add(null);
        gaps.levelSaveDatas.Add(Level(2, 2, 0));
        gaps.levelSaveDatas.Add(null);
        gaps.levelSaveDatas.Add(null);
        gaps.levelSaveDatas.Add(Level(5, 0, 0));
        for (int i = 0; i < 260; ++i) gaps.levelSaveDatas.Add(null);
        gaps.levelSaveDatas.Add(Level(6, 1, 1));
        gaps.levelTempPartData = null;
        gaps.lastLaunchTime = new DateTime(1, DateTimeKind.Utc);
        gaps.currentLangId = Corvid.SystemLanguage.Chinese;
        exact.Add(new KeyValuePair<string, GameSaveData>("monoNullRuns", gaps));

        var noTrophies = new GameSaveData();
        noTrophies.awardedTrophies = null;
        noTrophies.levelTempData = null;
        noTrophies.lastLaunchTime = new DateTime(DateTime.MaxValue.Ticks, DateTimeKind.Utc);
        noTrophies.currentLangId = Corvid.SystemLanguage.ChineseTraditional;
        exact.Add(new KeyValuePair<string, GameSaveData>("monoNoTrophyList", noTrophies));

        var shared = new GameSaveData();
        shared.levelSaveDatas.Add(Level(1, 1, 0));
        shared.levelSaveDatas.Add(Level(2, 0, 1));
        shared.levelTempData = shared.levelSaveDatas[1];
        shared.lastLaunchTime = SampleTime;
        shared.currentLangId = Corvid.SystemLanguage.Japanese;
        for (int t = 18; t >= 0; --t) shared.awardedTrophies.Add(t);
        exact.Add(new KeyValuePair<string, GameSaveData>("monoSharedLevel", shared));

        // Backing arrays larger than the lists: made with a capacity, shrunk, cleared.
        var roomy = new GameSaveData();
        roomy.levelSaveDatas = new List<LevelSaveData>(32);
        roomy.levelSaveDatas.Add(Level(1, 0, 0));
        roomy.levelSaveDatas.Add(null);
        roomy.levelSaveDatas.Add(Level(3, 0, 0));
        roomy.levelSaveDatas[0].starts = new List<int>(16);
        roomy.levelSaveDatas[0].starts.Add(41);
        roomy.levelSaveDatas[0].starts.Add(42);
        roomy.levelSaveDatas[0].starts.Add(43);
        for (int i = 0; i < 6; ++i) roomy.levelSaveDatas[2].puzzles.Add(i);
        roomy.levelSaveDatas[2].puzzles.RemoveRange(1, 4);
        roomy.levelTempData.starts.Add(1);
        roomy.levelTempData.starts.Clear();
        roomy.awardedTrophies.Add(2);
        roomy.awardedTrophies.Add(4);
        roomy.awardedTrophies.RemoveAt(0);
        roomy.lastLaunchTime = SampleTime;
        roomy.currentLangId = Corvid.SystemLanguage.Afrikaans;
        loose.Add(new KeyValuePair<string, GameSaveData>("monoSpareCapacity", roomy));
    }

    static int Write(string dir) {
        Cases();
        Directory.CreateDirectory(dir);
        var index = new StringBuilder();
        var f = new BinaryFormatter();
        foreach (var group in new[] { exact, loose }) {
            foreach (var c in group) {
                using (var s = File.Create(Path.Combine(dir, c.Key + ".dat"))) f.Serialize(s, c.Value);
                File.WriteAllText(Path.Combine(dir, c.Key + ".json"), Json(c.Value));
                index.Append(c.Key).Append(group == exact ? " 1\n" : " 0\n");
            }
        }
        File.WriteAllText(Path.Combine(dir, "cases.txt"), index.ToString());
        return 0;
    }

    static int Dump(string[] args) {
        var f = new BinaryFormatter();
        for (int i = 1; i < args.Length; ++i) {
            var sb = new StringBuilder("{\"file\":");
            Str(sb, args[i]);
            try {
                object o;
                using (var s = File.OpenRead(args[i])) o = f.Deserialize(s);
                var g = (GameSaveData)o;
                using (var s = File.Create(args[i] + ".mono")) f.Serialize(s, g);
                sb.Append(",\"sharedTempLevel\":").Append(SharedIndex(g));
                sb.Append(",\"record\":").Append(Json(g));
            } catch (Exception e) {
                sb.Append(",\"error\":");
                Str(sb, e.GetType().Name + ": " + e.Message);
            }
            Console.WriteLine(sb.Append('}').ToString());
        }
        return 0;
    }

    // The index of the level entry that is the very object levelTempData is, or -1.
    static int SharedIndex(GameSaveData g) {
        for (int i = 0; i < g.levelSaveDatas.Count; ++i)
            if (g.levelTempData != null && ReferenceEquals(g.levelSaveDatas[i], g.levelTempData)) return i;
        return -1;
    }

    static int Bench(int n, string file) {
        var f = new BinaryFormatter();
        GameSaveData g;
        using (var s = File.OpenRead(file)) g = (GameSaveData)f.Deserialize(s);
        byte[] bytes = File.ReadAllBytes(file);
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) {
            var s = new MemoryStream();
            f.Serialize(s, g);
        }
        double encodeNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
        watch.Restart();
        for (int i = 0; i < n; ++i) f.Deserialize(new MemoryStream(bytes));
        double decodeNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
        Console.WriteLine("{\"encodeNs\":" + encodeNs.ToString("R", CultureInfo.InvariantCulture) +
                          ",\"decodeNs\":" + decodeNs.ToString("R", CultureInfo.InvariantCulture) + "}");
        return 0;
    }

    static void Str(StringBuilder sb, string s) {
        sb.Append('"');
        foreach (char c in s) {
            if (c == '"' || c == '\\') sb.Append('\\').Append(c);
            else if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }

    static void Ints(StringBuilder sb, IEnumerable<int> list) {
        if (list == null) { sb.Append("null"); return; }
        sb.Append('[');
        bool first = true;
        foreach (int v in list) {
            if (!first) sb.Append(',');
            sb.Append(v.ToString(CultureInfo.InvariantCulture));
            first = false;
        }
        sb.Append(']');
    }

    static void Field(StringBuilder sb, string name) {
        if (sb[sb.Length - 1] != '{') sb.Append(',');
        Str(sb, name);
        sb.Append(':');
    }

    static void Int(StringBuilder sb, string name, int v) { Field(sb, name); sb.Append(v.ToString(CultureInfo.InvariantCulture)); }
    static void Bool(StringBuilder sb, string name, bool v) { Field(sb, name); sb.Append(v ? "true" : "false"); }
    // Through double, whose "R" text reads back as the exact float.
    static void Float(StringBuilder sb, string name, float v) { Field(sb, name); sb.Append(((double)v).ToString("R", CultureInfo.InvariantCulture)); }

    static void Level(StringBuilder sb, LevelSaveData l) {
        if (l == null) { sb.Append("null"); return; }
        sb.Append('{');
        Int(sb, "maxFlowerBlossom", l.maxFlowerBlossom);
        Field(sb, "starts"); Ints(sb, l.starts);
        Field(sb, "puzzles"); Ints(sb, l.puzzles);
        Int(sb, "collected", l.collected);
        Int(sb, "collectTotal", l.collectTotal);
        Int(sb, "blackFishAim", l.blackFishAim);
        Int(sb, "talkWithToad", l.talkWithToad);
        Int(sb, "levelPassedNum", l.levelPassedNum);
        sb.Append('}');
    }

    static string Json(GameSaveData g) {
        var sb = new StringBuilder("{");
        Field(sb, "levelSaveDatas");
        sb.Append('[');
        for (int i = 0; i < g.levelSaveDatas.Count; ++i) {
            if (i > 0) sb.Append(',');
            Level(sb, g.levelSaveDatas[i]);
        }
        sb.Append(']');
        Field(sb, "levelTempData"); Level(sb, g.levelTempData);
        Field(sb, "levelTempPartData"); Level(sb, g.levelTempPartData);
        Field(sb, "skinUnlock"); Ints(sb, g.skinUnlock);
        Int(sb, "completeTimes", g.completeTimes);
        Int(sb, "dodgeBlackAttack", g.dodgeBlackAttack);
        Bool(sb, "level7WorldEdge", g.level7WorldEdge);
        Bool(sb, "level2NeverBeLooked", g.level2NeverBeLooked);
        Bool(sb, "level5NeverBeLooked", g.level5NeverBeLooked);
        Int(sb, "hasNeverBeenShocked2", g.hasNeverBeenShocked2);
        Int(sb, "hasNeverBeenShocked5", g.hasNeverBeenShocked5);
        Int(sb, "attackedTimes", g.attackedTimes);
        Int(sb, "level7Part2Seconds", g.level7Part2Seconds);
        Int(sb, "talkWithToadTimes", g.talkWithToadTimes);
        Int(sb, "smallFishLinkedTimes", g.smallFishLinkedTimes);
        Int(sb, "colideWithStoneTimes", g.colideWithStoneTimes);
        Float(sb, "staySeconds", g.staySeconds);
        Float(sb, "swimDistance", g.swimDistance);
        Int(sb, "totalPlayedSeconds", g.totalPlayedSeconds);
        Field(sb, "lastLaunchTime");
        Str(sb, g.lastLaunchTime.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff", CultureInfo.InvariantCulture) +
                    (g.lastLaunchTime.Kind == DateTimeKind.Utc ? "Z" : ""));
        Int(sb, "touchBlossomFlower", g.touchBlossomFlower);
        Int(sb, "attackedByShocked", g.attackedByShocked);
        Bool(sb, "level6NeverBeShocked", g.level6NeverBeShocked);
        Int(sb, "currentLevelNumber", g.currentLevelNumber);
        Int(sb, "currentSkinId", g.currentSkinId);
        Int(sb, "currentLangId", (int)g.currentLangId);
        Field(sb, "awardedTrophies"); Ints(sb, g.awardedTrophies);
        Bool(sb, "level9unlocked", g.level9unlocked);
        return sb.Append('}').ToString();
    }
}
