#pragma once

#include <QString>

#include <optional>

namespace plotvane {

// The numbers of the distribution preparation report. The decimal point is always ".", whatever the user's locale;
// all arithmetic is in IEEE double.

// Lenient reading: spaces, tabs and line feeds are dropped wherever they stand; of the rest, the longest leading
// run of an optional sign, digits with at most one decimal point and an optional exponent ("1.5E3") is read, and
// reading stops at the first character that does not fit. A run without a digit reads as 0. So "12.50" is 12.5,
// "1 000" is 1000, "5.5.5" is 5.5, "1,5" is 1, "$5" and "" are 0. A run beyond the range of doubles reads as an
// infinity.
double lenientNumber(const QString& text);

// Strict reading: blanks before and after are ignored, and the rest must be one complete number (optional sign,
// digits with at most one decimal point, optional exponent). Nothing otherwise, the empty text included. No currency
// sign, thousands separator or other decimal separator is accepted. A number beyond the range of doubles reads as an
// infinity.
std::optional<double> strictNumber(const QString& text);

// Number text: at most 15 significant digits, no thousands separator, no trailing zeros after the decimal point and
// no point for whole values, "0." before a fraction, "-" before a negative value. A value is written with its digits
// in place as long as that takes at most 15 digits (whole values below 1E+15, fractions such as 0.000001234); beyond
// that in E notation with a signed exponent of at least two digits: "1E+15", "1.5E-16". `value` must be finite.
QString numberText(double value);

// `value` rounded to 15 significant digits: its number text read back by lenient reading. The result can exceed
// the range of doubles when `value` lies just below its end; a non-finite value stays as it is.
double roundTo15Digits(double value);

// A count stepped by a spin button: the caption after adding `step`, or a message for the user, who reads the count
// as `what` ("the quantity for initial distribution"), when the caption is not a number or too large to step.
struct CountStep {
    QString caption; // the new caption; unset when there is a problem
    QString problem; // empty when the count was stepped
};
CountStep stepCount(const QString& caption, int step, const QString& what);

// The per-place cost of a report, from the fields as the user typed them.
struct PlaceCostInput {
    QString Text3;    // quantity of packaging, read strictly
    QString Text4;    // price per package, read strictly
    QString Label13;  // copies for this place, read strictly
    QString Text2;    // price per unit of the medium, read leniently
    QString shopCost; // the answer to the shop-cost question, read leniently
};

struct PlaceCost {
    double value = 0;
    QString problem; // what to tell the user when no cost can be given; empty otherwise
};

// ((Text3 x Text4 + Text2) + shop cost) + Text3 x Label13, each product rounded to 15 significant digits before it
// is added, the sums added in this order without further rounding. A field that is not a number, or a value that
// leaves the range of doubles, gives a problem naming the field in the user's words and what was typed.
PlaceCost placeCost(const PlaceCostInput& input);

} // namespace plotvane
