// The paragraphs and lines of a laid-out document between two heights (core/ShownBlocks), as a text box asks for them
// to mark what it shows: checked against every paragraph and line looked at in turn, from any paragraph found before.

#include "core/ShownBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace plotvane;

namespace {

// A document of `paragraphs` paragraphs, some of them of several lines, laid out at a fixed width.
std::unique_ptr<QTextDocument> laidOut(int paragraphs) {
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Paragraph %1 of the sea and the shore.").arg(i).repeated(1 + i % 4));
    }
    document->setTextWidth(300);
    document->documentLayout()->documentSize(); // laid out to the end
    return document;
}

qreal bottomOf(const QTextBlock& block) {
    return block.document()->documentLayout()->blockBoundingRect(block).bottom();
}

// What shownBlocks() should find, paragraph after paragraph from the first.
QPair<int, int> expectedBlocks(const QTextDocument& document, qreal top, qreal bottom) {
    QTextBlock first = document.firstBlock();
    while (first.next().isValid() && bottomOf(first) < top)
        first = first.next();
    QTextBlock last = first;
    while (last.next().isValid() && bottomOf(last) < bottom)
        last = last.next();
    return {first.blockNumber(), last.blockNumber()};
}

// What shownLines() should find, line after line.
QPair<int, int> expectedLines(const QTextBlock& block, qreal top, qreal bottom) {
    const qreal origin = block.document()->documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    int first = 0;
    while (first < lines->lineCount() - 1 && origin + lines->lineAt(first).y() + lines->lineAt(first).height() <= top)
        ++first;
    int last = first;
    while (last + 1 < lines->lineCount() && origin + lines->lineAt(last + 1).y() < bottom)
        ++last;
    return {first, last};
}

} // namespace

class ShownBlocksTest : public QObject {
    Q_OBJECT

private slots:
    // Wherever the heights fall (on a paragraph's edge, inside one, before the first, past the last) and whichever
    // paragraph the search starts from (none, near, far away, of another document), the same paragraphs are found.
    void theParagraphsBetweenTwoHeights_data() {
        QTest::addColumn<double>("top"); // as a share of the document's height
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("near"); // the paragraph to start from: -1 none, -2 one of another document
        QTest::newRow("the start, no paragraph to start from") << 0.0 << 0.01 << -1;
        QTest::newRow("the middle, no paragraph to start from") << 0.5 << 0.01 << -1;
        QTest::newRow("the middle, from a paragraph nearby") << 0.5 << 0.01 << 1490;
        QTest::newRow("the middle, from far away") << 0.5 << 0.01 << 10;
        QTest::newRow("the middle, from further down") << 0.5 << 0.01 << 2990;
        QTest::newRow("the middle, from another document") << 0.5 << 0.01 << -2;
        QTest::newRow("a quarter, a tall window") << 0.25 << 0.2 << 0;
        QTest::newRow("the end") << 0.995 << 0.01 << -1;
        QTest::newRow("past the end") << 1.5 << 0.01 << 100;
        QTest::newRow("above the start") << -0.1 << 0.05 << -1;
    }
    void theParagraphsBetweenTwoHeights() {
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(int, near);
        const auto document = laidOut(3000);
        const auto other = laidOut(10);
        const qreal documentHeight = document->documentLayout()->documentSize().height();
        const QTextBlock from = near == -2  ? other->lastBlock()
                                : near >= 0 ? document->findBlockByNumber(near)
                                            : QTextBlock();
        // Exactly on a paragraph's bottom edge, and a little either side of it.
        const qreal onEdge = bottomOf(
            document->findBlockByNumber(expectedBlocks(*document, top * documentHeight, top * documentHeight).first));
        for (const qreal y : {top * documentHeight, onEdge, onEdge + 0.5, onEdge - 0.5}) {
            const qreal bottom = y + height * documentHeight;
            const ShownBlocks shown = shownBlocks(*document, y, bottom, from);
            QCOMPARE(qMakePair(shown.first.blockNumber(), shown.last.blockNumber()),
                     expectedBlocks(*document, y, bottom));
        }
    }

    // The lines of a paragraph of many lines between two heights, found by halving, are those a look at every line
    // finds; a paragraph not laid out yet has none.
    void theLinesOfAParagraphBetweenTwoHeights() {
        QTextDocument document;
        QTextCursor(&document).insertText(QStringLiteral("First paragraph.\n"));
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("Line of a long paragraph about the sea and the shore. ").repeated(2000));
        const ShownLines none = shownLines(document.lastBlock(), 0, 100);
        QVERIFY(none.first > none.last);
        document.setTextWidth(300);
        document.documentLayout()->documentSize();
        const QTextBlock block = document.lastBlock();
        QVERIFY(block.layout()->lineCount() > 1000);
        const QRectF place = document.documentLayout()->blockBoundingRect(block);
        const qreal lineHeight = block.layout()->lineAt(0).height();
        for (const qreal top : {place.top() - 50, place.top(), place.top() + lineHeight, place.top() + lineHeight + 0.5,
                                place.center().y(), place.bottom() - lineHeight, place.bottom() + 10}) {
            for (const qreal height : {0.5, lineHeight, 10 * lineHeight + 0.25, 400.0}) {
                const ShownLines lines = shownLines(block, top, top + height);
                QCOMPARE(qMakePair(lines.first, lines.last), expectedLines(block, top, top + height));
            }
        }
    }
};

QTEST_MAIN(ShownBlocksTest)
#include "tst_shownblocks.moc"
