#include "store.h"

#include "errors.h"

#include <QSettings>
#include <QStandardPaths>

namespace zandrel {
namespace {
const QString kSection = QStringLiteral("Settings");
}

QString SettingsStore::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zandrel/Zandrel.conf");
}

SettingsStore::SettingsStore(QString file) : file_(std::move(file)) {}

// A fresh QSettings per call: the store is read anew at every use, and a file
// changed by someone else is picked up.
QString SettingsStore::ReadSetting(const QString& key) const {
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(kSection);
    const QVariant v = s.value(key);
    // A hand-edited value with commas reads as a list; take the text as written.
    if (v.userType() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

QString SettingsStore::WriteFailure() const {
    return QStringLiteral("The settings file %1 could not be written.").arg(QuotedPath(file_));
}

bool SettingsStore::WriteSetting(const QString& key, const QString& value) {
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(kSection);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace zandrel
