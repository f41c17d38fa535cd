// The kana order of athletes' names: a table of names in the order a Japanese
// reader looks them up, each row the names that differ only in the width of their
// characters; the order in memory (the comparison and the sort keys) and the
// database's COLLATE KANA agree with it.
#include "Database.h"
#include "KanaOrder.h"
#include "TestSupport.h"

#include <QtTest>

#include <algorithm>
#include <random>

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Rows in dictionary order; the names of one row alike but for their width.
QList<QStringList> dictionaryOrder()
{
    return {
        {s(" ")},                            // a blank before any kana
        {s("ｱｲｶﾜ"), s("アイカワ")},
        {s("ｱｵｷ")},
        {s("ｶﾄｳ"), s("カトウ")},             // the plain kana before the voiced one
        {s("ｶﾞﾄｳ"), s("ガトウ")},
        {s("ｷﾀ")},
        {s("ｷﾀﾞ")},
        {s("ｺｱ"), s("コア")},
        {s("ｺｳ"), s("コウ")},
        {s("ｺｰﾀﾞ"), s("コーダ")},           // the long vowel mark read as the vowel it lengthens
        {s("ｺｵﾘ")},
        {s("ｺﾞﾄｳ"), s("ゴトウ")},
        {s("ｺﾊﾞﾔｼ")},
        {s("ｼｮｳｼﾞ"), s("ショウジ")},         // a small kana as the large one
        {s("ｼﾖﾀﾞ")},
        {s("ﾊﾟｸ"), s("パク")},
        {s("ﾊﾂﾀﾞ")},
        {s("ﾊｯﾄﾘ"), s("ハットリ")},
        {s("ﾊﾞﾝﾄﾞｳ")},
        {s("ﾏ")},
        {s("ﾏｰｸ"), s("マーク")},
        {s("ﾏｲ")},
        {s("ﾜﾀﾞ")},
        {s("ｦｶﾞﾜ")},
    };
}

QStringList allNames()
{
    QStringList names;
    for (const QStringList& row : dictionaryOrder())
        names += row;
    return names;
}

// The row of the table a name stands in.
int rowOf(const QString& name)
{
    const QList<QStringList> rows = dictionaryOrder();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].contains(name))
            return i;
    return -1;
}

// The names sorted, shuffled first, by the order given.
template <class Less>
QStringList sorted(Less less)
{
    QStringList names = allNames();
    std::mt19937 random(41);
    std::shuffle(names.begin(), names.end(), random);
    std::sort(names.begin(), names.end(), less);
    return names;
}

// The names in table order, with the rows told apart and the names of a row in
// the order given; fails naming the first name out of place.
void verifyTableOrder(const QStringList& names, const char* how)
{
    for (qsizetype i = 1; i < names.size(); ++i)
        QVERIFY2(rowOf(names[i - 1]) <= rowOf(names[i]),
                 qPrintable(QStringLiteral("%1: %2 before %3").arg(QString::fromLatin1(how), names[i - 1], names[i])));
}

} // namespace

class TestKanaOrder : public QObject {
    Q_OBJECT
private slots:
    // Every two names of different rows compare as the rows stand; names alike but
    // for their width never compare equal, and compare the other way round reversed.
    void comparisonFollowsTheTable()
    {
        const QStringList names = allNames();
        for (const QString& a : names)
            for (const QString& b : names) {
                const int c = KanaOrder::compare(a, b);
                QCOMPARE(c < 0 ? -1 : c > 0 ? 1 : 0, -(KanaOrder::compare(b, a) < 0 ? -1 : KanaOrder::compare(b, a) > 0 ? 1 : 0));
                if (a == b)
                    QCOMPARE(c, 0);
                else if (rowOf(a) != rowOf(b))
                    QVERIFY2((c < 0) == (rowOf(a) < rowOf(b)), qPrintable(a + QStringLiteral(" / ") + b));
                else
                    QVERIFY2(c != 0, qPrintable(a + QStringLiteral(" / ") + b));
            }
        QCOMPARE(KanaOrder::fullWidth(s("ｺｰﾀﾞ ﾊﾟｸ ｳﾞｨ ﾝﾞ")), s("コーダ パク ヴィ ン゛"));
    }

    // The sort keys, the comparison and the database's collation give one order.
    void memoryAndDatabaseAgree()
    {
        const QStringList byCompare = sorted([](const QString& a, const QString& b) { return KanaOrder::compare(a, b) < 0; });
        verifyTableOrder(byCompare, "compare");
        const QStringList byKey = sorted([](const QString& a, const QString& b) {
            const int c = KanaOrder::sortKey(a).compare(KanaOrder::sortKey(b));
            return c != 0 ? c < 0 : a < b;
        });
        QCOMPARE(byKey, byCompare);

        TestFolder folder;
        QStringList bySql;
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("CREATE TEMP TABLE names (name TEXT)"));
            for (const QString& n : sorted([](const QString& a, const QString& b) { return a < b; }))
                db.execute(QStringLiteral("INSERT INTO names (name) VALUES (:n)"), {{QStringLiteral(":n"), n}});
            Query q(db, QStringLiteral("SELECT name FROM names ORDER BY name COLLATE %1").arg(KanaOrder::CollationName));
            q.exec();
            while (q.next())
                bySql << q.text(QStringLiteral("name"));
        }
        QCOMPARE(bySql, byCompare);
    }
};

QTEST_MAIN(TestKanaOrder)
#include "tst_kanaorder.moc"
