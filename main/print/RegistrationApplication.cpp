#include "RegistrationApplication.h"

#include "Database.h"
#include "ExchangeErrors.h"
#include "FeeSettings.h"
#include "PostalCode.h"
#include "SwimmerLists.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "TransferApplication.h"
#include "Text.h"

#include <cmath>

using namespace ReportLayout;

namespace PRINT030 {
namespace {


// The fee fields in the order of the amount slots 0 to 6.
const char* const kFeeFields[7] = {"学登録費", "中登録費", "高登録費", "大登録費", "般登録費", "専登録費", "団体費用"};
constexpr int kTeamFeeSlot = 6;
constexpr int kTotalSlot = 7;

// The amount slot of a school category: 幼児 and 小学 share 幼小.
int categorySlot(const QString& category)
{
    static const QString codes[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    static const int amountSlot[] = {0, 0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 7; ++i)
        if (category == codes[i])
            return amountSlot[i];
    return -1;
}

// The discipline label and contact group of the responsible discipline number (1 to 6).
struct Discipline {
    const char* label;
    const char* group;
};
const Discipline kDisciplines[6] = {{"  競泳関連", "競"},     {"  飛込関連", "飛"},     {"  水球関連", "水"},
                                    {"シンクロ関連", "シ"}, {"日本泳法関連", "日"}, {"  ＯＷ関連", "オ"}};

// What the organisation record lacks for the application, in its own box.
Notice missingBox(const QString& text) { return plainBox(text, MsgBox::Information); }

Notice notExportedBox()
{
    return missingBox(QStringLiteral("登録データがまだ作成されていません。\r"
                                     "システム処理の登録データ作成で登録データを作成してから、申請書を印刷してください。"));
}

Notice noContactBox()
{
    return missingBox(QStringLiteral("連絡責任者が設定されていません。\r"
                                     "団体情報の連絡責任者を設定してから、申請書を印刷してください。"));
}

Notice missingValueBox(const QString& field)
{
    return missingBox(QStringLiteral("団体情報の「%1」が入力されていません。\r"
                                     "団体情報を入力してから、申請書を印刷してください。")
                          .arg(field));
}

// A fee text that is not a whole number of yen ("1,000"), named with its field.
Notice feeNotNumberBox(const QString& field, const QString& text)
{
    return missingBox(QStringLiteral("登録費等の「%1」(%2) が数値ではありません。\r"
                                     "登録費等・設定 (KRN 3000) 画面で設定してください。")
                          .arg(field, text));
}

// The widest amount the application's amount boxes hold: nine characters, a "-"
// in front of a negative one included (FormatAmount).
bool amountFits(qint64 n) { return QString::number(n).size() < 10; }

// A fee or total the amount boxes cannot hold, named with its item and value
// ("登録費等の「学登録費」(1234567890)").
Notice amountTooLargeBox(const QString& named, const QString& remedy)
{
    return missingBox(named + QStringLiteral(" は申請書の金額欄 (9 桁) に印刷できません。\r") + remedy);
}

QString feeRemedy() { return QStringLiteral("登録費等・設定 (KRN 3000) 画面で設定してください。"); }

// A fee text as a whole number of yen, read as the fee screen reads and shows it
// (KANECHG1::WholeAmount: full-width digits as their half-width twins, blanks and a
// thousands separator aside: "１２００" and "1,200" are 1200); nothing when it is
// no whole number ("1.5", "abc", "12円"). A number beyond an int is kept as such a
// number, for the box that says it does not fit.
struct Yen {
    bool number = false;
    std::optional<int> value;   // none: beyond what an amount box or an int holds
};
Yen yen(const QString& text)
{
    std::optional<double> n = Text::number(text);
    if (!n)
        if (const std::optional<QString> amount = KANECHG1::WholeAmount(text))
            n = Text::number(*amount);
    if (!n || *n != std::trunc(*n))
        return {};
    return {true, Text::whole(*n)};
}

// A value of the organisation row the application prints and cannot do without:
// it is missing when it has no value, is blank, or is the empty postal-code mask.
bool missing(const DbRow& team, const QString& field)
{
    const QString v = Text::trim(cellText(team, field));
    return isNull(team, field) || v.isEmpty() || v == PostalCode::emptyMask();
}

// The athletes that the application prints or charges (of the last submission,
// main or sub registrations) but that lack a required value, or hold one the
// athlete page refuses (SwimmerValues::refusedByPage): the box naming them.
std::optional<Notice> incompleteSwimmers(const std::vector<DbRow>& swimmers, const QString& exportDate)
{
    QStringList lines;
    for (const DbRow& r : swimmers) {
        const QString mainSub = SwimmerValues::registrationKind(cellText(r, QStringLiteral("主副登録")));
        if (Text::trim(cellText(r, QStringLiteral("エクスポート日付"))) != exportDate ||
            (mainSub != QLatin1String("1") && mainSub != QLatin1String("2")))
            continue;
        const QStringList lacks = SwimmerValues::refusedByPage(
            {cellText(r, QStringLiteral("氏名漢字")), cellText(r, QStringLiteral("氏名境界")), cellText(r, QStringLiteral("男女性別")),
             cellText(r, QStringLiteral("生年月日")), cellText(r, QStringLiteral("選手学種")), cellText(r, QStringLiteral("選手学年")),
             cellText(r, QStringLiteral("登録番号")), cellText(r, QStringLiteral("氏名カナ")), cellText(r, QStringLiteral("選手種目")),
             mainSub, cellText(r, QStringLiteral("旧登番号")), cellText(r, QStringLiteral("機密保護"))},
            true);
        if (!lacks.isEmpty())
            lines << SwimmerValues::missingLine(cellText(r, QStringLiteral("氏名漢字")), cellText(r, QStringLiteral("男女性別")),
                                                cellText(r, QStringLiteral("生年月日")), lacks);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return missingBox(QStringLiteral("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、"
                                     "競技者登録で受け付けない値の競技者がいます (%1 名)。\r"
                                     "競技者登録で入力してから、申請書を印刷してください。")
                          .arg(lines.size()) +
                      SwimmerValues::listedSwimmers(lines));
}

// The athlete fields the application reads.
const QStringList& swimmerFields()
{
    static const QStringList fields{QStringLiteral("SeqNo"),    QStringLiteral("異動済み"), QStringLiteral("エクスポート日付"),
                                    QStringLiteral("主副登録"), QStringLiteral("選手学種"), QStringLiteral("発行依頼"),
                                    QStringLiteral("氏名漢字"), QStringLiteral("氏名カナ"), QStringLiteral("男女性別"),
                                    QStringLiteral("生年月日"), QStringLiteral("選手学年"), QStringLiteral("氏名境界"),
                                    QStringLiteral("登録番号"), QStringLiteral("選手種目"), QStringLiteral("旧登番号"),
                                    QStringLiteral("機密保護")};
    return fields;
}

// What the run reads before it draws anything.
struct Application {
    QString exportDate;
    std::array<qint64, 7> fees{};
    Summary summary;
    std::vector<DbRow> swimmers;
};

// The organisation row: a stop box when there is none, when it lacks a value the
// application needs (no export yet, no responsible discipline or no name of its
// contact person, no name, telephone or postal code of the organisation's or the
// representative's: no value, blanks or the empty postal-code mask alike), when it
// has no organisation fee or a fee that is no number.
std::optional<Notice> readTeam(Db& db, const Request& request, Application& a)
{
    Query q = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), request.teamNo);
    if (!q.next())
        return plainBox(QStringLiteral("団体のデータは有りません。"), MsgBox::Information);
    const DbRow team = q.row();
    if (missing(team, QStringLiteral("エクスポート日付")))
        return notExportedBox();
    a.exportDate = cellText(team, QStringLiteral("エクスポート日付"));

    std::array<QString, 7> feeTexts;
    for (int i = 0; i < 7; ++i) {
        const QString v = cellText(team, QString::fromUtf8(kFeeFields[i]));
        feeTexts[i] = Text::trim(v).isEmpty() ? QStringLiteral("0") : v;
    }
    if (Text::trim(feeTexts[kTeamFeeSlot]) == QLatin1String("0"))
        return plainBox(QStringLiteral("団体費用が設定されていません。") + QLatin1Char('\r') +
                            QStringLiteral("登録費等・設定 (KRN 3000) 画面で設定してください。"),
                        MsgBox::Information);
    for (int i = 0; i < 7; ++i) {
        const Yen fee = yen(feeTexts[i]);
        if (!fee.number)
            return feeNotNumberBox(QString::fromUtf8(kFeeFields[i]), feeTexts[i]);
        if (!fee.value || !amountFits(*fee.value))
            return amountTooLargeBox(
                QStringLiteral("登録費等の「%1」(%2)").arg(QString::fromUtf8(kFeeFields[i]), Text::trim(feeTexts[i])),
                feeRemedy());
        a.fees[i] = *fee.value;
        a.summary.amounts[i] = FormatAmount(a.fees[i]);
    }

    for (const char* field : {"団体名", "代表者", "代表電話", "代表郵便"})
        if (missing(team, QString::fromUtf8(field)))
            return missingValueBox(QString::fromUtf8(field));
    // A blank responsible contact is none: no discipline's block is printed for it.
    const int discipline = request.responsibleDisciplineNo;
    if (missing(team, QStringLiteral("連絡責任")) || discipline < 1 || discipline > 6)
        return noContactBox();
    const QString contactName = QString::fromUtf8(kDisciplines[discipline - 1].group) + QStringLiteral("連絡者");
    if (missing(team, contactName))
        return missingValueBox(contactName);

    Summary& s = a.summary;
    s.teamName = cellText(team, QStringLiteral("団体名"));
    s.teamNo = request.teamNo;
    s.representative = PrintContacts::person(team, QStringLiteral("代表"));
    s.publicity = PrintContacts::person(team, QStringLiteral("広報"));
    s.contactLabel = QString::fromUtf8(kDisciplines[discipline - 1].label);
    s.contact = PrintContacts::person(team, QString::fromUtf8(kDisciplines[discipline - 1].group) + QStringLiteral("連絡"));
    return std::nullopt;
}

// Counts and the grand total, over every athlete of the selection; the box that
// names the total when it is too large for its amount box.
std::optional<Notice> count(Application& a, bool payTeamFee)
{
    qint64 all = 0, main = 0, sub = 0, others = 0, cards = 0;
    std::array<qint64, 6> perCategory{};
    for (const DbRow& r : a.swimmers) {
        ++all;
        if (cellText(r, QStringLiteral("発行依頼")) == QLatin1String("1"))
            ++cards;
        if (Text::trim(cellText(r, QStringLiteral("エクスポート日付"))) != a.exportDate)
            continue;
        const QString mainSub = SwimmerValues::registrationKind(cellText(r, QStringLiteral("主副登録")));
        if (mainSub == QLatin1String("1")) {
            ++main;
            const int slot = categorySlot(cellText(r, QStringLiteral("選手学種")));
            if (slot >= 0)
                ++perCategory[slot];
        } else if (mainSub == QLatin1String("2")) {
            ++sub;
        } else {
            ++others;
        }
    }
    const qint64 counts[5] = {all, main, sub, others, cards};
    for (int i = 0; i < 5; ++i)
        a.summary.counts[i] = FormatAmount(counts[i]);
    // Each fee fits nine characters and no installation holds a billion athletes:
    // the sum stays far inside a 64-bit integer.
    qint64 total = payTeamFee ? a.fees[kTeamFeeSlot] : 0;
    for (int i = 0; i < 6; ++i)
        total += a.fees[i] * perCategory[i];
    if (!amountFits(total))
        return amountTooLargeBox(QStringLiteral("総合計・金額 (%1 円)").arg(total),
                                 QStringLiteral("登録費等・設定 (KRN 3000) 画面の登録費と、申請する競技者を確認してください。"));
    a.summary.amounts[kTotalSlot] = FormatAmount(total);
    return std::nullopt;
}

bool qualifies(const DbRow& r, const QString& exportDate)
{
    const QString mainSub = SwimmerValues::registrationKind(cellText(r, QStringLiteral("主副登録")));
    return !isNull(r, QStringLiteral("異動済み")) && cellText(r, QStringLiteral("異動済み")) != QLatin1String("1") &&
           Text::trim(cellText(r, QStringLiteral("エクスポート日付"))) == exportDate &&
           (mainSub == QLatin1String("1") || mainSub == QLatin1String("2"));
}

void pageHeader(ReportCanvas& c, int page, const QString& teamName, const QString& teamNo)
{
    printLines(c, {
        {},
        {B{104}, "PAGE = ", QString::number(page)},
        {B{35}, "* * *    競  技  者  登  録  申  請  書     * * *"},
        {B{104}, "日付 : ", dateText()},
        {},
        {B{5}, "登録団体名(NO) : ", teamName, "( ", teamNo, " )"},
        {B{89}, "学種 = 0 : 幼児  4 : 大学"},
        {B{96}, "1 : 小学  5 : 一般"},
        {B{96}, "2 : 中学  6 : 高専"},
        {B{96}, "3 : 高校  * : 異動"},
        {},
        {" 　　SQ    競技者氏名          氏名（カナ）　　性別    生年月日    学種   学年   主登録   副登録    CD発行    金額(円)"},
        {B{3}, repeated(QLatin1Char('-'), 117)},
    });
}

// A field printed as stored, one blank when it is blank or has no value.
QString orBlank(const DbRow& r, const QString& field)
{
    const QString v = cellText(r, field);
    return Text::trim(v).isEmpty() ? QStringLiteral(" ") : v;
}

void swimmerLine(ReportCanvas& c, int row, int number, const DbRow& r, const Application& a)
{
    const QString mainSub = SwimmerValues::registrationKind(cellText(r, QStringLiteral("主副登録")));
    const int slot = categorySlot(cellText(r, QStringLiteral("選手学種")));
    const QString amount = mainSub == QLatin1String("1") && slot >= 0 ? a.summary.amounts[slot] : FormatAmount(0);
    printFitted(c, row, 1, rightAligned(number, 4), 6);
    printRow(c, row, r, {{6, QStringLiteral("氏名漢字")},
                         {23, QStringLiteral("氏名カナ")},
                         {37, QStringLiteral("男女性別")},
                         {41, QStringLiteral("生年月日"), -1, SwimmerListText::fullYear},
                         {53, QStringLiteral("選手学種")}},
             57);
    printFitted(c, row, 57, orBlank(r, QStringLiteral("選手学年")), 63);
    if (mainSub == QLatin1String("1"))
        printAt(c, row, 63, {"1"});
    if (mainSub == QLatin1String("2"))
        printAt(c, row, 70, {"1"});
    printFitted(c, row, 75, orBlank(r, QStringLiteral("発行依頼")), 81);
    printFitted(c, row, 81, amount);
}

Notice failureBox() { return printErrBox(QStringLiteral("プリンターに接続されていないか、なんらかの問題があります。")); }

Notice noSwimmersBox() { return plainBox(QStringLiteral("競技者情報は有りません。"), MsgBox::Information); }

// The status of the printed athletes and of the organisation, in one transaction.
void stamp(const QString& teamNo, const std::vector<qint64>& printed)
{
    Db db(DbFile::Main);
    Transaction t(db);
    Query swimmer(db, QStringLiteral("UPDATE 競技者情報 SET 状態管理 = '3' WHERE SeqNo = :seq"));
    for (qint64 seq : printed)
        swimmer.bind(QStringLiteral(":seq"), seq).exec();
    if (teamNo.isEmpty())
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1'"));
    else
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1' WHERE 団体番号 = :teamNo"), {{QStringLiteral(":teamNo"), teamNo}});
    t.commit();
}

// The box of a printed application whose stamps could not be saved.
Notice stampsNotSaved(const AppError& e)
{
    const QString source = e.sourceOr(QStringLiteral("PRINT030::PrintRegistrationApplication"));
    return Notice{QStringLiteral("団体登録申請書は印刷しましたが、印刷済みの記録（競技者の状態管理、団体の登録管理）を"
                                  "保存できませんでした。状態は印刷前のままです。\r\n\r\n") +
                       e.description() + QStringLiteral("\r\n\r\n") + source,
                   MsgBox::Exclamation, QStringLiteral("PrintErr")};
}

} // namespace

QString FormatAmount(qint64 n)
{
    const QString digits = QString::number(n);
    if (digits.size() >= 10)
        throw ExchangeError::make(ExchangeError::InvalidCall, digits).withSource(QStringLiteral("PRINT030::FormatAmount"));
    return Text::spaces(9 - int(digits.size())) + digits + QLatin1Char(' ');
}

void PrintTeamApplicationSummary(ReportCanvas& c, const Summary& s)
{
    c.setFontSize(9);
    printLines(c, {{}, {}, {}});
    c.setFontSize(12);
    c.print({B{24}, "* * * ---<<<<<  団 体 登 録 申 請 書  >>>>>--- * * *"});
    c.setFontSize(9);
    printLines(c, {
        {},
        {},
        {B{12}, "登録団体名(NO) : ", s.teamName, " ", "(", s.teamNo, ")"},
        {B{12}, "登録ﾃﾞｰﾀ作成日 : ", dateText()},
        {},
        {B{12}, "( 登録状況 )"},
        {B{14}, "競技者登録総数     :  ", s.counts[0]},
        {B{14}, "主登録競技者数     :  ", s.counts[1]},
        {B{14}, "副登録競技者数     :  ", s.counts[2]},
        {B{14}, "登録対象外者数     :  ", s.counts[3]},
        {B{14}, "IDｶｰﾄﾞ発行者数     :  ", s.counts[4]},
        {B{14}, "競技者登録費       :  "},
        {B{14}, "    幼小単価(\\)    :  ", s.amounts[0]},
        {B{14}, "    中学単価(\\)    :  ", s.amounts[1]},
        {B{14}, "    高校単価(\\)    :  ", s.amounts[2]},
        {B{14}, "    大学単価(\\)    :  ", s.amounts[3]},
        {B{14}, "    一般単価(\\)    :  ", s.amounts[4]},
        {B{14}, "    高専単価(\\)    :  ", s.amounts[5]},
        {B{14}, "  団体登録料(\\)    :  ", s.amounts[6]},
        {},
        {B{14}, "総合計・金額(\\)    :  ", s.amounts[7]},
        {},
    });
}

namespace {

// The lower part of the summary page, at fixed rows and columns.
void summaryLowerPart(ReportCanvas& c, const Summary& s)
{
    const auto& rep = s.representative;
    const auto& pub = s.publicity;
    const auto& con = s.contact;
    printAt(c, 22, 9, {"( 登録団体 )"});
    printField(c, 23, 9, QStringLiteral("  登録団体代表者名 : "), rep.name, 50);
    printField(c, 23, 50, QStringLiteral("[ Tel : "), rep.phone + QStringLiteral(" ]"));
    printField(c, 24, 9, QStringLiteral("  　　　　　　住所 : "), rep.zip);
    printFitted(c, 25, 25, rep.upper);
    printFitted(c, 26, 25, rep.lower);
    printField(c, 30, 9, QStringLiteral("          広報者名 : "), pub.name, 50);
    printField(c, 30, 50, QStringLiteral("[ Tel : "), pub.phone + QStringLiteral(" ]"));
    printField(c, 31, 9, QStringLiteral("          　　住所 : "), pub.zip);
    printFitted(c, 32, 25, pub.upper);
    printFitted(c, 33, 25, pub.lower);
    printField(c, 39, 9, Text::spaces(8) + s.contactLabel + QStringLiteral(" : "), con.name, 50);
    printField(c, 39, 50, QStringLiteral("[ Tel : "), con.phone + QStringLiteral(" ]"));
    printField(c, 40, 9, QStringLiteral("          　　住所 : "), con.zip);
    printFitted(c, 41, 30, con.upper);
    printFitted(c, 42, 30, con.lower);

    TransferApplication::PrintSealBox(c, 50, s.teamName, s.teamNo);
    c.setFontSize(9);
    printAt(c, 62, 65, {"Printed by SYSTEM : KAIRON/Win"});
}

} // namespace

std::optional<Notice> ApplicationStop(const Request& request)
{
    try {
        Application a;
        Db db(DbFile::Main);
        if (auto stop = readTeam(db, request, a))
            return stop;
        a.swimmers = readTeamRows(request.teamNo, QStringLiteral("競技者情報"), swimmerFields(), QString());
        if (a.swimmers.empty())
            return noSwimmersBox();
        if (auto stop = incompleteSwimmers(a.swimmers, a.exportDate))
            return stop;
        return count(a, request.payTeamFee);
    } catch (const std::exception&) {
        return failureBox();
    }
}

ReportResult PrintRegistrationApplication(const PrintSelect::SortOrder& order, const Request& request, ReportCanvas& c)
{
    return guarded(c, failureBox(), [&] {
        Application a;
        {
            Db db(DbFile::Main);
            if (const auto stop = readTeam(db, request, a))
                return ReportResult{false, *stop};
            a.swimmers = readTeamRows(request.teamNo, QStringLiteral("競技者情報"), swimmerFields(), order.orderBy());
        }
        if (a.swimmers.empty())
            return ReportResult{false, noSwimmersBox()};
        // No athlete goes out, or is charged, as if complete while it lacks a value.
        if (const auto stop = incompleteSwimmers(a.swimmers, a.exportDate))
            return ReportResult{false, *stop};
        // An amount that the amount boxes cannot hold is named before anything is drawn.
        if (const auto stop = count(a, request.payTeamFee))
            return ReportResult{false, *stop};

        setUp(c, 9);
        ListPaging paging(c, 10, 61, 1, [&c, &a](int page) {
            pageHeader(c, page, a.summary.teamName, a.summary.teamNo);
        });
        std::vector<qint64> printed;
        int number = 0;
        int done = 0;
        for (const DbRow& r : a.swimmers) {
            c.progress(++done, static_cast<int>(a.swimmers.size()));
            if (!qualifies(r, a.exportDate))
                continue;
            swimmerLine(c, paging.nextRecord(), ++number, r, a);
            printed.push_back(r.value(QStringLiteral("SeqNo")).toLongLong());
        }
        // The summary page, on a page of its own after the athletes' pages.
        if (c.started())
            c.newPage();
        PrintTeamApplicationSummary(c, a.summary);
        summaryLowerPart(c, a.summary);
        c.endDoc();

        // The document has gone out: a failure to save the stamps is no printer
        // failure, and the user must know that the statuses did not change.
        try {
            stamp(request.teamNo, printed);
        } catch (const AppError& e) {
            return ReportResult{true, stampsNotSaved(e)};
        }
        return ReportResult{true, doneBox(QStringLiteral("   団体登録申請書印刷処理を完了しました。   "))};
    });
}

} // namespace PRINT030
