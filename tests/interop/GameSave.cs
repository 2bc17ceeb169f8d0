// The save classes as the earlier builds declared them, compiled into
// Assembly-Main.dll: field names, types and order are what their files hold.
using System;
using System.Collections.Generic;

[Serializable]
public class LevelSaveData {
    public int maxFlowerBlossom;
    public List<int> starts = new List<int>();
    public List<int> puzzles = new List<int>();
    public int collected;
    public int collectTotal;
    public int blackFishAim;
    public int talkWithToad;
    public int levelPassedNum;
}

[Serializable]
public class GameSaveData {
    public static GameSaveData current;
    public const int cntSkinUnlock = 9;

    public List<LevelSaveData> levelSaveDatas = new List<LevelSaveData>();
    public LevelSaveData levelTempData = new LevelSaveData();
    public LevelSaveData levelTempPartData = new LevelSaveData();
    public int[] skinUnlock = new int[cntSkinUnlock] { 1, 0, 0, 0, 0, 0, 0, 0, 0 };
    public int completeTimes;
    public int dodgeBlackAttack;
    public bool level7WorldEdge;
    public bool level2NeverBeLooked;
    public bool level5NeverBeLooked;
    public int hasNeverBeenShocked2;
    public int hasNeverBeenShocked5;
    public int attackedTimes;
    public int level7Part2Seconds;
    public int talkWithToadTimes;
    public int smallFishLinkedTimes;
    public int colideWithStoneTimes;
    public float staySeconds;
    public float swimDistance;
    public int totalPlayedSeconds;
    public DateTime lastLaunchTime = DateTime.UtcNow;
    public int touchBlossomFlower;
    public int attackedByShocked;
    public bool level6NeverBeShocked;
    public int currentLevelNumber;
    public int currentSkinId;
    public Corvid.SystemLanguage currentLangId = Corvid.SystemLanguage.English;
    public List<int> awardedTrophies = new List<int>();
    public bool level9unlocked;
}
