#pragma once

#include <QList>
#include <QStringView>

namespace plotvane::spelling {

// A word of a paragraph: where it starts and how many characters it has.
struct WordRange {
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const WordRange&) const = default;
};

// The words of a paragraph whose spelling is checked, in order: runs of letters (with the marks that belong to
// them), an apostrophe between two letters ("don't", "player's", "player’s") belonging to the word. Words with
// digits, words in capitals only, and web and e-mail addresses are left out.
QList<WordRange> checkedWords(QStringView text);

} // namespace plotvane::spelling
