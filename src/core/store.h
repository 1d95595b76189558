#pragma once
// The per-user settings store: text values under application "Zandrel",
// section "Settings". An absent key reads as the empty text; nothing is deleted.

#include <QString>

#include "settingkeys.h"

namespace zandrel {

class SettingsStore {
public:
    // The store file; the default is $XDG_CONFIG_HOME/Zandrel/Zandrel.conf.
    explicit SettingsStore(QString file = DefaultFile());

    QString ReadSetting(const QString& key) const;
    // Returns false when the store could not be written; callers may ignore it.
    bool WriteSetting(const QString& key, const QString& value);
    QString ReadSetting(Setting key) const { return ReadSetting(SettingName(key)); }
    bool WriteSetting(Setting key, const QString& value) {
        return WriteSetting(SettingName(key), value);
    }

    const QString& File() const { return file_; }
    // What to tell the user when a write failed.
    QString WriteFailure() const;
    static QString DefaultFile();

private:
    QString file_;
};

}  // namespace zandrel
