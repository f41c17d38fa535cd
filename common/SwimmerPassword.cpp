#include "SwimmerPassword.h"

#include "Messages.h"
#include "Settings.h"
#include "Text.h"

#include <array>

namespace {

// The conversion's constants: the stored digit at position i is the typed digit at
// position order[i], advanced by shift[i] modulo 10.
struct Scramble {
    std::array<int, 4> order; // 0-based source positions, a permutation of 0..3
    std::array<int, 4> shift;
};

// The settings give the constants in their shape (a permutation, four digits).
Scramble scramble()
{
    const QString order = Settings::swimmerPasswordOrder();
    const QString shift = Settings::swimmerPasswordShift();
    Scramble s{};
    for (int i = 0; i < 4; ++i) {
        s.order[i] = order[i].unicode() - '1';
        s.shift[i] = shift[i].unicode() - '0';
    }
    return s;
}

int digit(const QString& s, int i) { return s[i].unicode() - '0'; }

} // namespace

QString swimmerPasswordLengthWarning()
{
    return QStringLiteral(" 入力されたＰＡＳＳＷＯＲＤ に誤り(桁数）があります。");
}

QString swimmerPasswordDigitWarning()
{
    return QStringLiteral(" 入力されたＰＡＳＳＷＯＲＤ に誤り(数字ではない文字を使用）があります。");
}

Outcome ConvertSwimmerPassword(const QString& mode, QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    if (value.size() < 4) {
        value = QStringLiteral("1");
        return warningRefusal(swimmerPasswordLengthWarning());
    }
    if (!Text::isDigits(value.left(4))) {
        value = QStringLiteral("1");
        return warningRefusal(swimmerPasswordDigitWarning());
    }
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        return std::nullopt;

    const Scramble s = scramble();
    QString out(4, QLatin1Char('0'));
    for (int i = 0; i < 4; ++i) {
        if (mode == QLatin1String("1"))
            out[i] = QChar('0' + (digit(value, s.order[i]) + s.shift[i]) % 10);
        else
            out[s.order[i]] = QChar('0' + (digit(value, i) + 10 - s.shift[i]) % 10);
    }
    value = out;
    return std::nullopt;
}
