#pragma once
// The rows behind the golden competition-entry files of golden/ (written by hand
// from the exchange format's rules; change a file only together with its rows).
// The helpers (insert, golden, fileBytes, errorOf) are the exchange tests'.
#include "ExchangeFixture.h"
#include "FdEntrySub.h"
#include "Sjis.h"

#include <QDir>

namespace EntryFiles {

using Fixture::insert;
using Fixture::null;
using Fixture::s;

// 02001 first, so that it is the table's first organisation; then 01123 with
// every kind of item: kanji, half-width kana, a comma, outer blanks, "～", "髙",
// the empty text, Nulls, a number, dates, and a stored password code that does
// not leave the installation.
inline void organisations()
{
    insert(s("登録団体情報"), {{s("団体番号"), s("02001")}, {s("団体名"), s("別団体")}, {s("申請ステータス"), 0}});
    insert(s("登録団体情報"),
           {{s("団体番号"), s("01123")}, {s("所属区分"), s("2")}, {s("種別"), s("1     ")},
            {s("団体名"), s("みなと水泳クラブ")}, {s("団体名カナ"), s("ﾐﾅﾄｽｲｴｲｸﾗﾌﾞ")}, {s("略称"), s("みなとＳＣ")},
            {s("カナ名"), s("ﾐﾅﾄSC")}, {s("代表者"), s("港　一郎")}, {s("代表郵便"), s("231-0001")},
            {s("代表住所上"), s("横浜市中区1-2, 5F")}, {s("代表住所下"), s(" 前後空白 ")},
            {s("代表電話"), s("045-111-2222～3")}, {s("広報者"), QString(QLatin1String(""))},
            {s("競連絡者"), s("髙木　花子")}, {s("団体費用"), s("5000")}, {s("大会番号"), s("0000123")},
            {s("エ制限数"), s("3")}, {s("エ長短種"), s("1")}, {s("エ使用種"), s("1")}, {s("機密保護"), s("7341")},
            {s("連絡責任"), s("0")}, {s("申請ステータス"), 1}, {s("登録日付"), s("2002-04-23 10:05:00")},
            {s("エクスポート日付"), s("2002-04-20 09:00:00")}, {s("KAIRONバージョン"), s("2002/04/23")}});
}

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Athletes 1 to 9; written to the entry file of 01123: 1 (a man in events 1 and
// 5), 2 (a woman in the relay only) and 8 (sex code blank: events 1 and 22 and the
// relay); of every organisation also 4 (02001, a woman in events 1 and 2). Left
// out: 3 transferred out, 5 transfer mark Null, 6 no entry (24 blanks), 7 entries
// Null, 9 a "1" only past the relay's position.
inline void swimmers()
{
    const QString times1 = s("  2850") + blanks(18) + s(" 10512") + blanks(102) + blanks(12);
    insert(s("競技者情報"),
           {{s("SeqNo"), 1}, {s("登録番号"), s("1234567")}, {s("団体番号"), s("01123")}, {s("旧登番号"), QString(QLatin1String(""))},
            {s("氏名漢字"), s("山田　太郎")}, {s("氏名境界"), s("2")}, {s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")}, {s("電光カナ"), s("ﾔﾏﾀﾞ")}, {s("男女性別"), s("1")},
            {s("生年月日"), s("1990/01/15")}, {s("選手学年"), s("3")}, {s("選手学種"), s("5")},
            {s("大会申込"), s("1   1") + blanks(18)}, {s("大会時間"), times1}, {s("反映キー"), s("ﾔﾏﾀﾞﾀﾛｳ19900115")},
            {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 2}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("鈴木　花子")}, {s("氏名境界"), s("2")},
                             {s("氏名カナ"), s("ｽｽﾞｷ ﾊﾅｺ")}, {s("男女性別"), s("2")}, {s("生年月日"), s("1992/12/01")},
                             {s("大会申込"), blanks(22) + s("1")}, {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 3}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("高田　三郎")}, {s("氏名境界"), s("2")},
                             {s("男女性別"), s("1")}, {s("生年月日"), s("1985/03/03")}, {s("大会申込"), s("1")},
                             {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("1")}});
    insert(s("競技者情報"), {{s("SeqNo"), 4}, {s("団体番号"), s("02001")}, {s("氏名漢字"), s("他団体　選手")}, {s("氏名境界"), s("3")},
                             {s("男女性別"), s("2")}, {s("生年月日"), s("1995/07/07")}, {s("大会申込"), s("11")},
                             {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 5}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("中村　五郎")}, {s("氏名境界"), s("2")},
                             {s("男女性別"), s("1")}, {s("生年月日"), s("1988/08/08")}, {s("大会申込"), s("1")},
                             {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), null()}});
    insert(s("競技者情報"), {{s("SeqNo"), 6}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("無登録　六郎")}, {s("氏名境界"), s("3")},
                             {s("男女性別"), s("1")}, {s("生年月日"), s("1989/06/06")}, {s("大会申込"), blanks(24)},
                             {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 7}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("空欄　七子")}, {s("氏名境界"), s("2")},
                             {s("男女性別"), s("2")}, {s("生年月日"), s("1993/07/07")}, {s("大会申込"), null()},
                             {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 8}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("性別　不明")}, {s("氏名境界"), s("2")},
                             {s("男女性別"), s(" ")}, {s("生年月日"), s("1991/02/02")},
                             {s("大会申込"), s("1") + blanks(20) + s("11")}, {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
    insert(s("競技者情報"), {{s("SeqNo"), 9}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("範囲　外男")}, {s("氏名境界"), s("2")},
                             {s("男女性別"), s("1")}, {s("生年月日"), s("1994/09/09")},
                             {s("大会申込"), blanks(23) + s("1")}, {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
}

// Two relay teams of 01123 with one of 02001 between them; the columns the system
// never fills hold their default (Null).
inline void relays()
{
    insert(s("リレーエントリー"),
           {{s("大会コード"), s("0000123")}, {s("団体番号"), s("01123")}, {s("チーム番号"), 1}, {s("種目区分"), s("6")},
            {s("団体性別"), s("1")}, {s("記録1"), s(" 4:05.10")}, {s("クラスCD"), s("05")}, {s("距離"), s("4")},
            {s("チーム名"), s("みなとＡ")}, {s("電光"), s("ﾐﾅﾄA")}});
    insert(s("リレーエントリー"), {{s("大会コード"), s("0000123")}, {s("団体番号"), s("02001")}, {s("チーム番号"), 1},
                                  {s("種目区分"), s("6")}, {s("距離"), s("3")}});
    insert(s("リレーエントリー"),
           {{s("大会コード"), s("0000123")}, {s("団体番号"), s("01123")}, {s("チーム番号"), 2}, {s("種目区分"), s("7")},
            {s("団体性別"), s("3")}, {s("記録1"), s(" ")}, {s("クラスCD"), s(" ")}, {s("距離"), s("3")},
            {s("チーム名"), s("ﾐﾅﾄB")}});
}

inline void all()
{
    FixtureRows rows;
    organisations();
    swimmers();
    relays();
}

// The counts that are not 0, readable: M1=1 (men, event 1), W.. women, A.. all,
// RM/RW/RA the relay, T the total.
inline QString countsText(const FdEntrySub::EntryCounts& c)
{
    QStringList out;
    for (int k = 0; k < 22; ++k) {
        if (c.men[std::size_t(k)])
            out.append(QStringLiteral("M%1=%2").arg(k + 1).arg(c.men[std::size_t(k)]));
        if (c.women[std::size_t(k)])
            out.append(QStringLiteral("W%1=%2").arg(k + 1).arg(c.women[std::size_t(k)]));
        if (c.all[std::size_t(k)])
            out.append(QStringLiteral("A%1=%2").arg(k + 1).arg(c.all[std::size_t(k)]));
    }
    if (c.relayMen)
        out.append(QStringLiteral("RM=%1").arg(c.relayMen));
    if (c.relayWomen)
        out.append(QStringLiteral("RW=%1").arg(c.relayWomen));
    if (c.relayAll)
        out.append(QStringLiteral("RA=%1").arg(c.relayAll));
    out.append(QStringLiteral("T=%1").arg(c.total));
    return out.join(QLatin1Char(' '));
}

// The files of a folder, hidden ones included (a temporary file left over shows).
inline QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

// Equal bytes, or the first line that differs, decoded, and its first differing item.
inline QString bytesDiffer(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return {};
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        if (a.value(i) == e.value(i))
            continue;
        const QStringList ai = Sjis::decode(a.value(i)).value_or(QStringLiteral("(not code page 932)")).split(QLatin1Char(','));
        const QStringList ei = Sjis::decode(e.value(i)).value_or(QStringLiteral("(not code page 932)")).split(QLatin1Char(','));
        for (qsizetype k = 0; k < std::max(ai.size(), ei.size()); ++k)
            if (ai.value(k) != ei.value(k))
                return QStringLiteral("line %1 item %2: actual [%3] expected [%4]").arg(i + 1).arg(k + 1).arg(ai.value(k), ei.value(k));
        return QStringLiteral("line %1:\n actual   [%2]\n expected [%3]").arg(i + 1).arg(ai.join(QLatin1Char(',')), ei.join(QLatin1Char(',')));
    }
    return QStringLiteral("sizes differ");
}

} // namespace EntryFiles

#define COMPARE_FILE(actual, expected)                                              \
    do {                                                                            \
        const QString why__ = EntryFiles::bytesDiffer((actual), (expected));        \
        QVERIFY2(why__.isEmpty(), qPrintable(why__));                               \
    } while (0)
