// The submissions never send one registration number for two athletes: a
// database of an earlier version may hold such pairs, and each submission that
// would send both refuses, names them and writes nothing.
#include "Clock.h"
#include "Database.h"
#include "ExchangeFixture.h"
#include "SubmissionExport.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

using Fixture::s;

namespace {

// Organisation number used for every key and passed to each run as the current organisation.
const QString Team = QStringLiteral("01123");

// Builds one key per SeqNo, all under Team, keeping the given order and any repeats.
ExportKeys keysOf(const QList<int>& seqNos)
{
    ExportKeys keys;
    for (int k : seqNos)
        keys.append({Team, k});
    return keys;
}

// Writes the registration number straight into the athlete row with that SeqNo, so the stored text
// keeps whatever spaces it is given.
void setNumber(int seqNo, const QString& number)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = :n WHERE SeqNo = :s"));
    q.bind(QStringLiteral(":n"), number).bind(QStringLiteral(":s"), seqNo).exec();
}

} // namespace

class TestSharedNumbers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each data row, so every run sees the same fixed clock.
    void init() { Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0))); }

    void oneNumberOfTwoAthletesIsNotSent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("chosen");   // the athletes chosen (SeqNo)
        QTest::addColumn<int>("holder");          // the athlete given 山田 太郎's number 1234567 too
        QTest::addColumn<bool>("refused");
        const auto registration = int(SubmissionExport::Kind::Registration);
        const auto midYear = int(SubmissionExport::Kind::MidYearTransfer);
        const auto annual = int(SubmissionExport::Kind::AnnualTransfer);
        QTest::newRow("registration") << registration << QList<int>{1, 2} << 2 << true;
        QTest::newRow("mid-year transfer") << midYear << QList<int>{1, 2} << 2 << true;
        // The keys come in reverse order, yet the expected message still names 山田 太郎 first and the
        // other holder second.
        QTest::newRow("annual transfer") << annual << QList<int>{2, 1} << 2 << true;
        // Athlete 2 is not chosen, so the shared number is sent only once and the run succeeds.
        QTest::newRow("the other athlete not chosen") << registration << QList<int>{1} << 2 << false;
        // A registration leaves athlete 3 out, so only one holder is sent; the transfer in the
        // last row takes athlete 3 and is refused.
        QTest::newRow("the other athlete transferred out, a registration")
            << registration << QList<int>{1, 2, 3} << 3 << false;
        QTest::newRow("the other athlete transferred out, a transfer") << annual << QList<int>{1, 3} << 3 << true;
    }

    void oneNumberOfTwoAthletesIsNotSent()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, chosen);
        QFETCH(int, holder);
        QFETCH(bool, refused);
        TestFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        // The padded number still clashes with 1234567, so the check compares numbers without
        // their spaces.
        setNumber(holder, s(" 1234567　")); // as it was stored before numbers were trimmed
        const QString fd = folder.file(QStringLiteral("fd"));
        QVERIFY(QDir().mkpath(fd));
        const Notice notice = SubmissionExport::Run(SubmissionExport::Kind(kind), fd, keysOf(chosen), Team, true, false);
        if (!refused) {
            QCOMPARE(notice.text, s("FDへの書き出しを正常に終了しました"));
            return;
        }
        const QString other = holder == 2 ? s("鈴木　花子 (女, 1992/12/01)") : s("高田　三郎 (男, 1985/03/03)");
        QCOMPARE(notice.text, s("同じ登録番号を持つ競技者がいるため、データを作成できません (1 件)。\r\n"
                                "競技者登録で登録番号を確かめてから、もう一度実行してください。\r\n"
                                "1234567: 山田　太郎 (男, 1990/01/15)、") + other);
        QCOMPARE(notice.icon, MsgBox::Exclamation);
        // Hidden files are listed too, so no temporary file may remain either.
        QCOMPARE(QDir(fd).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Nothing stamped.
        QCOMPARE(fieldOf(s("競技者情報"), s("申請ステータス"), s("SeqNo = 1")).toInt(), 2);
        // A transfer that wrote would set 異動済み to 1, so "0" shows the refused run marked nothing.
        QCOMPARE(fieldOf(s("競技者情報"), s("異動済み"), s("SeqNo = 1")).toString(), s("0"));
    }
};

QTEST_MAIN(TestSharedNumbers)
#include "tst_shared_numbers.moc"
