// What the find bar and Find in All Documents match, straight from core/SearchPattern: the choices (match case, whole
// words, regular expressions), broken patterns and their message, replacements with captures, and a text too complex
// for a regular expression told apart from one without a match.

#include "core/SearchPattern.h"

#include <QTest>

using namespace plotvane;

namespace {

// Each match as "start-end text".
QStringList shown(const QString& text, const QList<TextMatch>& matches) {
    // Each entry uses text.mid(start, end - start), so end is exclusive: "0-4 Lamp" covers the
    // four characters at 0 to 3.
    QStringList found;
    for (const TextMatch& match : matches)
        found << QStringLiteral("%1-%2 %3")
                     .arg(match.start)
                     .arg(match.end)
                     .arg(text.mid(match.start, match.end - match.start));
    return found;
}

// A text that PCRE gives up on for "(a|aa)+e" (the tries double with each "a"), though "a+e" finds its "ae".
QString tooComplexText() {
    // Sixty a's, a space, an x, a space and "ae", so the "ae" lies at 63-65, after the run the
    // complex pattern stalls on.
    return QString(60, QLatin1Char('a')) + QStringLiteral(" x ae");
}

// The text with every replacement made.
QString replaced(QString text, const QList<SearchPattern::Replacement>& replacements) {
    // Replacements are made from last to first, so a replacement of another length never shifts
    // the places of those still to come: if "Smith" at 0-5 were swapped first, "Doe" at 12-15
    // would move.
    for (qsizetype i = replacements.size() - 1; i >= 0; --i) {
        const auto& [match, with] = replacements[i];
        text.replace(match.start, match.end - match.start, with);
    }
    return text;
}

} // namespace

