#pragma once
// The names the save file uses for the record's classes and their libraries.
#include <string>
#include <string_view>

namespace game::save_names {

inline constexpr std::string_view kRootClass = "SaveData";
inline constexpr std::string_view kResourceClass = "SaveData+ResourceIDAndCount";
inline constexpr std::string_view kLevelClass = "SaveData+LevelData";
inline constexpr std::string_view kLocationClass = "SaveData+locationID";
inline constexpr std::string_view kUpgradeClass = "SaveData+WeaponIDAndUpgrade";
inline constexpr std::string_view kKeyValueClass = "SaveData+KeyValue";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kInt32Name = "System.Int32";
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Collections.Generic.List`1[[<element>, <library>]]": the platform's list class.
inline std::string listOf(std::string_view elementName, std::string_view library) {
    return std::string(kListPrefix) + std::string(elementName) + ", " + std::string(library) + "]]";
}

// Whether `className` is the list class of `elementName`, from any library (and version).
inline bool isListOf(std::string_view className, std::string_view elementName) {
    if (!className.starts_with(kListPrefix)) return false;
    const std::string_view rest = className.substr(kListPrefix.size());
    return rest.starts_with(elementName) && rest.size() > elementName.size() &&
           (rest[elementName.size()] == ',' || rest[elementName.size()] == ']');
}

// "SaveData+LevelData[]": an array of that class.
inline std::string arrayOf(std::string_view className) { return std::string(className) + "[]"; }

}  // namespace game::save_names
