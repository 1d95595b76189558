#pragma once
// The per-user settings store: text values under application "Zandrel",
// section "Settings". An absent key reads as the empty text; nothing is deleted.
//
// The file is an INI file that Qt's own reader also reads. Every read goes to the
// file, so a value that never reached it is never shown. A value is read exactly
// as it stands after its "=" (blanks around it aside): commas, semicolons, "$",
// "=", backslashes and bytes of any code stay as they are. A value between double
// quotes is read with Qt's escapes, which is how the program writes values that
// would not survive otherwise. Valid UTF-8 is read as such; other bytes as their
// 8-bit code-page characters.
//
// A store that cannot be read as a whole (a line that is no section, comment or
// key, a file Qt's reader rejects, a file that is not a regular file or cannot be
// opened) reads as empty and is never written, so that the user can repair it.

#include <QList>
#include <QString>
#include <utility>

#include "settingkeys.h"

namespace zandrel {

class SettingsStore {
public:
    using Values = QList<std::pair<Setting, QString>>;

    // The store file; the default is $XDG_CONFIG_HOME/Zandrel/Zandrel.conf.
    explicit SettingsStore(QString file = DefaultFile());

    QString ReadSetting(const QString& key) const;
    // Returns false when the store could not be written; WriteFailure() says why.
    bool WriteSetting(const QString& key, const QString& value);
    QString ReadSetting(Setting key) const { return ReadSetting(SettingName(key)); }
    bool WriteSetting(Setting key, const QString& value) {
        return WriteSetting(SettingName(key), value);
    }
    // Writes all the values in one go, or none of them.
    bool WriteSettings(const Values& values);

    // True when the store is missing or can be read as a whole; otherwise `why`
    // tells what is wrong with it.
    bool Readable(QString* why = nullptr) const;

    const QString& File() const { return file_; }
    // What to tell the user when the store cannot be read.
    QString ReadFailure() const;
    // What to tell the user when the last write failed.
    QString WriteFailure() const;
    static QString DefaultFile();

private:
    bool Write(const QList<std::pair<QString, QString>>& values);

    QString file_;
    QString writeError_;
};

}  // namespace zandrel
