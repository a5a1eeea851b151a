// Real-world files: 202 RTF files written by many word processors and tools, each read and compared with the text
// LibreOffice extracts from it. Files whose text differs for a reason we can name are listed with that reason in
// known-differences.tsv; for them the comparison is expected to fail, so a listed file that starts to match (or an
// unlisted one that stops matching) fails the test and the list stays true.

#include "RtfTestUtil.h"
#include "rtf/Rtf.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace rtftest;

namespace {

QString corpusPath(const QString& relative) {
    return dataPath(QStringLiteral("rtf-corpus/") + relative);
}

// Lines of a tab-separated file after its header line, split into fields.
QList<QStringList> readTable(const QString& path) {
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines[i].split(QLatin1Char('\t'));
    return rows;
}

// Files LibreOffice could not load or read as empty: nothing to compare with.
QSet<QString> referenceFailures() {
    QSet<QString> names;
    for (const QStringList& row : readTable(corpusPath(QStringLiteral("reference-failures.tsv"))))
        if (row.size() > 1)
            names.insert(row[1]);
    return names;
}

// File name to the reason its text differs from LibreOffice's.
QHash<QString, QString> knownDifferences() {
    QHash<QString, QString> reasons;
    for (const QStringList& row : readTable(corpusPath(QStringLiteral("known-differences.tsv"))))
        if (row.size() > 1)
            reasons.insert(row[0], row[1]);
    return reasons;
}

QString referenceText(const QString& name) {
    QString text = QString::fromUtf8(
        readFile(corpusPath(QStringLiteral("ref-libreoffice/") + name.chopped(4) + QStringLiteral(".txt"))));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return foldWhiteSpace(text);
}

QStringList corpusFiles() {
    return fileNamesIn(corpusPath(QStringLiteral("files")), QStringLiteral("*.rtf"));
}

} // namespace

class TestRtfCorpus : public QObject {
    Q_OBJECT

private slots:
    void sameTextAsLibreOffice_data();
    void sameTextAsLibreOffice();
    void atLeast95PercentEqual();
    void knownDifferencesNameRealFiles();
    void textAloneIsTheDocumentsText_data();
    void textAloneIsTheDocumentsText();
};

void TestRtfCorpus::sameTextAsLibreOffice_data() {
    QTest::addColumn<QString>("name");
    const QStringList files = corpusFiles();
    QVERIFY2(files.size() >= 200, "the corpus is missing");
    for (const QString& name : files)
        QTest::newRow(qPrintable(name)) << name;
}

void TestRtfCorpus::sameTextAsLibreOffice() {
    QFETCH(QString, name);
    static const QSet<QString> failures = referenceFailures();
    static const QHash<QString, QString> differences = knownDifferences();

    const QByteArray data = readFile(corpusPath(QStringLiteral("files/") + name));
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(data, document);
    if (failures.contains(name)) {
        // LibreOffice has no text for it; reading it must merely come to an end, with or without an error.
        QVERIFY(result.ok || !result.error.isEmpty());
        return;
    }
    const QString actual =
        result.ok ? foldWhiteSpace(document.toPlainText()) : QStringLiteral("<") + result.error + '>';
    const QString expected = referenceText(name);
    if (differences.contains(name))
        QEXPECT_FAIL("", qPrintable(differences.value(name)), Continue);
    QCOMPARE(actual, expected);
}

// The share of files LibreOffice reads whose text we read the same.
void TestRtfCorpus::atLeast95PercentEqual() {
    const QSet<QString> failures = referenceFailures();
    int compared = 0;
    int equal = 0;
    for (const QString& name : corpusFiles()) {
        if (failures.contains(name))
            continue;
        QTextDocument document;
        const bool ok = rtf::read(readFile(corpusPath(QStringLiteral("files/") + name)), document).ok;
        ++compared;
        if (ok && foldWhiteSpace(document.toPlainText()) == referenceText(name))
            ++equal;
    }
    const double share = compared ? 100.0 * equal / compared : 0;
    qInfo("%d of %d files read as LibreOffice reads them (%.1f %%)", equal, compared, share);
    QVERIFY(compared >= 190);
    QVERIFY2(share >= 95.0, qPrintable(QStringLiteral("only %1 %").arg(share, 0, 'f', 1)));
}

void TestRtfCorpus::knownDifferencesNameRealFiles() {
    const QStringList files = corpusFiles();
    const QHash<QString, QString> differences = knownDifferences();
    for (auto it = differences.cbegin(); it != differences.cend(); ++it) {
        QVERIFY2(files.contains(it.key()), qPrintable(it.key()));
        QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key()));
    }
}

// Searching reads the text alone, without a document: for every real-world file and every fixture it must find the
// same text a document read from the file holds, and fail on the same files.
void TestRtfCorpus::textAloneIsTheDocumentsText_data() {
    QTest::addColumn<QString>("path");
    for (const QString& name : corpusFiles())
        QTest::newRow(qPrintable(name)) << corpusPath(QStringLiteral("files/") + name);
    const QString fixtures = dataPath(QStringLiteral("rtf"));
    QDirIterator found(fixtures, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        QTest::newRow(qPrintable(QDir(fixtures).relativeFilePath(path))) << path;
    }
}

void TestRtfCorpus::textAloneIsTheDocumentsText() {
    QFETCH(QString, path);
    const QByteArray data = readFile(path);
    QTextDocument document;
    const rtf::ReadResult full = rtf::read(data, document);
    QString text = QStringLiteral("left from before");
    const rtf::ReadResult alone = rtf::readText(data, text);
    QCOMPARE(alone.ok, full.ok);
    // Its first kilobytes tell whether a file is RTF at all, before it is read.
    const bool notRtf = !full.ok && (full.error == QStringLiteral("The file is not an RTF document.") ||
                                     full.error == QStringLiteral("The file is empty."));
    QCOMPARE(rtf::startsAsRtf(data.left(4096)), !notRtf);
    if (!full.ok)
        return;
    QCOMPARE(alone.skipped, full.skipped);
    QCOMPARE(text, document.toPlainText());
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
