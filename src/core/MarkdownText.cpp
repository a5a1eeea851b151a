/*
 * Escapes plain text so that Markdown shows it as written, and chooses a backtick fence that no
 * backtick run inside the code text can close.
 */
#include "core/MarkdownText.h"

#include <algorithm>

namespace plotvane::markdown {

namespace {

bool isBlank(QChar c) {
    // Newline is not blank here; escaped() treats it on its own.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isShortcodeSign(QChar c) {
    // Only ASCII letters and digits count, so a colon before accented letters is not escaped.
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('+') ||
           c == QLatin1Char('-');
}

// `text` from `at` (just after a colon) holds a name and a closing colon, as in ":smile:".
bool startsShortcode(QStringView text, qsizetype at) {
    // For ":smile:" with `at` just after the first colon, end stops at the second colon and the
    // result is true; "::" or a name with no closing colon gives false.
    qsizetype end = at;
    while (end < text.size() && isShortcodeSign(text[end]))
        ++end;
    return end > at && end < text.size() && text[end] == QLatin1Char(':');
}

// The digits at `at` followed by '.' or ')' and a blank, which would start a numbered item; the sign's index or -1.
qsizetype numberedItemSign(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && end - at < 10 && text[end].unicode() >= '0' && text[end].unicode() <= '9')
        ++end;
    // Ten digits or more never start an item; the sign itself must be inside the text.
    if (end == at || end - at > 9 || end >= text.size())
        return -1;
    if (text[end] != QLatin1Char('.') && text[end] != QLatin1Char(')'))
        return -1;
    // "12. x" gives 2, "1.5" gives -1, and "3)" at the very end of the text gives 1.
    if (end + 1 < text.size() && !isBlank(text[end + 1]) && text[end + 1] != QLatin1Char('\n'))
        return -1;
    return end;
}

} // namespace

QString escaped(QStringView text, bool atLineStart) {
    static const QString everywhere = QStringLiteral("\\`*_[]<>|~");
    static const QString lineStarts = QStringLiteral("#+-=");
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    bool lineStart = atLineStart;
    // Blanks at the start of each line are dropped, and blanks before each newline are trimmed
    // from the output.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            while (!out.isEmpty() && isBlank(out.back()))
                out.chop(1);
            out += c;
            lineStart = true;
            continue;
        }
        if (lineStart) {
            if (isBlank(c))
                continue;
            lineStart = false;
            if (lineStarts.contains(c)) {
                out += QLatin1Char('\\');
                out += c;
                continue;
            }
            // The digits are copied as they are and only the sign is escaped, so "12. x" becomes
            // "12\. x".
            if (const qsizetype sign = numberedItemSign(text, i); sign >= 0) {
                out += text.mid(i, sign - i);
                out += QLatin1Char('\\');
                out += text[sign];
                i = sign;
                continue;
            }
        }
        // "&amp;" and "&#38;" are escaped so they are not read as entities, while "a & b" is left
        // alone; ":smile:" becomes "\:smile:".
        if (everywhere.contains(c) ||
            (c == QLatin1Char('&') && i + 1 < text.size() &&
             (text[i + 1].isLetterOrNumber() || text[i + 1] == QLatin1Char('#'))) ||
            (c == QLatin1Char(':') && startsShortcode(text, i + 1)))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString escapedHeading(QStringView text) {
    QString out = escaped(text, false);
    // A closing '#' would be read as the end of the heading, so "C#" becomes "C\#".
    if (out.endsWith(QLatin1Char('#')))
        out.insert(out.size() - 1, QLatin1Char('\\'));
    return out;
}

QString backtickFence(QStringView text, qsizetype minimum) {
    qsizetype longest = 0;
    // run counts the current stretch of backticks; for "a``b" the longest is 2, so the fence is
    // "```" unless `minimum` is larger.
    for (qsizetype at = 0, run = 0; at < text.size(); ++at) {
        run = text[at] == QLatin1Char('`') ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(std::max(minimum, longest + 1), QLatin1Char('`'));
}

} // namespace plotvane::markdown
