/*
 * Turns typed text into numbers and stored numbers back into text. A pattern decides first what
 * counts as a number, and only then does Qt convert it, so forms that Qt alone would accept, such
 * as exponents, are refused. Amounts too large for a double are kept as infinite long enough for
 * parseAmount to tell them from text that is no number.
 */
#include "app/core/utils/amount_text.h"

#include "app/core/services/translate.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace AmountText {

namespace {

// The trimmed text as a decimal number, however large: digits beyond a double's range read as
// infinite.
std::optional<double> decimal(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = text.trimmed();
    if (!number.match(t).hasMatch()) return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok && !std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parse(const QString& text) {
    const std::optional<double> value = decimal(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

TypedAmount parseAmount(const QString& text) {
    const std::optional<double> value = decimal(text);
    // Exactly 10000000 passes, while 10000001, its negative and an infinite value are refused as
    // beyond the ceiling.
    if (value && !(std::fabs(*value) <= kMaxAmount)) return {std::nullopt, true};
    return {value, false};
}

QString TypedAmount::refusal(const QString& fieldMessage) const {
    return beyondCeiling ? ceilingMessage() : fieldMessage;
}

QString ceilingMessage() {
    return i18n::tr("amount_too_large", {{"max", QString::number(kMaxAmount, 'f', 0)}});
}

std::optional<int> parseWhole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    // The pattern says nothing of size, so "3000000000" gets this far and is refused here.
    if (!ok) return std::nullopt;
    return value;
}

std::optional<int> parseWholeOr(const QString& text, int fallback) {
    if (text.trimmed().isEmpty()) return fallback;
    return parseWhole(text);
}

QString exact(double amount, int minDecimals) {
    if (!std::isfinite(amount)) return QString::number(amount);
    // The shortest fixed notation that reads back as the same double.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    QString out = QString::fromLatin1(buf, res.ptr - buf);
    if (minDecimals <= 0) return out;
    qsizetype point = out.indexOf(u'.');
    if (point < 0) {
        out += u'.';
        point = out.size() - 1;
    }
    const qsizetype decimals = out.size() - point - 1;
    // With minDecimals 2, "12.5" has one decimal and gains one zero, while "100" has become "100."
    // and gains two.
    if (decimals < minDecimals) out += QString(minDecimals - decimals, u'0');
    return out;
}

}  // namespace AmountText
