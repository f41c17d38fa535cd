/*
 * Builds the database rows that the exchange tests export and compare against golden files, and
 * supplies the helpers those comparisons use. debugText turns each FieldValue kind into a distinct
 * token, and toString hands it to QTest so failed comparisons print these tokens. The Fixture
 * functions add rows through addRow, table by table. The rows of team01123, swimmers and relays
 * point at one another through 団体番号, 副団番号 and 大会コード, so a test loads the sets its export reads.
 * golden and fileBytes read the expected and produced bytes. When a file cannot be opened, each
 * returns a marker text instead of throwing, so the byte comparison fails and shows the cause.
 */
#pragma once
// The rows behind the golden files of this folder (golden/*.csv, *.txt), written
// by hand from the exchange format's rules (change one only together with the
// other), and the small helpers the exchange tests share.
#include "AppError.h"
#include "Database.h"
#include "FieldValue.h"
#include "TestSupport.h"

#include <QTest>

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A value in a readable form: Unset, Null, "text", 12, #2002/04/23#, #TRUE#.
inline QString debugText(const FieldValue& v)
{
    // Text is quoted and dates and booleans are wrapped in '#', so a text "12" (shown as "12" with
    // quotes) and an integer 12 (shown as 12) read differently. The empty text also differs from
    // Null: it shows as "" while Null shows as Null.
    switch (v.kind()) {
    case FieldValue::Kind::Unset: return QStringLiteral("Unset");
    case FieldValue::Kind::Null: return QStringLiteral("Null");
    case FieldValue::Kind::Text: return QLatin1Char('"') + v.textValue() + QLatin1Char('"');
    case FieldValue::Kind::Integer:
    // Integer and Decimal share toText, so both print bare, e.g. 12 or 12.5.
    case FieldValue::Kind::Decimal: return v.toText();
    case FieldValue::Kind::DateTime: return QLatin1Char('#') + v.toText() + QLatin1Char('#');
    case FieldValue::Kind::Boolean: return v.booleanValue() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    }
    // Reached only by a kind outside the enumeration, since each listed kind returns inside the
    // switch.
    return {};
}

// Readable values in test failures.
inline char* toString(const FieldValue& v) { return QTest::toString(debugText(v)); }

namespace Fixture {

using Row = QVariantMap;

inline void insert(const QString& table, const Row& row) { addRow(table, row); }

// The column names and values are UTF-8 literals, and fromUtf8 decodes them whatever the
// compiler's execution character set.
inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }
// An invalid QVariant, which is how a row asks for a Null. QString(QLatin1String("")), used
// elsewhere, is empty but not null, and so gives the empty text.
inline QVariant null() { return QVariant(); }

// 01123: every kind of text (kanji, half-width katakana, "\", "～", "髙", a comma,
// leading and trailing blanks, the empty text) and Nulls; exported before.
// Its registration counts are those of its athletes (swimmers(): 1 a male main
// registration, 2 a female sub one; 3 transferred out and 5 without a transfer
// mark not counted), as the submissions send them.
inline void team01123()
{
    FixtureRows rows;
    // 広報者 is the empty text, not a Null. 種別 is six characters with trailing blanks, unlike the
    // single character of teamUnnumbered.
    insert(s("登録団体情報"),
           {{s("団体番号"), s("01123")}, {s("所属区分"), s("3")}, {s("種別"), s("1 1   ")},
            {s("団体名"), s("ナギサ水泳クラブ")}, {s("団体名カナ"), s("ﾅｷﾞｻｽｲｴｲｸﾗﾌﾞ")}, {s("略称"), s("ナギサＳＣ")},
            {s("カナ名"), s("ﾅｷﾞｻSC")}, {s("代表者"), s("山田　太郎")}, {s("代表郵便"), s("100-0001")},
            {s("代表住所上"), s("東京都千代田区千代田1-1")}, {s("代表住所下"), s("ﾅｷﾞｻﾋﾞﾙ\\3F")},
            {s("代表電話"), s("03-1234-5678～9")}, {s("広報者"), QString(QLatin1String(""))},
            {s("競連絡者"), s("佐藤　花子")}, {s("競連絡郵便"), s("100-0002")}, {s("競連絡住所上"), s("東京都港区1-2, 3F")},
            {s("競連絡住所下"), s("  前後に空白  ")}, {s("競連絡電話"), s("03-9999-0000")},
            {s("競連絡EMID"), s("sato@example.jp")}, {s("飛連絡者"), s("髙橋　一郎")}, {s("団体費用"), s("5000")},
            {s("学登録費"), s("100")}, {s("中登録費"), s("200")}, {s("高登録費"), s("300")}, {s("大登録費"), s("400")},
            {s("専登録費"), s("500")}, {s("般登録費"), s("600")}, {s("登録年度"), s("2002")}, {s("男登録数"), s("1")},
            {s("女登録数"), s("0")}, {s("男副登録"), s("0")}, {s("女副登録"), s("1")}, {s("大会番号"), s("0000123")},
            {s("大参加費"), s("3000")}, {s("個参加費"), s("500")}, {s("Ｒ参加費"), s("1000")}, {s("エ制限数"), s("3")},
            {s("エ長短種"), s("1")}, {s("エ使用種"), s("2")}, {s("機密保護"), s("7341")}, {s("基本動作"), s("1")},
            {s("登録回数"), s("2")}, {s("登録管理"), s("1")}, {s("使用日付"), s("2002/04/01")}, {s("使用回数"), s("3")},
            {s("連絡責任"), s("0")}, {s("公認コーチ氏名"), s("鈴木　次郎")}, {s("登録番号"), s("1234567")},
            {s("申請ステータス"), 0}, {s("登録日付"), s("2002-04-23 10:05:00")},
            {s("エクスポート日付"), s("2002-04-20 09:00:00")}, {s("KAIRONバージョン"), s("2002/04/23")}});
}

