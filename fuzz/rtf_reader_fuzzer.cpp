// libFuzzer target for the RTF reader. Every input must be read to an end (or refused with a message) without a
// crash, a hang or a sanitizer report; and whatever a read document holds must come back through the writer: the
// writer's RTF is read again with the same text and the same paragraphs.
//
// Built and run by scripts/fuzz.

#include "rtf/Rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    QTextDocument document;
    const rtf::ReadResult result = rtf::read(input, document);
    if (!result.ok) {
        if (result.error.isEmpty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }

    const QByteArray written = rtf::write(document);
    QTextDocument again;
    if (!rtf::read(written, again).ok) {
        std::fprintf(stderr, "the writer's own RTF was refused\n");
        std::abort();
    }
    if (again.blockCount() != document.blockCount() || again.toPlainText() != document.toPlainText()) {
        std::fprintf(stderr, "text changed on its way through the writer\n");
        std::abort();
    }
    if (rtf::write(again) != written) {
        std::fprintf(stderr, "writing the same document twice gave different bytes\n");
        std::abort();
    }

    QTextDocumentFragment fragment;
    if (!rtf::read(input, fragment).ok) {
        std::fprintf(stderr, "a document read but its fragment did not\n");
        std::abort();
    }
    return 0;
}
