#include "core/ShownBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>

namespace plotvane {

namespace {

// The most paragraphs stepped over from the one given before halving is quicker.
constexpr int maxSteps = 1000;

qreal bottomOf(QAbstractTextDocumentLayout* layout, const QTextBlock& block) {
    return layout->blockBoundingRect(block).bottom();
}

// Steps from `block` to the first paragraph whose bottom is at or below `y`; false when that takes more than `limit`
// steps. Paragraphs of a table's cells side by side are not in the order of their heights: stepping both ways finds
// the first of them that reaches `y`.
bool stepTo(QAbstractTextDocumentLayout* layout, QTextBlock& block, qreal y, int limit) {
    int steps = 0;
    while (block.next().isValid() && bottomOf(layout, block) < y) {
        if (++steps > limit)
            return false;
        block = block.next();
    }
    while (block.previous().isValid() && bottomOf(layout, block.previous()) >= y) {
        if (++steps > limit)
            return false;
        block = block.previous();
    }
    return true;
}

// A paragraph near the first one whose bottom is at or below `y`, found by halving. Only the paragraphs laid out so
// far are asked for their place: asking for one further on would lay out the document up to it at once, while the
// layout does that a part at a time. A paragraph not laid out yet counts as below `y`.
QTextBlock halve(const QTextDocument& document, QAbstractTextDocumentLayout* layout, qreal y) {
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QTextBlock block = document.findBlockByNumber(middle);
        const QTextLayout* lines = block.layout();
        if (lines && lines->lineCount() > 0 && bottomOf(layout, block) < y)
            low = middle + 1;
        else
            high = middle;
    }
    return document.findBlockByNumber(low);
}

} // namespace

ShownBlocks shownBlocks(const QTextDocument& document, qreal top, qreal bottom, QTextBlock near) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QTextBlock first = near.isValid() && near.document() == &document ? near : QTextBlock();
    if (!first.isValid() || !stepTo(layout, first, top, maxSteps)) {
        first = halve(document, layout, top);
        stepTo(layout, first, top, std::numeric_limits<int>::max());
    }
    QTextBlock last = first;
    while (last.next().isValid() && bottomOf(layout, last) < bottom)
        last = last.next();
    return {first, last};
}

ShownLines shownLines(const QTextBlock& block, qreal top, qreal bottom) {
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return {};
    // The lines' heights are counted from the top of the paragraph's place.
    const qreal origin = block.document()->documentLayout()->blockBoundingRect(block).top();
    int low = 0;
    int high = lines->lineCount() - 1;
    while (low < high) { // the first line whose bottom is below `top`
        const int middle = low + (high - low) / 2;
        const QTextLine line = lines->lineAt(middle);
        if (origin + line.y() + line.height() <= top)
            low = middle + 1;
        else
            high = middle;
    }
    const int first = low;
    high = lines->lineCount() - 1;
    while (low < high) { // the last line whose top is above `bottom`
        const int middle = low + (high - low + 1) / 2;
        if (origin + lines->lineAt(middle).y() < bottom)
            low = middle;
        else
            high = middle - 1;
    }
    return {first, low};
}

} // namespace plotvane
