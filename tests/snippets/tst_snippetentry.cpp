// The text "Print This Entry" makes of the database window's labels and fields, against golden files.

#include "Golden.h"
#include "GoldenEntry.h"
#include "snippets/SnippetEntry.h"

#include <QFile>
#include <QTest>

using namespace plotvane::snippets;

namespace {

// The window's label captions, in column order.
const std::array<QString, columnCount> captions = {
    QStringLiteral("ID:"),
    QStringLiteral("Name Of Code:"),
    QStringLiteral("GML Code:"),
    QStringLiteral("Created By:"),
    QStringLiteral("Date Of GML Code Creation:"),
    QStringLiteral("Date This Code Was Added To This Database:"),
    QStringLiteral("Event It's Used In:"),
    QStringLiteral("Game Maker Version:"),
    QStringLiteral("Used Commonly:"),
    QStringLiteral("DLL's That This Code Uses:"),
    QStringLiteral("Is A Registered Version Of Game Maker Required To Use This Code:"),
    QStringLiteral("What Vizizar Is This Code Under:"),
    QStringLiteral("Rating Out Of 10 Where 10 Is Best:"),
};

// The golden entry as the window's fields show it, the "registered" field empty.
std::array<QString, columnCount> goldenFields() {
    const QVariantList values = plotvane::test::goldenEntry(QString());
    std::array<QString, columnCount> fields;
    for (int i = 0; i < columnCount; ++i)
        fields[i] = values.value(i).toString();
    return fields;
}

const std::array<QString, columnCount> filled = goldenFields();

QString golden(const QString& name) {
    return plotvane::test::golden(QStringLiteral("snippetentry/") + name);
}

} // namespace

class SnippetEntryTest : public QObject {
    Q_OBJECT

private slots:
    void composesTheEntry_data() {
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("filled, ticked") << true << 1 << "filled.txt";
        QTest::newRow("grey check box") << true << 2 << "grey.txt";
        // Right after Add: every value empty, the ID included, while every caption and break stays; the check box is
        // grey, as the entry holds neither yes nor no.
        QTest::newRow("blank entry") << false << 2 << "empty.txt";
    }
    void composesTheEntry() {
        QFETCH(bool, withValues);
        QFETCH(int, check);
        QFETCH(QString, expected);
        SnippetEntryInput input;
        input.labels = captions;
        if (withValues)
            input.fields = filled;
        input.registeredVersionRequired = check;
        const QString text = composeSnippetEntry(input);
        QCOMPARE(text, golden(expected));
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
    }

    // The captions come from the labels as they are, not from a copy of their own.
    void usesTheLabelsItIsGiven() {
        SnippetEntryInput input;
        for (int i = 0; i < columnCount; ++i)
            input.labels[i] = QStringLiteral("L%1").arg(i);
        input.fields = filled;
        const QStringList lines = composeSnippetEntry(input).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Plotvane GML Database Entry: 12"));
        QCOMPARE(lines[4], QStringLiteral("L1 Jump on space"));
        QCOMPARE(lines[5], QStringLiteral("L2"));
        QCOMPARE(lines[19], QStringLiteral("L10 0"));
        QCOMPARE(lines.last(), QStringLiteral("L12 9"));
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("L0")));
    }
};

QTEST_GUILESS_MAIN(SnippetEntryTest)
#include "tst_snippetentry.moc"
