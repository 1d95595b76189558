#pragma once
// Every key of the settings store in one table: its name in the store and the
// text the program writes when it finds the key empty (none for most keys).

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <cstdint>

namespace zandrel {

enum class Setting {
    First,           // set once the first-run setup has run
    Path,            // the installation folder
    Log,             // check-box state: append the log to log.dat at exit
    MaskKey,         // check-box state: show keys as "*"
    ToFile,          // check-box state: export the text after each text encryption
    InterfaceColor,  // colour of the text boxes' background
    FontColor,       // colour of the text boxes' text
    Access,          // the lock record
};

struct SettingInfo {
    Setting setting;
    QLatin1StringView name;
    QLatin1StringView initial;
};

inline constexpr std::array<SettingInfo, 8> kSettings{{
    {Setting::First, QLatin1StringView("First"), {}},
    {Setting::Path, QLatin1StringView("Path"), {}},
    {Setting::Log, QLatin1StringView("Log"), {}},
    {Setting::MaskKey, QLatin1StringView("Mask Key"), {}},
    {Setting::ToFile, QLatin1StringView("ToFile"), {}},
    {Setting::InterfaceColor, QLatin1StringView("I-Color"), QLatin1StringView("&H00C0FFC0&")},
    {Setting::FontColor, QLatin1StringView("F-Color"), QLatin1StringView("&H00800000&")},
    {Setting::Access, QLatin1StringView("Access"), {}},
}};

constexpr const SettingInfo& InfoOf(Setting s) {
    return kSettings[static_cast<std::size_t>(s)];
}
inline QString SettingName(Setting s) {
    return QString(InfoOf(s).name);
}
inline QString SettingInitial(Setting s) {
    return QString(InfoOf(s).initial);
}

// The colours the initial texts stand for, in blue-green-red order (pale green boxes
// with dark blue text); also what an unreadable stored colour reads as.
constexpr std::uint32_t kDefaultInterfaceColor = 0x00C0FFC0;
constexpr std::uint32_t kDefaultFontColor = 0x00800000;

}  // namespace zandrel