class SearchPatternTest : public QObject {
    Q_OBJECT

private slots:
    // Every match, as Find Next from the start of a paragraph (or a document, paragraphs as lines) finds them in
    // turn; Find Previous finds the same from the end, and the count is theirs.
    void matchingFollowsTheChoices_data() {
        // Each row gives a text, the words looked for, the three choices and every expected match
        // as shown() writes it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QStringList>("found");
        // Paragraphs of a document window.
        QTest::newRow("any case") << "Lamp lamp LAMP"
                                  << "lamp" << false << false << false
                                  << QStringList{"0-4 Lamp", "5-9 lamp", "10-14 LAMP"};
        // Match case keeps only the lower-case "lamp" at 5-9.
        QTest::newRow("match case") << "Lamp lamp LAMP"
                                    << "lamp" << true << false << false << QStringList{"5-9 lamp"};
        // "lamplight" and "lamps" are left out because a letter touches "lamp"; the comma and the
        // full stop end words, giving 10-14 and 22-26.
        QTest::newRow("whole words") << "lamplight lamp lamps, lamp."
                                     << "lamp" << false << true << false << QStringList{"10-14 lamp", "22-26 lamp"};
        // An accented letter counts as part of a word, so "caf" inside "café" is not whole and
        // only 10-13 is found.
        QTest::newRow("whole words, accented letters") << "caf\u00e9 cafe caf"
                                                       << "caf" << false << true << false << QStringList{"10-13 caf"};
        // The first letter takes two UTF-16 units, so the "caf" after it starts at 2 and is not a
        // whole word; an underscore also joins a word, which leaves only the last "caf" at 11-14.
        QTest::newRow("whole words, a letter beyond 16 bits")
            << "\U00010428caf caf_ caf"
            << "caf" << false << true << false << QStringList{"11-14 caf"};
        // With regex on, the class [ao] admits "cat" and "cot" but not "cut".
        QTest::newRow("regex") << "cat cot cut"
                               << "c[ao]t" << false << false << true << QStringList{"0-3 cat", "4-7 cot"};
        // Without regex the brackets are plain characters: the six characters at 0-6 match, and
        // "cat" does not.
        QTest::newRow("regex characters are plain without regex")
            << "c[ao]t cat"
            << "c[ao]t" << false << false << false << QStringList{"0-6 c[ao]t"};
        // The class covers both cases, so match case changes nothing here; whole words drop
        // "tides" and "Tides".
        QTest::newRow("regex, whole words, match case")
            << "Tide tides tide Tides"
            << "[Tt]ide" << true << true << true << QStringList{"0-4 Tide", "11-15 tide"};
        // ^ matches after each line break, so the "two" opening the second line at 8 is found and
        // the one at 4 is not.
        QTest::newRow("regex anchored to paragraphs") << "one two\ntwo one"
                                                      << "^two" << false << false << true << QStringList{"8-11 two"};
        // "x*" matches nothing at every place in "abc", and such empty matches are not reported.
        QTest::newRow("a match of nothing is no match") << "abc"
                                                        << "x*" << false << false << true << QStringList{};
        // At 0 the empty alternative gives way to "ab", and at 3 "x*" takes both x's.
        QTest::newRow("a match of nothing gives way to a longer one")
            << "ab xx"
            << "x*|ab" << false << false << true << QStringList{"0-2 ab", "3-5 xx"};
        // A lone high surrogate at 0 does not stop a regular-expression search; "cat" is found at
        // 2-5, past the space.
        QTest::newRow("regex beside half a surrogate pair") << QString(QChar(0xd800)) + QStringLiteral(" cat") << "c.t"
                                                            << false << false << true << QStringList{"2-5 cat"};
        // A document read for Find in All Documents, its paragraphs as lines.
        const QString words = QStringLiteral("Lighthouse keeper, LIGHTHOUSE!\nlighthouses and light-house_");
        // In the document text, Lighthouse lies at 0-10, LIGHTHOUSE at 19-29, the line break at
        // 30, lighthouses at 31-42 and light-house_ at 47-59.
        QTest::newRow("document: any case") << words << "lighthouse" << false << false << false
                                            << QStringList{"0-10 Lighthouse", "19-29 LIGHTHOUSE", "31-41 lighthouse"};
        QTest::newRow("document: match case")
            << words << "lighthouse" << true << false << false << QStringList{"31-41 lighthouse"};
        // Whole words drop "lighthouses", whose s touches the match at 31-41.
        QTest::newRow("document: whole words")
            << words << "lighthouse" << false << true << false << QStringList{"0-10 Lighthouse", "19-29 LIGHTHOUSE"};
        QTest::newRow("document: case and whole words")
            << words << "Lighthouse" << true << true << false << QStringList{"0-10 Lighthouse"};
        // The optional hyphen and the closing s or underscore take in both longer words, at 31-42
        // and 47-59.
        QTest::newRow("document: regex") << words << "light-?house[s_]" << false << false << true
                                         << QStringList{"31-42 lighthouses", "47-59 light-house_"};
        // No whole-word match exists in "lighthouses" or "light-house_": the first would end
        // before an s, and the second has no e before its hyphen.
        QTest::newRow("document: regex, whole words")
            << words << "l\\w+e" << false << true << true << QStringList{"0-10 Lighthouse", "19-29 LIGHTHOUSE"};
        QTest::newRow("document: regex, case, whole words")
            << words << "L\\w+E" << true << true << true << QStringList{"19-29 LIGHTHOUSE"};
        // With match case on, ^ finds only the line that starts with a lower-case "lig", and \w+
        // takes all of "lighthouses".
        QTest::newRow("document: regex, at a line's start")
            << words << "^lig\\w+" << true << false << true << QStringList{"31-42 lighthouses"};
        // With regex off, "l.*e" is looked for as written, and the text holds no such four
        // characters.
        QTest::newRow("document: wildcards are plain text")
            << words << "l.*e" << false << false << false << QStringList{};
        // Letters beyond ASCII.
        QTest::newRow("any case, accented capitals")
            << "\u00c9t\u00e9 \u00e9t\u00e9"
            << "\u00e9t\u00e9" << false << false << false << QStringList{"0-3 \u00c9t\u00e9", "4-7 \u00e9t\u00e9"};
        // Without match case, é in the pattern also matches É, and \w+ takes the accented
        // capitals.
        QTest::newRow("regex, any case, accented capitals")
            << "\u00c9T\u00c9 \u00e9t\u00e9"
            << "\u00e9\\w+" << false << false << true << QStringList{"0-3 \u00c9T\u00c9", "4-7 \u00e9t\u00e9"};
        // \w counts ï as a word character, so the whole five-letter word is one match.
        QTest::newRow("regex: \\w+, letters beyond ASCII")
            << "na\u00efve"
            << "\\w+" << false << false << true << QStringList{"0-5 na\u00efve"};
        // The two-unit letter is found as a pair, at 0-2 and 5-7.
        QTest::newRow("a letter beyond 16 bits is looked for whole")
            << "\U00010428 x \U00010428"
            << "\U00010428" << true << false << false << QStringList{"0-2 \U00010428", "5-7 \U00010428"};
        // The dot takes the whole two-unit letter, so the match runs 0-4.
        QTest::newRow("regex: a letter beyond 16 bits is one character")
            << "a\U00010428b"
            << "a.b" << false << false << true << QStringList{"0-4 a\U00010428b"};
    }
    void matchingFollowsTheChoices() {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regex);
        QFETCH(QStringList, found);
        const SearchPattern pattern(words, {matchCase, wholeWords, regex});
        QVERIFY(pattern.isUsable());
        // end starts as TooComplex, so the check below proves that matches() wrote Complete.
        SearchEnd end = SearchEnd::TooComplex;
        const QList<TextMatch> matches = pattern.matches(text, &end);
        QCOMPARE(shown(text, matches), found);
        QCOMPARE(end, SearchEnd::Complete);
        // count() without a start must agree with the number of matches listed.
        QCOMPARE(pattern.count(text), int(found.size()));

