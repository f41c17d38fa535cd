#include "FeeSettings.h"

#include "Database.h"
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

// A stored fee as the screen shows it: empty for Null, else a plain amount; a
// number beyond any amount as stored, so that a save keeps it and leaving its box
// refuses it.
QString feeShown(const Query& q, const QString& field)
{
    if (q.isNull(field))
        return {};
    const QString stored = Text::trim(q.text(field));
    return KANECHG1::NormalizeAmount(stored).value_or(stored);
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
    QString s;
    for (QChar c : Text::toHalfWidth(text))
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1Char('&')))
        return QStringLiteral("0");
    qsizetype i = s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (i < s.size()) {
        if (isDigit(s[i]))
            ++i;
        else if (s[i] == QLatin1Char(',') && i > 0 && isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1]))
            s.remove(i, 1);
        else
            break;
    }
    const double v = Text::val(s);
    if (!std::isfinite(v))
        return std::nullopt;
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return QString::fromLatin1(buf);
}

} // namespace KANECHG1

namespace FeeSettings {

int EntryLimitIndexOf(const QString& stored)
{
    // Nothing stored (or 0, or no number) shows the default of two events; a
    // value this system never writes (below 0, above 9) shows the same.
    const std::optional<int> n = Text::wholeVal(stored, 1, 9);
    return n ? *n - 1 : 1;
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
        v.teamFee = feeShown(q, QStringLiteral("団体費用"));
        v.feeElementary = feeShown(q, QStringLiteral("学登録費"));
        v.feeJuniorHigh = feeShown(q, QStringLiteral("中登録費"));
        v.feeHighSchool = feeShown(q, QStringLiteral("高登録費"));
        v.feeTechCollege = feeShown(q, QStringLiteral("専登録費"));
        v.feeUniversity = feeShown(q, QStringLiteral("大登録費"));
        v.feeGeneral = feeShown(q, QStringLiteral("般登録費"));
        v.entryFeeTeam = feeShown(q, QStringLiteral("大参加費"));
        v.entryFeeIndividual = feeShown(q, QStringLiteral("個参加費"));
        v.entryFeeRelay = feeShown(q, QStringLiteral("Ｒ参加費"));
        v.competitionNo = q.text(QStringLiteral("大会番号"));
        v.entryLimitIndex = EntryLimitIndexOf(q.text(QStringLiteral("エ制限数")));
        v.shortCourse = q.text(QStringLiteral("エ長短種")) == QLatin1String("2");
        const QString source = q.text(QStringLiteral("エ使用種"));
        v.timeSourceIndex = source == QLatin1String("2") ? 1 : source == QLatin1String("3") ? 2 : 0;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FeeSettings::Load"));
    }
    return r;
}

std::optional<QString> Save(const QString& teamNo, const FeeScreenValues& v)
{
    // A fee as stored: trimmed, a full-width digit as its half-width twin, so that
    // an amount still in its box at the save is read as the number it shows.
    const auto fee = [](const QString& text) { return Text::trim(Text::toHalfWidth(text)); };
    const QString timeSource = QString::number(v.timeSourceIndex + 1);
    try {
        Db db(DbFile::Main);
        const auto row = rowOfLoadedTeam(db, teamNo);
        if (!row)
            return std::nullopt;
        db.execute(QStringLiteral(
                       "UPDATE 登録団体情報 SET 団体費用 = :teamFee, 学登録費 = :elementary, 中登録費 = :juniorHigh, "
                       "高登録費 = :highSchool, 専登録費 = :techCollege, 大登録費 = :university, 般登録費 = :general, "
                       "大会番号 = :competitionNo, エ制限数 = :entryLimit, 大参加費 = :feeTeam, "
                       "個参加費 = :feeIndividual, Ｒ参加費 = :feeRelay, エ長短種 = :course, エ使用種 = :timeSource "
                       "WHERE rowid = :r"),
                   {{QStringLiteral(":teamFee"), fee(v.teamFee)},
                    {QStringLiteral(":elementary"), fee(v.feeElementary)},
                    {QStringLiteral(":juniorHigh"), fee(v.feeJuniorHigh)},
                    {QStringLiteral(":highSchool"), fee(v.feeHighSchool)},
                    {QStringLiteral(":techCollege"), fee(v.feeTechCollege)},
                    {QStringLiteral(":university"), fee(v.feeUniversity)},
                    {QStringLiteral(":general"), fee(v.feeGeneral)},
                    {QStringLiteral(":competitionNo"), Text::trim(v.competitionNo)},
                    {QStringLiteral(":entryLimit"), QString::number(v.entryLimitIndex + 1)},
                    {QStringLiteral(":feeTeam"), fee(v.entryFeeTeam)},
                    {QStringLiteral(":feeIndividual"), fee(v.entryFeeIndividual)},
                    {QStringLiteral(":feeRelay"), fee(v.entryFeeRelay)},
                    {QStringLiteral(":course"), v.shortCourse ? QStringLiteral("2") : QStringLiteral("1")},
                    {QStringLiteral(":timeSource"), timeSource},
                    {QStringLiteral(":r"), *row}});
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FeeSettings::Save"));
    }
    return timeSource;
}

} // namespace FeeSettings
