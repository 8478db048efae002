#pragma once

#include <QString>

// Every number that reaches a file, a title or the status bar is written through these helpers,
// so that the same value always gives the same text.
namespace numtext {

// Shortest text that reads back to the same double, always with a decimal point: 20.0, 67.14.
QString real(double value);
// Exactly `places` decimals, rounded; a value that rounds to zero has no '-': 46.8428217.
QString fixed(double value, int places);
// Plain decimal with a leading '-' when negative.
QString integer(long long value);
// "True" / "False".
QString flag(bool value);

// Cut toward zero: 89.98 -> 89, -36.67 -> -36.
long long trunc(double value);
// Round the exact stored double to n decimal places, exact ties to even.
double round(double value, int places);
// Round to a whole number, ties to even: 180.5 -> 180, 181.5 -> 182.
long long roundToInt(double value);
// Modulo whose result takes the divisor's sign: ((x + 540) mod 360) - 180 lies in [-180, 180).
double mod(double value, double divisor);

} // namespace numtext

// A number that remembers whether it is an integer or a floating value, since the kind decides
// how it is written (12 versus 12.0).
class Number {
  public:
    constexpr Number() = default;
    static constexpr Number integer(long long v) { return Number(double(v), true); }
    static constexpr Number real(double v) { return Number(v, false); }

    constexpr double value() const { return m_value; }
    constexpr bool isInteger() const { return m_integer; }
    QString text() const;

    friend constexpr bool operator==(const Number &a, const Number &b) {
        return a.m_value == b.m_value && a.m_integer == b.m_integer;
    }
    friend constexpr bool operator!=(const Number &a, const Number &b) { return !(a == b); }

  private:
    constexpr Number(double v, bool isInt) : m_value(v), m_integer(isInt) {}
    double m_value = 0.0;
    bool m_integer = false;
};