// Not yet numbered: five blanks; a one-character 種別; a date without time.
inline void teamUnnumbered()
{
    // 団体番号 is five blanks rather than a number, and the row sets only five columns.
    insert(s("登録団体情報"), {{s("団体番号"), s("     ")}, {s("種別"), s("1")}, {s("団体名"), s("未登録団体")},
                               {s("申請ステータス"), 1}, {s("登録日付"), s("2002-05-01 00:00:00")}});
}

// Athletes of 01123 (SeqNo 1, 2, 3, 5) and of 02001 (SeqNo 4).
inline void swimmers()
{
    FixtureRows rows;
    // Two eight-character times, 160 blanks and "XX" make 178 characters, so the "XX" starts at
    // position 177.
    const QString longTimes = s("   28.50") + s(" 1:02.10") + QString(160, QLatin1Char(' ')) + s("XX");
    // 大会申込 is "1", three blanks, "1" and 18 blanks: 23 characters. SeqNo 2 below also has 23
    // characters, with its mark only in the last place.
    insert(s("競技者情報"),
           {{s("SeqNo"), 1}, {s("登録番号"), s("1234567")}, {s("団体番号"), s("01123")}, {s("主副登録"), s("1")},
            {s("旧登番号"), QString(QLatin1String(""))}, {s("氏名漢字"), s("山田　太郎")}, {s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")},
            {s("電光カナ"), s("ﾔﾏﾀﾞ")}, {s("男女性別"), s("1")}, {s("生年月日"), s("1990/01/15")}, {s("選手学年"), s("3")},
            {s("選手学種"), s("5")}, {s("選手種目"), s("1 1   9")}, {s("選手EMID"), s("taro@example.jp")},
            {s("選手携帯"), s("090-1111-2222")}, {s("自宅郵便"), s("150-0001")}, {s("自宅住前"), s("渋谷区神宮前1-1")},
            {s("自宅住後"), s("ｱﾊﾟｰﾄ\\101")}, {s("自宅電話"), s("03-0000-1111")}, {s("大会TIME"), s("   59.99 1:02.34")},
            {s("長水TIME"), longTimes}, {s("大会申込"), s("1   1") + QString(18, QLatin1Char(' '))},
            {s("大会時間"), s("  2850  5999")}, {s("反映キー"), s("ﾔﾏﾀﾞﾀﾛｳ19900115")}, {s("状態管理"), s("0")},
            {s("状管理Ｗ"), s("W1")}, {s("CD版数"), s("3")}, {s("次発年度"), s("2003")},
            {s("登録日付"), s("2002-04-23 10:05:00")}, {s("選手身長"), s("170")}, {s("選手体重"), s("60")},
            {s("選手血液"), s("A")}, {s("選手足長"), s("26")}, {s("機密保護"), s("5678")}, {s("氏名編集"), s("山田　太郎")},
            {s("氏名境界"), s("2")}, {s("選手国籍"), s("日本")}, {s("申請ステータス"), 2},
            {s("エクスポート日付"), s("2002-04-01 08:00:00")}, {s("異動済み"), s("0")}, {s("予備２０"), s("予備")}});
    // Main team 01123 with 副団番号 02001 and 主副登録 "2". This is the female sub registration that
    // team01123's counts include.
    insert(s("競技者情報"),
           {{s("SeqNo"), 2}, {s("団体番号"), s("01123")}, {s("副団番号"), s("02001")}, {s("主副登録"), s("2")},
            {s("氏名漢字"), s("鈴木　花子")}, {s("氏名境界"), s("2")}, {s("氏名カナ"), s("ｽｽﾞｷ ﾊﾅｺ")}, {s("男女性別"), s("2")},
            {s("生年月日"), s("1992/12/01")}, {s("選手学年"), s("2")}, {s("選手学種"), s("4")}, {s("選手種目"), s("1")},
            {s("長水TIME"), QString(QLatin1String(""))}, {s("大会申込"), QString(22, QLatin1Char(' ')) + s("1")},
            {s("反映キー"), s("ｽｽﾞｷﾊﾅｺ19921201")}, {s("期中異動"), s("1")}, {s("登録日付"), s("2002-05-01 00:00:00")},
            {s("申請ステータス"), 0}, {s("異動済み"), s("0")}});
    // 異動済み "1" marks this athlete as transferred out.
    insert(s("競技者情報"),
           {{s("SeqNo"), 3}, {s("団体番号"), s("01123")}, {s("主副登録"), s("1")}, {s("氏名漢字"), s("高田　三郎")},
            {s("男女性別"), s("1")}, {s("生年月日"), s("1985/03/03")}, {s("大会申込"), s("1")},
            {s("登録日付"), s("2002-04-23 10:05:00")}, {s("異動済み"), s("1")}});
    // Belongs to 02001, the organisation that SeqNo 2 names as its sub one.
    insert(s("競技者情報"),
           {{s("SeqNo"), 4}, {s("団体番号"), s("02001")}, {s("氏名漢字"), s("他団体　選手")}, {s("男女性別"), s("2")},
            {s("生年月日"), s("1995/07/07")}, {s("大会申込"), s("1")}, {s("異動済み"), s("0")}});
    // 異動済み is a Null, not "0".
    insert(s("競技者情報"),
           {{s("SeqNo"), 5}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("中村　五郎")}, {s("男女性別"), s("1")},
            {s("生年月日"), s("1988/08/08")}, {s("大会申込"), s("1")}, {s("異動済み"), null()}});
}

