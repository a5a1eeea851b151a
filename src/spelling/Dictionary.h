#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace plotvane::spelling {

// An installed dictionary: the pair <name>.aff (the affix rules) and <name>.dic (the words) in a dictionaries folder.
struct DictionaryFiles {
    QString name; // the files' base name, a locale name such as "en_US"
    QString affixFile;
    QString wordFile;

    // The name for people: "English (United States)" for en_US; a base name that names no locale is shown as it is.
    QString title() const;
};

// The dictionaries in `folder` that look usable: both files readable, a word count heading the word list and an
// encoding this program can convert. Sorted by title.
QList<DictionaryFiles> findDictionaries(const QString& folder);

// One loaded Hunspell dictionary. Words go in and come out as QString, converted to and from the dictionary's own
// encoding (often ISO-8859-1).
class Dictionary {
public:
    // Reads the dictionary; on failure, null, with why in `why`.
    static std::unique_ptr<Dictionary> load(const DictionaryFiles& files, QString& why);
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Whether the dictionary knows the word. A word the dictionary's encoding cannot hold is taken as known: it
    // belongs to a script the dictionary does not cover.
    bool knows(QStringView word) const;
    // At most `most` suggestions for a word, best first.
    QStringList suggestions(QStringView word, int most) const;
    // Adds a word for as long as the dictionary is loaded.
    void add(QStringView word);

private:
    struct Impl;
    explicit Dictionary(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace plotvane::spelling
