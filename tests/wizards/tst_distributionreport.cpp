// The distribution report's number rules and its composer: plain values in, exact numbers and texts out.

#include "Golden.h"
#include "wizards/DistributionNumbers.h"
#include "wizards/DistributionReport.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

using namespace plotvane;

namespace {

// Expected value for the rows whose text is beyond the range of doubles. Both readers must give a
// signed infinity there rather than fail, and rounding must keep it as it is.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Doubles compared bit for bit (QCOMPARE would forgive the last digits, which is what these tests are about).
#define COMPARE_EXACTLY(actual, expected)                                                                              \
    do {                                                                                                               \
        const double a_ = (actual);                                                                                    \
        const double e_ = (expected);                                                                                  \
        QVERIFY2(a_ == e_ && std::signbit(a_) == std::signbit(e_),                                                     \
                 qPrintable(QString::asprintf("%.17g, expected %.17g", a_, e_)));                                      \
    } while (false)

// Turns a bare file name such as "example.txt" into the stored expected text under the
// distributionreport folder, so each report row names only its file.
QString golden(const QString& name) {
    return plotvane::test::golden(QStringLiteral("distributionreport/") + name);
}

// Passed to stepCount as the field's name. The problem rows expect it capitalised as the first
// words of the sentence: "The quantity for initial distribution cannot be stepped...".
const QString quantityForInitialDistribution = QStringLiteral("the quantity for initial distribution");

} // namespace

// Lets QTest carry a whole DistributionReportInput in one data column, which
// composesTheReport_data and its QFETCH need.
Q_DECLARE_METATYPE(DistributionReportInput)

