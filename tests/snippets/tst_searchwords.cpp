// What the snippet window's search box makes of what the user typed (snippets::searchWords): the words looked for.

#include "snippets/SnippetSearch.h"

#include <QTest>

using namespace plotvane;

// Checks snippets::searchWords one typed string at a time against the exact list of words it must
// return, order included. The rows show that words come back lower-cased and kept once, in the
// order first typed, and that any sign other than a letter or digit only separates them. They also
// show that letters of any script count as letters, accented ones and ones beyond 16 bits
// included.
class SearchWordsTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextBecomesWords_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("spaces only") << "  \t " << QStringList{};
        QTest::newRow("one word") << "jump" << QStringList{"jump"};
        QTest::newRow("case folded") << "Jump RUN" << QStringList{"jump", "run"};
        // Repeats are compared after case folding, and the first place a word appears decides its
        // position: "run jump RUN run" gives run, then jump.
        QTest::newRow("each word once") << "run jump RUN run" << QStringList{"run", "jump"};
        QTest::newRow("digits belong to words")
            << "vk_space 100_000 obj2" << QStringList{"vk", "space", "100", "000", "obj2"};
        QTest::newRow("signs only separate")
            << "keyboard_check(vk_space)" << QStringList{"keyboard", "check", "vk", "space"};
        // Quote, equals sign, semicolon and dashes only split the text, so what remains is "or",
        // "1" and a second "1", which is dropped as a repeat.
        QTest::newRow("quotes and SQL") << "' OR 1=1; --" << QStringList{"or", "1"};
        QTest::newRow("wildcards of LIKE are no wildcards") << "50% a_b" << QStringList{"50", "a", "b"};
        QTest::newRow("accented letters") << "Café CRÈME brûlée" << QStringList{"café", "crème", "brûlée"};
        // The two typed words fold to the same lower-case word, so only one is returned, in its
        // lower-case form.
        QTest::newRow("letters beyond 16 bits") << "\U00010400x \U00010428x" << QStringList{"\U00010428x"};
        QTest::newRow("other scripts") << "жук 日本語" << QStringList{"жук", "日本語"};
    }
    void typedTextBecomesWords() {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        // QCOMPARE on QStringList compares element by element, so a right set of words in another
        // order fails.
        QCOMPARE(snippets::searchWords(typed), words);
    }
};

QTEST_GUILESS_MAIN(SearchWordsTest)
#include "tst_searchwords.moc"
