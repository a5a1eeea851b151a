// The story composer: plain values in, the exact story text out.

#include "Golden.h"
#include "wizards/Story.h"

#include <QTest>

using namespace plotvane;
using plotvane::test::golden;

namespace {

// Boxes two and four to five hold their own names; one, three and six hold line breaks, the sixth a final one.
StoryInput filledBoxes() {
    return {
        .RichTextBox1 = QStringLiteral("Fog rolls over the harbour.\r\nA bell rings twice."),
        .RichTextBox2 = QStringLiteral("RichTextBox2"),
        .RichTextBox3 = QStringLiteral("\r\nafter an empty line"),
        .RichTextBox4 = QStringLiteral("RichTextBox4"),
        .RichTextBox5 = QStringLiteral("RichTextBox5"),
        .RichTextBox6 = QStringLiteral("ends with a line break\r\n"),
    };
}

StoryInput lastPartOnly(const QString& text) {
    StoryInput input;
    input.RichTextBox6 = text;
    return input;
}

} // namespace

Q_DECLARE_METATYPE(StoryInput)

class StoryTest : public QObject {
    Q_OBJECT

private slots:
    void composesTheStory_data() {
        QTest::addColumn<StoryInput>("input");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("storyName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every box empty, both names cancelled")
            << StoryInput{} << QString() << QString() << golden(QStringLiteral("story/empty.txt"));
        QTest::newRow("parts with line breaks")
            << filledBoxes() << QStringLiteral("Ann Author") << QStringLiteral("The Lighthouse Keeper")
            << golden(QStringLiteral("story/filled.txt"));
        QTest::newRow("names kept as typed, blanks and all")
            << lastPartOnly(QStringLiteral("The end.")) << QStringLiteral(" Bo ") << QStringLiteral("  Tide  ")
            << QStringLiteral("  Tide  \r\nBy:  Bo \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nThe end.");
    }
    void composesTheStory() {
        QFETCH(StoryInput, input);
        QFETCH(QString, author);
        QFETCH(QString, storyName);
        QFETCH(QString, expected);
        QCOMPARE(composeStory(input, author, storyName), expected);
    }

    // Each part lands in its own place: the n-th box's text is the n-th part, one empty line after the one before.
    void partsFollowTheBoxesInOrder() {
        StoryInput input;
        QString* boxes[] = {&input.RichTextBox1, &input.RichTextBox2, &input.RichTextBox3,
                            &input.RichTextBox4, &input.RichTextBox5, &input.RichTextBox6};
        for (int n = 0; n < 6; ++n)
            *boxes[n] = QStringLiteral("part %1").arg(n + 1);
        const QStringList lines = composeStory(input, QStringLiteral("Ann"), QStringLiteral("Tide")).split("\r\n");
        QCOMPARE(lines, QStringList({"Tide", "By: Ann", "", "", "part 1", "", "part 2", "", "part 3", "", "part 4", "",
                                     "part 5", "", "part 6"}));
    }
};

QTEST_GUILESS_MAIN(StoryTest)
#include "tst_story.moc"
