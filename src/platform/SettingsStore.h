#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace plotvane {

// The per-user settings store: application "Plotvane", values kept as text under a section and a key.
// By default it is QSettings' per-user file (~/.config/Plotvane/Plotvane.conf); tests give a file of their own.
class SettingsStore {
public:
    SettingsStore();
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString value(const QString& section, const QString& key, const QString& fallback) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool contains(const QString& section, const QString& key) const;
    void remove(const QString& section, const QString& key);
    void sync();

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace plotvane
