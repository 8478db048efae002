#include "base/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace numtext {

QString fixed(double value, int places) {
    QString text = QString::number(value, 'f', places);
    if (text.startsWith(QLatin1Char('-')) &&
        text.count(QLatin1Char('0')) == text.size() - (places > 0 ? 2 : 1))
        text.remove(0, 1);
    return text;
}

QString real(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // The shortest round-trip digits come from to_chars in scientific form; the layout below
    // writes them in fixed notation for exponents -4..15 and keeps the exponent otherwise.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = false;
    if (!sci.empty() && sci[0] == '-') {
        negative = true;
        sci.erase(0, 1);
    }
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out;
    if (exponent >= -4 && exponent < 16) {
        const int pointAt = exponent + 1; // digits before the decimal point
        if (pointAt <= 0) {
            out = "0." + std::string(-pointAt, '0') + digits;
        } else if (pointAt >= int(digits.size())) {
            out = digits + std::string(pointAt - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, pointAt) + "." + digits.substr(pointAt);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ebuf;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.c_str());
}

QString integer(long long value) {
    return QString::number(value);
}

QString flag(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

long long trunc(double value) {
    return static_cast<long long>(std::trunc(value));
}

double round(double value, int places) {
    if (!std::isfinite(value))
        return value;
    // to_chars with a precision rounds the exact binary value (ties to even), which is what
    // rounding "on the stored double" means; reading the digits back gives the nearest double.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, places);
    double out = 0.0;
    std::from_chars(buf, res.ptr, out);
    return out;
}

long long roundToInt(double value) {
    // nearbyint follows the default rounding mode, round-half-to-even.
    return static_cast<long long>(std::nearbyint(value));
}

double mod(double value, double divisor) {
    double m = std::fmod(value, divisor);
    if (m != 0.0) {
        if ((divisor < 0) != (m < 0))
            m += divisor;
    } else {
        m = std::copysign(0.0, divisor);
    }
    return m;
}

} // namespace numtext

QString Number::text() const {
    return m_integer ? numtext::integer(static_cast<long long>(m_value)) : numtext::real(m_value);
}
