/*
 * Builds the default field values of an organisation row in 登録団体情報 and adds them as a new row of
 * the main database. DefaultTeamFields builds the list in three parts: fixed-width blank texts,
 * then a block of contact fields for each contact group, then zero counts and fees, the default
 * password and today's date and time. CreateDefaultTeamRecord passes that list unchanged to
 * insertRow. isFreshRecordCount names the fields that a new record takes from that fresh row.
 */
#include "DANINIT.h"

#include "Clock.h"
#include "Database.h"
#include "Settings.h"
#include "Text.h"

namespace {

// The contact groups in the order the record keeps them.
const char* const kContactGroups[] = {"競", "水", "飛", "シ", "日", "オ"};

} // namespace

FieldValues DefaultTeamFields()
{
    using Text::spaces;
    // Each text field starts as blanks of its own width, for example 団体番号 as five spaces.
    FieldValues f = {
        {QStringLiteral("団体番号"), spaces(5)},
        {QStringLiteral("所属区分"), spaces(1)},
        {QStringLiteral("種別"), spaces(6)},
        {QStringLiteral("団体名"), spaces(17)},
        {QStringLiteral("略称"), spaces(6)},
        {QStringLiteral("カナ名"), spaces(15)},
        {QStringLiteral("代表者"), spaces(16)},
        {QStringLiteral("代表電話"), spaces(17)},
        {QStringLiteral("代表郵便"), spaces(8)},
        {QStringLiteral("代表住所上"), spaces(26)},
        {QStringLiteral("代表住所下"), spaces(26)},
        {QStringLiteral("広報者"), spaces(16)},
        {QStringLiteral("広報郵便"), spaces(8)},
        {QStringLiteral("広報住所上"), spaces(26)},
        {QStringLiteral("広報住所下"), spaces(26)},
        {QStringLiteral("広報電話"), spaces(17)},
        {QStringLiteral("公認コーチ氏名"), spaces(16)},
        {QStringLiteral("登録番号"), spaces(10)},
    };
    // Six groups of six fields each add 36 fields, and each group's mark is put before the field
    // name, for example 競 with 連絡者 gives 競連絡者.
    for (const char* g : kContactGroups) {
        const QString p = QString::fromUtf8(g);
        f.emplace_back(p + QStringLiteral("連絡者"), spaces(16));
        f.emplace_back(p + QStringLiteral("連絡郵便"), spaces(8));
        f.emplace_back(p + QStringLiteral("連絡住所上"), spaces(26));
        f.emplace_back(p + QStringLiteral("連絡住所下"), spaces(26));
        f.emplace_back(p + QStringLiteral("連絡電話"), spaces(17));
        f.emplace_back(p + QStringLiteral("連絡EMID"), spaces(35));
    }
    // A zero right-aligned in five characters, used by the fee and count fields; 団体費用 takes six
    // characters instead.
    const QString zero5 = QStringLiteral("    0");
    // Number-like fields are stored as right-aligned text, and 登録回数 is two characters wide.
    f.insert(f.end(), {
        {QStringLiteral("団体費用"), QStringLiteral("     0")},
        {QStringLiteral("学登録費"), zero5},
        {QStringLiteral("中登録費"), zero5},
        {QStringLiteral("高登録費"), zero5},
        {QStringLiteral("専登録費"), zero5},
        {QStringLiteral("大登録費"), zero5},
        {QStringLiteral("般登録費"), zero5},
        {QStringLiteral("登録年度"), QStringLiteral("2000")},
        {QStringLiteral("男登録数"), zero5},
        {QStringLiteral("女登録数"), zero5},
        {QStringLiteral("男副登録"), zero5},
        {QStringLiteral("女副登録"), zero5},
        {QStringLiteral("大会番号"), QStringLiteral("0000000")},
        {QStringLiteral("大参加費"), zero5},
        {QStringLiteral("個参加費"), zero5},
        {QStringLiteral("Ｒ参加費"), zero5},
        {QStringLiteral("エ制限数"), QStringLiteral("2")},
        {QStringLiteral("エ長短種"), QStringLiteral("1")},
        {QStringLiteral("エ使用種"), QStringLiteral("1")},
        {QStringLiteral("機密保護"), Settings::defaultSystemPassword()},
        {QStringLiteral("登録回数"), QStringLiteral(" 0")},
        {QStringLiteral("使用日付"), Clock::todayText()},
        {QStringLiteral("登録日付"), Sql::dateTimeText(Clock::now())},
        {QStringLiteral("使用回数"), QStringLiteral("0")},
        {QStringLiteral("連絡責任"), QString(QLatin1String(""))},
        {QStringLiteral("登録管理"), QString(QLatin1String(""))},
    });
    return f;
}

void CreateDefaultTeamRecord()
{
    // A handle on the main database: any failure of insertRow reaches the caller, and the shared
    // connection closes when the last handle goes.
    Db db(DbFile::Main);
    insertRow(db, QStringLiteral("登録団体情報"), DefaultTeamFields());
}

bool isFreshRecordCount(const QString& field)
{
    // These are seven exact, case-sensitive names; 使用日付 holds a date rather than a count but is
    // listed with them.
    static const char16_t* const kCounts[] = {u"使用回数", u"登録回数", u"男登録数", u"女登録数",
                                              u"男副登録", u"女副登録", u"使用日付"};
    // A linear scan that converts each UTF-16 literal to a QString again on every call.
    for (const char16_t* f : kCounts)
        if (field == QString::fromUtf16(f))
            return true;
    return false;
}
