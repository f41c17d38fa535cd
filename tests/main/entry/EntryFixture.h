#pragma once
// Small fixture of the entry tests: an organisation and athletes with their
// entries, times and list fields.
#include "Database.h"
#include "TestSupport.h"

#include <QVariant>

namespace entryfix {

inline QString b(int n) { return QString(n, QLatin1Char(' ')); }
inline QVariant null() { return QVariant(); }

// Entry times with the given slots (event -> six characters), blanks elsewhere.
inline QString times(std::initializer_list<std::pair<int, QString>> given)
{
    QString t = b(144);
    for (const auto& [k, s] : given)
        t.replace((k - 1) * 6, 6, s);
    return t;
}
// A registered time string (22 eight-character slots) with the given times.
inline QString source(std::initializer_list<std::pair<int, QString>> given)
{
    QString t = b(176);
    for (const auto& [k, s] : given)
        t.replace((k - 1) * 8, 8, s);
    return t;
}
// Flags of the given length with "1" at the given positions.
inline QString flags(std::initializer_list<int> positions, int length = 23)
{
    QString f = b(length);
    for (int k : positions)
        f[k - 1] = QLatin1Char('1');
    return f;
}

inline void addTeam(const QString& no, const QString& limit = QStringLiteral("3"), const QString& course = QStringLiteral("2"),
                    const QVariant& source = QStringLiteral("2"))
{
    addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), no},
                                        {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                                        {QStringLiteral("略称"), QStringLiteral("ナギサ")},
                                        {QStringLiteral("大会番号"), QStringLiteral("0012345")},
                                        {QStringLiteral("エ制限数"), limit},
                                        {QStringLiteral("エ長短種"), course},
                                        {QStringLiteral("エ使用種"), source}});
}

// An athlete listed on the entry screen, with the extra fields given; its SeqNo.
inline qint64 addSwimmer(const QString& teamNo, const QString& name, const QString& kana,
                         const QVariantMap& extra = {}, const QString& sex = QStringLiteral("1"))
{
    static int n = 0;
    // The family name's length as the athlete page stores it: up to the first
    // blank, or the first character of a name without one.
    qsizetype blank = 0;
    while (blank < name.size() && name[blank] != QLatin1Char(' ') && name[blank] != QChar(0x3000))
        ++blank;
    QVariantMap f{{QStringLiteral("団体番号"), teamNo},
                  {QStringLiteral("氏名漢字"), name},
                  {QStringLiteral("氏名境界"), QString::number(blank < name.size() ? blank : 1)},
                  {QStringLiteral("氏名カナ"), kana},
                  {QStringLiteral("男女性別"), sex},
                  {QStringLiteral("生年月日"), QStringLiteral("1990/01/%1").arg(++n % 28 + 1, 2, 10, QLatin1Char('0'))},
                  {QStringLiteral("反映キー"), kana + QStringLiteral("19900101")},
                  {QStringLiteral("異動済み"), QStringLiteral("0")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f[it.key()] = it.value();
    return addRow(QStringLiteral("競技者情報"), f);
}

inline QVariant swimmerField(qint64 seqNo, const QString& field)
{
    return fieldOf(QStringLiteral("競技者情報"), field, QStringLiteral("SeqNo = %1").arg(seqNo));
}

// Makes every change of one athlete's row fail, as a failing disk would.
inline void failUpdatesOf(qint64 seqNo)
{
    Db(DbFile::Main).execute(QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON 競技者情報 "
                                            "WHEN OLD.SeqNo = %1 BEGIN SELECT RAISE(ABORT, 'disk error'); END")
                                 .arg(seqNo));
}

} // namespace entryfix
