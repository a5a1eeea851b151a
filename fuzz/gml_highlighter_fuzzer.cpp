// libFuzzer target for the GML colouring of the snippet window's code box. Every input is coloured without a crash, a
// hang or a sanitizer report, however deeply it nests (the time is in proportion to the text, so -timeout catches a
// pass that is not); and text typed into the middle of it leaves every line coloured as if the whole text had been
// coloured afresh, so that what a line carries on to the next (an open comment within a template string, ...) is
// kept right.
//
// Built and run by scripts/fuzz (scripts/fuzz 300 gml).

#include "snippets/GmlHighlighter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using plotvane::snippets::GmlHighlighter;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {

// Each line's colours, as the highlighter left them.
QList<QList<QTextLayout::FormatRange>> colours(const QTextDocument& document) {
    QList<QList<QTextLayout::FormatRange>> all;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        all << block.layout()->formats();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says where the rest is split: the text first shown, and what is then typed into it.
    if (size < 1)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    const qsizetype split = input.size() * data[0] / 256;
    const QString shown = input.left(split);
    const QString typed = input.mid(split);

    // Coloured as the code box colours it: as the text changes (a document tells of changes once it has a layout).
    QTextDocument edited;
    edited.documentLayout();
    GmlHighlighter first(&edited);
    edited.setPlainText(shown);
    QTextCursor cursor(&edited);
    cursor.setPosition(int(edited.characterCount() - 1) * data[0] / 256);
    cursor.insertText(typed);

    QTextDocument afresh(edited.toPlainText());
    GmlHighlighter second(&afresh);
    second.rehighlight();

    if (colours(edited) != colours(afresh)) {
        std::fprintf(stderr, "typed text left the colours different from colouring the whole text afresh\n");
        std::abort();
    }
    return 0;
}
