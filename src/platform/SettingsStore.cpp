/*
 * Wraps one owned QSettings, and turns each section-and-key pair into a single "section/key" path.
 * The default constructor uses the per-user native store of organisation and application
 * "Plotvane". The file constructor uses an INI file at the given path.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

namespace plotvane {

namespace {

// ("Settings", "MainLeft") becomes "Settings/MainLeft"; a '/' inside the key would open a deeper
// group.
QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Plotvane"),
                                            QStringLiteral("Plotvane"))) {}

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::value(const QString& section, const QString& key, const QString& fallback) const {
    // The fallback comes back whenever the path is absent.
    return settings_->value(keyPath(section, key), fallback).toString();
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(keyPath(section, key), value);
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    return settings_->contains(keyPath(section, key));
}

void SettingsStore::remove(const QString& section, const QString& key) {
    settings_->remove(keyPath(section, key));
}

void SettingsStore::sync() {
    settings_->sync();
}

} // namespace plotvane
