/*
 * Converts project-file values between text and typed values. Integers may carry a sign and be
 * decimal or $ / 0x hexadecimal, booleans are words or numbers, colours are names from a fixed
 * table or integers, and rectangles are four comma-separated numbers. Parsers give nullopt, or
 * false for booleans, on text they do not accept.
 */
#include "project/valuesyntax.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <utility>

namespace vistarel::project {

namespace {

struct NamedColour
{
    const char* name;
    Colour value;
};

// Lookups in both directions scan in table order and take the first match.
constexpr std::array<NamedColour, 20> kNamedColours = {{
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080},   {"clNavy", 0x800000},   {"clPurple", 0x800080},
    {"clTeal", 0x808000},    {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},     {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},   {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},
}};

// The bound is checked after each digit, so a value over limit stops at once without overflowing
// the 64-bit accumulator. A character that is not a digit of the base maps to 99 and fails, and
// empty text fails too.
std::optional<std::uint64_t> parseDigits(QStringView digits, int base, std::uint64_t limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int d = (c >= u'0' && c <= u'9')   ? c.unicode() - u'0'
                      : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                      : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                                 : 99;
        if (d >= base)
            return std::nullopt;
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> parseProjectInteger(const QString& text)
{
    QStringView rest(text);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    // Hex text is read as up to 32 raw bits and taken as signed, so $FFFFFFFF gives -1. A leading
    // minus negates in unsigned arithmetic: -$1 gives -1.
    if (rest.startsWith(u'$') || rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        const auto bits = parseDigits(rest.sliced(rest.front() == u'$' ? 1 : 2), 16, 0xFFFFFFFFu);
        if (!bits)
            return std::nullopt;
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value))
                        : value;
    }
    // Negative decimals allow one more in magnitude, so -2147483648 parses; it is negated in 64
    // bits before narrowing.
    const auto magnitude = parseDigits(rest, 10, negative ? 2147483648u : 2147483647u);
    if (!magnitude)
        return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude))
                    : static_cast<std::int32_t>(*magnitude);
}

bool parseProjectBoolean(const QString& text)
{
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text is read as a number, and nonzero means true; text such as "yes" is false.
    const auto number = parseProjectInteger(text);
    return number && *number != 0;
}

QString formatProjectBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<Colour> parseProjectColour(const QString& text)
{
    for (const NamedColour& named : kNamedColours) {
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    // A number goes through static_cast, so a negative value is converted to Colour rather than
    // rejected.
    if (const auto number = parseProjectInteger(text))
        return static_cast<Colour>(*number);
    return std::nullopt;
}

QString formatProjectColour(Colour value)
{
    for (const NamedColour& named : kNamedColours) {
        if (named.value == value)
            return QLatin1String(named.name);
    }
    // Values not in the table are written as $ followed by eight zero-padded uppercase hex digits.
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QRectF> parseProjectRect(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    // Zero or negative width or height is rejected, while x and y may be any finite number.
    if (!(values[2] > 0 && values[3] > 0))
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

QString formatProjectRect(const QRectF& rect)
{
    // 'g' with 17 digits reads back exactly; the shortest exact form is tried first so that
    // whole and simple numbers stay readable.
    const auto number = [](double v) {
        // Starting at 6 digits, 0.1 comes out as "0.1" rather than the 17-digit
        // "0.10000000000000001".
        for (int digits = 6; digits < 17; ++digits) {
            const QString text = QString::number(v, 'g', digits);
            if (text.toDouble() == v)
                return text;
        }
        return QString::number(v, 'g', 17);
    };
    return number(rect.x()) + u',' + number(rect.y()) + u',' + number(rect.width()) + u',' +
           number(rect.height());
}

} // namespace vistarel::project