        QList<TextMatch> forward;
        // Each further Find Next starts at the end of the previous match, and the list it builds
        // must equal the one from matches().
        for (TextMatch match = pattern.next(text); match.found(); match = pattern.next(text, match.end))
            forward << match;
        QCOMPARE(shown(text, forward), found);
        QList<TextMatch> backward;
        // Find Previous starts one past the end of the text and then from each match's start, so
        // matches arrive last first and are prepended to keep their order.
        for (TextMatch match = pattern.previous(text, text.size() + 1); match.found();
             match = pattern.previous(text, match.start))
            backward.prepend(match);
        QCOMPARE(shown(text, backward), found);
        // count() from a match's start returns that match's index: with three matches, the three
        // starts give 0, 1 and 2.
        for (qsizetype i = 0; i < matches.size(); ++i) {
            QVERIFY(pattern.matchesAt(text, matches[i].start, matches[i].end));
            QCOMPARE(pattern.count(text, matches[i].start), int(i));
        }
        // matchesAt needs the exact end; one character more is no match.
        if (!matches.isEmpty())
            QVERIFY(!pattern.matchesAt(text, matches[0].start, matches[0].end + 1));
    }

    // A regular expression that cannot be read finds nothing and says why, where the user can find it; the same
    // words are plain text without regular expressions.
    void aBrokenPatternSaysWhyAndFindsNothing_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("position");
        // Positions count from 1: the error at the end of the five-character "(lamp" is at 6, and
        // the star opening "*lamp" is at 1.
        QTest::newRow("a parenthesis left open") << "(lamp"
                                                 << "missing closing parenthesis" << 6;
        QTest::newRow("at the end") << "light("
                                    << "missing closing parenthesis" << 7;
        QTest::newRow("a class left open") << "[ab"
                                           << "missing terminating ] for character class" << 4;
        QTest::newRow("nothing to repeat") << "*lamp"
                                           << "quantifier does not follow a repeatable item" << 1;
    }
    void aBrokenPatternSaysWhyAndFindsNothing() {
        QFETCH(QString, words);
        QFETCH(QString, reason);
        QFETCH(int, position);
        // The text holds each broken pattern once, so each one read as plain text finds exactly
        // one match.
        const QString text = QStringLiteral("(lamp) light( [ab *lamp");
        const SearchPattern broken(words, {false, false, true});
        QVERIFY(!broken.isValid());
        QVERIFY(!broken.isUsable());
        QCOMPARE(broken.errorReason(), reason);
        QCOMPARE(broken.errorPosition(), position);
        // error() puts the reason and the position into one message.
        QCOMPARE(broken.error(), QStringLiteral("Not a valid pattern: %1 at position %2").arg(reason).arg(position));
        QVERIFY(broken.matches(text).isEmpty());
        QVERIFY(!broken.next(text).found());
        QCOMPARE(broken.count(text), 0);
        QVERIFY(broken.replacements(text, QStringLiteral("x")).isEmpty());

        const SearchPattern plain(words, {false, false, false});
        QVERIFY(plain.isUsable());
        QCOMPARE(plain.error(), QString());
        QCOMPARE(plain.matches(text).size(), 1);
        // The plain match starts where the words stand in the text, character for character.
        QCOMPARE(text.mid(plain.next(text).start, words.size()), words);
    }

    void anEmptyPatternFindsNothing() {
        for (const bool regex : {false, true}) {
            // An empty pattern is valid yet not usable, with regex on and off alike.
            const SearchPattern empty(QString(), {false, false, regex});
            QVERIFY(empty.isEmpty());
            QVERIFY(empty.isValid());
            QVERIFY(!empty.isUsable());
            QVERIFY(empty.matches(QStringLiteral("lamp")).isEmpty());
            QVERIFY(!empty.next(QStringLiteral("lamp")).found());
        }
    }

    // What replaces each match: as written for plain text; for a regular expression \0 to \9 stand for the match and
    // its groups (nothing for a group the pattern lacks) and \\ for a backslash.
    void replacementsUseTheCaptures_data() {
        // Every row runs on the same two-line text with match case on; count is the number of
        // replacements expected.
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("groups swapped") << "(\\w+), (\\w+)" << true << "\\2 \\1"
                                        << "John Smith\nJane Doe" << 2;
        QTest::newRow("whole match and a backslash") << "Doe|Smith" << true << "[\\0\\\\]"
                                                     << "[Smith\\], John\n[Doe\\], Jane" << 2;
        // \5 names a group the pattern lacks and gives nothing, so "Doe" becomes "Doe!".
        QTest::newRow("a group the pattern lacks") << "(Doe)" << true << "\\1\\5!"
                                                   << "Smith, John\nDoe!, Jane" << 1;
        // \n, \t and a lone final backslash are not captures, and they stay as written.
        QTest::newRow("other escapes kept as written") << "Doe" << true << "\\n\\t\\"
                                                       << "Smith, John\n\\n\\t\\, Jane" << 1;
        QTest::newRow("nothing to replace") << "Brown" << true << "x"
                                            << "Smith, John\nDoe, Jane" << 0;
        // Without regex the replacement is literal, backslashes and digits included.
        QTest::newRow("plain text: captures as written") << "Doe" << false << "\\1 \\0"
                                                         << "Smith, John\n\\1 \\0, Jane" << 1;
        // ^ matches on each line, so both surnames are wrapped.
        QTest::newRow("regex: a group on each line") << "^(\\w+)" << true << "<\\1>"
                                                     << "<Smith>, John\n<Doe>, Jane" << 2;
    }
    void replacementsUseTheCaptures() {
        QFETCH(QString, words);
        QFETCH(bool, regex);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const QString text = QStringLiteral("Smith, John\nDoe, Jane");
        const SearchPattern pattern(words, {true, false, regex});
        // As in the matching test, end starts as the opposite of the expected value.
        SearchEnd end = SearchEnd::TooComplex;
        const QList<SearchPattern::Replacement> replacements = pattern.replacements(text, replacement, &end);
        QCOMPARE(end, SearchEnd::Complete);
        QCOMPARE(replacements.size(), count);
        QCOMPARE(replaced(text, replacements), expected);
        // One match at a time, as Replace does with the selected match.
        for (const auto& [match, with] : replacements)
            QCOMPARE(pattern.replacementAt(text, match.start, replacement), with);
    }

    // PCRE gives up on "(a|aa)+e" over a long run of a's: that is told, never taken for a text without a match, and
    // the matches before the place are found; "a+e" finds the same text's "ae".
    void aTextTooComplexForThePatternIsTold() {
        const QString hard = tooComplexText();
        // Usable means the pattern was read; the trouble comes only when it meets the long run of
        // a's.
        const SearchPattern complex(QStringLiteral("(a|aa)+e"), {false, false, true});
        QVERIFY(complex.isUsable());
        // end starts as Complete here, so each check proves that the search set TooComplex itself.
        SearchEnd end = SearchEnd::Complete;
        QVERIFY(complex.matches(hard, &end).isEmpty());
        QCOMPARE(end, SearchEnd::TooComplex);
        const TextMatch none = complex.next(hard);
        QVERIFY(!none.found());
        QVERIFY(none.tooComplex);
        QVERIFY(complex.previous(hard, hard.size()).tooComplex);
        end = SearchEnd::Complete;
        QCOMPARE(complex.count(hard, -1, &end), 0);
        QCOMPARE(end, SearchEnd::TooComplex);
        end = SearchEnd::Complete;
        QVERIFY(complex.replacements(hard, QStringLiteral("E"), &end).isEmpty());
        QCOMPARE(end, SearchEnd::TooComplex);
        // forEach returns TooComplex without calling the callback, because the run of a's comes
        // before any match.
        int called = 0;
        QCOMPARE(complex.forEach(hard,
                                 [&](TextMatch) {
                                     ++called;
                                     return true;
                                 }),
                 SearchEnd::TooComplex);
        QCOMPARE(called, 0);

        // The matches before it are found, and a count that stops before it is complete.
        const QString both = QStringLiteral("an ae\n") + hard;
        end = SearchEnd::Complete;
        QCOMPARE(shown(both, complex.matches(both, &end)), QStringList{"3-5 ae"});
        QCOMPARE(end, SearchEnd::TooComplex);
        QCOMPARE(complex.next(both).start, 3);
        // Searching from 5 reaches only the run of a's and gives up.
        QVERIFY(complex.next(both, 5).tooComplex);
        end = SearchEnd::TooComplex;
        // A count that stops at 5 covers only the "ae", so it ends Complete.
        QCOMPARE(complex.count(both, 5, &end), 1);
        QCOMPARE(end, SearchEnd::Complete);
        // A text it can read is read to the end.
        end = SearchEnd::TooComplex;
        // With only two a's there are few ways to split them, so "aae" matches at 0-3.
        QCOMPARE(shown(QStringLiteral("aae"), complex.matches(QStringLiteral("aae"), &end)), QStringList{"0-3 aae"});
        QCOMPARE(end, SearchEnd::Complete);

        const SearchPattern simple(QStringLiteral("a+e"), {false, false, true});
        end = SearchEnd::TooComplex;
        // "a+e" reads the same text to the end and finds its "ae" at 63-65.
        QCOMPARE(shown(hard, simple.matches(hard, &end)), QStringList{"63-65 ae"});
        QCOMPARE(end, SearchEnd::Complete);
    }
};

// No window is needed, so the test runs on a core application.
QTEST_GUILESS_MAIN(SearchPatternTest)
#include "tst_searchpattern.moc"
