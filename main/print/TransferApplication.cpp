/*
 * Prints the mid-year transfer application for one athlete and lists the athletes marked as
 * transferred. TransferredSwimmers reads the organisation's athletes in rowid order and keeps
 * those whose 異動済み is "1", turning codes into words with categoryWord, mainSubWord and
 * disciplineLetters. PrintTransferApplication reads the organisation's persons and the athlete
 * matched by name and SeqNo. drawForm then lays out the form in flowing lines at 12 and 9 points
 * and ends with PrintSealBox on rows 57 to 64. It all runs under guarded, so an exception aborts
 * the canvas and gives back the plain failure box.
 */
#include "TransferApplication.h"

#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "Fonts.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"


using namespace ReportLayout;

namespace TransferApplication {

namespace {

QString word(const QString& code, std::initializer_list<std::pair<const char*, const char*>> words)
{
    // A linear search where the first match wins and an unknown code gives an empty string. For
    // example, categoryWord("3") gives "高校" and categoryWord("7") gives "".
    for (const auto& [c, w] : words)
        if (code == QLatin1String(c))
            return QString::fromUtf8(w);
    return QString();
}

QString field(const DbRow& r, const char* name) { return cellText(r, QString::fromUtf8(name)); }

} // namespace

QString categoryWord(const QString& code)
{
    return word(code, {{"0", "幼児"}, {"1", "小学"}, {"2", "中学"}, {"3", "高校"}, {"4", "大学"}, {"5", "一般"}, {"6", "高専"}});
}

QString mainSubWord(const QString& code) { return word(code, {{"1", "主"}, {"2", "副"}, {"3", "外"}}); }

QString disciplineLetters(const QString& flags)
{
    static const QString letters = QStringLiteral("競飛水シ日オ");
    QString out;
    // Position i of flags selects letter i, and only the first six positions are read. Each chosen
    // letter is followed by a blank, so "101000" gives "競 水 ".
    for (int i = 0; i < 6 && i < flags.size(); ++i)
        if (flags[i] == QLatin1Char('1'))
            out += letters[i] + QLatin1Char(' ');
    return out;
}

std::vector<SwimmerRow> TransferredSwimmers(const QString& teamNo)
{
    std::vector<SwimmerRow> rows;
    const auto records = readTeamRows(teamNo, QStringLiteral("競技者情報"),
                                      {QStringLiteral("異動済み"), QStringLiteral("登録番号"), QStringLiteral("氏名漢字"),
                                       QStringLiteral("男女性別"), QStringLiteral("生年月日"), QStringLiteral("選手学種"),
                                       QStringLiteral("選手学年"), QStringLiteral("主副登録"), QStringLiteral("選手種目"),
                                       QStringLiteral("SeqNo")},
                                      QStringLiteral("ORDER BY rowid"));
    for (const DbRow& r : records) {
        // A Null flag reads as an empty text, which is not "1", so that athlete is skipped.
        if (field(r, "異動済み") != QLatin1String("1"))
            continue;
        // The values go in the order of SwimmerRow's members. The main/sub word comes from
        // registrationKind's code, not from the stored text.
        SwimmerRow a{field(r, "登録番号"), field(r, "氏名漢字"), SwimmerValues::sexWord(field(r, "男女性別")), SwimmerValues::birthDate(field(r, "生年月日")),
                     categoryWord(field(r, "選手学種")), field(r, "選手学年"), mainSubWord(SwimmerValues::registrationKind(field(r, "主副登録"))),
                     disciplineLetters(field(r, "選手種目")), field(r, "SeqNo")};
        // sub depends on the mapped word, so it is true only when the code maps to "副".
        a.sub = a.mainSub == QStringLiteral("副");
        rows.push_back(a);
    }
    return rows;
}

void PrintSealBox(ReportCanvas& c, int top, const QString& shortName, const QString& teamNo)
{
    const QString edge = QStringLiteral("+-------------------------------------------+");
    // The size stays at 12 points after the box is drawn, for whatever the caller prints next.
    c.setFontSize(12);
    printAt(c, top, 45, {edge});
    printAt(c, top + 1, 45, {"|    登録団体名       |  代表者  |  担当者  |"});
    printAt(c, top + 2, 45, {"+---------------------|----------|----------+"});
    // Four empty cell rows, top + 3 to top + 6; the name and the number are printed over them
    // afterwards.
    for (int row = top + 3; row <= top + 6; ++row)
        printAt(c, row, 45, {"|                     |          |          |"});
    // Between the cell's walls at columns 45 and 67, a blank on either side; a name
    // too long for one line there takes two rows of the cell.
    c.printFitted(top + 4, 47, 67 - 47, Text::trim(shortName), QString(), c.cellWidth(), 2);
    // This prints over the last blank cell row, so it must follow the loop or the blanks would
    // cover it.
    printAt(c, top + 6, 56, {"( ", teamNo, " )"});
    printAt(c, top + 7, 45, {edge});
}

namespace {

// The data of one form: the organisation's persons and the athlete.
struct Form {
    PrintContacts::Person representative, publicity, contact;
    DbRow swimmer;
};

// The organisation row and the athlete, both selected by `teamNo` as a bound value.
Form readForm(const QString& teamNo, const QString& name, const QString& seqNo)
{
    Form f;
    Db db(DbFile::Main);
    Query team = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), teamNo);
    // Without the organisation row, the athlete is not looked for at all.
    if (!team.next())
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"), QStringLiteral("formSprint"));
    const DbRow t = team.row();
    f.representative = PrintContacts::person(t, QStringLiteral("代表"));
    f.publicity = PrintContacts::person(t, QStringLiteral("広報"));
    f.contact = PrintContacts::responsibleContact(t);

