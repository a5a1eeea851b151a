#pragma once

#include <QString>
#include <QStringView>

namespace plotvane::markdown {

// `text` as Markdown that CommonMark and GitHub's readers show as the text itself: every sign that could start inline
// markup (emphasis, code, links, HTML, entities, strikethrough, table cells, emoji names) is escaped, and each line
// begins nothing but a paragraph (no heading, list item, quote, rule, fence or indented code): its leading white space
// goes, its first sign is escaped where needed. `atLineStart` says whether the text begins a line; a '\n' in the text
// begins another, and white space before it goes too (two spaces there would break the line).
QString escaped(QStringView text, bool atLineStart);

// `text` (one line) escaped as the text of a heading: as above, and a '#' at its end is not taken as the heading's
// closing marks.
QString escapedHeading(QStringView text);

// A run of backticks longer than any in `text`, at least `minimum` long: the fence of a code span or block holding it.
QString backtickFence(QStringView text, qsizetype minimum);

} // namespace plotvane::markdown