// Two teams of 01123 and one of 02001, all under 大会コード 0000123, which is team01123's 大会番号.
inline void relays()
{
    FixtureRows rows;
    insert(s("リレーエントリー"),
           {{s("大会コード"), s("0000123")}, {s("団体番号"), s("01123")}, {s("チーム番号"), 1}, {s("種目区分"), s("6")},
            {s("団体性別"), s("1")}, {s("記録1"), s(" 4:05.10")}, {s("クラスCD"), s("05")}, {s("距離"), s("4")},
            {s("チーム名"), s("ナギサＡ")}, {s("電光"), s("ﾅｷﾞｻA")}});
    // 記録1 and クラスCD hold a single blank instead of a value.
    insert(s("リレーエントリー"),
           {{s("大会コード"), s("0000123")}, {s("団体番号"), s("01123")}, {s("チーム番号"), 2}, {s("種目区分"), s("7")},
            {s("団体性別"), s("3")}, {s("記録1"), s(" ")}, {s("クラスCD"), s(" ")}, {s("距離"), s("3")},
            {s("チーム名"), s("ﾅｷﾞｻB")}, {s("電光"), s("ﾅｷﾞｻB")}});
    // Only the key columns, 種目区分 and 距離 are set.
    insert(s("リレーエントリー"), {{s("大会コード"), s("0000123")}, {s("団体番号"), s("02001")}, {s("チーム番号"), 1},
                                  {s("種目区分"), s("6")}, {s("距離"), s("3")}});
}

inline QByteArray golden(const char* name)
{
    // GOLDEN_DIR is a string literal joined to "/" at compile time.
    QFile f(QStringLiteral(GOLDEN_DIR "/") + QString::fromUtf8(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("missing golden file ") + name;
    return f.readAll();
}

// Writes the bytes as the whole file (a failure to open fails the test).
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY returns from this function on failure, so nothing is written. WriteOnly on a QFile
    // truncates any earlier content.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Items in their readable forms, joined by "|".
inline QString itemsText(const QList<FieldValue>& items)
{
    // For example, Null, text "a" and integer 12 give Null|"a"|12. An empty list gives the empty
    // string.
    QStringList out;
    for (const FieldValue& v : items)
        out.append(debugText(v));
    return out.join(QLatin1Char('|'));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("cannot open ") + path.toUtf8();
    return f.readAll();
}

} // namespace Fixture
