// One rule for each athlete value wherever it enters: the athlete page, the
// transfer file's preview and import and the old-edition import give one verdict
// on every item of one table; every athlete the page can store goes out through a
// transfer export and comes back through the transfer import unchanged; what the
// transfer import stores, the page saves back unchanged; and an athlete lacking a
// required value, or holding one the page refuses, is never submitted or charged.
#include "Clock.h"
#include "Database.h"
#include "FdEntrySub.h"
#include "ExchangeLayouts.h"
#include "FieldChecks.h"
#include "KanjiName.h"
#include "MDataTransport.h"
#include "SubmissionRun.h"
#include "Messages.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "RegistrationApplication.h"
#include "RegistrationNumberImport.h"
#include "TransferImport.h"
#include "Sjis.h"
#include "SubmissionExport.h"
#include "SubmissionSelection.h"
#include "SwimmerPicker.h"
#include "SwimmerLists.h"
#include "SwimmerPassword.h"
#include "SwimmerRecord.h"
#include "TestSupport.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The transfer import under an organisation record of the number (it refuses,
// writing nothing, without one).
TransferImport::Result importTransfer(const QString& folder, const QString& teamNo)
{
    teamRecord(teamNo);
    return TransferImport::ImportTransferredSwimmers(folder, teamNo);
}


QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// The transfer file's two lines: its header and one athlete, the items of the
// given columns (from 0) as given (their text as the file holds them).
QByteArray transferFile(const QMap<int, QString>& given)
{
    QStringList header;
    for (int i = 1; i <= 51; ++i)
        header << QStringLiteral("\"c%1\"").arg(i);
    QStringList items(51, QString());
    items[0] = QStringLiteral("\"\"");
    items[1] = QStringLiteral("\"01123\"");
    items[2] = QStringLiteral("7");
    items[4] = QStringLiteral("\"1\"");
    items[6] = s("\"山田　太郎\"");
    items[7] = s("\"ﾔﾏﾀﾞ ﾀﾛｳ\"");
    items[9] = QStringLiteral("\"1\"");
    items[10] = QStringLiteral("\"1990/01/15\"");
    items[11] = QStringLiteral("\"3\"");
    items[12] = QStringLiteral("\"5\"");
    items[13] = QStringLiteral("\"1     \"");
    items[47] = QStringLiteral("0");
    for (auto it = given.begin(); it != given.end(); ++it)
        items[it.key()] = it.value();
    return Sjis::encode(header.join(QLatin1Char(',')) + QStringLiteral("\r\n") + items.join(QLatin1Char(',')) +
                        QStringLiteral("\r\n"))
        .value();
}

QByteArray transferFile(int column, const QString& item) { return transferFile(QMap<int, QString>{{column, item}}); }

QString quoted(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }

