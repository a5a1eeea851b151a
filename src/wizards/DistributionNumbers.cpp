/*
 * Turns the report's typed fields into doubles and doubles back into text. Both readers map the
 * text to ASCII, let numberRun() find the longest leading number and let valueOf() convert it in
 * the C locale. lenientNumber() first drops blanks anywhere and takes whatever prefix fits, while
 * strictNumber() trims blanks at the ends and demands that the number covers the rest.
 * numberText() writes 15 significant digits and roundTo15Digits() reads that text back.
 * stepCount() and placeCost() combine these and turn each failure into a sentence naming the field
 * as the user knows it.
 */
#include "wizards/DistributionNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace plotvane {

namespace {

// The text as ASCII; any other character becomes one that no number contains, so reading stops there.
std::string ascii(const QString& text) {
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (const QChar c : text)
        bytes.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    return bytes;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the longest leading run of `s` that is a number: an optional sign, digits with at most one decimal
// point, and an exponent when one is complete. 0 when the run holds no digit.
size_t numberRun(std::string_view s) {
    // A leading sign is taken before the digit scan; a sign with no digit after it leaves digits
    // false and gives 0.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // "-.5" gives 3 because a digit follows the point; "." and "+" give 0.
    if (!digits)
        return 0;
    // The exponent joins the run only when a digit follows the "e" and its optional sign: "1.5E3x"
    // gives 5, while "2e" and "1e+" give 1, so the value is just 2 or 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t end = j;
        while (end < s.size() && isDigit(s[end]))
            ++end;
        if (end > j)
            i = end;
    }
    return i;
}

// The value of a run found by numberRun(), with "." as the decimal point whatever the process's locale is;
// infinite beyond the range of doubles.
double valueOf(std::string_view run) {
    // Created on the first call and reused for every later one; the C locale keeps "." as the
    // decimal point even where the process locale uses a comma.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // strtod_l needs a terminated string, and the view points into a larger buffer, so the run is
    // copied.
    const std::string terminated(run);
    return strtod_l(terminated.c_str(), nullptr, cLocale);
}

QString capitalised(const QString& text) {
    // Only the first character changes, so "the shop cost" becomes "The shop cost"; an empty text
    // stays empty.
    return text.left(1).toUpper() + text.mid(1);
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One of the fields the cost is computed from: what the user calls it and what they typed.
struct Field {
    QString name;
    QString typed;
};

QString entered(const Field& field) {
    return field.typed.isEmpty() ? QStringLiteral("you entered nothing")
                                 : QStringLiteral("you entered ") + quoted(field.typed);
}

QString notANumber(const Field& field) {
    return capitalised(field.name) + QStringLiteral(" must be a number (") + entered(field) + QStringLiteral(").");
}

// A part of the cost: one field, or the product of two.
struct Term {
    double value;
    Field field;
    std::optional<Field> times;

    QString describe() const { return times ? field.name + QStringLiteral(" times ") + times->name : field.name; }
    QString typed() const {
        if (!times)
            return entered(field);
        return QStringLiteral("you entered ") + quoted(field.typed) + QStringLiteral(" and ") + quoted(times->typed);
    }
};

QString tooLarge(const Term& term) {
    return capitalised(term.describe()) + QStringLiteral(" is too large to calculate with (") + term.typed() +
           QStringLiteral(").");
}

} // namespace

double lenientNumber(const QString& text) {
    std::string kept;
    // Only these three blanks are dropped; any other character, a carriage return included, ends
    // the run where it stands.
    for (const char c : ascii(text)) {
        if (c != ' ' && c != '\t' && c != '\n')
            kept.push_back(c);
    }
    const size_t run = numberRun(kept);
    return run == 0 ? 0.0 : valueOf(std::string_view(kept).substr(0, run));
}

std::optional<double> strictNumber(const QString& text) {
    const std::string bytes = ascii(text);
    std::string_view rest = bytes;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!rest.empty() && blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back()))
        rest.remove_suffix(1);
    // The run must cover the whole trimmed text: "1e" gives a run of 1 against a size of 2 and is
    // refused, as is "12.5kg". A line feed is not trimmed, so it also makes the text no number.
    if (rest.empty() || numberRun(rest) != rest.size())
        return std::nullopt;
    return valueOf(rest);
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // "-d.ddddddddddddddde+XX": the value rounded to 15 significant digits, and its decimal exponent.
    std::array<char, 32> buffer{};
    // Precision 14 in scientific form gives one digit before the point and 14 after it, 15
    // significant digits in all; the sign is added back later from value.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                       std::chars_format::scientific, 14);
    const std::string_view scientific(buffer.data(), size_t(written.ptr - buffer.data()));
    const size_t e = scientific.find('e');
    std::string digits = std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, e - 2));
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' stays and is parsed.
    const std::string_view exponentText = scientific.substr(e + (scientific[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Trailing zeros go, but one digit stays: for 1234.5 the digits "123450000000000" become
    // "12345", with count 5 and exponent 3.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = int(digits.size());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= 0 && exponent < 15) { // whole part of at most 15 digits
        // 1500 has digits "15" and exponent 3, so it is padded to "1500"; 1234.5 has count 5, more
        // than 4, so the point goes after four digits.
        if (count <= exponent + 1) {
            text += digits + std::string(size_t(exponent + 1 - count), '0');
        } else {
            text += digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
        }
    } else if (exponent < 0 && count - exponent - 1 <= 15) { // at most 15 digits after the point
        // 0.00125 has digits "125" and exponent -3, so 3 + 3 - 1 = 5 digits after the point: "0."
        // + "00" + "125".
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        // 1.5e-16 would need 17 digits after the point, so it becomes "1.5E-16"; 1e15 has exponent
        // 15 and becomes "1E+15".
        text += digits.substr(0, 1);
        if (count > 1)
            text += '.' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    }
    return QString::fromLatin1(text);
}

double roundTo15Digits(double value) {
    if (!std::isfinite(value))
        return value;
    // 0.1 + 0.2 is 0.30000000000000004; its text "0.3" reads back as 0.3. E notation reads back
    // too, because numberRun accepts the exponent.
    return lenientNumber(numberText(value));
}

CountStep stepCount(const QString& caption, int step, const QString& what) {
    const QString reads =
        caption.isEmpty() ? QStringLiteral("it is empty") : QStringLiteral("it reads ") + quoted(caption);
    // Strict reading allows blanks around the number, so " 5 " steps up to "6" and "1.5" to "2.5";
    // an empty caption gets the "it is empty" message.
    const std::optional<double> value = strictNumber(caption);
    if (!value) {
        return {{},
                capitalised(what) + QStringLiteral(" cannot be stepped because it is not a number (") + reads +
                    QStringLiteral("). Use Quick Change to enter a number.")};
    }
    const double stepped = *value + step;
    // Adding 1 or -1 to a finite double cannot overflow, so this only catches captions such as
    // "1e400" that already read as an infinity.
    if (!std::isfinite(stepped)) {
        return {{},
                capitalised(what) + QStringLiteral(" cannot be stepped because it is too large (") + reads +
                    QStringLiteral("). Use Quick Change to enter a smaller number.")};
    }
    return {numberText(stepped), {}};
}

PlaceCost placeCost(const PlaceCostInput& input) {
    // The names complete the messages, for example "The quantity of packaging must be a number
    // (you entered "ten")."
    const Field quantity{QStringLiteral("the quantity of packaging"), input.Text3};
    const Field pricePerPackage{QStringLiteral("the price per package"), input.Text4};
    const Field copies{QStringLiteral("the number of copies for this place"), input.Label13};
    const Field pricePerUnit{QStringLiteral("the price per unit of the medium"), input.Text2};
    const Field shopCost{QStringLiteral("the shop cost"), input.shopCost};

    std::array<double, 5> values{};
    const std::array<const Field*, 5> fields = {&quantity, &pricePerPackage, &copies, &pricePerUnit, &shopCost};
    // The three strict fields are read in order and the first that fails is reported. The two
    // lenient ones cannot fail, because text without a number reads as 0.
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = strictNumber(fields[i]->typed);
        if (!value)
            return {0, notANumber(*fields[i])};
        values[i] = *value;
    }
    values[3] = lenientNumber(pricePerUnit.typed);
    values[4] = lenientNumber(shopCost.typed);
    // Either reading gives an infinity beyond the range of doubles, so all five values are
    // checked, each named as a single field.
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            return {0, tooLarge(Term{values[i], *fields[i], std::nullopt})};
    }
    const auto [q, p, c, m, s] = values;

    // Both products are rounded before they are checked. Rounding can push a product just below
    // the end of the range to an infinity, which the next loop catches.
    const Term terms[] = {
        {roundTo15Digits(q * p), quantity, pricePerPackage},
        {m, pricePerUnit, std::nullopt},
        {s, shopCost, std::nullopt},
        {roundTo15Digits(q * c), quantity, copies},
    };
    for (const Term& term : terms) {
        if (!std::isfinite(term.value))
            return {0, tooLarge(term)};
    }
    // Quantity 10, price per package 2.5, copies 3, price per unit 4 and shop cost "$5" (read as
    // 0) give ((25 + 4) + 0) + 30 = 59.
    const double cost = ((terms[0].value + terms[1].value) + terms[2].value) + terms[3].value;
    // Every term is finite here, so only the sum has overflowed; the message names the term of
    // largest magnitude, the first of equal ones.
    if (!std::isfinite(cost)) {
        const Term* largest = &terms[0];
        for (const Term& term : terms) {
            if (std::fabs(term.value) > std::fabs(largest->value))
                largest = &term;
        }
        return {0, QStringLiteral("The cost for each place is too large to calculate with; its largest part is ") +
                       largest->describe() + QStringLiteral(" (") + largest->typed() + QStringLiteral(").")};
    }
    return {cost, {}};
}

} // namespace plotvane
