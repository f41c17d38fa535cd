#include "FeeSettings.h"

#include "Database.h"
#include "EntryLimit.h"
#include "TeamFilter.h"
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The rowid of the row the fee screen edits (the row the load shows), or none.
std::optional<qlonglong> rowOfLoadedTeam(Db& db, const QString& no)
{
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), no);
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("r")).toLongLong();
}

// The text an amount is read from: full-width digits and signs as their
// half-width twins, without blanks, a "," between two digits of the whole part
// (a thousands separator) dropped.
QString amountText(const QString& text)
{
    QString s;
    for (QChar c : Text::toHalfWidth(text))
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1Char('&')))
        return s;
    qsizetype i = s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (i < s.size()) {
        if (isDigit(s[i]))
            ++i;
        else if (s[i] == QLatin1Char(',') && i > 0 && isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1]))
            s.remove(i, 1);
        else
            break;
    }
    return s;
}

// The fee fields of 登録団体情報 the screen shows, each with its box's length and
// the name the screen gives it.
struct FeeField {
    const char16_t* field;
    int length;
    const char16_t* shownAs;
    QString FeeScreenValues::*value;
};
const FeeField kFeeFields[] = {
    {u"団体費用", FeeSettings::TeamFeeLength, u"団体登録費", &FeeScreenValues::teamFee},
    {u"学登録費", FeeSettings::FeeLength, u"幼小 登録費", &FeeScreenValues::feeElementary},
    {u"中登録費", FeeSettings::FeeLength, u"中学 登録費", &FeeScreenValues::feeJuniorHigh},
    {u"高登録費", FeeSettings::FeeLength, u"高校 登録費", &FeeScreenValues::feeHighSchool},
    {u"専登録費", FeeSettings::FeeLength, u"高専 登録費", &FeeScreenValues::feeTechCollege},
    {u"大登録費", FeeSettings::FeeLength, u"大学 登録費", &FeeScreenValues::feeUniversity},
    {u"般登録費", FeeSettings::FeeLength, u"一般 登録費", &FeeScreenValues::feeGeneral},
    {u"大参加費", FeeSettings::FeeLength, u"エントリー金額 団体参加費", &FeeScreenValues::entryFeeTeam},
    {u"個参加費", FeeSettings::FeeLength, u"エントリー金額 個人参加費", &FeeScreenValues::entryFeeIndividual},
    {u"Ｒ参加費", FeeSettings::FeeLength, u"エントリー金額 リレー参加費", &FeeScreenValues::entryFeeRelay},
};

// A stored fee as the screen shows it: empty for Null, else its plain amount when
// the stored text is an amount as a whole that the box holds; otherwise none (the
// box shows no value).
std::optional<QString> feeShown(const Query& q, const FeeField& fee)
{
    const QString field = QString::fromUtf16(fee.field);
    if (q.isNull(field))
        return QString();
    const std::optional<QString> amount = KANECHG1::WholeAmount(Text::trim(q.text(field)));
    if (!amount || amount->size() > fee.length)
        return std::nullopt;
    return amount;
}

} // namespace

namespace KANECHG1 {

std::optional<QString> NormalizeAmount(const QString& text)
{
    // Full-width digits and signs (an input method in full-width mode types them)
    // are read as their half-width twins. Blanks count nowhere; a "," between two
    // digits of the whole part is a thousands separator. What remains is read as
    // BASIC's Val reads it, except that an amount is never hexadecimal or octal
    // ("&H", "&O").
    const QString s = amountText(text);
    if (s.startsWith(QLatin1Char('&')))
        return QStringLiteral("0");
    const double v = Text::val(s);
    if (!std::isfinite(v))
        return std::nullopt;
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return QString::fromLatin1(buf);
}

std::optional<QString> WholeAmount(const QString& text)
{
    const QString s = amountText(text);
    if (s.isEmpty())
        return QStringLiteral("0");
    if (s.startsWith(QLatin1Char('&')) || !Text::number(s))
        return std::nullopt;
    return NormalizeAmount(text);
}

} // namespace KANECHG1

