#pragma once
#include <algorithm>
// The old edition's tables as the tests write them: MASTERBK and TEAMBK with every
// column the import reads, rows given as column → value pairs, plus helpers that
// read back what the import stored.
#include "Database.h"
#include "DbaseWriter.h"

#include <QDir>
#include <QVariantMap>
#include <vector>

namespace OldFixture {

inline QString u(const char16_t* s) { return QString::fromUtf16(s); }

using Row = std::vector<std::pair<QString, QString>>;

inline QString two(int k) { return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')); }

inline std::vector<DbaseField> swimmerColumns(const QString& leaveOut = {})
{
    std::vector<DbaseField> f = {
        {u(u"登録番号"), 10}, {u(u"加盟団体"), 5}, {u(u"主登録"), 1}, {u(u"副登録"), 1},
        {u(u"旧登録番号"), 12}, {u(u"氏名カナ"), 20}, {u(u"氏名漢字"), 20}, {u(u"性別"), 1},
        {u(u"生年月日"), 8}, {u(u"学種"), 1}, {u(u"学年"), 1}, {u(u"郵便01"), 8}, {u(u"自住所上"), 30},
        {u(u"自住所下"), 30}, {u(u"郵便02"), 8}, {u(u"勤住所上"), 30}, {u(u"勤住所下"), 30},
        {u(u"電話自宅"), 15}, {u(u"電話勤務"), 15}, {u(u"保護区分"), 4}, {u(u"反映キー"), 30},
        {u(u"状態管理"), 2}, {u(u"状態管理W"), 2},
    };
    for (int k = 1; k <= 6; ++k)
        f.push_back({u(u"種別") + QString::number(k), 1});
    for (int k = 1; k <= 22; ++k) {
        f.push_back({u(u"長水") + two(k), 8});
        f.push_back({u(u"短水") + two(k), 8});
    }
    std::erase_if(f, [&](const DbaseField& d) { return d.name == leaveOut; });
    return f;
}

inline std::vector<DbaseField> teamColumns(const QString& leaveOut = {})
{
    std::vector<DbaseField> f;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        f.push_back({u(n), 30});
    for (int k = 1; k <= 6; ++k)
        f.push_back({u(u"種別") + QString::number(k), 1});
    std::erase_if(f, [&](const DbaseField& d) { return d.name == leaveOut; });
    return f;
}

// A plain athlete: the given name, sex and two-digit-year birth date, a kana name
// the athlete page takes (unless `more` gives one), no other value.
inline Row swimmer(const QString& kanji, const QString& sex, const QString& birth, Row more = {})
{
    Row r = {{u(u"氏名漢字"), kanji}, {u(u"性別"), sex}, {u(u"生年月日"), birth}};
    if (std::none_of(more.begin(), more.end(), [](const auto& f) { return f.first == u(u"氏名カナ"); }))
        r.push_back({u(u"氏名カナ"), u(u"ｾﾝｼｭ ｲﾁ")});
    r.insert(r.end(), more.begin(), more.end());
    return r;
}

inline bool writeSwimmers(const QString& folder, const std::vector<Row>& rows, const QString& leaveOut = {})
{
    DbaseWriter w(swimmerColumns(leaveOut));
    for (const Row& r : rows)
        w.row(r);
    return w.save(QDir(folder).filePath(QStringLiteral("MASTERBK.DBF")));
}

inline bool writeTeam(const QString& folder, const std::vector<Row>& rows, const QString& leaveOut = {})
{
    DbaseWriter w(teamColumns(leaveOut));
    for (const Row& r : rows)
        w.row(r);
    return w.save(QDir(folder).filePath(QStringLiteral("TEAMBK.DBF")));
}

// Every row of a table of the main database, rowid order, each as its columns.
inline std::vector<QVariantMap> rows(const QString& table, const QString& where = {})
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT * FROM \"%1\" %2 ORDER BY rowid")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    q.exec();
    std::vector<QVariantMap> out;
    while (q.next()) {
        QVariantMap m;
        const QStringList fields = q.fieldNames();
        for (int i = 0; i < fields.size(); ++i)
            m.insert(fields[i], q.value(i));
        out.push_back(m);
    }
    return out;
}

// The whole content of the two tables the import writes, to compare before and after.
inline std::vector<QVariantMap> snapshot()
{
    std::vector<QVariantMap> all = rows(u(u"登録団体情報"));
    for (const QVariantMap& m : rows(u(u"競技者情報")))
        all.push_back(m);
    return all;
}

inline void insert(const QString& table, const FieldValues& fields)
{
    Db db(DbFile::Main);
    insertRow(db, table, fields);
}

} // namespace OldFixture