// An organisation record the registration submission and application take, last
// exported at `stamp`.
void submittingTeam(const QString& team, const QString& stamp)
{
    addRow(QStringLiteral("登録団体情報"),
           {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
            {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}, {s("代表者"), s("海野太郎")},
            {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")}, {s("連絡責任"), s("0")},
            {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")}, {s("エクスポート日付"), stamp}});
}

// Athlete `n` of the organisation with every value the page asks for (a main
// registration, entered for every event), exported at `stamp`.
QVariantMap completeAthlete(const QString& team, int n, const QString& stamp)
{
    return {{s("団体番号"), team},          {s("氏名漢字"), s("選手%1").arg(n)}, {s("氏名境界"), s("2")}, {s("男女性別"), s("1")},
            {s("生年月日"), s("2010/05/0%1").arg(n)}, {s("選手学種"), s("1")}, {s("選手学年"), s("6")},
            {s("主副登録"), s("1")},        {s("異動済み"), s("0")},            {s("エクスポート日付"), stamp},
            {s("大会申込"), s("1").repeated(23)}, {s("氏名カナ"), s("ｾﾝｼｭ ﾆ")}, {s("選手種目"), s("1     ")},
            {s("機密保護"), s("1234")}};
}

// A kanji name laid out as the page lays it out, with its boundary.
std::pair<QString, QString> laidOut(QString family, QString given)
{
    QString name, boundary;
    ComposeKanjiName(family, given, name, boundary);
    return {name, boundary};
}

int columnOf(const QString& field)
{
    return field == QStringLiteral("登録番号") ? 0 : field == QStringLiteral("男女性別") ? 9 : field == QStringLiteral("生年月日") ? 10 : 12;
}

QString storedOf(const QString& field, const QString& team)
{
    return fieldOf(QStringLiteral("競技者情報"), field, QStringLiteral("団体番号 = '%1'").arg(team)).toString();
}

// The stored values of the athlete fields, "field=value" each.
QStringList storedFields(const QStringList& fields, const QString& team)
{
    QStringList out;
    for (const QString& f : fields)
        out << f + QLatin1Char('=') + storedOf(f, team);
    return out;
}

using Items = QMap<int, QString>;

// The first item of the first athlete line of an exchange file (its second line):
// the registration number, as the file holds it.
QString firstItem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no file");
    return Sjis::decode(file.readAll()).value().split(QStringLiteral("\r\n")).value(1).section(QLatin1Char(','), 0, 0);
}


} // namespace

class TestValueRules : public QObject {
    Q_OBJECT
private slots:
    // One table of items: the value each reader is given (the transfer file's item
    // and, where it can hold it, the old edition's column and the athlete page's
    // boxes), one verdict for all, and what is stored when it is taken.
    void oneVerdictForEveryPath_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");      // as the transfer file and the page hold it
        QTest::addColumn<QString>("old");        // as the old edition holds it; null: not given
        QTest::addColumn<bool>("onPage");        // the athlete page is given it
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");     // when accepted
        const QString none;
        const QString good = QStringLiteral("123456") + QString::number(RegistrationCheckDigit(QStringLiteral("123456")));
        QTest::newRow("number: none") << s("登録番号") << QString(QLatin1String("")) << QString(QLatin1String("")) << true << true << QString(QLatin1String(""));
        QTest::newRow("number: seven blanks") << s("登録番号") << s("       ") << none << true << true << QString(QLatin1String(""));
        QTest::newRow("number: seven digits") << s("登録番号") << good << good << true << true << good;
        QTest::newRow("number: a full-width blank before") << s("登録番号") << s("　") + good << none << true << true << good;
        QTest::newRow("number: a blank before six digits") << s("登録番号") << s(" 123456") << s(" 123456") << true << false << none;
        QTest::newRow("number: six digits and a blank") << s("登録番号") << s("123456 ") << none << true << false << none;
        QTest::newRow("number: six digits and a full-width blank") << s("登録番号") << s("123456　") << none << true << false << none;
        QTest::newRow("number: letters") << s("登録番号") << s("12AB567") << s("12AB567") << true << false << none;
        QTest::newRow("number: full-width digits") << s("登録番号") << s("１２３４５６７") << none << true << false << none;
        QTest::newRow("sex: male") << s("男女性別") << s("1") << s("1") << true << true << s("1");
        QTest::newRow("sex: female") << s("男女性別") << s("2") << s("2") << true << true << s("2");
        QTest::newRow("sex: 9") << s("男女性別") << s("9") << s("9") << false << false << none;
        QTest::newRow("sex: a letter") << s("男女性別") << s("x") << s("x") << false << false << none;
        QTest::newRow("birth date: a real one") << s("生年月日") << s("1990/01/15") << s("90/01/15") << true << true << s("1990/01/15");
        QTest::newRow("birth date: 29 February of a leap year") << s("生年月日") << s("2000/02/29") << s("00/02/29") << true << true << s("2000/02/29");
        QTest::newRow("birth date: 30 February") << s("生年月日") << s("2001/02/30") << s("01/02/30") << true << false << none;
        QTest::newRow("birth date: 29 February of another year") << s("生年月日") << s("1999/02/29") << s("99/02/29") << true << false << none;
        QTest::newRow("birth date: month 13") << s("生年月日") << s("1990/13/01") << s("90/13/01") << true << false << none;
        QTest::newRow("birth date: before 1900") << s("生年月日") << s("1899/12/31") << none << true << false << none;
        QTest::newRow("birth date: next year") << s("生年月日") << QString::number(Clock::today().year() + 1) + s("/01/01") << none
                                               << true << false << none;
        QTest::newRow("birth date: yy/mm/dd") << s("生年月日") << s("12/09/09") << s("12/09/09") << false << true << s("2012/09/09");
        QTest::newRow("category: 幼児") << s("選手学種") << s("0") << s("0") << true << true << s("0");
        QTest::newRow("category: 高専") << s("選手学種") << s("6") << s("6") << true << true << s("6");
        QTest::newRow("category: 7") << s("選手学種") << s("7") << s("7") << false << false << none;
        QTest::newRow("category: a letter") << s("選手学種") << s("x") << s("x") << false << false << none;
    }
    void oneVerdictForEveryPath()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, old);
        QFETCH(bool, onPage);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        TestFolder folder;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);

        // The transfer file: the preview and the import, refused whole alike.
        QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(transferFile(columnOf(field), quoted(value)));
        file.close();
        const auto previewed = [&] {
            try {
                TransferImport::ReadTransferPreview(fd);
                return QString();
            } catch (const AppError& e) {
                return e.description();
            }
        }();
        QVERIFY2(previewed.isEmpty() == accepted, qPrintable(previewed));
        try {
            const auto imported = importTransfer(fd, QStringLiteral("03003"));
            QVERIFY(accepted);
            QCOMPARE(imported.count, 1);
            QCOMPARE(storedOf(field, QStringLiteral("03003")), stored);
        } catch (const AppError& e) {
            QVERIFY2(!accepted, qPrintable(e.description()));
            QCOMPARE(e.description(), previewed);
            QVERIFY2(e.description().contains(s(" の 2 行目の")), qPrintable(e.description()));
            // A value of its kind that no athlete may hold is said as such, not as a fault of type.
            QVERIFY2(e.description().startsWith(s("取り込めない値があります。(")), qPrintable(e.description()));
            QCOMPARE(countRows(QStringLiteral("競技者情報")), 0);
        }

        // The athlete page.
        if (onPage) {
            SwimmerPageValues v;
            v.kanjiFamily = s("山田");
            v.kanjiGiven = s("太郎");
            v.kanaFamily = s("ﾔﾏﾀﾞ");
            v.kanaGiven = s("ﾀﾛｳ");
            v.sex = 0;
            v.year = s("1990");
            v.month = s("01");
            v.day = s("15");
            v.category = 5;
            v.regKind = 0;
            v.disciplines[0] = true;
            if (field == QStringLiteral("登録番号")) {
                v.regNo = value;
            } else if (field == QStringLiteral("男女性別")) {
                v.sex = value.toInt() - 1;
            } else if (field == QStringLiteral("生年月日")) {
                v.year = value.section(QLatin1Char('/'), 0, 0);
                v.month = value.section(QLatin1Char('/'), 1, 1);
                v.day = value.section(QLatin1Char('/'), 2, 2);
            } else {
                v.category = value.toInt();
                v.grade = v.category == 0 || v.category == 5 ? QString() : s("1");
            }
            const Outcome refused = CheckSwimmerFields(v);
            QVERIFY2(!refused == accepted, refused ? qPrintable(refused->text) : "accepted");
        }

        // The old edition's athlete table: a value against the rules is stored empty
        // and named in the closing message.
        if (!old.isNull()) {
            // Alone in the database: the athlete the transfer import stored above
            // would otherwise hold the number.
            Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
            QDir().mkpath(folder.file(QStringLiteral("old")));
            const QString column = field == QStringLiteral("登録番号")   ? s("登録番号")
                                   : field == QStringLiteral("男女性別") ? s("性別")
                                   : field == QStringLiteral("生年月日") ? s("生年月日")
                                                                          : s("学種");
            OldFixture::Row row = {{s("氏名漢字"), s("旧 選手")}, {s("性別"), s("2")}, {s("生年月日"), s("91/02/03")},
                                   {s("学種"), s("5")}};
            for (auto& [name, text] : row)
                if (name == column)
                    text = old;
            if (std::none_of(row.begin(), row.end(), [&](const auto& p) { return p.first == column; }))
                row.push_back({column, old});
            QVERIFY(OldFixture::writeSwimmers(folder.file(QStringLiteral("old")), {row}));
            QVERIFY(OldFixture::writeTeam(folder.file(QStringLiteral("old")), {}));
            // The athletes take the current organisation's number: its record is there.
            teamRecord(QStringLiteral("04004"));
            const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
                folder.file(QStringLiteral("old")), OLDATAR::ImportContext{false, QStringLiteral("04004")},
                [](const Question&) { return int(MsgBox::AnsYes); }, [](const QString&, const QString&) { return 6; });
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
            QCOMPARE(storedOf(field, QStringLiteral("04004")), accepted ? stored : QString(QLatin1String("")));
            QCOMPARE(r.text.contains(s("空にして取り込みました")), !accepted);
            if (!accepted)
                QVERIFY2(r.text.contains(s(" の 1 件目の")), qPrintable(r.text));
        }
    }

    // One table of over-long and odd values through the transfer file: the preview
    // and the import empty or adjust each by the athlete page's rules and name it,
    // or store it as it is (a value longer than its box on the page whole, as the
    // page keeps it); what is stored, the page opens without a refusal (or asks for
    // what it requires) and a save without an edit writes back unchanged.
    void transferValuesSurviveAPageSave_data()
    {
        QTest::addColumn<Items>("items");        // the athlete line's items (quoted as the file holds texts)
        QTest::addColumn<QStringList>("stored"); // "field=value" of the fields it concerns, once imported
        QTest::addColumn<QString>("asked");      // the page's refusal of a value it requires; empty: none
        QTest::addColumn<QString>("ruled");      // the value the page's rules emptied or adjusted, as named; empty: none
        QTest::addColumn<bool>("emptied");       // it was emptied (else adjusted)
        const auto [name20, boundary20] = laidOut(s("あいうえおかきくけこ"), s("さしすせそたちつてと"));
        const auto [name16, boundary16] = laidOut(s("あいうえおかきく"), s("さしすせそたち"));
        // A kanji name is never cut: kept whole, named under a heading of its own.
        QTest::newRow("kanji name of 20 characters")
            << Items{{6, quoted(name20)}, {44, quoted(name20)}, {45, quoted(boundary20)}}
            << QStringList{s("氏名漢字=") + name20, s("氏名境界=") + boundary20, s("氏名編集=") + name20} << QString() << s("氏名漢字「") + name20 + s("」") << false;
        QTest::newRow("kanji name of 15 characters")
            << Items{{6, quoted(name16)}, {44, quoted(name16)}, {45, quoted(boundary16)}}
            << QStringList{s("氏名漢字=") + name16, s("氏名境界=") + boundary16} << QString() << QString() << false;
        QTest::newRow("kana family name of 9: kept whole") << Items{{7, quoted(s("ｱｲｳｴｵｶｷｸｹ ｺ"))}}
                                                           << QStringList{s("氏名カナ=ｱｲｳｴｵｶｷｸｹ ｺ")} << QString()
                                                           << s("氏名カナ「ｱｲｳｴｵｶｷｸｹ ｺ」") << false;
        // A value longer than its box on the page is kept whole, as the page keeps a
        // stored one, and not named.
        QTest::newRow("address of 30") << Items{{18, quoted(s("123456789012345678901234567890"))}}
                                       << QStringList{s("自宅住前=123456789012345678901234567890")} << QString() << QString() << false;
        QTest::newRow("address of 38 display bytes")
            << Items{{22, quoted(s("東京都港区芝公園四丁目二番八号ナギサビル"))}}
            << QStringList{s("勤務住前=東京都港区芝公園四丁目二番八号ナギサビル")} << QString() << QString() << false;
        // The longest a text field holds (a longer one refuses the file: the
        // imports' own tests): whole, and saved back whole.
        QTest::newRow("address of 255") << Items{{19, quoted(s("渚").repeated(5) + s("1").repeated(250))}}
                                        << QStringList{s("自宅住後=") + s("渚").repeated(5) + s("1").repeated(250)} << QString()
                                        << QString() << false;
        QTest::newRow("address that fits") << Items{{22, quoted(s("東京都千代田区丸の内1"))}}
                                             << QStringList{s("勤務住前=東京都千代田区丸の内1")} << QString() << QString() << false;
        QTest::newRow("phone of 20") << Items{{20, quoted(s("03-1234-5678-9012345"))}} << QStringList{s("自宅電話=03-1234-5678-9012345")} << QString() << QString() << false;
        QTest::newRow("e-mail of 47") << Items{{14, quoted(s("abcdefghij.klmnopqrst.uvwxyz@example.jp.example"))}}
                                      << QStringList{s("選手EMID=abcdefghij.klmnopqrst.uvwxyz@example.jp.example")} << QString() << QString() << false;
        QTest::newRow("mobile of 16") << Items{{15, quoted(s("090-1234-5678-90"))}} << QStringList{s("選手携帯=090-1234-5678-90")} << QString() << QString() << false;
        QTest::newRow("副団番号 123456") << Items{{3, quoted(s("123456"))}} << QStringList{s("副団番号=123456")} << QString() << QString() << false;
        // A two-digit year is given its century by the import, and named.
        QTest::newRow("birth date 15/04/01") << Items{{10, quoted(s("15/04/01"))}} << QStringList{s("生年月日=1915/04/01")} << QString()
                                             << s("生年月日「15/04/01」を「1915/04/01」としました (2 桁の年を 1915 年と読みました)")
                                             << false;
        QTest::newRow("birth date 29/4/1") << Items{{10, quoted(s("29/4/1"))}} << QStringList{s("生年月日=1929/04/01")} << QString()
                                           << s("生年月日「29/4/1」を「1929/04/01」としました (2 桁の年を 1929 年と読みました)")
                                           << false;
        QTest::newRow("birth date 05/04/01 with a blank") << Items{{10, quoted(s(" 05/04/01"))}}
                                                          << QStringList{s("生年月日=2005/04/01")} << QString()
                                                          << s("生年月日「05/04/01」を「2005/04/01」としました (2 桁の年を 2005 年と読みました)")
                                                          << false;
        QTest::newRow("birth date 2015-04-01") << Items{{10, quoted(s("2015-04-01"))}} << QStringList{s("生年月日=2015/04/01")} << QString() << QString() << false;
        QTest::newRow("副団番号 02002") << Items{{3, quoted(s("02002"))}} << QStringList{s("副団番号=02002")} << QString() << QString() << false;
        QTest::newRow("height 170.55") << Items{{39, quoted(s("170.55"))}} << QStringList{s("選手身長=170.55")} << QString() << QString() << false;
        QTest::newRow("height 170.5") << Items{{39, quoted(s("170.5"))}} << QStringList{s("選手身長=170.5")} << QString() << QString() << false;
        QTest::newRow("weight 60.125") << Items{{40, quoted(s("60.125"))}} << QStringList{s("選手体重=60.125")} << QString() << QString() << false;
        // A foot size the page's list has not becomes the page's none, named.
        QTest::newRow("foot 24.3") << Items{{42, quoted(s("24.3"))}} << QStringList{s("選手足長=     ")} << QString()
                                   << s("足ｻｲｽﾞ「24.3」が登録画面の一覧 (10.0 から 33.0 まで 0.5 刻み) にありません") << true;
        QTest::newRow("foot 24.5") << Items{{42, quoted(s("24.5"))}} << QStringList{s("選手足長=24.5")} << QString() << QString() << false;
        QTest::newRow("foot empty") << Items{{42, quoted(QString())}} << QStringList{s("選手足長=     ")} << QString() << QString() << false;
        QTest::newRow("grade A with category 5") << Items{{11, quoted(s("A"))}, {12, quoted(s("5"))}}
                                                 << QStringList{s("選手学年="), s("選手学種=5")} << QString()
                                                 << s("学年「A」が 1 桁の数字ではありません") << true;
        // A grade past the box is no grade: emptied with its true reason, never cut
        // to a plausible wrong one.
        QTest::newRow("grade 12 with category 4") << Items{{11, quoted(s("12"))}, {12, quoted(s("4"))}}
                                                  << QStringList{s("選手学年=")} << s("E105")
                                                  << s("学年「12」が大学の学年 (1 から 9) ではありません") << true;
        QTest::newRow("grade 12 with category 3") << Items{{11, quoted(s("12"))}, {12, quoted(s("3"))}}
                                                  << QStringList{s("選手学年=")} << s("E105")
                                                  << s("学年「12」が高校の学年 (1 から 3) ではありません") << true;
        QTest::newRow("grade 1e19 unquoted with category 3") << Items{{11, QByteArray("1e19")}, {12, quoted(s("3"))}}
                                                  << QStringList{s("選手学年=")} << s("E105")
                                                  << s("学年「10000000000000000000」が高校の学年 (1 から 3) ではありません") << true;
        QTest::newRow("grade 9 with category 3") << Items{{11, quoted(s("9"))}, {12, quoted(s("3"))}}
                                                 << QStringList{s("選手学年=")} << s("E105")
                                                 << s("学年「9」が高校の学年 (1 から 3) ではありません") << true;
        QTest::newRow("grade 0 with category 2") << Items{{11, quoted(s("0"))}, {12, quoted(s("2"))}}
                                                 << QStringList{s("選手学年=")} << s("E105")
                                                 << s("学年「0」が中学の学年 (1 から 3) ではありません") << true;
        QTest::newRow("grade 7 with category 1") << Items{{11, quoted(s("7"))}, {12, quoted(s("1"))}}
                                                 << QStringList{s("選手学年=")} << s("E105")
                                                 << s("学年「7」が小学の学年 (1 から 6) ではありません") << true;
        QTest::newRow("grade 3 with category 5") << Items{{11, quoted(s("3"))}, {12, quoted(s("5"))}}
                                                 << QStringList{s("選手学年=3")} << QString() << QString() << false;
        QTest::newRow("grade 6 with category 1") << Items{{11, quoted(s("6"))}, {12, quoted(s("1"))}}
                                                 << QStringList{s("選手学年=6")} << QString() << QString() << false;
        // A number whose check digit fails came with the athlete: kept and named
        // (its own heading), and the page saves it back.
        QTest::newRow("number whose check digit does not match") << Items{{0, quoted(s("1234567"))}}
                                                                 << QStringList{s("登録番号=1234567")} << QString()
                                                                 << s("登録番号「1234567」") << false;
        QTest::newRow("number whose check digit matches") << Items{{0, quoted(s("1234568"))}} << QStringList{s("登録番号=1234568")} << QString() << QString() << false;
        // An old number or a password the page refuses is kept, as the page keeps a
        // stored one until the user mends it, named, and asked for by the page.
        QTest::newRow("old number of 5") << Items{{5, quoted(s("12345"))}} << QStringList{s("旧登番号=12345")}
                                         << s("入力桁数が不足")
                                         << s("旧登番号「12345」が 12 桁ではありません。登録画面で直してください") << false;
        QTest::newRow("old number of 11") << Items{{5, quoted(s("76543210987"))}} << QStringList{s("旧登番号=76543210987")} << s("入力桁数が不足")
                                          << s("旧登番号「76543210987」が 12 桁ではありません。登録画面で直してください") << false;
        QTest::newRow("old number of 12, a blank before") << Items{{5, quoted(s(" 765432109876"))}}
                                                          << QStringList{s("旧登番号=765432109876")} << QString()
                                                          << QString() << false;
        QTest::newRow("old number of 14") << Items{{5, quoted(s("76543210987654"))}} << QStringList{s("旧登番号=76543210987654")} << QString() << QString() << false;
        QTest::newRow("password of two") << Items{{43, quoted(s("12"))}} << QStringList{s("機密保護=12")} << s("E173")
                                         << s("保護区分「12」が 4 桁の数字で始まっていません。登録画面で入力し直してください") << false;
        QTest::newRow("password with a letter") << Items{{43, quoted(s("12a4"))}} << QStringList{s("機密保護=12a4")}
                                                << s("E173")
                                                << s("保護区分「12a4」が 4 桁の数字で始まっていません。登録画面で入力し直してください") << false;
        // The page reads a password of more characters after four digits as its
        // first four, and saves them: the import stores them so.
        QTest::newRow("password of five after four digits") << Items{{43, quoted(s("86421"))}} << QStringList{s("機密保護=8642")} << QString() << s("保護区分「86421」を「8642」としました")
                                                            << false;
        QTest::newRow("password in its stored form") << Items{{43, quoted(s("8642"))}} << QStringList{s("機密保護=8642")} << QString() << QString() << false;
        QTest::newRow("kana with two blanks") << Items{{7, quoted(s("ｶﾅ  ﾌﾀｺ"))}} << QStringList{s("氏名カナ=ｶﾅ ﾌﾀｺ")}
                                              << QString() << s("氏名カナ「ｶﾅ  ﾌﾀｺ」を「ｶﾅ ﾌﾀｺ」としました") << false;
        QTest::newRow("kana with a blank before") << Items{{7, quoted(s(" ﾔﾏﾀﾞ ﾀﾛｳ"))}} << QStringList{s("氏名カナ=ﾔﾏﾀﾞ ﾀﾛｳ")} << QString() << s("氏名カナ「 ﾔﾏﾀﾞ ﾀﾛｳ」を「ﾔﾏﾀﾞ ﾀﾛｳ」としました") << false;
        QTest::newRow("kana without a blank: kept, the page asks") << Items{{7, quoted(s("ﾔﾏﾀﾞﾀﾛｳ"))}} << QStringList{s("氏名カナ=ﾔﾏﾀﾞﾀﾛｳ")} << s("E102")
                                                                   << s("氏名カナ「ﾔﾏﾀﾞﾀﾛｳ」が姓と名に分かれていません。登録画面で分けてください")
                                                                   << false;
        // A kana name longer than the page's boxes: kept whole, never cut, and named;
        // the page saves one of fifteen back and asks to shorten a longer one.
        QTest::newRow("kana given name of 10: kept whole") << Items{{7, quoted(s("ｻｼｽ ｱｲｳｴｵｶｷｸｹｺ"))}}
                                                           << QStringList{s("氏名カナ=ｻｼｽ ｱｲｳｴｵｶｷｸｹｺ")} << QString()
                                                           << s("氏名カナ「ｻｼｽ ｱｲｳｴｵｶｷｸｹｺ」") << false;
        QTest::newRow("kana of eight and eight: kept whole, the page asks")
            << Items{{7, quoted(s("ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ"))}} << QStringList{s("氏名カナ=ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ")}
            << s("15 文字までです") << s("氏名カナ「ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ」") << false;
        // Values the page refuses that nothing mends: kept as they came, named, and
        // asked for by the page.
        QTest::newRow("kana of one part") << Items{{7, quoted(s("ﾔﾏﾀﾞ"))}} << QStringList{s("氏名カナ=ﾔﾏﾀﾞ")}
                                          << s("E102") << s("氏名カナ「ﾔﾏﾀﾞ」が姓と名に分かれていません。登録画面で分けてください")
                                          << false;
        QTest::newRow("no kana") << Items{{7, quoted(QString())}} << QStringList{s("氏名カナ=")} << s("E102")
                                 << s("氏名カナがありません。登録画面で入力してください") << false;
        QTest::newRow("kana in full width") << Items{{7, quoted(s("ヤマダ タロウ"))}} << QStringList{s("氏名カナ=ヤマダ タロウ")} << s("全角文字が含まれています")
                                            << s("氏名カナ「ヤマダ タロウ」に全角文字が含まれています。登録画面で直してください")
                                            << false;
        QTest::newRow("no discipline") << Items{{13, quoted(s("000000"))}} << QStringList{s("選手種目=000000")}
                                       << s("E121") << s("選手種目がありません。登録画面で選んでください") << false;
        QTest::newRow("a kind of registration the page has not")
            << Items{{4, quoted(s("9"))}} << QStringList{s("主副登録=9")} << s("E211")
            << s("主副登録「9」が 1 から 3 ではありません。登録画面で選んでください") << false;
    }
    void transferValuesSurviveAPageSave()
    {
        QFETCH(Items, items);
        QFETCH(QStringList, stored);
        QFETCH(QString, asked);
        QFETCH(QString, ruled);
        QFETCH(bool, emptied);
        TestFolder folder;
        const QString team = QStringLiteral("03003");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        // A name the page lays out so, unless the row gives its own.
        const auto [name, boundary] = laidOut(s("山田"), s("太郎"));
        Items line{{6, quoted(name)}, {44, quoted(name)}, {45, quoted(boundary)}};
        for (auto it = items.begin(); it != items.end(); ++it)
            line[it.key()] = it.value();
        QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(transferFile(line));
        file.close();

        const TransferImport::TransferPreview preview = TransferImport::ReadTransferPreview(fd);
        // Nothing is cut to a box: a value the rules leave alone is stored unnamed.
        QCOMPARE(preview.notice.has_value(), !ruled.isEmpty());
        // A value the page's rules empty or adjust: named under its own heading,
        // the preview telling what the import will do.
        const QString ruledLine = s("\r\n2 行目 ") + Text::trim(line[6].mid(1, line[6].size() - 2)) + s(": ") + ruled;
        // A number kept though its check digit fails is named under its own heading.
        const bool kept = ruled.startsWith(s("登録番号「"));
        const bool longName = ruled.startsWith(s("氏名漢字「"));
        const bool longKana = ruled.startsWith(s("氏名カナ「")) && ruled.endsWith(s("」"));
        const auto heading = [&](const QString& taken) {
            return kept ? s("次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま%1。"
                            "登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。").arg(taken)
                   : longName ? s("次の競技者の氏名漢字は登録画面の欄 (姓・名それぞれ 8 文字) より長いため、"
                                  "切り詰めずにそのまま%1 (1 名)。登録画面で確かめてください。").arg(taken)
                   : longKana ? s("次の競技者の氏名カナは登録画面の欄 (姓・名それぞれ 8 文字、合わせて 15 文字) より長いため、"
                                  "切り詰めずにそのまま%1 (1 名)。登録画面で確かめてください "
                                  "(合わせて 15 文字を超える氏名カナは、直すまで登録データ・異動データは作成できません)。").arg(taken)
                   : emptied ? s("次の値は使えないため、空にして%1。").arg(taken)
                             : s("次の値は、登録画面に合わせて%1。登録画面で確かめてください。").arg(taken);
        };
        if (!ruled.isEmpty())
            QCOMPARE(preview.notice->text, heading(s("取り込みます")) + ruledLine);
        const TransferImport::Result imported = importTransfer(fd, team);
        QCOMPARE(imported.count, 1);
        QVERIFY(imported.notice.text.startsWith(s("1件取り込みました。")));
        if (!ruled.isEmpty())
            QCOMPARE(imported.notice.text, s("1件取り込みました。\r\n\r\n") + heading(s("取り込みました")) + ruledLine);
        else
            QCOMPARE(imported.notice.text, s("1件取り込みました。"));
        QStringList fields;
        for (const QString& f : stored)
            fields << f.section(QLatin1Char('='), 0, 0);
        QCOMPARE(storedFields(fields, team), stored);

        // The page opens the athlete, refuses nothing, and a save without an edit
        // writes every one of these values back as it was.
        const qint64 seq = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("SeqNo")).toLongLong();
        const auto loaded = FindSwimmerRecord(
            team, SwimmerPicker::itemText(storedOf(QStringLiteral("氏名漢字"), team), storedOf(QStringLiteral("生年月日"), team), seq));
        QVERIFY(loaded.has_value());
        const Outcome refused = CheckSwimmerFields(loaded->values);
        if (!asked.isEmpty()) {
            // A value emptied at the import that the page requires is asked for.
            QVERIFY(refused.has_value());
            QVERIFY2(refused->text.contains(asked), qPrintable(refused->text));
            return;
        }
        QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, true, seq, -1};
        const SwimmerSaveResult saved =
            SaveSwimmerRecord(loaded->values, times, request, [](const Question&) { return int(MsgBox::AnsYes); });
        QCOMPARE(saved.kind, SwimmerSaveResult::Overwritten);
        QCOMPARE(storedFields(fields, team), stored);
    }

    // Kanji names of the transfer file not in the page's layout, or with a boundary
    // that gives no family name: the preview and the import lay each out as the
    // page saves it and name it where the text changed; a name in one part is kept
    // whole as the family name and named in a list of its own (no split of it is
    // guessed); the page then opens the athlete and a save without an edit writes
    // the name back unchanged (a name left without a given name, or none, is asked
    // for as the page asks).
    void transferKanjiNamesSurviveAPageSave_data()
    {
        QTest::addColumn<QString>("name");      // the file's 氏名漢字 and 氏名編集 items
        QTest::addColumn<QString>("boundary");  // the file's 氏名境界 item
        QTest::addColumn<QString>("stored");    // 氏名漢字 (and 氏名編集) once imported
        QTest::addColumn<QString>("storedBoundary");
        QTest::addColumn<QString>("named");     // the line's note; empty: none
        QTest::addColumn<bool>("asked");        // the page asks for the name (E100)
        const QString ishida = s("石田　太郎　　　");
        const QString whole = s("石田太郎　　　　");
        const QString lone = s("氏名漢字「石田太郎」");
        QTest::newRow("boundary 0") << s("\"石田太郎\"") << s("\"0\"") << whole << s("4") << lone << true;
        QTest::newRow("boundary empty") << s("\"石田太郎\"") << s("\"\"") << whole << s("4") << lone << true;
        QTest::newRow("boundary X") << s("\"石田太郎\"") << s("\"X\"") << whole << s("4") << lone << true;
        QTest::newRow("boundary without a value") << s("\"石田太郎\"") << s("#NULL#") << whole << s("4") << lone << true;
        QTest::newRow("boundary 4: no given name") << s("\"石田太郎\"") << s("\"4\"") << whole << s("4") << lone << true;
        QTest::newRow("two characters, boundary 2") << s("\"山田\"") << s("\"2\"") << s("山田　　　　　　") << s("2")
                                                    << s("氏名漢字「山田」") << true;
        QTest::newRow("three characters, boundary 0") << s("\"長谷川\"") << s("\"0\"") << s("長谷川　　　　　") << s("3")
                                                      << s("氏名漢字「長谷川」") << true;
        QTest::newRow("boundary 0, a blank between") << s("\"石田　太郎\"") << s("\"0\"") << ishida << s("2") << QString() << false;
        QTest::newRow("half-width blank, boundary 3")
            << s("\"岡野 健\"") << s("\"3\"") << s("岡野　　健　　　") << s("2")
            << s("氏名漢字「岡野 健」を「岡野　　健」(姓「岡野」名「健」) としました") << false;
        QTest::newRow("seven cells, boundary 3")
            << s("\"岡田　健　　　\"") << s("\"3\"") << s("岡田　　健　　　") << s("2")
            << s("氏名漢字「岡田　健」を「岡田　　健」(姓「岡田」名「健」) としました") << false;
        QTest::newRow("a blank before, boundary 3")
            << s("\"　岡原　健　　\"") << s("\"3\"") << s("岡原　　健　　　") << s("2")
            << s("氏名漢字「岡原　健」を「岡原　　健」(姓「岡原」名「健」) としました") << false;
        QTest::newRow("the page's layout") << s("\"長谷川　一　　　\"") << s("\"3\"") << s("長谷川　一　　　") << s("3")
                                           << QString() << false;
        QTest::newRow("the page's layout, joined") << s("\"長谷川一郎太郎次\"") << s("\"3\"") << s("長谷川一郎太郎次")
                                                   << s("3") << QString() << false;
        QTest::newRow("one character") << s("\"林\"") << s("\"1\"") << s("林　　　　　　　") << s("1")
                                       << s("氏名漢字「林」") << true;
        QTest::newRow("blanks only") << s("\"　　　　　　　　\"") << s("\"2\"") << QString(QLatin1String("")) << s("0")
                                     << s("氏名漢字がありません。登録画面で入力してください") << true;
    }
    void transferKanjiNamesSurviveAPageSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        QFETCH(QString, stored);
        QFETCH(QString, storedBoundary);
        QFETCH(QString, named);
        QFETCH(bool, asked);
        TestFolder folder;
        const QString team = QStringLiteral("03003");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(transferFile(Items{{6, name}, {44, name}, {45, boundary}}));
        file.close();

        const QString place = s("2 行目 ") + Text::trim(name.mid(1, name.size() - 2)) + s(": ");
        const TransferImport::TransferPreview preview = TransferImport::ReadTransferPreview(fd);
        QCOMPARE(preview.rows.at(0).at(1).toString(), stored);
        const TransferImport::Result imported = importTransfer(fd, team);
        QCOMPARE(imported.count, 1);
        if (named.isEmpty()) {
            QVERIFY(!preview.notice);
            QCOMPARE(imported.notice.text, s("1件取り込みました。"));
        } else if (named.endsWith(s("」"))) {
            // Kept whole as the family name: named, and counted, in a list of its own.
            QVERIFY(preview.notice.has_value());
            QCOMPARE(preview.notice->text, s("次の競技者の氏名漢字は姓と名に分かれていないため、全体を姓として取り込みます (1 名)。"
                                             "登録画面で名を入力してください (入力するまで、登録データ・異動データは作成できません)。\r\n") +
                                               place + named);
            QCOMPARE(imported.notice.text, s("1件取り込みました。\r\n\r\n次の競技者の氏名漢字は姓と名に分かれていないため、"
                                             "全体を姓として取り込みました (1 名)。"
                                             "登録画面で名を入力してください (入力するまで、登録データ・異動データは作成できません)。\r\n") +
                                               place + named);
        } else {
            QVERIFY(preview.notice.has_value());
            QCOMPARE(preview.notice->text,
                     s("次の値は、登録画面に合わせて取り込みます。登録画面で確かめてください。\r\n") + place + named);
            QCOMPARE(imported.notice.text, s("1件取り込みました。\r\n\r\n次の値は、登録画面に合わせて取り込みました。"
                                             "登録画面で確かめてください。\r\n") +
                                               place + named);
        }
        const QStringList fields{s("氏名漢字"), s("氏名編集"), s("氏名境界")};
        QCOMPARE(storedFields(fields, team), (QStringList{s("氏名漢字=") + stored, s("氏名編集=") + stored,
                                                          s("氏名境界=") + storedBoundary}));

        // The page opens the athlete; a save without an edit keeps the row as it is.
        const qint64 seq = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("SeqNo")).toLongLong();
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(stored, storedOf(s("生年月日"), team), seq));
        QVERIFY(loaded.has_value());
        const Outcome refused = CheckSwimmerFields(loaded->values);
        if (asked) {
            QVERIFY(refused.has_value());
            QVERIFY2(refused->text.startsWith(s("E100")), qPrintable(refused->text));
            // A name kept whole opens in the family box; the given name is asked for.
            if (!stored.isEmpty()) {
                QCOMPARE(loaded->values.kanjiFamily, Text::trim(stored));
                QCOMPARE(refused->field, s("氏名漢字2"));
            }
            return;
        }
        QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, true, seq, -1};
        const SwimmerSaveResult saved =
            SaveSwimmerRecord(loaded->values, times, request, [](const Question&) { return int(MsgBox::AnsYes); });
        QCOMPARE(saved.kind, SwimmerSaveResult::Overwritten);
        QCOMPARE(storedFields(fields, team), (QStringList{s("氏名漢字=") + stored, s("氏名編集=") + stored,
                                                          s("氏名境界=") + storedBoundary}));
    }

    // A kanji name in one part, of two or three characters, is kept whole as the
    // family name by both imports (never split into an invented family and given
    // name) and named in the closing message; the page opens it in the family box
    // and asks for the given name; the registration and transfer exports refuse the
    // athlete, naming it, until the page has finished the name, and then send it.
    void aLoneFamilyNameIsKeptUntilThePageFinishesIt_data()
    {
        QTest::addColumn<bool>("old");           // the old-edition import; else the transfer import
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boundary");   // the transfer file's 氏名境界
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("storedBoundary");
        QTest::newRow("transfer, two characters, boundary 2") << false << s("山田") << s("2") << s("山田　　　　　　") << s("2");
        QTest::newRow("transfer, three characters, boundary 0") << false << s("長谷川") << s("0") << s("長谷川　　　　　") << s("3");
        QTest::newRow("transfer, three characters, boundary 3") << false << s("佐々木") << s("3") << s("佐々木　　　　　") << s("3");
        QTest::newRow("old edition, two characters") << true << s("山田") << QString() << s("山田　　　　　　") << s("2");
        QTest::newRow("old edition, three characters") << true << s("佐々木") << QString() << s("佐々木　　　　　") << s("3");
    }
    void aLoneFamilyNameIsKeptUntilThePageFinishesIt()
    {
        QFETCH(bool, old);
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        QFETCH(QString, stored);
        QFETCH(QString, storedBoundary);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}, {s("代表者"), s("海野太郎")},
                {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")}, {s("連絡責任"), s("0")},
                {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")}});
        const QString in = folder.file(QStringLiteral("in"));
        QDir().mkpath(in);
        const QString heading = s("次の競技者の氏名漢字は姓と名に分かれていないため、全体を姓として取り込みました (1 名)。"
                                  "登録画面で名を入力してください (入力するまで、登録データ・異動データは作成できません)。\r\n");
        if (old) {
            QVERIFY(OldFixture::writeSwimmers(
                in, {OldFixture::swimmer(name, s("1"), s("10/05/01"),
                                         {{s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")}, {s("学種"), s("1")}, {s("学年"), s("6")},
                                          {s("主登録"), s("1")}, {s("種別1"), s("1")}})}));
            QVERIFY(OldFixture::writeTeam(in, {}));
            const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
                in, OLDATAR::ImportContext{false, team}, [](const Question&) { return int(MsgBox::AnsYes); },
                [](const QString&, const QString&) { return 6; });
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
            QCOMPARE(r.text, s("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。\r\n\r\n") + heading + s("'") +
                                 QDir::toNativeSeparators(QDir(in).filePath(QStringLiteral("MASTERBK.DBF"))) +
                                 s("' の 1 件目の氏名漢字「") + name + s("」"));
        } else {
            QFile file(QDir(in).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(transferFile(Items{{6, quoted(name)}, {44, quoted(name)}, {45, quoted(boundary)}}));
            file.close();
            const TransferImport::Result imported = importTransfer(in, team);
            QCOMPARE(imported.count, 1);
            QCOMPARE(imported.notice.text, s("1件取り込みました。\r\n\r\n") + heading + s("2 行目 ") + name + s(": 氏名漢字「") +
                                               name + s("」"));
        }
        const QStringList fields{s("氏名漢字"), s("氏名編集"), s("氏名境界")};
        QCOMPARE(storedFields(fields, team),
                 (QStringList{s("氏名漢字=") + stored, s("氏名編集=") + stored, s("氏名境界=") + storedBoundary}));

        // Every export refuses the athlete, naming it, and writes nothing.
        const qint64 seq = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("SeqNo")).toLongLong();
        const QString birth = storedOf(s("生年月日"), team);
        ExportKeys keys;
        keys.append({team, qint32(seq)});
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString line = name + s(" (男, ") + birth + s("): 漢字氏名「") + name + s("」が姓と名に分かれていません");
        for (const auto kind : {SubmissionExport::Kind::Registration, SubmissionExport::Kind::MidYearTransfer,
                                SubmissionExport::Kind::AnnualTransfer}) {
            const Notice sent = SubmissionExport::Run(kind, fd, keys, team, true, false);
            QVERIFY2(sent.text.contains(s("(1 名)")) && sent.text.endsWith(s("\r\n") + line), qPrintable(sent.text));
            QCOMPARE(sent.icon, MsgBox::Exclamation);
            QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty());
        }

        // The page opens the name in the family box and asks for the given name.
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(stored, birth, seq));
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->values.kanjiFamily, name);
        QCOMPARE(loaded->values.kanjiGiven, QString());
        const Outcome refused = CheckSwimmerFields(loaded->values);
        QVERIFY(refused.has_value());
        QCOMPARE(refused->text, MessageLine(s("E100")));
        QCOMPARE(refused->field, s("氏名漢字2"));

        // Finished on the page, the name goes out.
        SwimmerPageValues finished = loaded->values;
        finished.kanjiGiven = s("太郎");
        const Outcome finishedRefused = CheckSwimmerFields(finished);
        QVERIFY2(!finishedRefused, finishedRefused ? qPrintable(finishedRefused->text) : "");
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, true, seq, -1};
        const SwimmerSaveResult saved =
            SaveSwimmerRecord(finished, times, request, [](const Question&) { return int(MsgBox::AnsYes); });
        QCOMPARE(saved.kind, SwimmerSaveResult::Overwritten);
        QCOMPARE(Text::trim(storedOf(s("氏名漢字"), team)).remove(QChar(0x3000)), name + s("太郎"));
        const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::MidYearTransfer, fd, keys, team, false, false);
        QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
    }

    // A kanji name with a part longer than the page's box is kept whole by both
    // imports, never cut: two athletes whose names differ only past the box stay
    // two people, each named in the closing box under a heading of its own; the
    // page opens the name whole, for the user to finish it.
    void longKanjiNamesAreKeptWhole_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("transfer, one part of ten") << false << s("寿限無寿限無五劫之擦") << s("寿限無寿限無五劫之助");
        QTest::newRow("transfer, one part of nine") << false << s("長谷川五郎左衛門之") << s("長谷川五郎左衛門次");
        QTest::newRow("old edition, one part of nine") << true << s("長谷川五郎左衛門之") << s("長谷川五郎左衛門次");
        QTest::newRow("old edition, one part of ten") << true << s("寿限無寿限無五劫之擦") << s("寿限無寿限無五劫之助");
    }
    void longKanjiNamesAreKeptWhole()
    {
        QFETCH(bool, old);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}, {s("代表者"), s("海野太郎")},
                {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")}, {s("連絡責任"), s("0")},
                {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")}});
        const QString in = folder.file(QStringLiteral("in"));
        QDir().mkpath(in);
        QString text;
        if (old) {
            const OldFixture::Row extra{{s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")}, {s("学種"), s("1")}, {s("学年"), s("6")},
                                                {s("主登録"), s("1")}, {s("種別1"), s("1")}};
            QVERIFY(OldFixture::writeSwimmers(in, {OldFixture::swimmer(first, s("1"), s("10/05/01"), extra),
                                                   OldFixture::swimmer(second, s("1"), s("10/05/01"), extra)}));
            QVERIFY(OldFixture::writeTeam(in, {}));
            const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
                in, OLDATAR::ImportContext{false, team}, [](const Question&) { return int(MsgBox::AnsYes); },
                [](const QString&, const QString&) { return 6; });
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
            text = r.text;
        } else {
            const QByteArray one = transferFile(Items{{6, quoted(first)}, {44, quoted(first)}, {45, quoted(s("0"))}});
            const QByteArray two = transferFile(Items{{6, quoted(second)}, {44, quoted(second)}, {45, quoted(s("0"))}});
            QFile file(QDir(in).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(one + two.mid(two.indexOf("\r\n") + 2));
            file.close();
            const TransferImport::Result imported = importTransfer(in, team);
            QCOMPARE(imported.count, 2);
            text = imported.notice.text;
        }
        const QString heading = s("次の競技者の氏名漢字は登録画面の欄 (姓・名それぞれ 8 文字) より長いため、"
                                  "切り詰めずにそのまま取り込みました (2 名)。登録画面で確かめてください。");
        QVERIFY2(text.contains(heading), qPrintable(text));
        const QString listed = text.mid(text.indexOf(heading));
        for (const QString& name : {first, second}) {
            QVERIFY2(listed.contains(s("氏名漢字「") + name + s("」")), qPrintable(text));
            QCOMPARE(countRows(s("競技者情報"), QStringLiteral("氏名漢字 = '%1' AND 氏名境界 = '%2'").arg(name).arg(name.size())), 1);
        }
        QVERIFY2(!text.contains(s("切り詰めて")), qPrintable(text));

        // The page opens the name whole in the family box and asks for the given name.
        const qint64 seq = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("SeqNo"),
                                   QStringLiteral("氏名漢字 = '%1'").arg(first))
                               .toLongLong();
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(first, storedOf(s("生年月日"), team), seq));
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->values.kanjiFamily, first);
        QCOMPARE(loaded->values.kanjiGiven, QString());
    }

    // A blank-only birth date from the transfer file is none: stored as no value.
    void blankBirthDateStoredEmpty()
    {
        TestFolder folder;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(transferFile(10, quoted(s("          "))));
        file.close();
        QCOMPARE(importTransfer(fd, QStringLiteral("03003")).count, 1);
        QVERIFY(fieldOf(QStringLiteral("競技者情報"), s("生年月日"), QStringLiteral("団体番号 = '03003'")).isNull());
    }

    // An athlete lacking a kanji name, a sex, a birth date, a school category or
    // its grade, or holding a value the athlete page refuses, is named and nothing
    // goes out: not the registration export, not the competition-entry export of
    // the entry file, not the registration application (whose fee would be 0).
    void incompleteAthletesAreNeverSent_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("line"); // the athlete's line ending each box
        const QString noSex = s("選手2 (性別なし, 2010/05/02): 性別"), noBirth = s("選手2 (男, 生年月日なし): 生年月日"),
                      noCategory = s("選手2 (男, 2010/05/02): 学種"), noName = s("(男, 2010/05/02): 漢字氏名");
        QTest::newRow("sex without a value") << s("男女性別") << QVariant() << noSex;
        QTest::newRow("sex empty") << s("男女性別") << QVariant(QString(QLatin1String(""))) << noSex;
        QTest::newRow("birth date without a value") << s("生年月日") << QVariant() << noBirth;
        QTest::newRow("birth date empty") << s("生年月日") << QVariant(QString(QLatin1String(""))) << noBirth;
        QTest::newRow("birth date of blanks") << s("生年月日") << QVariant(s("          ")) << noBirth;
        QTest::newRow("category without a value") << s("選手学種") << QVariant() << noCategory;
        QTest::newRow("category empty") << s("選手学種") << QVariant(QString(QLatin1String(""))) << noCategory;
        QTest::newRow("kanji name without a value") << s("氏名漢字") << QVariant() << noName;
        QTest::newRow("kanji name empty") << s("氏名漢字") << QVariant(QString(QLatin1String(""))) << noName;
        QTest::newRow("kanji name of the layout's blanks") << s("氏名漢字") << QVariant(s("　　　　　　　　")) << noName;
        QTest::newRow("kanji name of half-width blanks") << s("氏名漢字") << QVariant(s("   ")) << noName;
        // Values the athlete page refuses, each named with its true reason.
        QTest::newRow("a family name alone") << s("氏名漢字") << QVariant(s("翔")) << s("翔 (男, 2010/05/02): 漢字氏名「翔」が姓と名に分かれていません");
        QTest::newRow("a half-width family name alone")
            << s("氏名漢字") << QVariant(s("ｱ")) << s("ｱ (男, 2010/05/02): 漢字氏名「ｱ」が姓と名に分かれていません");
        QTest::newRow("a name without its boundary")
            << s("氏名境界") << QVariant() << s("選手2 (男, 2010/05/02): 漢字氏名「選手2」が姓と名に分かれていません");
        const QString thisYear = QString::number(Clock::today().year()) + s("/01/01");
        QTest::newRow("a birth date of this year")
            << s("生年月日") << QVariant(thisYear) << s("選手2 (男, %1): 生年月日「%1」が今年以降の日付です").arg(thisYear);
        QTest::newRow("a birth date of no such day")
            << s("生年月日") << QVariant(s("2010/02/30"))
            << s("選手2 (男, 2010/02/30): 生年月日「2010/02/30」が 1900 年以降の正しい日付ではありません");
        QTest::newRow("grade 12 of 小学") << s("選手学年") << QVariant(s("12"))
                                        << s("選手2 (男, 2010/05/02): 学年「12」が小学の学年 (1 から 6) ではありません");
        QTest::newRow("grade 2e5 of 小学") << s("選手学年") << QVariant(s("2e5"))
                                         << s("選手2 (男, 2010/05/02): 学年「2e5」が小学の学年 (1 から 6) ではありません");
        QTest::newRow("grade 0 of 小学") << s("選手学年") << QVariant(s("0"))
                                       << s("選手2 (男, 2010/05/02): 学年「0」が小学の学年 (1 から 6) ではありません");
        QTest::newRow("no grade for 小学") << s("選手学年") << QVariant() << s("選手2 (男, 2010/05/02): 学年");
        const QString athlete = s("選手2 (男, 2010/05/02): ");
        QTest::newRow("kana name without a value") << s("氏名カナ") << QVariant() << athlete + s("氏名カナ");
        QTest::newRow("kana name of blanks") << s("氏名カナ") << QVariant(s(" 　")) << athlete + s("氏名カナ");
        QTest::newRow("kana name of one part")
            << s("氏名カナ") << QVariant(s("ﾔﾏﾀﾞ")) << athlete + s("氏名カナ「ﾔﾏﾀﾞ」が姓と名に分かれていません");
        QTest::newRow("kana name without its given part")
            << s("氏名カナ") << QVariant(s("ﾔﾏﾀﾞ ")) << athlete + s("氏名カナ「ﾔﾏﾀﾞ 」が姓と名に分かれていません");
        QTest::newRow("kana name in full width")
            << s("氏名カナ") << QVariant(s("ヤマダ タロウ")) << athlete + s("氏名カナ「ヤマダ タロウ」に全角文字が含まれています");
        QTest::newRow("kana name longer than the page keeps")
            << s("氏名カナ") << QVariant(s("ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ"))
            << athlete + s("氏名カナ「ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ」が姓と名を合わせて 15 文字を超えています");
        QTest::newRow("no discipline chosen") << s("選手種目") << QVariant(s("000000")) << athlete + s("選手種目");
        QTest::newRow("no disciplines stored") << s("選手種目") << QVariant() << athlete + s("選手種目");
        QTest::newRow("an old number of five digits")
            << s("旧登番号") << QVariant(s("12345")) << athlete + s("旧登番号「12345」が 12 桁ではありません");
        QTest::newRow("an old number of twelve blanks") << s("旧登番号") << QVariant(s("            ")) << QString();
        QTest::newRow("a password of two digits")
            << s("機密保護") << QVariant(s("12")) << athlete + s("保護区分「12」が 4 桁の数字で始まっていません");
        QTest::newRow("a password of letters")
            << s("機密保護") << QVariant(s("abcd")) << athlete + s("保護区分「abcd」が 4 桁の数字で始まっていません");
        QTest::newRow("a password of five characters after four digits, read as the four")
            << s("機密保護") << QVariant(s("12345")) << QString();
        QTest::newRow("a kind of registration in a full-width digit, read as its digit")
            << s("主副登録") << QVariant(s("１")) << QString();
        QTest::newRow("a kind of registration of none")
            << s("主副登録") << QVariant(s("")) << athlete + s("主副登録");
        QTest::newRow("a kana name, a discipline, an old number and a password the page takes")
            << s("旧登番号") << QVariant(s("123456789012")) << QString();
        QTest::newRow("nothing lacking") << QString() << QVariant() << QString();
    }
    // Each export names what the page refuses among the values its file carries:
    // the competition-entry file carries neither the disciplines nor the kind of
    // registration nor the password, and goes out whatever they hold.
    void incompleteAthletesAreNeverSent()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, line);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        const QString stamp = QStringLiteral("2024/04/20 09:00:00");
        submittingTeam(team, stamp);
        QList<qint64> seqNos;
        for (int n = 1; n <= 2; ++n) {
            QVariantMap row = completeAthlete(team, n, stamp);
            if (n == 2 && !field.isEmpty())
                row[field] = value;
            seqNos << addRow(QStringLiteral("競技者情報"), row);
        }
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const auto namesIt = [&](const QString& text) {
            QVERIFY2(text.contains(s("(1 名)")) && text.endsWith(s("\r\n") + line), qPrintable(text));
            QVERIFY(!text.contains(s("選手1 (")));
        };

        ExportKeys keys;
        for (qint64 k : seqNos)
            keys.append({team, qint32(k)});
        const Notice registration =
            SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        const QString entryFd = folder.file(QStringLiteral("entry"));
        QDir().mkpath(entryFd);
        QVERIFY(!FdEntrySub::NothingToWrite(team));
        const FdEntrySub::CheckedExport entries = FdEntrySub::ExportCheckedEntries(entryFd, team, {});
        const bool entryCarries = field != s("選手種目") && field != s("主副登録") && field != s("機密保護");
        QCOMPARE(entries.written, line.isEmpty() || !entryCarries);
        if (entries.written)
            QCOMPARE(entries.notice.text, s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"));
        else
            namesIt(entries.notice.text);
        const std::optional<Notice> application = PRINT030::ApplicationStop({team, 1, true});
        if (line.isEmpty()) {
            QCOMPARE(registration.text, s("FDへの書き出しを正常に終了しました"));
            QVERIFY2(!application, application ? qPrintable(application->text) : "");
            return;
        }
        namesIt(registration.text);
        QCOMPARE(registration.icon, MsgBox::Exclamation);
        QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty()); // not even the version file
        // The application prints and charges main and sub registrations alone: an
        // athlete without a kind of registration is not on it.
        if (field == s("主副登録")) {
            QVERIFY(!application);
        } else {
            QVERIFY(application.has_value());
            namesIt(application->text);
        }
        // Nothing was stamped.
        QCOMPARE(fieldOf(QStringLiteral("競技者情報"), s("エクスポート日付"), QStringLiteral("SeqNo = %1").arg(seqNos[0])).toString(),
                 stamp);
    }

    // The registration submission sends the athletes chosen from its lists, which
    // offer those of a kind of registration 1 or 2 as the page reads it (a digit of
    // either width); the organisation's athletes the lists never offer (a kind
    // none of 1 to 3) are named in its closing message, not left out unsaid.
    void athletesLeftOutOfTheRegistrationAreNamed()
    {
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        const QString stamp = QStringLiteral("2024/04/20 09:00:00");
        submittingTeam(team, stamp);
        const QList<QVariant> kinds{s("1"), s("１"), s("a"), QVariant(), s("3"), s("x")};
        for (int n = 1; n <= kinds.size(); ++n) {
            QVariantMap row = completeAthlete(team, n, stamp);
            row[s("主副登録")] = kinds[n - 1];
            if (n == 6)
                row[s("異動済み")] = s("1"); // transferred out: in no list
            addRow(QStringLiteral("競技者情報"), row);
        }
        const SubmissionSelection::Lists lists = SubmissionSelection::LoadSubmissionLists(team);
        ExportKeys keys;
        for (const SubmissionSelection::SwimmerRow& r : lists.swimmers)
            if (SubmissionSelection::isOffered(r))
                keys.append({team, r.at(SubmissionSelection::ColSeqNo - 1).toString().toInt()});
        QCOMPARE(keys.size(), 2); // 選手1 and 選手2
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const Notice done = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        QCOMPARE(done.text, s("FDへの書き出しを正常に終了しました\r\n\r\n"
                              "主副登録が 1 から 3 でないため、登録データに含めていない競技者がいます (2 名)。\r\n"
                              "競技者登録で主副登録を選んでから、もう一度実行してください。\r\n"
                              "選手3 (男, 2010/05/03): 主副登録「a」\r\n"
                              "選手4 (男, 2010/05/04): 主副登録"));
        QCOMPARE(done.icon, MsgBox::Exclamation);
        // Both chosen athletes went, 選手2 as the page reads its kind.
        ExchangeReader file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        QList<FieldValue> items;
        file.readLine(51, items);
        QStringList sent;
        while (!file.atEnd()) {
            file.readLine(51, items);
            sent << items[6].toText() + QLatin1Char('=') + items[4].toText();
        }
        QCOMPARE(sent, (QStringList{s("選手1=1"), s("選手2=1")}));
    }

    // The transfer exports carry athletes taken over without a birth date, but never
    // a value the athlete page refuses: the receiving organisation's import holds
    // every athlete to the page's rules.
    void transferExportsRefuseWhatThePageRefuses_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("line"); // the athlete named; empty: the export goes out
        QTest::newRow("a family name alone") << s("氏名漢字") << QVariant(s("翔")) << s("翔 (男, 2010/05/02): 漢字氏名「翔」が姓と名に分かれていません");
        QTest::newRow("grade 9 of 小学") << s("選手学年") << QVariant(s("9"))
                                       << s("選手2 (男, 2010/05/02): 学年「9」が小学の学年 (1 から 6) ではありません");
        QTest::newRow("no birth date") << s("生年月日") << QVariant() << QString();
        QTest::newRow("no grade") << s("選手学年") << QVariant() << QString();
        QTest::newRow("no kana name") << s("氏名カナ") << QVariant() << QString();
        QTest::newRow("no discipline") << s("選手種目") << QVariant(s("000000")) << QString();
        const QString athlete = s("選手2 (男, 2010/05/02): ");
        QTest::newRow("a kana name of one part")
            << s("氏名カナ") << QVariant(s("ﾔﾏﾀﾞ")) << athlete + s("氏名カナ「ﾔﾏﾀﾞ」が姓と名に分かれていません");
        QTest::newRow("a kana name in full width")
            << s("氏名カナ") << QVariant(s("ヤマダ タロウ")) << athlete + s("氏名カナ「ヤマダ タロウ」に全角文字が含まれています");
        QTest::newRow("an old number of five digits")
            << s("旧登番号") << QVariant(s("12345")) << athlete + s("旧登番号「12345」が 12 桁ではありません");
        QTest::newRow("a password of two digits")
            << s("機密保護") << QVariant(s("12")) << athlete + s("保護区分「12」が 4 桁の数字で始まっていません");
        QTest::newRow("a kind of registration the page has not")
            << s("主副登録") << QVariant(s("9")) << athlete + s("主副登録「9」が 1 から 3 ではありません");
    }
    void transferExportsRefuseWhatThePageRefuses()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, line);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}});
        ExportKeys keys;
        for (int n = 1; n <= 2; ++n) {
            QVariantMap row{{s("団体番号"), team}, {s("氏名漢字"), s("選手%1").arg(n)}, {s("氏名境界"), s("2")}, {s("男女性別"), s("1")},
                            {s("生年月日"), s("2010/05/0%1").arg(n)}, {s("選手学種"), s("1")}, {s("選手学年"), s("6")},
                            {s("主副登録"), s("1")}, {s("異動済み"), s("0")}};
            if (n == 2)
                row[field] = value;
            keys.append({team, qint32(addRow(QStringLiteral("競技者情報"), row))});
        }
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        for (const auto kind : {SubmissionExport::Kind::MidYearTransfer, SubmissionExport::Kind::AnnualTransfer}) {
            const Notice sent = SubmissionExport::Run(kind, fd, keys, team, false, false);
            if (line.isEmpty()) {
                QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
                Db(DbFile::Main).execute(QStringLiteral("UPDATE 競技者情報 SET 異動済み = '0'"));
                continue;
            }
            QCOMPARE(sent.text, s("競技者登録で受け付けない値の競技者がいるため、異動データを作成できません (1 名)。\r\n"
                                  "競技者登録で直してから、もう一度実行してください。\r\n") + line);
            QCOMPARE(sent.icon, MsgBox::Exclamation);
            QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty());
        }
    }

    // An athlete of the old edition without a kanji name is taken in without one
    // and named for the user; until a name is entered neither the registration
    // export nor the registration application takes it.
    void oldAthleteWithoutANameIsNeverSent()
    {
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        const QString stamp = QStringLiteral("2024/04/20 09:00:00");
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}, {s("代表者"), s("海野太郎")},
                {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")}, {s("連絡責任"), s("0")},
                {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")}, {s("エクスポート日付"), stamp}});
        const QString old = folder.file(QStringLiteral("old"));
        QDir().mkpath(old);
        const auto oldSwimmer = [](const QString& name, const QString& birth) {
            return OldFixture::swimmer(name, s("1"), birth,
                                       {{s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("学種"), s("1")}, {s("学年"), s("6")},
                                        {s("主登録"), s("1")}, {s("種別1"), s("1")}});
        };
        QVERIFY(OldFixture::writeSwimmers(old, {oldSwimmer(s("選手 一"), s("10/05/01")), oldSwimmer(s("        "), s("10/05/02"))}));
        QVERIFY(OldFixture::writeTeam(old, {}));
        const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
            old, OLDATAR::ImportContext{false, team}, [](const Question&) { return int(MsgBox::AnsYes); },
            [](const QString&, const QString&) { return 6; });
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        QCOMPARE(r.text, s("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。\r\n\r\n"
                           "次の値は、登録画面に合わせて取り込みました。登録画面で確かめてください。\r\n'") +
                             QDir::toNativeSeparators(QDir(old).filePath(QStringLiteral("MASTERBK.DBF"))) +
                             s("' の 2 件目の氏名漢字がありません。登録画面で入力してください"));
        const QVariant name = fieldOf(s("競技者情報"), s("氏名漢字"), QStringLiteral("生年月日 = '2010/05/02'"));
        QVERIFY2(name.isNull(), qPrintable(name.toString()));

        // Both athletes chosen for the registration export, and of the last submission.
        { Db db(DbFile::Main); db.execute(QStringLiteral("UPDATE 競技者情報 SET エクスポート日付 = :s"), {{QStringLiteral(":s"), stamp}}); }
        ExportKeys keys;
        {
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("SELECT SeqNo FROM 競技者情報 ORDER BY SeqNo"));
            q.exec();
            while (q.next())
                keys.append({team, qint32(q.integer(QStringLiteral("SeqNo")))});
        }
        QCOMPARE(keys.size(), 2);
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const Notice registration = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        QCOMPARE(registration.text, s("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がいるため、"
                                      "登録データを作成できません (1 名)。\r\n"
                                      "競技者登録で入力してから、もう一度実行してください。\r\n(男, 2010/05/02): 漢字氏名"));
        QCOMPARE(registration.icon, MsgBox::Exclamation);
        QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty());
        const std::optional<Notice> application = PRINT030::ApplicationStop({team, 1, true});
        QVERIFY(application.has_value());
        QCOMPARE(application->text, s("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がいます (1 名)。\r"
                                      "競技者登録で入力してから、申請書を印刷してください。\r\n(男, 2010/05/02): 漢字氏名"));
    }

    // Every athlete the page can store goes out through a transfer export and comes
    // back through the transfer import with every value it carries unchanged.
    void pageAthletesComeBackThroughTheTransferFile()
    {
        try {
            roundTrip();
        } catch (const AppError& e) {
            QFAIL(qPrintable(e.description() + QStringLiteral(" / ") + e.source()));
        }
    }

    // One key rule for finding a person, whatever blanks the kanji name holds: an
    // athlete taken in by the old-edition import, or stored as the page or a
    // transfer left it, is found by the same-person check of its own page, a save
    // without an edit keeps its key, and the registration-number import finds it by
    // the federation's key with or without blanks (a number for nobody counted apart).
    void oneKeyRuleWhateverBlanksTheNameHolds_data()
    {
        QTest::addColumn<bool>("oldEdition");   // taken in from the old edition's table
        QTest::addColumn<QString>("name");      // 氏名漢字 as the old edition or the row holds it
        QTest::addColumn<QString>("boundary");  // 氏名境界 of the row
        QTest::addColumn<QString>("key");       // 反映キー as the old edition or the row holds it
        QTest::addColumn<QString>("fileKey");   // as the federation's file carries it
        QTest::newRow("old edition: a half-width blank inside the given name")
            << true << s("山田 太 郎") << QString() << s("1100111山田太郎") << s("1100111山田太郎");
        QTest::newRow("page: a half-width blank inside the given name")
            << false << s("山田太 郎") << s("2") << s("1100111山田太 郎") << s("1100111山田太郎");
        QTest::newRow("page: a full-width blank inside the given name")
            << false << s("山田太　郎") << s("2") << s("1100111山田太　郎") << s("1100111山田太　郎");
        QTest::newRow("a half-width blank inside the family name")
            << false << s("山 田太郎") << s("3") << s("1100111山 田太郎") << s("1100111 山田 太郎");
        QTest::newRow("laid out, no blank inside; the file's key with both blanks and slashes")
            << false << s("山田　太郎　　　") << s("2") << s("1100111山田太郎") << s("1100111/山田 太　郎");
        QTest::newRow("none: a name of five characters joined")
            << false << s("長谷川太郎") << s("3") << s("1100111長谷川太郎") << s("1100111長谷川太郎");
    }
    void oneKeyRuleWhateverBlanksTheNameHolds()
    {
        QFETCH(bool, oldEdition);
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        QFETCH(QString, key);
        QFETCH(QString, fileKey);
        TestFolder folder;
        const QString team = QStringLiteral("04004");
        teamRecord(team); // the organisation the athlete belongs to
        if (oldEdition) {
            const QString old = folder.file(QStringLiteral("old"));
            QDir().mkpath(old);
            QVERIFY(OldFixture::writeSwimmers(old, {OldFixture::swimmer(name, s("1"), s("10/01/11"),
                                                                        {{s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")}, {s("学種"), s("5")},
                                                                         {s("主登録"), s("1")}, {s("種別1"), s("1")},
                                                                         {s("反映キー"), key}})}));
            QVERIFY(OldFixture::writeTeam(old, {}));
            const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
                old, OLDATAR::ImportContext{false, team}, [](const Question&) { return int(MsgBox::AnsYes); },
                [](const QString&, const QString&) { return 6; });
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        } else {
            addRow(QStringLiteral("競技者情報"),
                   {{s("団体番号"), team}, {s("主副登録"), s("1")}, {s("氏名漢字"), name}, {s("氏名編集"), name},
                    {s("氏名境界"), boundary}, {s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")}, {s("男女性別"), s("1")},
                    {s("生年月日"), s("2010/01/11")}, {s("選手学種"), s("5")}, {s("選手種目"), s("1     ")},
                    {s("反映キー"), key}, {s("異動済み"), s("0")}});
        }
        const qint64 seq = fieldOf(s("競技者情報"), s("SeqNo"), QStringLiteral("団体番号 = '%1'").arg(team)).toLongLong();
        const QString storedName = storedOf(s("氏名漢字"), team);
        QCOMPARE(storedOf(s("反映キー"), team), key);
        const auto keyNow = [&] { return storedOf(s("反映キー"), team); };

        // The page of the athlete, saved without an edit: its own row is the same
        // person, and the key stays as it was.
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(storedName, s("2010/01/11"), seq));
        QVERIFY(loaded);
        QStringList asked;
        const Prompter yes = [&](const Question& q) {
            asked << q.text;
            return int(MsgBox::AnsYes);
        };
        const SwimmerValidation checked = ValidateSwimmerInput(team, loaded->values, yes);
        QVERIFY2(checked.ok(), qPrintable(checked.refusal ? checked.refusal->text : QString()));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(checked.samePersonSeqNo, seq);
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, false, seq, checked.samePersonSeqNo};
        const SwimmerSaveResult saved = SaveSwimmerRecord(loaded->values, times, request, yes);
        QCOMPARE(saved.kind, SwimmerSaveResult::Overwritten);
        QCOMPARE(saved.seqNo, seq);
        QCOMPARE(keyNow(), key);

        // The federation's numbers: one for the athlete, one for nobody.
        const auto record = [](const QString& k, const char* number) {
            return QByteArray("00001") + Sjis::encode(Sjis::padBytes(k, 25)).value() + QByteArray("XXXXXX") + number +
                   QByteArray("\r\n");
        };
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        QFile f(QDir(fd).filePath(QStringLiteral("Kaironno.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record(fileKey, "1234567") + record(s("2990101誰でもない"), "7654321"));
        f.close();
        const auto numbers = RegistrationNumberImport::ApplyRegistrationNumbers(
            RegistrationNumberImport::ReadRegistrationNumbers(fd), team, [](const Question&) { return int(MsgBox::AnsNo); });
        QCOMPARE(numbers.written, 1);
        QCOMPARE(numbers.unmatched, 1);
        QCOMPARE(storedOf(s("登録番号"), team), s("1234567"));
        QCOMPARE(keyNow(), key);
    }

    // A stored grade with a blank the page does not show (" 1", "　1") is the grade
    // the page shows and saves on every path: the registration and
    // competition-entry exports send it as that one digit and the application
    // takes it; a value the page does not show as a grade is still refused, named
    // as stored.
    void eachStoredGradeIsOneGrade_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("grade"); // empty: refused
        QTest::newRow("as the page stores it") << s("4") << s("4");
        QTest::newRow("a blank before") << s(" 4") << s("4");
        QTest::newRow("a full-width blank before") << s("　4") << s("4");
        QTest::newRow("blanks after") << s("4  ") << s("4");
        QTest::newRow("two digits") << s(" 12") << QString();
    }
    void eachStoredGradeIsOneGrade()
    {
        QFETCH(QString, stored);
        QFETCH(QString, grade);
        const QString team = QStringLiteral("01123");
        TestFolder folder;
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}, {s("代表者"), s("海野太郎")},
                {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")}, {s("連絡責任"), s("0")},
                {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")},
                {s("エクスポート日付"), s("2024/04/20 09:00:00")}});
        const qint64 seq = addRow(QStringLiteral("競技者情報"),
                                  {{s("団体番号"), team}, {s("氏名漢字"), s("選手　一　　　　")}, {s("氏名境界"), s("2")},
                                   {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("男女性別"), s("1")}, {s("生年月日"), s("2015/05/06")},
                                   {s("選手学種"), s("1")}, {s("選手学年"), stored}, {s("主副登録"), s("1")},
                                   {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")},
                                   {s("エクスポート日付"), s("2024/04/20 09:00:00")},
                                   {s("大会申込"), s("1") + QString(22, QLatin1Char(' '))}});
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(s("選手　一"), s("2015/05/06"), seq));
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->values.grade, grade);

        ExportKeys keys;
        keys.append({team, qint32(seq)});
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        const std::optional<Notice> application = PRINT030::ApplicationStop({team, 1, true});
        if (grade.isEmpty()) {
            const QString named = s("学年「12」が小学の学年 (1 から 6) ではありません");
            QVERIFY2(sent.text.endsWith(named), qPrintable(sent.text));
            QVERIFY(application.has_value());
            QVERIFY2(application->text.endsWith(named), qPrintable(application->text));
            return;
        }
        QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
        QVERIFY2(!application, application ? qPrintable(application->text) : "");
        const auto column = [&](const char* name, int at) {
            QFile file(QDir(fd).filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            return Sjis::decode(file.readAll()).value().split(QStringLiteral("\r\n")).value(1).split(QLatin1Char(',')).value(at);
        };
        QCOMPARE(column("Krnmerdt.csv", 11), quoted(grade));
        const QString entries = folder.file(QStringLiteral("entries"));
        QDir().mkpath(entries);
        FdEntrySub::ExportEntries(entries, team, {});
        QFile file(QDir(entries).filePath(QStringLiteral("RIZARUTO.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString line = Sjis::decode(file.readAll()).value().split(QStringLiteral("\r\n")).value(1);
        QCOMPARE(line.split(QLatin1Char(',')).value(9), quoted(grade));
    }

    // Each stored kind of registration and password, one verdict on every path:
    // the athlete page shows it and saves it back without an edit (or asks for
    // it), and the registration export sends it as the page saves it (or names
    // the athlete for it).
    void eachStoredKindAndPasswordIsOneValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("saved");   // as the page saves it and the export sends it; empty: refused
        QTest::addColumn<QString>("named");   // the reason the export gives when it refuses
        QTest::newRow("main") << s("主副登録") << QVariant(s("1")) << s("1") << QString();
        QTest::newRow("main in a full-width digit") << s("主副登録") << QVariant(s("１")) << s("1") << QString();
        QTest::newRow("sub in a full-width digit between blanks") << s("主副登録") << QVariant(s(" ２　")) << s("2") << QString();
        QTest::newRow("not registered in a full-width digit") << s("主副登録") << QVariant(s("３")) << s("3") << QString();
        QTest::newRow("kind 4") << s("主副登録") << QVariant(s("4")) << QString() << s("主副登録「4」が 1 から 3 ではありません");
        QTest::newRow("no kind") << s("主副登録") << QVariant() << QString() << s("主副登録");
        const QString pw = [] {
            QString stored = s("1357");
            (void)ConvertSwimmerPassword(s("1"), stored);
            return stored;
        }();
        QTest::newRow("password in its stored form") << s("機密保護") << QVariant(pw) << pw << QString();
        QTest::newRow("password of five after its four digits") << s("機密保護") << QVariant(pw + s("9")) << pw << QString();
        QTest::newRow("password of eight after its four digits") << s("機密保護") << QVariant(pw + s("abcd")) << pw << QString();
        QTest::newRow("no password") << s("機密保護") << QVariant(s("")) << s("") << QString();
        QTest::newRow("password of three digits")
            << s("機密保護") << QVariant(s("135")) << QString() << s("保護区分「135」が 4 桁の数字で始まっていません");
        QTest::newRow("password beginning with a full-width digit")
            << s("機密保護") << QVariant(s("１357")) << QString() << s("保護区分「１357」が 4 桁の数字で始まっていません");
    }
    void eachStoredKindAndPasswordIsOneValue()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        QFETCH(QString, saved);
        QFETCH(QString, named);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        const QString stamp = QStringLiteral("2024/04/20 09:00:00");
        submittingTeam(team, stamp);
        QVariantMap row = completeAthlete(team, 1, stamp);
        row[field] = stored;
        const qint64 seq = addRow(QStringLiteral("競技者情報"), row);
        const QString where = QStringLiteral("SeqNo = %1").arg(seq);

        // The registration export: sent as the page saves it, or the athlete named.
        ExportKeys keys;
        keys.append({team, qint32(seq)});
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        if (saved.isNull()) {
            QVERIFY2(sent.text.endsWith(s("\r\n選手1 (男, 2010/05/01): ") + named), qPrintable(sent.text));
        } else {
            QVERIFY2(sent.text.startsWith(s("FDへの書き出しを正常に終了しました")), qPrintable(sent.text));
            ExchangeReader file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
            QList<FieldValue> items;
            file.readLine(51, items);
            file.readLine(51, items);
            QCOMPARE(items[ExchangeLayout::SwimmerColumns().indexOf(field)].toText(), saved);
        }

        // The athlete page: shown, and saved back so without an edit; or asked for.
        const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(s("選手1"), s("2010/05/01"), seq));
        QVERIFY(loaded.has_value());
        const Outcome refused = CheckSwimmerFields(loaded->values);
        QCOMPARE(!refused, !saved.isNull());
        if (refused)
            return;
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, true, seq, -1};
        QCOMPARE(SaveSwimmerRecord(loaded->values, times, request, [](const Question&) { return int(MsgBox::AnsYes); }).kind,
                 SwimmerSaveResult::Overwritten);
        QCOMPARE(fieldOf(QStringLiteral("競技者情報"), field, where).toString(), saved);
    }

    // Each stored form of a birth date is one date on every path that reads it:
    // the athlete page shows it and a save without an edit stores that date
    // ("yyyy/mm/dd"); the registration export sends it; the transfer import and
    // (for the two-digit form it writes) the old-edition import store it; the
    // lists print it. A two-digit year 00 to 14 is 2000 to 2014, 15 to 99 is 1915
    // to 1999.
    void eachStoredBirthDateIsOneDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("old"); // the old edition's tables hold this form
        QTest::newRow("yyyy/mm/dd") << s("1990/01/15") << s("1990/01/15") << false;
        QTest::newRow("yy/mm/dd of the 1990s") << s("90/01/15") << s("1990/01/15") << true;
        QTest::newRow("yy/mm/dd 12") << s("12/09/09") << s("2012/09/09") << true;
        QTest::newRow("yy/mm/dd 14, the last of 20yy") << s("14/12/31") << s("2014/12/31") << true;
        QTest::newRow("yy/mm/dd 15, the first of 19yy") << s("15/01/01") << s("1915/01/01") << true;
        QTest::newRow("yy/mm/dd 00, a leap day") << s("00/02/29") << s("2000/02/29") << true;
        QTest::newRow("yy/mm/dd with blanks around") << s(" 85/04/01　") << s("1985/04/01") << false;
        QTest::newRow("yyyy-mm-dd") << s("2005-11-30") << s("2005/11/30") << false;
        QTest::newRow("two leading blanks before yy/mm/dd") << s("  90/01/15") << s("1990/01/15") << false;
        QTest::newRow("a month of one digit") << s("1990/1/05") << s("1990/01/05") << false;
        QTest::newRow("month and day of one digit, two-digit year") << s("85/4/1") << s("1985/04/01") << false;
        QTest::newRow("full-width digits") << s("１９９０/０１/１５") << s("1990/01/15") << false;
        QTest::newRow("in kanji") << s("1990年1月15日") << s("1990/01/15") << false;
        QTest::newRow("in kanji, full-width digits, blanks around") << s(" ２００３年１２月３日　") << s("2003/12/03") << false;
    }
    void eachStoredBirthDateIsOneDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, date);
        QFETCH(bool, old);
        const QString team = QStringLiteral("01123");
        const auto athlete = [&](const QString& birth) {
            return QVariantMap{{s("団体番号"), team}, {s("氏名漢字"), s("選手　一　　　　")}, {s("氏名境界"), s("2")},
                               {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("男女性別"), s("1")}, {s("生年月日"), birth},
                               {s("選手学種"), s("5")}, {s("主副登録"), s("1")}, {s("選手種目"), s("1     ")},
                               {s("異動済み"), s("0")}};
        };
        // The athlete page: the date shown, and stored so at a save without an edit.
        {
            TestFolder folder;
            teamRecord(team); // the organisation the athlete belongs to
            const qint64 seq = addRow(QStringLiteral("競技者情報"), athlete(stored));
            const auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(s("選手　一　　　　"), stored, seq));
            QVERIFY(loaded.has_value());
            const SwimmerPageValues& v = loaded->values;
            QCOMPARE(v.year + QLatin1Char('/') + v.month + QLatin1Char('/') + v.day, date);
            const Outcome refused = CheckSwimmerFields(v);
            QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
            SwimmerTimeCells times{};
            SwimmerSaveRequest request{team, team, true, seq, -1};
            QCOMPARE(SaveSwimmerRecord(v, times, request, [](const Question&) { return int(MsgBox::AnsYes); }).kind,
                     SwimmerSaveResult::Overwritten);
            QCOMPARE(storedOf(s("生年月日"), team), date);
        }
        // The registration export: the date, in the athlete file's column 11.
        {
            TestFolder folder;
            addRow(QStringLiteral("登録団体情報"),
                   {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                    {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}});
            ExportKeys keys;
            keys.append({team, qint32(addRow(QStringLiteral("競技者情報"), athlete(stored)))});
            const QString fd = folder.file(QStringLiteral("fd"));
            QDir().mkpath(fd);
            const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
            QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
            QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString line = Sjis::decode(file.readAll()).value().split(QStringLiteral("\r\n")).value(1);
            QCOMPARE(line.split(QLatin1Char(',')).value(10), quoted(date));
        }
        // The transfer import.
        {
            TestFolder folder;
            const QString fd = folder.file(QStringLiteral("fd"));
            QDir().mkpath(fd);
            QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(transferFile(10, quoted(stored)));
            file.close();
            QCOMPARE(importTransfer(fd, team).count, 1);
            QCOMPARE(storedOf(s("生年月日"), team), date);
        }
        // The old edition's tables.
        if (old) {
            TestFolder folder;
            teamRecord(team); // the organisation the athlete belongs to
            const QString tables = folder.file(QStringLiteral("old"));
            QDir().mkpath(tables);
            QVERIFY(OldFixture::writeSwimmers(tables, {{{s("氏名漢字"), s("旧 選手")}, {s("性別"), s("2")}, {s("生年月日"), stored},
                                                        {s("学種"), s("5")}}}));
            QVERIFY(OldFixture::writeTeam(tables, {}));
            const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
                tables, OLDATAR::ImportContext{false, team}, [](const Question&) { return int(MsgBox::AnsYes); },
                [](const QString&, const QString&) { return 6; });
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
            QCOMPARE(storedOf(s("生年月日"), team), date);
        }
        // The competition-entry export: the date, in the entry file's column 9.
        {
            TestFolder folder;
            addRow(QStringLiteral("登録団体情報"),
                   {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                    {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}});
            QVariantMap entered = athlete(stored);
            entered.insert(s("大会申込"), s("1") + QString(22, QLatin1Char(' ')));
            addRow(QStringLiteral("競技者情報"), entered);
            const QString fd = folder.file(QStringLiteral("fd"));
            QDir().mkpath(fd);
            FdEntrySub::ExportEntries(fd, team, {});
            QFile file(QDir(fd).filePath(QStringLiteral("RIZARUTO.csv")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString line = Sjis::decode(file.readAll()).value().split(QStringLiteral("\r\n")).value(1);
            QCOMPARE(line.split(QLatin1Char(',')).value(8), quoted(date));
        }
        // One person to the transfer import: a line of the same name and sex, the
        // date as the file writes it, adds no second athlete.
        {
            TestFolder folder;
            QVariantMap yamada = athlete(stored);
            yamada[s("氏名漢字")] = s("山田　太郎");
            addRow(QStringLiteral("競技者情報"), yamada);
            const QString fd = folder.file(QStringLiteral("fd"));
            QDir().mkpath(fd);
            QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(transferFile(10, quoted(date)));
            file.close();
            const TransferImport::Result imported = importTransfer(fd, QStringLiteral("03003"));
            QCOMPARE(imported.count, 0);
            QCOMPARE(countRows(QStringLiteral("競技者情報")), 1);
        }
        // The lists and the registration application print it so.
        QCOMPARE(SwimmerListText::fullYear(stored), date);
    }

    // Each stored form of a registration number, one verdict on every path: the
    // athlete page saves the athlete after an edit of another box (the stored
    // number kept) or refuses the number; the registration export sends it or
    // refuses it naming the athlete; and the number it is read as (full-width
    // digits as half-width) is the athlete's: the page, the number import and the
    // transfer import give it to no other athlete.
    void eachStoredNumberIsOneNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("number");   // the number it holds; empty: none
        QTest::addColumn<bool>("accepted");    // the page saves it, the export sends it
        const QString good = s("123456") + QString::number(RegistrationCheckDigit(s("123456")));
        QTest::newRow("seven digits") << good << good << true;
        QTest::newRow("blanks around") << s(" ") + good + s("　") << good << true;
        QTest::newRow("a full-width blank after") << good + s("　") << good << true;
        QTest::newRow("a blank after") << good + s(" ") << good << true;
        QTest::newRow("a full-width blank before") << s("　") + good << good << true;
        QTest::newRow("a check digit that fails, from the federation's file") << s("1234567") << s("1234567") << true;
        // Shown by the page in half-width digits and saved so, then sent.
        QTest::newRow("full-width digits") << s("１２３４５６") + QChar(u'０' + RegistrationCheckDigit(s("123456"))) << good << true;
        // Digits of both widths mixed: the same number to every holder check.
        QTest::newRow("mixed widths") << s("１2３4５6") + QString::number(RegistrationCheckDigit(s("123456"))) << good << true;
        QTest::newRow("mixed widths between blanks")
            << s("　1２3456") + QChar(u'０' + RegistrationCheckDigit(s("123456"))) + s(" ") << good << true;
        QTest::newRow("six digits") << s("123456") << s("123456") << false;
    }
    void eachStoredNumberIsOneNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(bool, accepted);
        TestFolder folder;
        const QString team = QStringLiteral("01123");
        addRow(QStringLiteral("登録団体情報"),
               {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")}});
        const auto athlete = [&](const QString& name, const QString& birth, const QString& regNo, const QString& key) {
            return QVariantMap{{s("団体番号"), team}, {s("氏名漢字"), name}, {s("氏名境界"), s("2")}, {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")},
                               {s("男女性別"), s("1")}, {s("生年月日"), birth}, {s("選手学種"), s("5")}, {s("主副登録"), s("1")},
                               {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}, {s("登録番号"), regNo},
                               {s("反映キー"), key}};
        };
        const qint64 holder = addRow(QStringLiteral("競技者情報"), athlete(s("選手　一　　　　"), s("1990/01/15"), stored, s("KEY1")));
        const qint64 other = addRow(QStringLiteral("競技者情報"), athlete(s("選手　二　　　　"), s("1991/02/16"), QString(), s("KEY2")));
        const QString holderRow = QStringLiteral("SeqNo = %1").arg(holder);
        const QString otherRow = QStringLiteral("SeqNo = %1").arg(other);

        // The athlete page, after an edit of another box.
        auto loaded = FindSwimmerRecord(team, SwimmerPicker::itemText(s("選手　一　　　　"), s("1990/01/15"), holder));
        QVERIFY(loaded.has_value());
        loaded->values.email = s("a@example.jp");
        const Outcome refused = CheckSwimmerFields(loaded->values);
        QCOMPARE(!refused, accepted);
        if (accepted) {
            SwimmerTimeCells times{};
            SwimmerSaveRequest request{team, team, true, holder, -1};
            QCOMPARE(SaveSwimmerRecord(loaded->values, times, request, [](const Question&) { return int(MsgBox::AnsYes); }).kind,
                     SwimmerSaveResult::Overwritten);
            QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), holderRow).toString(), number);
            QCOMPARE(fieldOf(s("競技者情報"), s("選手EMID"), holderRow).toString(), s("a@example.jp"));
        } else {
            QCOMPARE(refused->field, s("FM1TRNO"));
        }
        // Typed by hand, a number whose check digit fails is refused.
        SwimmerPageValues typed = loaded->values;
        typed.regNo = s("7654321");
        QVERIFY(RegistrationCheckDigit(s("765432")) != 1);
        QVERIFY(CheckSwimmerFields(typed).has_value());

        // The registration export.
        {
            const QString fd = folder.file(QStringLiteral("fd"));
            QDir().mkpath(fd);
            ExportKeys keys;
            keys.append({team, qint32(holder)});
            const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
            if (accepted) {
                QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
                // Sent as the page shows it.
                QCOMPARE(firstItem(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv"))), quoted(number));
            } else {
                QVERIFY2(sent.text.endsWith(s("\r\n選手　一 (男, 1990/01/15): 登録番号「%1」が 7 桁の数字ではありません").arg(stored)),
                         qPrintable(sent.text));
                QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty());
            }
        }
        // The competition-entry export, the athlete entered: sent, or refused naming it.
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = :f WHERE SeqNo = :seq"),
                       {{QStringLiteral(":f"), s("1") + QString(22, QLatin1Char(' '))}, {QStringLiteral(":seq"), holder}});
        }
        {
            const QString fd = folder.file(QStringLiteral("entry"));
            QDir().mkpath(fd);
            const FdEntrySub::CheckedExport sent = FdEntrySub::ExportCheckedEntries(fd, team, {});
            QCOMPARE(sent.written, accepted);
            if (!accepted)
                QVERIFY2(sent.notice.text.contains(s("選手　一 (男, 1990/01/15): 登録番号「%1」が 7 桁の数字ではありません").arg(stored)),
                         qPrintable(sent.notice.text));
            if (accepted)
                QCOMPARE(firstItem(QDir(fd).filePath(QStringLiteral("RIZARUTO.csv"))), quoted(number));
        }
        // The mid-year transfer export: sent as the page shows it, or refused.
        {
            const QString fd = folder.file(QStringLiteral("midyear"));
            QDir().mkpath(fd);
            ExportKeys keys;
            keys.append({team, qint32(holder)});
            const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::MidYearTransfer, fd, keys, team, false, false);
            if (accepted) {
                QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
                QCOMPARE(firstItem(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv"))), quoted(number));
                Db(DbFile::Main).execute(QStringLiteral("UPDATE 競技者情報 SET 異動済み = '0', 主副登録 = '1'"));
            } else {
                QVERIFY2(sent.text.endsWith(s("\r\n選手　一 (男, 1990/01/15): 登録番号「%1」が 7 桁の数字ではありません").arg(stored)),
                         qPrintable(sent.text));
                QVERIFY(QDir(fd).entryList(QDir::Files).isEmpty());
            }
        }

        // The number it holds is given to no other athlete: not by the page ...
        auto second = FindSwimmerRecord(team, SwimmerPicker::itemText(s("選手　二　　　　"), s("1991/02/16"), other));
        QVERIFY(second.has_value());
        second->values.regNo = number;
        second->values.storedRegNo = number; // not tested for its check digit: the holder is
        SwimmerTimeCells times{};
        SwimmerSaveRequest request{team, team, true, other, -1};
        const SwimmerSaveResult saved =
            SaveSwimmerRecord(second->values, times, request, [](const Question&) { return int(MsgBox::AnsYes); });
        QCOMPARE(saved.kind, SwimmerSaveResult::NumberHeld);
        // ... nor by the number import ...
        RegistrationNumberImport::NumberFile file{{s("KEY2")}, {number}};
        const auto applied = RegistrationNumberImport::ApplyRegistrationNumbers(file, team, [](const Question&) { return int(MsgBox::AnsYes); });
        QCOMPARE(applied.written, 0);
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), otherRow).toString(), QString(QLatin1String("")));
        // ... nor by the transfer import.
        if (number.size() == 7) {
            const QString fd = folder.file(QStringLiteral("transfer"));
            QDir().mkpath(fd);
            QFile f(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(transferFile(0, quoted(number)));
            f.close();
            const auto imported = importTransfer(fd, QStringLiteral("03003"));
            QVERIFY(!imported.imported);
            QVERIFY2(imported.notice.text.contains(s("%1 は 選手").arg(number)) &&
                         imported.notice.text.endsWith(s(" (男, 1990/01/15) (団体番号 01123) の登録番号です")),
                     qPrintable(imported.notice.text));
        }
    }

