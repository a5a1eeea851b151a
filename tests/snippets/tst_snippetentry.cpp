// The text "Print This Entry" makes of the database window's labels and fields, against golden files.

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

const std::array<QString, columnCount> filled = {
    QStringLiteral("12"),
    QStringLiteral("Jump on space"),
    QStringLiteral("if keyboard_check(vk_space)\r\n{\r\n    vspeed = -8;\r\n}"),
    QStringLiteral("Ann \"the coder\" O'Neil"),
    QStringLiteral("2004-03-01"),
    QStringLiteral("2004-04-02"),
    QStringLiteral("Step"),
    QStringLiteral("5.3"),
    QStringLiteral("yes"),
    QStringLiteral("none"),
    QString(),
    QStringLiteral("free to use"),
    QStringLiteral("9"),
};

QString golden(const QString& name) {
    QFile file(QStringLiteral(PLOTVANE_TEST_DATA "/snippetentry/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll()).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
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
