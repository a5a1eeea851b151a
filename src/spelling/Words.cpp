/*
 * Splits a paragraph into the ranges a spell checker should look at, in two passes. checkedWords
 * cuts the text at whitespace into chunks and drops any chunk that looks like a web or e-mail
 * address. addWords then scans each remaining chunk for runs of letters, numbers and combining
 * marks, joining an apostrophe only when a letter follows it, and keeps the runs that isSkipped
 * lets through. The ranges hold positions in the whole text, not in the chunk.
 */
#include "spelling/Words.h"

namespace plotvane::spelling {

namespace {

bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// "https://example.org/page", "www.example.org", "mailto:someone@example.org", "someone@example.org", also in
// brackets or quotes.
bool isAddress(QStringView chunk) {
    while (!chunk.isEmpty() && !chunk.front().isLetterOrNumber())
        chunk = chunk.mid(1);
    if (chunk.contains(QLatin1String("://")) || chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ||
        chunk.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return true;
    const qsizetype at = chunk.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return false;
    const qsizetype dot = chunk.indexOf(QLatin1Char('.'), at);
    return dot > at + 1 && dot + 1 < chunk.size() && chunk[dot + 1].isLetterOrNumber();
}

// Whether a word is left unchecked: it holds a digit, or it has capitals and no small letter ("NPC", "HUD").
bool isSkipped(QStringView word) {
    bool upper = false;
    bool lower = false;
    for (const QChar c : word) {
        // isNumber also catches numerals outside the decimal digits, such as superscripts and
        // Roman numeral characters.
        if (c.isDigit() || c.isNumber())
            return true;
        upper = upper || c.isUpper();
        lower = lower || c.isLower();
    }
    // A word with no cased letter, as in a script without case, sets neither flag and is checked.
    return upper && !lower;
}

void addWords(QStringView text, qsizetype from, qsizetype to, QList<WordRange>& words) {
    qsizetype i = from;
    while (i < to) {
        if (!isWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < to) {
            if (isWordCharacter(text[i]))
                ++i;
            else if (isApostrophe(text[i]) && i + 1 < to && text[i + 1].isLetter())
                i += 2;
            else
                break;
        }
        // Start and length are narrowed to int, the type WordRange holds.
        if (!isSkipped(text.mid(start, i - start)))
            words.append({int(start), int(i - start)});
    }
}

} // namespace

QList<WordRange> checkedWords(QStringView text) {
    QList<WordRange> words;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && !text[i].isSpace())
            ++i;
        if (!isAddress(text.mid(start, i - start)))
            addWords(text, start, i, words);
    }
    return words;
}

} // namespace plotvane::spelling
