// The door through which every document file is read: each way a file can fail to be a document, told apart with
// the words its caller shows, the target left as it was; a good file's text and what it held beyond it.

#include "Files.h"
#include "rtf/DocumentFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

using namespace plotvane::test;

// Registers rtf::FileFailure with Qt's meta-type system. Without it, addColumn and QFETCH could
// not use it as the type of the failure and judgedByStart columns.
Q_DECLARE_METATYPE(rtf::FileFailure)

class DocumentFileTest : public QObject {
    Q_OBJECT

private slots:
    // Each row describes one kind of path. The test reads that path three ways: readFile into a
    // document, readFileText into a string, and readFileText judged by the start. The failure,
    // message and skipped names must match across the first two readers. Only judgedByStart may
    // differ.
    void readsTheFileOrSaysWhyNot_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // written first unless null
        QTest::addColumn<rtf::FileFailure>("failure");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<rtf::FileFailure>("judgedByStart"); // the text read with FileOptions::judgeByStart

        using F = rtf::FileFailure;
        // A two-paragraph document with a footnote and a picture. Its text is "One\nTwo", and it
        // reports footnotes and pictures as skipped, in that order.
        const QByteArray good("{\\rtf1\\ansi One\\par Two{\\footnote a note}{\\pict\\pngblip 89504e47}\\par}");
        QTest::newRow("good, with a footnote and a picture") << "good.rtf" << good << F::None << QString() << "One\nTwo"
                                                             << QStringList{"footnotes", "pictures"} << F::None;
        // The content is null, so nothing is written and the path does not exist. The expected
        // error is the system's own message, not one of the reader's fixed sentences.
        QTest::newRow("missing") << "missing.rtf" << QByteArray() << F::Missing << "No such file or directory"
                                 << QString() << QStringList() << F::Missing;
        // The folder is made by the setup branch below. A path that exists but is a directory
        // fails as NotAFile, not as Missing.
        QTest::newRow("folder") << "folder.rtf" << QByteArray() << F::NotAFile << "it is not a regular file"
                                << QString() << QStringList() << F::NotAFile;
        QTest::newRow("named pipe") << "pipe.rtf" << QByteArray() << F::NotAFile << "it is not a regular file"
                                    << QString() << QStringList() << F::NotAFile;
        // The good document is written and then grown one byte past rtf::maxFileBytes. This is the
        // smallest size that must be refused, and the refusal comes before any parsing.
        QTest::newRow("one byte over the limit") << "big.rtf" << good << F::TooLarge << "it is larger than 256 MB"
                                                 << QString() << QStringList() << F::TooLarge;
        // The file is written with QFile::WriteOwner as its only permission. Opening it for
        // reading fails with the system's permission message.
        QTest::newRow("no permission") << "locked.rtf" << good << F::NotOpened << "Permission denied" << QString()
                                       << QStringList() << F::NotOpened;
        // The name ends in .txt, but it is the content that decides: plain words are NotRtf with
        // the reader's own sentence.
        QTest::newRow("not rtf") << "notes.txt" << QByteArray("just some words\n") << F::NotRtf
                                 << "The file is not an RTF document." << QString() << QStringList() << F::NotRtf;
        // An empty but non-null QByteArray is still written, leaving a zero-length file. It is
        // also NotRtf, but with a separate message.
        QTest::newRow("empty") << "empty.rtf" << QByteArray("") << F::NotRtf << "The file is empty." << QString()
                               << QStringList() << F::NotRtf;
        // \bin99 announces 99 bytes of binary data, but only a few follow. The read fails as
        // Damaged instead of stopping short with partial text.
        QTest::newRow("damaged") << "damaged.rtf" << QByteArray("{\\rtf1 a{\\bin99 b}}") << F::Damaged
                                 << "The RTF document is damaged: a block of binary data runs past the end of the "
                                    "file."
                                 << QString() << QStringList() << F::Damaged;
        // Only what reads the whole file finds RTF this far in; judged by its start the file is no document.
        QTest::newRow("rtf after 5000 spaces") << "late.rtf" << QByteArray(5000, ' ') + "{\\rtf1 late}" << F::None
                                               << QString() << "late" << QStringList() << F::NotRtf;
    }
    // Builds the row's kind of path, then reads it into targets that already hold "kept". After a
    // failure each target must still hold "kept"; after a success it holds the row's text.
    void readsTheFileOrSaysWhyNot() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(rtf::FileFailure, failure);
        QFETCH(QString, error);
        QFETCH(QString, text);
        QFETCH(QStringList, skipped);
        QFETCH(rtf::FileFailure, judgedByStart);
        // QTemporaryDir deletes itself and its contents when it goes out of scope, so every row
        // starts in an empty directory.
        const QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The row's name picks how the path is made. A null-content row matching no name,
        // missing.rtf, leaves nothing at the path.
        if (name == QLatin1String("folder.rtf")) {
            QVERIFY(QDir().mkpath(path));
        } else if (name == QLatin1String("pipe.rtf")) {
            // mkfifo returns 0 on success. Mode 0600 gives the owner read and write, so the reader
            // meets a pipe it could open.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0); // opening it would wait for a writer
        } else if (name == QLatin1String("big.rtf")) {
            QVERIFY(writeFile(path, content));
            QVERIFY(QFile::resize(path, rtf::maxFileBytes + 1)); // sparse: takes no room on disk
        } else if (name == QLatin1String("locked.rtf")) {
            // geteuid is the id that permission checks use. Under it, the locked file would open
            // and the row could not fail as expected.
            if (geteuid() == 0)
                QSKIP("the superuser reads every file");
            QVERIFY(writeFile(path, content, QFile::WriteOwner));
        } else if (!content.isNull()) {
            QVERIFY(writeFile(path, content));
        }

        const QString kept = QStringLiteral("kept");
        QTextDocument document;
        // Filled in beforehand so that a failed read can be seen to have left the document
        // untouched.
        document.setPlainText(kept);
        const rtf::FileResult read = rtf::readFile(path, document);
        QCOMPARE(read.failure, failure);
        // FileResult converts to true exactly when failure is None; this is what the "read ?"
        // choices below rely on.
        QCOMPARE(bool(read), failure == rtf::FileFailure::None);
        QCOMPARE(read.error, error);
        // skippedContentNames turns the skipped set into the list of names a caller shows.
        QCOMPARE(rtf::skippedContentNames(read.skipped), skipped);
        QCOMPARE(document.toPlainText(), read ? text : kept);

        QString plain = kept;
        // The text-only reader must agree with readFile on failure, message and skipped content,
        // and must likewise leave its target alone on failure.
        const rtf::FileResult readText = rtf::readFileText(path, plain);
        QCOMPARE(readText.failure, failure);
        QCOMPARE(readText.error, error);
        QCOMPARE(rtf::skippedContentNames(readText.skipped), skipped);
        QCOMPARE(plain, readText ? text : kept);

        QString judged = kept;
        // With judgeByStart, only the beginning of the file decides whether it is RTF. The late
        // row, whose RTF starts after 5000 spaces, therefore fails here as NotRtf.
        const rtf::FileResult byStart = rtf::readFileText(path, judged, {.judgeByStart = true});
        QCOMPARE(byStart.failure, judgedByStart);
        // Where the by-start verdict differs from the full read, it can only be NotRtf. Its fixed
        // sentence is checked instead of the row's error.
        if (judgedByStart == failure)
            QCOMPARE(byStart.error, error);
        else
            QCOMPARE(byStart.error, QStringLiteral("The file is not an RTF document."));
        QCOMPARE(judged, byStart ? text : kept);
    }
};

QTEST_MAIN(DocumentFileTest)
#include "tst_documentfile.moc"
