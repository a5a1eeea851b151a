#pragma once

#include "spelling/Dictionary.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <thread>

class QAction;
class QActionGroup;
class QMenu;
class QTextEdit;
class QWidget;

namespace plotvane {

class Dialogs;
class SettingsStore;

namespace spelling {
class CheckedBox;
}

// Spelling checked as the user types, in the boxes where the user writes prose: a misspelt word gets a red wavy
// underline, and right-clicking it offers suggestions, "Add to Dictionary" and "Ignore All".
//
// The dictionaries are Hunspell's .aff/.dic pairs in one folder (the system's, /usr/share/hunspell, by default); the
// one in use is loaded on a thread of its own the first time a box needs it. Words the user adds go into the personal
// dictionary, "dictionary.txt" in the program's data folder (UTF-8, one word a line; a line in another encoding is
// read as Latin-1; a new word is added at the end, the lines already there kept byte for byte), which is read with
// every dictionary loaded. Whether spelling is checked and in which language are kept in the settings file, section
// "Spelling".
class Spelling : public QObject {
    Q_OBJECT
public:
    // The folder with the system's dictionaries.
    static QString systemDictionaryFolder();

    // `dictionaryFolder` empty: the system's. `dataFolder` empty: the user's data folder. Messages are shown over
    // `window`.
    Spelling(Dialogs& dialogs, SettingsStore& settings, const QString& dictionaryFolder, const QString& dataFolder,
             QWidget* window);
    ~Spelling() override;

    // Checks the spelling in `box` from now on, for as long as both exist.
    void attach(QTextEdit* box);
    // Adds the "&Spelling" submenu at the end of `view`.
    void addMenu(QMenu* view);

    // --- for the boxes checked
    // Spelling is on and its dictionary is loaded: words can be checked.
    bool ready() const { return on_ && dictionary_; }
    // Counts every change that can change which words are misspelt (language, added and ignored words).
    quint64 generation() const { return generation_; }
    bool isMisspelt(QStringView word) const;
    QStringList suggestions(const QString& word) const;
    void addToDictionary(const QString& word);
    void ignoreAll(const QString& word);
    // A box needs the dictionary: loads it unless it is there or on its way.
    void needDictionary();

    // At most this many suggestions are offered.
    static constexpr int mostSuggestions = 8;

signals:
    // Marks shown may be wrong now: check again.
    void changed();

private:
    void setOn(bool on);
    void setLanguage(const QString& name);
    void fillMenu();
    void startLoading();
    void loaded(const QString& name, std::shared_ptr<spelling::Dictionary> dictionary, const QString& why);
    void bump();

    Dialogs& dialogs_;
    SettingsStore& settings_;
    QPointer<QWidget> window_;
    QString personalFile_;
    QList<spelling::DictionaryFiles> dictionaries_;
    bool on_ = false;
    QString language_; // base name of the dictionary in use
    std::shared_ptr<spelling::Dictionary> dictionary_;
    QString loading_; // base name of the dictionary being loaded, or empty
    std::thread loader_;
    QSet<QString> ignored_;
    quint64 generation_ = 1;
    QList<QPointer<spelling::CheckedBox>> boxes_;

    QPointer<QMenu> menu_;
    QAction* asYouType_ = nullptr;
};

} // namespace plotvane
