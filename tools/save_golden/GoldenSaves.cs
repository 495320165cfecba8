// Writes the golden save files of tests/data/save/ with the platform's own binary formatter.
// The classes mirror the game's save record member for member; the assembly is built as
// "GameCode" (version 0.0.0.0) so the library name in the files is the game's.
//
// Each distinct text is one string object (literals are interned, built texts are made once),
// as in the game, whose ids come from its assets: the formatter then writes a repeated text
// once and refers back to it.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class SaveData {
    [Serializable]
    public struct ResourceIDAndCount {
        public string resourceID;
        public int count;
    }

    [Serializable]
    public struct LevelData {
        public string levelId;
        public int highscore;
        public List<int> secretsFound;
        public int lastCheckpointIndex;
    }

    [Serializable]
    public struct locationID {
        public string ID;
    }

    [Serializable]
    public struct WeaponIDAndUpgrade {
        public string weaponID;
        public int upgradeLevel;
    }

    [Serializable]
    public struct KeyValue {
        public string key;
        public string value;
    }

    // The new-game values.
    public ResourceIDAndCount[] playerInventory = new ResourceIDAndCount[0];
    public ResourceIDAndCount[] playerStash = new ResourceIDAndCount[0];
    public string[] playerEquipmentItems;
    public int currentStoryPoint;
    public int[] storyPointsDone = new int[0];
    public LevelData[] levelsData = new LevelData[0];
    public string equippedWeapon = "";
    public string[] weaponsUnlocked = new string[0];
    public string[] weaponsBought = new string[0];
    public WeaponIDAndUpgrade[] weaponUpgrades = new WeaponIDAndUpgrade[0];
    public string currentScene;
    public string previousScene;
    public string lastLevelId;
    public locationID[] unlockedLocations = new locationID[0];
    public List<KeyValue> savedValues = new List<KeyValue>();
}

static class GoldenSaves {
    static SaveData.ResourceIDAndCount Resource(string id, int count) {
        return new SaveData.ResourceIDAndCount { resourceID = id, count = count };
    }

    // Lists are built from a collection: the element array holds exactly the elements and the
    // change counter is 0 (an empty list shares the platform's one empty array).
    static SaveData.LevelData Level(string id, int highscore, int[] secrets, int checkpoint) {
        return new SaveData.LevelData {
            levelId = id, highscore = highscore,
            secretsFound = secrets == null ? null : new List<int>(secrets),
            lastCheckpointIndex = checkpoint
        };
    }

    static SaveData.KeyValue Pair(string key, string value) {
        return new SaveData.KeyValue { key = key, value = value };
    }

    // Every member set, nulls where the record can hold them, text outside ASCII and strings
    // long enough for two-byte length prefixes. `journal` is the text of the third saved value.
    static SaveData Full(string journal) {
        var save = new SaveData();
        save.playerInventory = new[] { Resource("gear", 12), Resource("coin", 0), Resource(null, -3) };
        save.playerStash = new[] { Resource("shard", 7) };
        save.playerEquipmentItems = new[] { "helmet", null, null, "boots" };
        save.currentStoryPoint = -1934567123;
        save.storyPointsDone = new[] { 5, -6, int.MaxValue, int.MinValue };
        save.levelsData = new[] {
            Level("forest", 140, new[] { 0, 3, 4 }, 2),
            Level("cave", 0, null, -1),
            Level("tower", 9, new int[0], 0),
            Level("lake", 3, new int[0], 1),
        };
        save.equippedWeapon = "slingshot";
        save.weaponsUnlocked = new[] { "slingshot", "hammer", null };
        save.weaponsBought = new[] { "slingshot" };
        save.weaponUpgrades = new[] {
            new SaveData.WeaponIDAndUpgrade { weaponID = "slingshot", upgradeLevel = 2 },
            new SaveData.WeaponIDAndUpgrade { weaponID = "hammer", upgradeLevel = 1 },
        };
        save.currentScene = "Tallowby Store";
        save.previousScene = "Tam\u2019s Room \U0001F426 caf\u00E9";
        save.lastLevelId = null;
        save.unlockedLocations = new[] {
            new SaveData.locationID { ID = "harbour" },
            new SaveData.locationID { ID = "R\u00F6bot Hub" },
        };
        save.savedValues = new List<SaveData.KeyValue>(new[] {
            Pair("door", "open"),
            Pair("note", new string('n', 200) + "\u2713"),
            Pair("journal", journal),
            Pair("empty", ""),
            Pair(null, null),
        });
        return save;
    }

    // The full record with a long journal and a long run of nulls: the message outgrows the
    // first 10,000 bytes of the buffer.
    static SaveData Large() {
        var save = Full(new string('j', 20000));
        var items = new string[305];
        items[3] = "helmet";
        items[304] = "boots";
        save.playerEquipmentItems = items;
        return save;
    }

    // The game writes the whole buffer of a stream made with room for 10,000 bytes.
    static void Write(string folder, string name, SaveData save) {
        var stream = new MemoryStream(10000);
        new BinaryFormatter().Serialize(stream, save);
        File.WriteAllBytes(Path.Combine(folder, name), stream.GetBuffer());
    }

    static int Main(string[] args) {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: GameCode.exe OUTPUT_FOLDER");
            return 2;
        }
        Directory.CreateDirectory(args[0]);
        Write(args[0], "new_game.save", new SaveData());
        Write(args[0], "full.save", Full("short"));
        Write(args[0], "large.save", Large());
        return 0;
    }
}
