#include "MDBManager.h"

#include "Clock.h"
#include "Database.h"
#include "Text.h"

#include <optional>

namespace MDBManager {

QString FiscalYearOf(const QString& dateText)
{
    const QString year = Text::left(dateText, 4);
    if (Text::mid(dateText, 6, 5) > QLatin1String("03/31"))
        return year;
    return QStringLiteral("%1").arg(static_cast<int>(Text::val(year)) - 1, 4, 10, QLatin1Char('0'));
}

bool NewYearCheck()
{
    try {
        Db db(DbFile::Main);
        const QString fiscal = FiscalYearOf(Clock::todayText());
        Query q(db, QStringLiteral("SELECT rowid AS r, 年度処理 FROM 年度処理 ORDER BY rowid LIMIT 1"));
        q.exec();
        if (!q.next()) {
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES (:y)"), {{QStringLiteral(":y"), fiscal}});
            return true;
        }
        if (q.text(QStringLiteral("年度処理")) < fiscal) {
            db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = :y WHERE rowid = :r"),
                       {{QStringLiteral(":y"), fiscal}, {QStringLiteral(":r"), q.value(QStringLiteral("r"))}});
            return true;
        }
        return false;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
}

void NewYearEvent()
{
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        Query any(db, QStringLiteral("SELECT 1 FROM 競技者情報 LIMIT 1"));
        any.exec();
        if (!any.next())
            return; // no athlete: the organisation rows are left as they are too
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 期中異動 = '0', エクスポート日付 = NULL, 状態管理 = '0'"));
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET エクスポート日付 = NULL, 登録管理 = '0'"));
        tx.commit();
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearEvent"));
    }
}

bool RunFiscalYearRollOver()
{
    std::optional<Db> db;
    try {
        db.emplace(DbFile::Main);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
    // The recorded year and the reset are one transaction: when the reset fails
    // the old year stays recorded and the next start rolls over again.
    std::optional<Transaction> tx;
    try {
        tx.emplace(*db);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
    const bool newYear = NewYearCheck();
    if (newYear)
        NewYearEvent();
    try {
        tx->commit();
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearEvent"));
    }
    return newYear;
}

long TeamCodeEdit(const QString& newNo, const QString& oldNo)
{
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        const int n = db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :new WHERE 団体番号 = :old"),
                                 {{QStringLiteral(":new"), newNo}, {QStringLiteral(":old"), oldNo}});
        tx.commit();
        return n;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::TeamCodeEdit"));
    }
}

} // namespace MDBManager
