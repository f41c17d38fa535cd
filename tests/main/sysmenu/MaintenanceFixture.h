/*
 * Test helpers that write fixture rows straight into the test folder's main database, then read
 * database files back for comparison. Each insert helper opens its own Db on DbFile::Main and adds
 * rows through insertRow. dump and fileHash take any path, so a test can compare the main database
 * or a backup before and after a backup or restore. OtherProgram locks a database file exclusively
 * for as long as the object lives.
 */
#pragma once
#include "Database.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

// Rows for the maintenance and backup tests, written straight into the test
// folder's main database.
namespace Fixture {

// The version defaults to a null QVariant, so the organisation's version field is stored as Null
// rather than as empty text.
inline void team(const QString& no, const QString& name, const QVariant& version = QVariant())
{
    Db db(DbFile::Main);
    insertRow(db, QStringLiteral("登録団体情報"),
              {{QStringLiteral("団体番号"), no}, {QStringLiteral("団体名"), name},
               {QStringLiteral("KAIRONバージョン"), version}});
}

// Fields left as a null QVariant are stored as Null. Only team and name must be given.
struct Swimmer {
    QString team;
    QString name;
    QString sex = QStringLiteral("1");
    QString birth = QStringLiteral("2000/05/10");
    QVariant boundary = QVariant();
    QVariant flags = QVariant();
    QVariant category = QVariant();
    QVariant grade = QVariant();
    QVariant kana = QStringLiteral("ｺｳ ｵﾂ");
};

// The new athlete's SeqNo.
inline int swimmer(const Swimmer& a)
{
    Db db(DbFile::Main);
    // The edited name gets the same text as the kanji name, and the moved flag is always "0".
    // insertRow's result is turned into an int.
    return insertRow(db, QStringLiteral("競技者情報"),
                     {{QStringLiteral("団体番号"), a.team},
                      {QStringLiteral("氏名漢字"), a.name},
                      {QStringLiteral("氏名編集"), a.name},
                      {QStringLiteral("氏名境界"), a.boundary},
                      {QStringLiteral("氏名カナ"), a.kana},
                      {QStringLiteral("男女性別"), a.sex},
                      {QStringLiteral("生年月日"), a.birth},
                      {QStringLiteral("選手学種"), a.category},
                      {QStringLiteral("選手学年"), a.grade},
                      {QStringLiteral("大会申込"), a.flags},
                      {QStringLiteral("異動済み"), QStringLiteral("0")}})
        .toInt();
}

// The team name is built from the number: no 2 gives "リレー2".
inline void relay(const QString& team, int no)
{
    Db db(DbFile::Main);
    insertRow(db, QStringLiteral("リレーエントリー"),
              {{QStringLiteral("団体番号"), team}, {QStringLiteral("チーム番号"), no},
               {QStringLiteral("チーム名"), QStringLiteral("リレー%1").arg(no)}});
}

// One or more rows in each table that no organisation owns.
inline void sharedRows()
{
    Db db(DbFile::Main);
    insertRow(db, QStringLiteral("年度処理"), {{QStringLiteral("年度処理"), QStringLiteral("2013")}});
    insertRow(db, QStringLiteral("年度処理"), {{QStringLiteral("年度処理"), QStringLiteral("2012")}});
    insertRow(db, QStringLiteral("ユーザ管理"), {{QStringLiteral("ＩＤ"), QStringLiteral("U1")}, {QStringLiteral("備考"), QVariant()}});
    insertRow(db, QStringLiteral("クラス設定"), {{QStringLiteral("ＣＤ"), QStringLiteral("C1")}, {QStringLiteral("学年"), QStringLiteral("3")}});
    insertRow(db, QStringLiteral("CONTEST"), {{QStringLiteral("大会ＣＤ"), QStringLiteral("1300001")}});
    // Each of TIMEMST0 to TIMEMST3 gets one row. Its number is "000000" plus i, so i = 3 gives
    // "0000003".
    for (int i = 0; i < 4; ++i)
        insertRow(db, QStringLiteral("TIMEMST%1").arg(i),
                  {{QStringLiteral("登録ＮＯ"), QStringLiteral("000000%1").arg(i)}, {QStringLiteral("記録１"), QStringLiteral("  1:02.34")}});
}

inline const QStringList& allTables()
{
    // Built once on first call, so the returned reference stays valid.
    static const QStringList t = {QStringLiteral("登録団体情報"), QStringLiteral("競技者情報"), QStringLiteral("リレーエントリー"),
                                  QStringLiteral("年度処理"), QStringLiteral("ユーザ管理"), QStringLiteral("クラス設定"),
                                  QStringLiteral("CONTEST"), QStringLiteral("TIMEMST0"), QStringLiteral("TIMEMST1"),
                                  QStringLiteral("TIMEMST2"), QStringLiteral("TIMEMST3")};
    return t;
}

// Every row of a table of a database file, Null told apart from the empty text.
inline QStringList dump(const QString& path, const QString& table, const QString& where = {})
{
    Db db(path);
    // The table name is quoted, but `where` is spliced in as raw SQL text. Ordering by rowid keeps
    // the row order stable, so two dumps compare line for line.
    Query q(db, QStringLiteral("SELECT * FROM \"%1\" %2 ORDER BY rowid").arg(table, where));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldNames().size(); ++i) {
            const QVariant v = q.value(i);
            // Null becomes "<null>" and any other value is bracketed, so empty text shows as "[]".
            // A row might read "[13001]|<null>".
            cells << (v.isNull() ? QStringLiteral("<null>") : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline QString mainPath() { return databasePath(DbFile::Main); }

inline QByteArray fileHash(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty hash.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace Fixture

namespace Fixture {

// Another program holding a database file exclusively while it lives.
class OtherProgram {
public:
    // With locking_mode EXCLUSIVE, the lock taken by BEGIN EXCLUSIVE is kept after COMMIT until
    // the connection closes.
    explicit OtherProgram(const QString& path) : db_(path)
    {
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"})
            Query(db_, QString::fromLatin1(sql)).exec();
    }

private:
    // The lock lasts as long as this connection, so destroying the object frees the file.
    PrivateDb db_;
};

} // namespace Fixture