    Query swimmers = teamQuery(db, QStringLiteral("SELECT 氏名漢字, SeqNo, 男女性別, 生年月日, 自宅電話, 選手携帯 FROM 競技者情報"),
                               teamNo, QStringLiteral("ORDER BY rowid"));
    // Rows are scanned in rowid order, and the first whose name and SeqNo texts both match wins,
    // so duplicates resolve to the earliest row.
    while (swimmers.next()) {
        if (swimmers.text(QStringLiteral("氏名漢字")) == name && swimmers.text(QStringLiteral("SeqNo")) == seqNo) {
            f.swimmer = swimmers.row();
            return f;
        }
    }
    throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"), QStringLiteral("formSprint"));
}

// An address line: one blank when it is empty.
QString address(const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; }

void drawForm(ReportCanvas& c, const Form& f, const ReportTeam& team)
{
    const auto& rep = f.representative;
    const auto& pub = f.publicity;
    const auto& con = f.contact;
    // The offsets 1, 6 and 9 with lengths 4, 2 and 2 match the year, month and day of a yyyy/mm/dd
    // text counted from one.
    const QString birth = SwimmerValues::birthDate(field(f.swimmer, "生年月日"));

    c.setFontName(Fonts::Mincho);
    // Only the font name is set before these three blank lines, so they take whatever size the
    // canvas already has.
    printLines(c, {{}, {}, {}});
    c.setFontSize(12);
    printLines(c, {
        {B{20}, "    * * * * *   年 度 ・ 期 中 異 動 願   * * * * *    "},
        {B{80}, Clock::todayText()},
        {},
        {},
        {B{12}, " ＿＿＿＿＿＿＿＿＿＿＿＿ 御中"},
    });
    c.setFontSize(9);
    printLines(c, {
        {},
        {},
        {},
        {B{12}, " 登録団体名(NO) : ", team.shortName, " ", "(", team.no, ")"},
        {},
        {},
        {B{9}, "( 登録団体 )"},
        {},
        {B{9}, "  登録団体代表者名 : ", rep.name},
        {},
        {B{9}, "  　　　　電話番号 : ", rep.phone},
        {},
        {B{9}, "  　　　　　　住所 : ", rep.zip},
        {B{30}, address(rep.upper)},
        {B{30}, address(rep.lower)},
        {},
        {},
        {B{9}, "          広報者名 : ", pub.name},
        {},
        {B{9}, "          電話番号 : ", pub.phone},
        {},
        {B{9}, "          　　住所 : ", pub.zip},
        {B{30}, address(pub.upper)},
        {B{30}, address(pub.lower)},
        {},
        {},
        {B{9}, "        連絡責任者 : ", con.name},
        {},
        {B{9}, "        　電話番号 : ", con.phone},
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
    });
    c.setFontSize(12);
    printLines(c, {
        {},
        {B{9}, "( 異動者 )　　　　　1・ 年度　　2・期中 "},
        {},
        {},
        {B{9}, "          　　氏名 : ", field(f.swimmer, "氏名漢字")},
        {},
        {B{9}, "          生年月日 : ", Text::mid(birth, 1, 4), " 年 ", Text::mid(birth, 6, 2), " 月 ", Text::mid(birth, 9, 2), " 日 "},
        {},
        {B{9}, "          　　性別 : ", SwimmerValues::sexWord(field(f.swimmer, "男女性別"))},
        {},
        {B{9}, "          電話番号 : ", field(f.swimmer, "自宅電話")},
        {},
        {B{9}, "          携帯電話 : ", field(f.swimmer, "選手携帯")},
        {},
        {},
        {B{9}, "          　　理由 : ＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿ "},
        {},
        {B{9}, "          　　　　   ＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿ "},
    });
    // The box is placed at absolute rows 57 to 64, whatever row the flowing lines reached.
    PrintSealBox(c, 57, team.shortName, team.no);
    printAt(c, 65, 1, {B{1}});
    printAt(c, 66, 1, {B{1}});
}

} // namespace

ReportResult PrintTransferApplication(const QString& name, const QString& seqNo, const ReportTeam& team, ReportCanvas& c)
{
    // The failure box has no title and the result has no caption, which clears the print menu's
    // report label.
    const Notice failure = plainBox(QStringLiteral("プリンターに接続されていないか、何らかの問題があります。"));
    return guarded(c, failure, [&] {
        const Form f = readForm(team.currentNo, name, seqNo);
        drawForm(c, f, team);
        c.endDoc();
        // The success result has no caption either, because the third member keeps its default.
        return ReportResult{true, Notice{QStringLiteral(" 期中異動願いの印刷を終了しました。"), MsgBox::Information,
                                          QStringLiteral("KAIRON/Win")}};
    });
}

} // namespace TransferApplication
