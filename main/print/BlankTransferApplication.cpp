/*
 * Prints the year-end and in-season transfer application as a blank form. The header is filled in
 * with today's date and the organisation's short name and number, followed by the
 * representative's, the publicity officer's and the responsible contact's names, phones and
 * addresses. Below that come ruled blanks the transferring athlete fills in by hand, and then the
 * seal box. ReadPersons takes the three contacts from the organisation's row in 登録団体情報. Print
 * draws the page and ends the document inside guarded, and returns an information notice when both
 * steps return.
 */
#include "BlankTransferApplication.h"

#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "Fonts.h"
#include "TeamFilter.h"
#include "TransferApplication.h"

using namespace ReportLayout;

namespace BlankTransferApplication {

Persons ReadPersons(const QString& teamNo)
{
    Db db(DbFile::Main);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), teamNo);
    // Only the first row the query gives is used; when it gives none, an AppError with
    // NoCurrentRecord is thrown instead of printing empty contacts.
    if (!q.next())
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"),
                       QStringLiteral("BlankTransferApplication::ReadPersons"));
    const DbRow t = q.row();
    return {PrintContacts::person(t, QStringLiteral("代表")), PrintContacts::person(t, QStringLiteral("広報")),
            PrintContacts::responsibleContact(t)};
}

namespace {

// An address line: one blank in place of an empty value.
QString address(const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; }

// The page is built top to bottom: each printLines call goes on from where the one before it
// ended, so adding or removing an empty line moves everything below it.
void draw(ReportCanvas& c, const Persons& p, const ReportTeam& team)
{
    const auto& rep = p.representative;
    const auto& pub = p.publicity;
    const auto& con = p.contact;

    c.setFontName(Fonts::Mincho);
    printLines(c, {{}, {}, {}});   // in the size the printer has
    c.setFontSize(12);
    c.print({B{20}, "    * * * * *   年 度 ・ 期 中 異 動 願 い   * * * * *    "});
    c.setFontSize(9);
    printLines(c, {
        {B{110}, Clock::today().toString(QStringLiteral("MM-dd-yyyy"))},
        {},
        {},
        {},
        {B{12}, " 登録団体名(NO) : ", team.shortName, " ", "(", team.no, ")"},
        {},
        {},
        {B{9}, "( 登録団体 )"},
    });
    printField(c, 10, 7, QStringLiteral("  登録団体代表者名 : "), rep.name, 50);
    printField(c, 10, 50, QStringLiteral("[ Tel : "), rep.phone + QStringLiteral(" ]"));
    printLines(c, {
        {},
        {B{9}, "  　　　　　　住所 : ", rep.zip},
        {B{30}, address(rep.upper)},
        {B{30}, address(rep.lower)},
        {},
        {},
    });
    printField(c, 16, 7, QStringLiteral("          広報者名 : "), pub.name, 50);
    printField(c, 16, 50, QStringLiteral("[ Tel : "), pub.phone + QStringLiteral(" ]"));
    printLines(c, {
        {},
        {B{9}, "          　　住所 : ", pub.zip},
        {B{30}, address(pub.upper)},
        {B{30}, address(pub.lower)},
        {},
        {},
        {},
        {},
        {},
    });
    printField(c, 21, 7, QStringLiteral("        連絡責任者 : "), con.name, 50);
    printField(c, 21, 50, QStringLiteral("[ Tel : "), con.phone + QStringLiteral(" ]"));
    // The contact block alone has an empty line between its postal code and its address, and it
    // also carries an email line before the dashed rule that ends the organisation half.
    printLines(c, {
        {},
        {B{9}, "          　　住所 : ", con.zip},
        {},
        {B{30}, address(con.upper)},
        {B{30}, address(con.lower)},
        {},
        {B{9}, "     Emailアドレス : ", con.email},
        {},
        {},
        {B{2}, pageRule(c, QLatin1Char('-'), 2)},
        {},
        {},
        {B{9}, "( 異動者 )"},
        {},
    });
    // The handwritten half is printed at 12 points, larger than the 9 points of the contact blocks
    // above it.
    c.setFontSize(12);
    printLines(c, {
        {B{9}, "          　　氏名 : ＿＿＿＿＿＿＿＿＿＿＿＿"},
        {},
        {B{9}, "          生年月日 : ＿＿＿年＿＿月＿＿日"},
        {},
        {B{9}, "          　　年齢 : ＿＿"},
        {},
        {B{9}, "          　　性別 : 1・男子　　2・女子"},
        {},
        {B{9}, "          電話番号 : ＿＿＿(＿＿＿)＿＿＿＿"},
        {},
        {},
        {B{9}, "          　　理由 : ＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿ "},
        {},
        {B{9}, "          　　　　   ＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿ "},
    });
    // The seal box carries the same short name and number as the header.
    TransferApplication::PrintSealBox(c, 50, team.shortName, team.no);
    printAt(c, 58, 1, {B{1}});
    printAt(c, 59, 1, {B{1}});
}

} // namespace

ReportResult Print(const Persons& persons, const ReportTeam& team, ReportCanvas& c)
{
    // The box passed to guarded holds the printer-problem message; the Information notice is
    // returned only when draw and endDoc both return.
    return guarded(c, plainBox(QStringLiteral("プリンターに接続されていないか、何らかの問題があります。")), [&] {
        draw(c, persons, team);
        c.endDoc();
        return ReportResult{true, Notice{QStringLiteral(" 期中異動願いの印刷を終了しました。"), MsgBox::Information,
                                          QStringLiteral("KAIRON/Win")}};
    });
}

} // namespace BlankTransferApplication
