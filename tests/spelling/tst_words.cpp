// The words of a paragraph whose spelling is checked (spelling::checkedWords), straight from the text: what counts
// as a word and what is left out, before any dictionary is asked.

#include "spelling/Words.h"

#include <QTest>

using namespace plotvane;

namespace {

// Each word as its text.
QStringList wordsOf(const QString& text) {
    // Cuts each range out of the text by its start and length, so a wrong offset shows up here as
    // a wrong word rather than as a bad range.
    QStringList words;
    for (const spelling::WordRange& word : spelling::checkedWords(text))
        words << text.mid(word.start, word.length);
    return words;
}

} // namespace

class WordsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a text with the words expected from it, in order; an empty list means nothing
    // in the text is checked.
    void theWordsChecked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("signs and spaces only") << " -- ... !? " << QStringList{};
        QTest::newRow("words and signs") << "Hello, world! (again)" << QStringList{"Hello", "world", "again"};
        QTest::newRow("apostrophe inside a word") << "don't player's" << QStringList{"don't", "player's"};
        QTest::newRow("typographic apostrophe") << "player\u2019s" << QStringList{"player\u2019s"};
        QTest::newRow("apostrophes around a word are no part of it")
            << "'quoted' players'" << QStringList{"quoted", "players"};
        QTest::newRow("a hyphen separates") << "well-known" << QStringList{"well", "known"};
        // A word in capitals only is left out, but the same letters with lower case in them are
        // kept.
        QTest::newRow("capitals only") << "NPC HUD Npc" << QStringList{"Npc"};
        // A word with any digit in it is left out whole, not cut at the digit.
        QTest::newRow("digits") << "lvl42 3rd 42 level" << QStringList{"level"};
        QTest::newRow("web address") << "see https://exampel.org/pgae now" << QStringList{"see", "now"};
        QTest::newRow("www address") << "www.exampel.org" << QStringList{};
        QTest::newRow("e-mail address") << "mail someone@exampel.org" << QStringList{"mail"};
        QTest::newRow("an address in brackets") << "(https://exampel.org)" << QStringList{};
        QTest::newRow("mailto") << "mailto:someone" << QStringList{};
        // Only an @ followed by a place with a dot makes an address; here the @ just separates two
        // words.
        QTest::newRow("an @ with no place after it") << "at@home" << QStringList{"at", "home"};
        QTest::newRow("accented letters") << "forêt Élève" << QStringList{"forêt", "Élève"};
        // The combining circumflex is its own code unit, so the kept word is five units long.
        QTest::newRow("a combining accent belongs to its letter") << "fore\u0302t" << QStringList{"fore\u0302t"};
        QTest::newRow("other scripts") << "жук" << QStringList{"жук"};
        QTest::newRow("tabs and line separators") << "one\ttwo\u2028three" << QStringList{"one", "two", "three"};
    }
    void theWordsChecked() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(wordsOf(text), words);
    }

    void aWordIsWhereItStands() {
        const QList<spelling::WordRange> words = spelling::checkedWords(u"  Hi, don't  x");
        // Ranges are start and length in code units: "Hi" starts at 2, "don't" at 6 with 5 units,
        // and "x" at 13 after two spaces.
        QCOMPARE(words, (QList<spelling::WordRange>{{2, 2}, {6, 5}, {13, 1}}));
    }
};

QTEST_GUILESS_MAIN(WordsTest)
#include "tst_words.moc"