private:
    void roundTrip()
    {
        TestFolder folder;
        addRow(QStringLiteral("登録団体情報"), {{s("団体番号"), s("01123")}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")},
                                               {s("団体名"), s("ナギサ水泳クラブ")}, {s("申請ステータス"), 0},
                                               {s("登録日付"), s("2002-04-23 10:05:00")}});
        // A number of its own for each athlete (one number is one athlete's), with
        // its check digit, some with blanks around it.
        const auto good = [](int n) {
            const QString six = QString::number(765400 + n);
            return six + QString::number(RegistrationCheckDigit(six));
        };
        QList<qint64> seqNos;
        int n = 0;
        for (int category = 0; category <= 6; ++category)
            for (int sex = 0; sex <= 1; ++sex) {
                SwimmerPageValues v;
                const QStringList numbers = {QString(), s("       "), good(n), s("　") + good(n), good(n) + s(" ")};
                v.regNo = numbers[n % numbers.size()];
                v.oldRegNo = n % 2 ? QStringLiteral("123456789012") : QString();
                v.kanjiFamily = s("長谷川");
                v.kanjiGiven = s("一二三四五六七八九十百千万円").mid(n, 1);
                v.kanaFamily = s("ﾊｾｶﾞﾜ");
                v.kanaGiven = s("ｺｰﾀﾞ");
                v.sex = sex;
                v.year = QString::number(1990 + n);
                v.month = s("02");
                v.day = n % 4 == 2 ? s("29") : s("28");
                v.category = category;
                v.grade = category == 0 || category == 5 ? QString() : s("1");
                v.regKind = n % 3;
                v.disciplines = {true, n % 2 == 0, false, false, n % 3 == 0, true};
                v.otherTeam = n % 2 ? s("02002") : QString();
                v.idCard = n % 2 == 0;
                v.midYearTransfer = n % 2 == 1;
                v.password = n % 2 ? s("0420") : QString();
                v.workZip = s("___-____");
                v.homeZip = s("100-0001");
                v.homeAddress1 = s("東京都千代田区");
                v.homeAddress2 = s("　１－１");
                v.homePhone = s("03-1234-5678");
                v.email = s("a@example.jp");
                v.mobile = s("090-1111-2222");
                v.height = s("170.5");
                v.weight = s("60");
                v.blood = n % 4;
                v.footSize = n % 10;
                v.nationality = n % 2;
                SwimmerTimeCells times{};
                times[0][1] = s("  1:02.34");
                SwimmerSaveRequest request{QStringLiteral("01123"), QStringLiteral("01123"), false, -1, -1};
                const SwimmerSaveResult saved = SaveSwimmerRecord(v, times, request, [](const Question&) { return int(MsgBox::AnsNo); });
                QCOMPARE(saved.kind, SwimmerSaveResult::Added);
                const auto refused = CheckSwimmerFields(v);
                QVERIFY2(!refused, qPrintable(refused ? refused->text : QString()));
                seqNos << saved.seqNo;
                ++n;
            }
        // What each athlete carries, read before the export stamps it.
        const QStringList carried = {s("登録番号"), s("副団番号"), s("旧登番号"), s("氏名漢字"), s("氏名カナ"), s("男女性別"),
                                     s("生年月日"), s("選手学年"), s("選手学種"), s("選手種目"), s("選手EMID"), s("選手携帯"),
                                     s("自宅郵便"), s("自宅住前"), s("自宅住後"), s("自宅電話"), s("勤務郵便"), s("勤務住前"),
                                     s("勤務住後"), s("勤務電話"), s("長水TIME"), s("短水TIME"), s("反映キー"), s("発行依頼"),
                                     s("依頼指示"), s("次発年度"), s("選手身長"), s("選手体重"), s("選手血液"), s("選手足長"),
                                     s("機密保護"), s("氏名編集"), s("氏名境界"), s("選手国籍"), s("予備２０")};
        const auto rowsOf = [&](const QString& team) {
            QList<QStringList> rows;
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE 団体番号 = :t ORDER BY SeqNo"));
            q.bind(QStringLiteral(":t"), team).exec();
            while (q.next()) {
                QStringList row;
                for (const QString& f : carried)
                    row << f + QLatin1Char('=') + (q.isNull(f) ? QStringLiteral("<null>") : q.text(f));
                rows << row;
            }
            return rows;
        };
        const QList<QList<QStringList>::value_type> before = rowsOf(QStringLiteral("01123"));
        QCOMPARE(before.size(), 14);

        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        ExportKeys keys;
        for (qint64 k : seqNos)
            keys.append({QStringLiteral("01123"), qint32(k)});
        QVERIFY(exportSubmission(fd, keys, QStringLiteral("01123"), MDataTransport::MidYearTransfer, true));
        // The receiving organisation's database holds none of them (one person is
        // stored once: the same name, sex and birth date are refused as a duplicate).
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        TransferImport::Result imported;
        try {
            imported = importTransfer(fd, QStringLiteral("05005"));
        } catch (const AppError& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(imported.count, 14);
        QCOMPARE(rowsOf(QStringLiteral("05005")), before);
    }
};

QTEST_MAIN(TestValueRules)
#include "tst_value_rules.moc"
