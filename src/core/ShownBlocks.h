#pragma once

#include <QTextBlock>

class QTextDocument;

namespace plotvane {

// The paragraphs of a laid-out document that lie between two heights, in the document's coordinates (a text box's
// scroll bar value, then that plus its viewport's height): `first` is the first paragraph whose bottom is at or
// below `top`, `last` the first from there whose bottom is at or below `bottom`, or the last paragraph.
struct ShownBlocks {
    QTextBlock first;
    QTextBlock last;
};

// Finds them by stepping from `near` (the first paragraph found the time before, or the caret's), or, when that is
// missing or far away, from a paragraph found by halving the paragraphs laid out so far. It never asks the layout for
// the paragraph at a height: that search visits every later paragraph when the height falls between two paragraphs.
ShownBlocks shownBlocks(const QTextDocument& document, qreal top, qreal bottom, QTextBlock near = {});

// The lines of a laid-out paragraph that lie between two heights in the document's coordinates, as line numbers
// [first, last]: the first whose bottom is below `top` to the last whose top is above `bottom`, found by halving
// however many lines the paragraph has. Empty (first > last) when the paragraph has no lines yet.
struct ShownLines {
    int first = 0;
    int last = -1;
};
ShownLines shownLines(const QTextBlock& block, qreal top, qreal bottom);

} // namespace plotvane
