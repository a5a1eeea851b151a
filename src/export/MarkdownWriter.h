#pragma once

#include <QString>

class QTextDocument;

namespace plotvane {

// The document as Markdown that CommonMark and GitHub's readers read back to its text: paragraphs, headings, lists
// and tables (GitHub's pipe tables); bold and italic as `**` and `*` (as HTML's <strong> and <em> where a run's ends
// sit where Markdown's marks cannot open or close), outside a run's white space and nested in each other; monospaced
// runs as code spans, links, struck-out, raised and lowered text; every other sign of the text escaped.
QString markdownOf(const QTextDocument& document);

} // namespace plotvane
