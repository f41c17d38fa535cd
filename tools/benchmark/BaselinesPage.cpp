// The plain program of the section page: the athlete page's save.
#include "BaselinesKit.h"

namespace Plain {

struct Saver::Open {
    Connection db{mainFile()};
    Statement insert{db, QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 主副登録) "
                                        "VALUES (?, ?, '1', '1900/01/01', '1')")};
    // The organisation's four counts counted afresh over its athletes (the index on
    // organisation, kind, sex and transfer mark), as the page's save counts them.
    Statement count{db, QStringLiteral("UPDATE 登録団体情報 SET (男登録数, 女登録数, 男副登録, 女副登録) = "
                                       "(SELECT total(主副登録 = '1' AND 男女性別 = '1'), "
                                       "total(主副登録 = '1' AND 男女性別 IS NOT '1'), "
                                       "total(主副登録 = '2' AND 男女性別 = '1'), "
                                       "total(主副登録 = '2' AND 男女性別 IS NOT '1') FROM 競技者情報 "
                                       "WHERE 団体番号 = ?1 AND 異動済み IS NOT NULL AND 異動済み IS NOT '1') "
                                       "WHERE rowid = (SELECT MIN(rowid) FROM 登録団体情報 WHERE 団体番号 = ?1)")};
    std::string team;
};

Saver::Saver(const QString& teamNo) : open_(std::make_unique<Open>()) { open_->team = teamNo.toStdString(); }

Saver::~Saver() = default;

void Saver::save(int i)
{
    Open& o = *open_;
    o.db.exec("BEGIN");
    o.insert.bind(1, std::string_view(o.team));
    o.insert.bind(2, std::string_view(QStringLiteral("基準%1").arg(i).toStdString()));
    o.insert.run();
    o.count.bind(1, std::string_view(o.team));
    o.count.run();
    o.db.exec("COMMIT");
}

} // namespace Plain