namespace FeeSettings {

int EntryLimitIndexOf(const QString& stored)
{
    return EntryLimitOf(stored) - 1;
}

Loaded Load(const QString& teamNo)
{
    Loaded r;
    try {
        Db db(DbFile::Main);
        const auto row = rowOfLoadedTeam(db, teamNo);
        if (!row)
            return r;
        Query q(db, QStringLiteral("SELECT * FROM 登録団体情報 WHERE rowid = :r"));
        q.bind(QStringLiteral(":r"), *row);
        q.exec();
        if (!q.next())
            return r;
        r.found = true;
        FeeScreenValues& v = r.values;
        for (const FeeField& fee : kFeeFields) {
            if (const std::optional<QString> shown = feeShown(q, fee)) {
                v.*fee.value = *shown;
                continue;
            }
            const QString field = QString::fromUtf16(fee.field);
            v.keptAsStored << field;
            r.unshown << QStringLiteral("%1「%2」").arg(QString::fromUtf16(fee.shownAs), q.text(field));
        }
        v.competitionNo = q.text(QStringLiteral("大会番号"));
        const QString limit = q.text(QStringLiteral("エ制限数"));
        v.entryLimitIndex = EntryLimitIndexOf(limit);
        if (!ReadEntryLimit(limit)) {
            v.keptAsStored << QStringLiteral("エ制限数");
            r.unreadLimit = limit;
        }
        v.shortCourse = q.text(QStringLiteral("エ長短種")) == QLatin1String("2");
        const QString source = q.text(QStringLiteral("エ使用種"));
        v.timeSourceIndex = source == QLatin1String("2") ? 1 : source == QLatin1String("3") ? 2 : 0;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FeeSettings::Load"));
    }
    return r;
}

namespace {

QString unshownFees(const QStringList& unshown)
{
    return QStringLiteral("登録団体情報に保存されている次の値は、この画面の欄に表示できないため、空欄にしています。\r\n"
                          "欄に入力しない限り、登録設定を押しても保存されている値のまま残ります。正しい金額を入力してください。") +
           QStringLiteral("\r\n") + unshown.join(QStringLiteral("\r\n"));
}

} // namespace

QString UnshownNotice(const QStringList& unshown, const std::optional<QString>& unreadLimit)
{
    QStringList parts;
    if (unreadLimit)
        parts << QStringLiteral("登録団体情報に保存されているエントリー制限「%1」は 1 から 9 の数として読めないため、"
                                "２として表示しています。\r\n"
                                "選び直さない限り、登録設定を押しても保存されている値のまま残ります。")
                     .arg(*unreadLimit);
    if (!unshown.isEmpty())
        parts << unshownFees(unshown);
    return parts.join(QStringLiteral("\r\n\r\n"));
}

std::optional<QString> Save(const QString& teamNo, const FeeScreenValues& v)
{
    // A fee as stored: trimmed, a full-width digit as its half-width twin, so that
    // an amount still in its box at the save is read as the number it shows.
    const auto fee = [](const QString& text) { return Text::trim(Text::toHalfWidth(text)); };
    const QString timeSource = QString::number(v.timeSourceIndex + 1);
    // The fields written, by fixed names: a fee kept as stored is not among them.
    QString set = QStringLiteral("大会番号 = :competitionNo, エ長短種 = :course, エ使用種 = :timeSource");
    QVariantMap values{{QStringLiteral(":competitionNo"), Text::trim(v.competitionNo)},
                       {QStringLiteral(":course"), v.shortCourse ? QStringLiteral("2") : QStringLiteral("1")},
                       {QStringLiteral(":timeSource"), timeSource}};
    if (!v.keptAsStored.contains(QStringLiteral("エ制限数"))) {
        set += QStringLiteral(", エ制限数 = :entryLimit");
        values.insert(QStringLiteral(":entryLimit"), QString::number(v.entryLimitIndex + 1));
    }
    int k = 0;
    for (const FeeField& f : kFeeFields) {
        const QString field = QString::fromUtf16(f.field);
        const QString name = QStringLiteral(":fee%1").arg(k++);
        if (v.keptAsStored.contains(field))
            continue;
        set += QStringLiteral(", ") + field + QStringLiteral(" = ") + name;
        values.insert(name, fee(v.*f.value));
    }
    try {
        Db db(DbFile::Main);
        const auto row = rowOfLoadedTeam(db, teamNo);
        if (!row)
            return std::nullopt;
        values.insert(QStringLiteral(":r"), *row);
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET ") + set + QStringLiteral(" WHERE rowid = :r"), values);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FeeSettings::Save"));
    }
    return timeSource;
}

} // namespace FeeSettings