class DistributionReportTest : public QObject {
    Q_OBJECT

private slots:
    // Lenient reading drops blanks, tabs and line feeds wherever they are and keeps the longest
    // number that starts the text. It gives 0 when no number starts it. Trace for " \t-3 .2\n5 ":
    // the white space goes, leaving "-3.25", which reads as -3.25. A second point or a comma ends
    // the number, so "5.5.5" gives 5.5 and "1,5" gives 1.
    void lenientReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("trailing zero") << "12.50" << 12.5;
        QTest::newRow("blank inside") << "1 000" << 1000.0;
        QTest::newRow("blanks, tabs and line feeds anywhere") << " \t-3 .2\n5 " << -3.25;
        QTest::newRow("followed by a word") << "20 dollars" << 20.0;
        // Nothing may come before the sign, so a leading dollar sign means no number starts the
        // text and the result is 0.
        QTest::newRow("dollar sign first") << "$5" << 0.0;
        QTest::newRow("comma") << "1,5" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("second point ends it") << "5.5.5" << 5.5;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("point first") << "-.5" << -0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("E notation") << "1.5E3" << 1500.0;
        QTest::newRow("small e, negative exponent") << "2e-2" << 0.02;
        QTest::newRow("exponent split by blanks") << "1 e 2" << 100.0;
        // An E with no digits after it, even with a sign, is left out rather than spoiling the
        // number, so "7e" and "7E+x" still read as 7.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7E+x" << 7.0;
        QTest::newRow("only a point") << "." << 0.0;
        QTest::newRow("only a sign") << "-" << 0.0;
        // Only one sign is taken; after "+" comes "-" instead of a digit or point, so nothing is
        // read and the result is 0.
        QTest::newRow("two signs") << "+-5" << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        // Reading stops at the x, so only the leading 0 counts.
        QTest::newRow("hexadecimal is not read") << "0x10" << 0.0;
        // Only the ASCII digits count; a fullwidth digit starts no number, so the text reads as 0.
        QTest::newRow("fullwidth digit") << QStringLiteral("\uFF15") << 0.0;
        // Overflow gives an infinity with the text's sign, not a failure; placeCost later turns
        // such values into its "too large" problems.
        QTest::newRow("beyond the range") << "1e999" << infinity;
        QTest::newRow("below the range") << "-1e999" << -infinity;
        // The sign of zero is kept. COMPARE_EXACTLY checks signbit, so a result of +0 would fail
        // this row.
        QTest::newRow("negative zero") << "-0" << -0.0;
    }
    // COMPARE_EXACTLY instead of QCOMPARE, so a result off in its last bit, or a zero with the
    // wrong sign, fails the row.
    void lenientReading() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        COMPARE_EXACTLY(lenientNumber(text), expected);
    }

    // Strict reading accepts a text only when, once leading and trailing blanks are dropped, all
    // of it is one number. A blank inside, a blank after the sign, a second point, a currency
    // sign, a comma or a trailing word all give no value. The expected column matters only for
    // rows that are numbers.
    void strictReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "10" << true << 10.0;
        QTest::newRow("blanks around") << " \t1.5  " << true << 1.5;
        QTest::newRow("minus") << "-2" << true << -2.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "5." << true << 5.0;
        QTest::newRow("E notation") << "1.5E3" << true << 1500.0;
        // Unlike the other failures, overflow still counts as a number. The caller has to check
        // for infinity itself, as placeCost's "too large" rows show.
        QTest::newRow("beyond the range") << "1e999" << true << infinity;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("only blanks") << "   " << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("two points") << "5.5.5" << false << 0.0;
        QTest::newRow("dollar sign") << "$5" << false << 0.0;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("thousands separator") << "1,000" << false << 0.0;
        QTest::newRow("blank inside") << "1 000" << false << 0.0;
        QTest::newRow("blank after the sign") << "- 5" << false << 0.0;
        QTest::newRow("exponent without digits") << "7e" << false << 0.0;
        QTest::newRow("followed by a word") << "10 boxes" << false << 0.0;
        QTest::newRow("only a point") << "." << false << 0.0;
    }
    // has_value is compared first, and *read is taken only when isNumber says a value exists.
    void strictReading() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, expected);
        const std::optional<double> read = strictNumber(text);
        QCOMPARE(read.has_value(), isNumber);
        if (isNumber)
            COMPARE_EXACTLY(*read, expected);
    }

    // numberText writes at most 15 significant digits, with no trailing zeros and no thousands
    // separator, and writes both zeros as "0". It switches to E notation when the fixed form would
    // need more than 15 integer digits or more than 15 places after the point. The exponent always
    // has a sign and at least two digits. For example, 1e-15 fits in 15 places, while 1.5e-15
    // needs 16 and becomes "1.5E-15".
    void numberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("negative whole") << -1.0 << "-1";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("cents") << 40.99 << "40.99";
        QTest::newRow("no trailing zeros") << 12.5 << "12.5";
        QTest::newRow("zero before the point") << 0.5 << "0.5";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
        // 0.1 * 3 is 0.30000000000000004 in double; rounded to 15 digits the tail disappears and
        // the text is "0.3".
        QTest::newRow("0.1 x 3 unrounded") << 0.1 * 3 << "0.3";
        QTest::newRow("two thirds") << 2.0 / 3 << "0.666666666666667";
        QTest::newRow("no thousands separator") << 12345678.9 << "12345678.9";
        QTest::newRow("15 digits, whole") << 123456789012345.0 << "123456789012345";
        QTest::newRow("largest 15-digit whole") << 999999999999999.0 << "999999999999999";
        QTest::newRow("15 digits with a point") << 1234567.89012345 << "1234567.89012345";
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        // Rounding to 15 digits carries into a sixteenth integer digit, so this value below 1e15
        // is still written in E notation.
        QTest::newRow("rounds up to 1E+15") << 999999999999999.9 << "1E+15";
        // 1234567890123456 keeps 15 significant digits, 1.23456789012346, and is written with
        // exponent +15.
        QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E+15";
        QTest::newRow("negative, large") << -1e20 << "-1E+20";
        QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.79769313486232E+308";
        QTest::newRow("small, few digits") << 0.000001234 << "0.000001234";
        QTest::newRow("15 places after the point") << 1e-15 << "0.000000000000001";
        QTest::newRow("16 places after the point") << 1.5e-15 << "1.5E-15";
        // 18 places would be needed after the point, so E notation is used; the exponent is padded
        // to two digits as "E-04".
        QTest::newRow("small, 15 digits") << 0.000123456789012345 << "1.23456789012345E-04";
        QTest::newRow("1E-16") << 1e-16 << "1E-16";
        // Even the smallest denormal is written with 15 significant digits rather than as 0.
        QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min() << "4.94065645841247E-324";
    }
    void numberText() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(plotvane::numberText(value), expected);
        // Read back, the text gives the value rounded to 15 significant digits, which writes as the same text (unless
        // the rounding left the range of doubles).
        const double readBack = lenientNumber(expected);
        if (std::isfinite(readBack))
            QCOMPARE(plotvane::numberText(readBack), expected);
    }

    // roundTo15Digits keeps 15 significant digits, so 1234567890123456 becomes 1234567890123460.
    // Rounding can leave the range: the largest double rounds up to 1.79769313486232E+308, which
    // is beyond it, and so gives infinity. Infinities come back unchanged.
    void roundingTo15Digits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.1 x 3") << 0.1 * 3 << 0.3;
        QTest::newRow("1.1 x 1.1") << 1.1 * 1.1 << 1.21;
        QTest::newRow("already short") << 40.99 << 40.99;
        QTest::newRow("two thirds") << 2.0 / 3 << 0.666666666666667;
        QTest::newRow("16 digits") << 1234567890123456.0 << 1234567890123460.0;
        QTest::newRow("negative") << -0.1 * 3 << -0.3;
        QTest::newRow("largest double rounds beyond the range") << std::numeric_limits<double>::max() << infinity;
        QTest::newRow("infinity stays") << -infinity << -infinity;
    }
    void roundingTo15Digits() {
        QFETCH(double, value);
        QFETCH(double, expected);
        COMPARE_EXACTLY(roundTo15Digits(value), expected);
    }

    // stepCount reads the caption strictly, adds the step and writes the sum with numberText. On
    // failure the caption is empty and the problem names the field. For "999999999999999" + 1 the
    // sum 1e15 is written "1E+15". For "1E+20" + 1 the sum is still 1e20 in double, so the caption
    // comes back unchanged.
    void steppingACount_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("problem");
        QTest::newRow("up from 0") << "0" << 1 << "1"
                                   << "";
        QTest::newRow("down from 0") << "0" << -1 << "-1"
                                     << "";
        QTest::newRow("up from 2.5") << "2.5" << 1 << "3.5"
                                     << "";
        QTest::newRow("blanks around") << " 3 " << 1 << "4"
                                       << "";
        // 0.1 + 1 is not exactly 1.1 in binary, but written with 15 digits it is "1.1".
        QTest::newRow("fraction") << "0.1" << 1 << "1.1"
                                  << "";
        QTest::newRow("to a fraction") << "-0.5" << 1 << "0.5"
                                       << "";
        QTest::newRow("to 0 from below") << "-1" << 1 << "0"
                                         << "";
        QTest::newRow("E notation in") << "1e3" << -1 << "999"
                                       << "";
        QTest::newRow("to E notation") << "999999999999999" << 1 << "1E+15"
                                       << "";
        QTest::newRow("from E notation") << "1E+15" << -1 << "999999999999999"
                                         << "";
        QTest::newRow("beyond 15 digits") << "1E+20" << 1 << "1E+20"
                                          << "";
        // There are three kinds of failure. Text that is not a number is quoted. Empty text is
        // described as "it is empty" instead of being quoted. An infinite value is called too
        // large, with a request for a smaller number.
        QTest::newRow("not a number")
            << "abc" << 1 << ""
            << "The quantity for initial distribution cannot be stepped because it is not a number (it reads "
               "\"abc\"). Use Quick Change to enter a number.";
        QTest::newRow("empty") << "" << -1 << ""
                               << "The quantity for initial distribution cannot be stepped because it is not a number "
                                  "(it is empty). Use Quick Change to enter a number.";
        // "1e999" passes strict reading as infinity, so the failure here is "too large" rather
        // than "not a number".
        QTest::newRow("too large") << "1e999" << -1 << ""
                                   << "The quantity for initial distribution cannot be stepped because it is too large "
                                      "(it reads \"1e999\"). Use Quick Change to enter a smaller number.";
    }
    // Both fields are compared, so a failing row must leave the caption empty and a succeeding row
    // must leave the problem empty.
    void steppingACount() {
        QFETCH(QString, caption);
        QFETCH(int, step);
        QFETCH(QString, expected);
        QFETCH(QString, problem);
        const CountStep stepped = stepCount(caption, step, quantityForInitialDistribution);
        QCOMPARE(stepped.caption, expected);
        QCOMPARE(stepped.problem, problem);
    }

    // The columns go to placeCost in this order, with shopCost fifth. As the worked example shows,
    // the cost is Text3 × Text4 + Text2 + shopCost + Text3 × Label13. Text3, Text4 and Label13 are
    // read strictly, and a bad one becomes a problem. Text2 and the shop cost are read leniently:
    // "$0.99" counts as 0, "5.5.5" as 5.5, and empty as 0. For example, 15 + 0.99 + 5.5 + 20 =
    // 41.49.
    void placeCostText_data() {
        QTest::addColumn<QString>("Text3");
        QTest::addColumn<QString>("Text4");
        QTest::addColumn<QString>("Label13");
        QTest::addColumn<QString>("Text2");
        QTest::addColumn<QString>("shopCost");
        QTest::addColumn<QString>("expected");
        // 10 x 1.5 + 0.99 + 5 + 10 x 2
        QTest::newRow("worked example") << "10"
                                        << "1.5"
                                        << "2"
                                        << "0.99"
                                        << "5"
                                        << "40.99";
        QTest::newRow("price per unit with a dollar sign") << "10"
                                                           << "1.5"
                                                           << "2"
                                                           << "$0.99"
                                                           << "5"
                                                           << "40";
        QTest::newRow("shop cost 5.5.5") << "10"
                                         << "1.5"
                                         << "2"
                                         << "0.99"
                                         << "5.5.5"
                                         << "41.49";
        QTest::newRow("shop cost cancelled") << "10"
                                             << "1.5"
                                             << "2"
                                             << "0.99"
                                             << ""
                                             << "35.99";
        QTest::newRow("price per unit empty") << "10"
                                              << "1.5"
                                              << "2"
                                              << ""
                                              << "5"
                                              << "40";
        // A negative copies count subtracts: 15 + 0.99 + 5 + 10 × -1 = 10.99.
        QTest::newRow("negative copies") << "10"
                                         << "1.5"
                                         << "-1"
                                         << "0.99"
                                         << "5"
                                         << "10.99";
        QTest::newRow("blanks around the strict fields") << " 10 "
                                                         << "1.5 "
                                                         << " 2"
                                                         << "0.99"
                                                         << "5"
                                                         << "40.99";
        // Read leniently, "1 000" is 1000, so 15 + 1000 + 5 + 20 = 1040.
        QTest::newRow("price per unit with a blank inside") << "10"
                                                            << "1.5"
                                                            << "2"
                                                            << "1 000"
                                                            << "5"
                                                            << "1040";
        // Strict reading accepts E notation: 1000 × 1.5 + 0.99 + 5 + 1000 × 2 = 3505.99.
        QTest::newRow("E notation") << "1e3"
                                    << "1.5"
                                    << "2"
                                    << "0.99"
                                    << "5"
                                    << "3505.99";
        // 1e10 × 1e10 = 1e20, with the empty lenient fields counting as 0; it is written "1E+20".
        QTest::newRow("large") << "1e10"
                               << "1e10"
                               << "0"
                               << ""
                               << ""
                               << "1E+20";
        // Unrounded, 0.30000000000000004 + 5E-16 would write as 0.300000000000001.
        QTest::newRow("0.1 x 3 and a tiny price per unit") << "3"
                                                           << "0.1"
                                                           << "0"
                                                           << "0.0000000000000005"
                                                           << ""
                                                           << "0.3";
        // With every product zero, the cost is the shop cost alone.
        QTest::newRow("only the shop cost") << "0"
                                            << "0"
                                            << "0"
                                            << ""
                                            << "7.25"
                                            << "7.25";
    }
    // Every row here must succeed with an empty problem. The value is compared through numberText,
    // so differences beyond 15 digits cannot fail these rows; productsAreRoundedBeforeTheSums
    // checks the exact bits.
    void placeCostText() {
        QFETCH(QString, Text3);
        QFETCH(QString, Text4);
        QFETCH(QString, Label13);
        QFETCH(QString, Text2);
        QFETCH(QString, shopCost);
        QFETCH(QString, expected);
        const PlaceCost cost = placeCost({Text3, Text4, Label13, Text2, shopCost});
        QCOMPARE(cost.problem, QString());
        QCOMPARE(plotvane::numberText(cost.value), expected);
    }

    // Each product is rounded to 15 significant digits before it is added; the sums are not rounded.
    void productsAreRoundedBeforeTheSums() {
        // 3 x 0.1 is 0.30000000000000004 in double; rounded it is 0.3.
        QVERIFY(3 * 0.1 != 0.3);
        // Only the packaging product Text3 × Text4 is non-zero; rounded, it is exactly 0.3.
        COMPARE_EXACTLY(placeCost({"3", "0.1", "0", "", ""}).value, 0.3);
        // The copies product Text3 × Label13 is rounded the same way.
        COMPARE_EXACTLY(placeCost({"3", "0", "0.1", "", ""}).value, 0.3);
        // Two rounded products, 0.3 + 0.3, give exactly the double 0.6.
        COMPARE_EXACTLY(placeCost({"3", "0.1", "0.1", "", ""}).value, 0.6);
        // The sums themselves keep every digit: 0.1 + 0.2 stays 0.30000000000000004.
        COMPARE_EXACTLY(placeCost({"0", "0", "0", "0.1", "0.2"}).value, 0.1 + 0.2);
        // Confirms that the sum just checked really differs from 0.3, so that check proves the sum
        // was not rounded.
        QVERIFY(0.1 + 0.2 != 0.3);
    }

    // Only the first failing strict field is reported, in the order quantity, price per package,
    // copies. A non-number quotes the text, or says "nothing" when it is empty. Any field read as
    // infinity is too large. A product that overflows, or that becomes infinite when rounded,
    // names both of its factors. When the sum overflows, the problem names its largest part.
    void placeCostProblems_data() {
        QTest::addColumn<QString>("Text3");
        QTest::addColumn<QString>("Text4");
        QTest::addColumn<QString>("Label13");
        QTest::addColumn<QString>("Text2");
        QTest::addColumn<QString>("shopCost");
        QTest::addColumn<QString>("problem");
        QTest::newRow("quantity not a number") << "abc"
                                               << "1.5"
                                               << "2"
                                               << "0.99"
                                               << "5"
                                               << "The quantity of packaging must be a number (you entered \"abc\").";
        // Here the quantity is empty, and the problem says "you entered nothing" instead of
        // quoting an empty string.
        QTest::newRow("as the window opens") << ""
                                             << ""
                                             << "0"
                                             << ""
                                             << ""
                                             << "The quantity of packaging must be a number (you entered nothing).";
        QTest::newRow("price per package with a dollar sign")
            << "10"
            << "$1.50"
            << "2"
            << "0.99"
            << "5"
            << "The price per package must be a number (you entered \"$1.50\").";
        QTest::newRow("price per package 5.5.5") << "10"
                                                 << "5.5.5"
                                                 << "2"
                                                 << "0.99"
                                                 << "5"
                                                 << "The price per package must be a number (you entered \"5.5.5\").";
        QTest::newRow("copies not a number")
            << "10"
            << "1.5"
            << "lots"
            << "0.99"
            << "5"
            << "The number of copies for this place must be a number (you entered \"lots\").";
        // All three strict fields are bad, but only the quantity is reported.
        QTest::newRow("quantity reported first") << "x"
                                                 << "y"
                                                 << "z"
                                                 << ""
                                                 << ""
                                                 << "The quantity of packaging must be a number (you entered \"x\").";
        QTest::newRow("quantity beyond the range")
            << "1e999"
            << "1.5"
            << "2"
            << ""
            << ""
            << "The quantity of packaging is too large to calculate with (you entered \"1e999\").";
        // Text2 is read leniently, yet "1e999" still reads as infinity and is refused.
        QTest::newRow("price per unit beyond the range")
            << "10"
            << "1.5"
            << "2"
            << "1e999"
            << "5"
            << "The price per unit of the medium is too large to calculate with (you entered \"1e999\").";
        QTest::newRow("shop cost beyond the range")
            << "10"
            << "1.5"
            << "2"
            << "0.99"
            << "-1e999"
            << "The shop cost is too large to calculate with (you entered \"-1e999\").";
        QTest::newRow("packaging cost overflows")
            << "1e200"
            << "1e200"
            << "0"
            << ""
            << ""
            << "The quantity of packaging times the price per package is too large to calculate with (you entered "
               "\"1e200\" and \"1e200\").";
        // The product 1.7976931348623157e308 × 1 is finite, but rounding it to 15 digits leaves
        // the range, as in roundingTo15Digits. So it counts as overflowing.
        QTest::newRow("packaging cost rounds beyond the range")
            << "1.7976931348623157e308"
            << "1"
            << "0"
            << ""
            << ""
            << "The quantity of packaging times the price per package is too large to calculate with (you entered "
               "\"1.7976931348623157e308\" and \"1\").";
        // Text4 is 0, so the packaging product is 0. The copies product, 1e200 × -1e200, is the
        // one that overflows; negative infinity counts as too large too.
        QTest::newRow("copies term overflows")
            << "1e200"
            << "0"
            << "-1e200"
            << ""
            << ""
            << "The quantity of packaging times the number of copies for this place is too large to calculate with "
               "(you entered \"1e200\" and \"-1e200\").";
        // Each part is finite, but 1.5e308 + 9e307 = 2.4e308 is above the largest double. The sum
        // is blamed on its largest part, the price per unit.
        QTest::newRow("sum overflows")
            << "1"
            << "1"
            << "0"
            << "1.5e308"
            << "9e307"
            << "The cost for each place is too large to calculate with; its largest part is the price per unit of "
               "the medium (you entered \"1.5e308\").";
        // The packaging product 1.2e308 and the copies product 1e308 are each finite, but their
        // sum overflows. The larger one is named together with both of its factors.
        QTest::newRow("sum overflows, largest part a product")
            << "1e154"
            << "1.2e154"
            << "1e154"
            << ""
            << ""
            << "The cost for each place is too large to calculate with; its largest part is the quantity of "
               "packaging times the price per package (you entered \"1e154\" and \"1.2e154\").";
    }
    // Only the problem text is compared; the value is not checked when there is a problem.
    void placeCostProblems() {
        QFETCH(QString, Text3);
        QFETCH(QString, Text4);
        QFETCH(QString, Label13);
        QFETCH(QString, Text2);
        QFETCH(QString, shopCost);
        QFETCH(QString, problem);
        QCOMPARE(placeCost({Text3, Text4, Label13, Text2, shopCost}).problem, problem);
    }

    // composeDistributionReport takes the input, the author's name and a cost already worked out,
    // and is compared with stored text. 40.99 is the cost from placeCostText's worked example,
    // which has the same Text2, Text3, Text4 and Label13 and a shop cost of 5.
    void composesTheReport_data() {
        QTest::addColumn<DistributionReportInput>("input");
        QTest::addColumn<QString>("author");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("expected");
        DistributionReportInput example;
        example.Combo1 = QStringLiteral("CD");
        example.Text1 = QStringLiteral("10");
        example.Text2 = QStringLiteral("0.99");
        example.Text3 = QStringLiteral("10");
        example.Text4 = QStringLiteral("1.5");
        // The description uses CR LF line breaks, the same separator on which valuesGoInAsTyped
        // splits the report.
        example.RichTextBox1 = QStringLiteral("Two shops in town:\r\nGames Corner and\r\nthe market stall");
        example.Label13 = QStringLiteral("2");
        example.Text5 = QStringLiteral("$12.50");
        example.Text6 = QStringLiteral("Games Corner");
        QTest::newRow("worked example") << example << QStringLiteral("Ann Author") << 40.99 << golden("example.txt");
        DistributionReportInput untouched;
        // The strict fields hold zeros and Text5 only a dollar sign; the author is a null QString
        // and the cost is 0.
        untouched.Text1 = untouched.Text3 = untouched.Label13 = QStringLiteral("0");
        untouched.Text4 = QStringLiteral("0");
        untouched.Text5 = QStringLiteral("$");
        QTest::newRow("nothing typed, no name") << untouched << QString() << 0.0 << golden("empty.txt");
    }
    void composesTheReport() {
        QFETCH(DistributionReportInput, input);
        QFETCH(QString, author);
        QFETCH(double, cost);
        QFETCH(QString, expected);
        QCOMPARE(composeDistributionReport(input, author, cost), expected);
    }

    // Values go in as typed: a price per unit with its own dollar sign shows two, the medium appears twice, and the
    // cost is the only number the report writes itself.
    void valuesGoInAsTyped() {
        // Only a few fields are set, and Text1 holds words instead of a number.
        DistributionReportInput input;
        input.Combo1 = QStringLiteral("Zip Drives");
        input.Text1 = QStringLiteral("a few");
        input.Text2 = QStringLiteral("$0.99");
        input.Text5 = QStringLiteral("$ ");
        const QStringList lines =
            composeDistributionReport(input, QStringLiteral("Bo"), 1234567890123456.0).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines.at(4), QStringLiteral("Distribution Medium: Zip Drives"));
        QCOMPARE(lines.at(6), QStringLiteral("Quantity for Initial Distribution: a few"));
        // The medium is repeated after "Price Per", and a dollar sign is put before Text2 as
        // typed, so "$0.99" shows two dollar signs.
        QCOMPARE(lines.at(8), QStringLiteral("Price Per Zip Drives: $$0.99"));
        // Text5 is shown exactly as typed, trailing blank included.
        QCOMPARE(lines.at(18), QStringLiteral("The price of your game: $ "));
        // The cost is written by the numberText rules after a dollar sign, so 16 digits come out
        // in E notation.
        QCOMPARE(
            lines.at(22),
            QStringLiteral("Cost for each place that your going to distribute your game to: $1.23456789012346E+15"));
    }
};

// Builds a main that runs every private slot without a GUI application. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(DistributionReportTest)
#include "tst_distributionreport.moc"
