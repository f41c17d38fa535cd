// The plain program of the section page: the athlete page's save.
#include "BaselinesKit.h"

namespace Plain {

namespace {

// The athlete's fields as the page's save writes them, every one of them; the
// values of the plain program's own athlete are bound in this order.
const char* const kSwimmerFields =
    "登録番号, 団体番号, 副団番号, 主副登録, 旧登番号, 氏名漢字, 氏名カナ, 男女性別, 生年月日, 選手学種, 選手種目, "
    "選手EMID, 選手携帯, 自宅郵便, 自宅住前, 自宅住後, 自宅電話, 勤務郵便, 勤務住前, 勤務住後, 勤務電話, 大会TIME, "
    "長水TIME, 短水TIME, 反映キー, 発行依頼, 依頼指示, 次発年度, 期中異動, 登録日付, 選手身長, 選手体重, 選手足長, "
    "機密保護, 氏名編集, 氏名境界, 選手国籍, 異動済み, 予備２０";
constexpr int kSwimmerFieldCount = 39;

QString insertSql()
{
    QStringList holders;
    for (int i = 1; i <= kSwimmerFieldCount; ++i)
        holders << QStringLiteral("?%1").arg(i);
    return QStringLiteral("INSERT INTO 競技者情報 (%1) VALUES (%2)")
        .arg(QString::fromUtf8(kSwimmerFields), holders.join(QLatin1Char(',')));
}

} // namespace

struct Saver::Open {
    Connection db{mainFile()};
    Statement insert{db, insertSql()};
    // The organisation's registrations counted as the page's save counts them: one
    // pass over its athletes in the order of the index on organisation, kind, sex
    // and transfer mark, a count a group; the four counts added up here.
    Statement count{db, QStringLiteral("SELECT 主副登録, 男女性別, 異動済み, COUNT(*) FROM 競技者情報 WHERE 団体番号 = ?1 "
                                       "GROUP BY 主副登録, 男女性別, 異動済み")};
    // The organisation's record (its first row) and its four counts written as
    // whole numbers.
    Statement record{db, QStringLiteral("SELECT rowid FROM 登録団体情報 WHERE 団体番号 = ?1 ORDER BY rowid LIMIT 1")};
    Statement write{db, QStringLiteral("UPDATE 登録団体情報 SET 男登録数 = ?1, 女登録数 = ?2, 男副登録 = ?3, 女副登録 = ?4 "
                                       "WHERE rowid = ?5")};
    std::string team;
};

Saver::Saver(const QString& teamNo) : open_(std::make_unique<Open>()) { open_->team = teamNo.toStdString(); }

Saver::~Saver() = default;

void Saver::save(int i)
{
    Open& o = *open_;
    // A new athlete of the plain program's own (a name no other athlete holds), a
    // main registration of a man not transferred, so that the organisation's
    // counts change with each save as the page's do; the page's empty boxes
    // written as it writes them.
    const std::string family = "基準", given = std::to_string(i);
    const std::string birth = "1900/01/01";
    const std::string name = family + "\xE3\x80\x80" + given; // a full-width blank between the parts
    const std::string blankTimes(176, ' ');
    const std::string values[kSwimmerFieldCount] = {
        "", o.team, "", "1", "", name, "ｷｼﾞｭﾝ " + given, "1", birth, "5", "1     ", "", "", "___-____", "", "", "",
        "___-____", "", "", "", blankTimes, blankTimes, blankTimes, "1000101" + family + given, " ", " ", "2029", "0",
        "2026-06-01 10:00:00", "", "", "     ", "", name, "2", "01", "0", "     "};
    o.db.exec("BEGIN");
    for (int k = 0; k < kSwimmerFieldCount; ++k)
        o.insert.bind(k + 1, std::string_view(values[k]));
    o.insert.run();
    qint64 maleMain = 0, femaleMain = 0, maleSub = 0, femaleSub = 0;
    o.count.bind(1, std::string_view(o.team));
    while (o.count.step()) {
        // An athlete counts unless its transfer mark is "1" or missing.
        if (o.count.isNull(2) || o.count.text(2) == "1")
            continue;
        const bool male = o.count.text(1) == "1";
        const std::string_view kind = o.count.text(0);
        const qint64 n = sqlite3_column_int64(o.count.handle(), 3);
        if (kind == "1")
            (male ? maleMain : femaleMain) += n;
        else if (kind == "2")
            (male ? maleSub : femaleSub) += n;
    }
    sqlite3_reset(o.count.handle());
    o.record.bind(1, std::string_view(o.team));
    if (o.record.step()) {
        const qint64 rowid = sqlite3_column_int64(o.record.handle(), 0);
        const qint64 counts[] = {maleMain, femaleMain, maleSub, femaleSub};
        for (int k = 0; k < 4; ++k)
            o.write.bind(k + 1, std::string_view(std::to_string(counts[k])));
        o.write.bind(5, rowid);
        o.write.run();
    }
    sqlite3_reset(o.record.handle());
    o.db.exec("COMMIT");
}

} // namespace Plain
