// The plain program of the section startup: the fiscal year's roll-over.
#include "BaselinesKit.h"

namespace Plain {

void rollOver(const QString& fiscalYear)
{
    Connection db(mainFile());
    db.exec("BEGIN");
    {
        Statement year(db, QStringLiteral("UPDATE 年度処理 SET 年度処理 = ?1 WHERE rowid = (SELECT MIN(rowid) FROM 年度処理)"));
        year.bind(1, std::string_view(fiscalYear.toStdString()));
        year.run();
    }
    db.exec("UPDATE 競技者情報 SET 期中異動 = '0', エクスポート日付 = NULL, 状態管理 = '0' "
            "WHERE 期中異動 IS NOT '0' OR エクスポート日付 IS NOT NULL OR 状態管理 IS NOT '0'");
    db.exec("UPDATE 登録団体情報 SET エクスポート日付 = NULL, 登録管理 = '0' WHERE エクスポート日付 IS NOT NULL OR 登録管理 IS NOT '0'");
    db.exec("COMMIT");
}

} // namespace Plain
