/*
 * Moves an organisation's relay rows between the relay grid's texts and table リレーエントリー. Loading
 * turns stored codes into the grid's words through RelayCodes; checking and saving turn the words
 * back into codes. The save writes only after CheckRows passes, replacing the stored rows inside
 * one transaction. Every database step runs inside raisingAs, labelled with its function's name,
 * and the checks return refusals as values for the caller to show.
 */
#include "RelayEntries.h"

#include "Database.h"
#include "Messages.h"
#include "RelayCodes.h"
#include "RelayTimes.h"
#include "Text.h"

#include <QStringList>
#include <utility>

namespace RelayEntries {
namespace {

// Only the row writer uses this name; the SQL texts spell the table out themselves.
const QString kTable = QStringLiteral("リレーエントリー");

QString kindCode(const QString& kind) { return RelayCodes::code(RelayCodes::Column::Kind, kind); }
QString sexCode(const QString& sex) { return RelayCodes::code(RelayCodes::Column::Sex, sex); }
QString distanceCode(const QString& distance) { return RelayCodes::code(RelayCodes::Column::Distance, distance); }

bool blank(const QString& s) { return Text::trimHalf(s).isEmpty(); }

// An empty number is the empty text in the table, never Null: a null text would
// bind as Null and match no row.
QString stored(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

Outcome warning(const QString& text) { return warningRefusal(text); }

// The class when given: digits only, 1 to 100.
bool classAccepted(const QString& classCode)
{
    // The text is trimmed, then each character must be an ASCII digit, so signs and full-width
    // digits fail before toInt. "05" passes as 5, "0" and "101" fail, and an empty class passes.
    const QString c = Text::trimHalf(classCode);
    if (c.isEmpty())
        return true;
    for (QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    bool ok = false;
    const int v = c.toInt(&ok);
    return ok && v >= 1 && v <= 100;
}

} // namespace

QString compactTeamName(const QString& name)
{
    QString s = Text::trimHalf(name);
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s;
}

// Only a single digit left after trimming changes, so " 7 " gives "07". "10", "0" and " 12" come
// back untouched, blanks included.
QString paddedClass(const QString& classCode)
{
    const QString c = Text::trimHalf(classCode);
    if (c.size() == 1 && c[0] >= QLatin1Char('1') && c[0] <= QLatin1Char('9'))
        return QLatin1Char('0') + c;
    return classCode;
}

// Kind, sex and distance come back as words through RelayCodes::word; the other cells come back as
// stored, so a blank class or time saved as one blank reads back as " ".
std::vector<RelayGridRow> RelayLoad(const QString& teamNo)
{
    return raisingAs(QStringLiteral("RelayEntries::RelayLoad"), [&] {
        std::vector<RelayGridRow> rows;
        Db db;
        Query q(db, QStringLiteral("SELECT 種目区分, 団体性別, クラスCD, 距離, チーム名, 電光, 記録1 FROM リレーエントリー "
                                   "WHERE 団体番号 = :team ORDER BY rowid"));
        q.bind(QStringLiteral(":team"), stored(teamNo)).exec();
        while (q.next()) {
            RelayGridRow r;
            r.kind = RelayCodes::word(RelayCodes::Column::Kind, q.text(QStringLiteral("種目区分")));
            r.sex = RelayCodes::word(RelayCodes::Column::Sex, q.text(QStringLiteral("団体性別")));
            r.classCode = q.text(QStringLiteral("クラスCD"));
            r.distance = RelayCodes::word(RelayCodes::Column::Distance, q.text(QStringLiteral("距離")));
            r.teamName = q.text(QStringLiteral("チーム名"));
            r.boardName = q.text(QStringLiteral("電光"));
            r.time = q.text(QStringLiteral("記録1"));
            rows.push_back(std::move(r));
        }
        return rows;
    });
}

// Rows with kinds A, A, blank, A give count 2, a gap at row 3 and kindsBelow true; an empty grid
// leaves every flag false and count at 0.
SaveScope scopeOf(const std::vector<RelayGridRow>& rows)
{
    SaveScope s;
    bool gap = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool hasKind = !blank(rows[i].kind);
        if (hasKind)
            s.anyKind = true;
        if (i == 0)
            s.firstHasKind = hasKind;
        if (!gap && hasKind)
            ++s.count;
        else if (!hasKind)
            gap = true;
        else
            s.kindsBelow = true;
    }
    return s;
}

Refusal malformedTime() { return warningRefusal(QStringLiteral("タイム入力に間違いがあります。")); }

Refusal timeUnderLimit(const QString& limit)
{
    return warningRefusal(QStringLiteral("タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは  ") +
                          limit + QStringLiteral("  です。"));
}

Outcome CheckRows(const std::vector<RelayGridRow>& rows, int count, const QString& course)
{
    // Rows beyond the grid's size are never read, whatever count says.
    for (int i = 0; i < count && i < int(rows.size()); ++i) {
        const RelayGridRow& r = rows[size_t(i)];
        // A kind shown as stored (a code the table lacks) would be saved as none.
        if (kindCode(Text::trimHalf(r.kind)).isEmpty())
            return warning(QStringLiteral("種目区分を入力してください。"));
        if (sexCode(r.sex).isEmpty())
            return warning(QStringLiteral("団体性別を入力してください。"));
        if (!classAccepted(r.classCode))
            return warning(QStringLiteral("クラス入力に間違いがあります。"));
        if (distanceCode(r.distance).isEmpty())
            return warning(QStringLiteral("距離を入力してください。"));
        if (blank(r.teamName))
            return warning(QStringLiteral("チーム名を入力してください。"));
        // The limit counts characters after blanks are removed, and its refusal is shown as
        // information, not as a warning.
        if (compactTeamName(r.teamName).size() > 6)
            return Refusal{QStringLiteral("チーム名は 6文字 以内で入力してください。"), MsgBox::Information};
        if (blank(r.boardName))
            return warning(QStringLiteral("電光名を入力してください。"));
        // The time is normalised on a copy, and a true result from NormalizeRelayTime refuses it
        // as malformed; the limit is checked only for a non-blank time.
        QString time = r.time;
        if (NormalizeRelayTime(time))
            return malformedTime();
        if (!blank(time)) {
            const RelayLimitCheck limit = CheckRelayLimitTime(time, r.kind, r.sex, course, r.distance);
            if (limit.refused)
                return timeUnderLimit(limit.limit);
        }
    }
    return std::nullopt;
}

Outcome RelaySave(const QString& teamNo, const QString& competitionNo, const QString& course,
                  const std::vector<RelayGridRow>& rows, int count)
{
    if (Outcome refusal = CheckRows(rows, count, course))
        return refusal;
    raisingAs(QStringLiteral("RelayEntries::RelaySave"), [&] {
        Db db;
        Transaction tx(db);
        // Every row of the organisation is deleted, whatever its competition, before the grid's
        // rows go in with チーム番号 numbered j = 1 upward.
        db.execute(QStringLiteral("DELETE FROM リレーエントリー WHERE 団体番号 = :team"), {{QStringLiteral(":team"), stored(teamNo)}});
        RowWriter add = RowWriter::inserting(db, kTable,
                                             {QStringLiteral("大会コード"), QStringLiteral("団体番号"),
                                              QStringLiteral("チーム番号"), QStringLiteral("種目区分"),
                                              QStringLiteral("団体性別"), QStringLiteral("クラスCD"),
                                              QStringLiteral("距離"), QStringLiteral("チーム名"),
                                              QStringLiteral("電光"), QStringLiteral("記録1")});
        for (int j = 1; j <= count && j <= int(rows.size()); ++j) {
            const RelayGridRow& r = rows[size_t(j - 1)];
            // A blank class or a blank time is stored as one blank, not as the empty text.
            const QString classCode = blank(r.classCode) ? QStringLiteral(" ") : paddedClass(r.classCode);
            QString time = r.time;
            NormalizeRelayTime(time);   // accepted by CheckRows
            if (blank(time))
                time = QStringLiteral(" ");
            add.insert({stored(competitionNo), stored(teamNo), j, kindCode(Text::trimHalf(r.kind)), sexCode(r.sex), classCode,
                        distanceCode(r.distance), compactTeamName(r.teamName), r.boardName, time});
        }
        tx.commit();
    });
    return std::nullopt;
}

// Unlike RelaySave's delete, this one also matches 大会コード; the count returned comes from
// db.execute.
int RelayClear(const QString& teamNo, const QString& competitionNo)
{
    return raisingAs(QStringLiteral("RelayEntries::RelayClear"), [&] {
        Db db;
        return db.execute(QStringLiteral("DELETE FROM リレーエントリー WHERE 大会コード = :competition AND 団体番号 = :team"),
                          {{QStringLiteral(":competition"), stored(competitionNo)}, {QStringLiteral(":team"), stored(teamNo)}});
    });
}

} // namespace RelayEntries
