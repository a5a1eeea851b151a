#pragma once

#include "snippets/SnippetDatabase.h"

#include <QString>

#include <array>

namespace plotvane::snippets {

// What "Print This Entry" reads from the database window: the caption of every label, the text of every field box
// (CR LF line breaks; index 10 is the check box and has no text) and the check box's state, 0 clear, 1 ticked,
// 2 grey.
struct SnippetEntryInput {
    std::array<QString, columnCount> labels;
    std::array<QString, columnCount> fields;
    int registeredVersionRequired = 0;
};

// The entry as a plain-text document: a header with the ID, the name, the code under its own caption, then one line
// per further field, each its label's caption, a space and the value. Lines are joined by CR LF; the text ends with
// the rating, without a final line break.
QString composeSnippetEntry(const SnippetEntryInput& input);

} // namespace plotvane::snippets
