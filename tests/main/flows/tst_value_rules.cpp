// One rule for each athlete value wherever it enters: the athlete page, the
// transfer file's preview and import and the old-edition import give one verdict
// on every item of one table; and every athlete the page can store goes out
// through a transfer export and comes back through the transfer import unchanged.
#include "Database.h"
#include "FieldChecks.h"
#include "MDataTransport.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "RegistrationImports.h"
#include "Sjis.h"
#include "SwimmerRecord.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// The transfer file's two lines: its header and one athlete, the item of `column`
// (from 0) given as `item` (its bytes as the file holds them).
QByteArray transferFile(int column, const QString& item)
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
    items[column] = item;
    return Sjis::encode(header.join(QLatin1Char(',')) + QStringLiteral("\r\n") + items.join(QLatin1Char(',')) +
                        QStringLiteral("\r\n"))
        .value();
}

QString quoted(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }

int columnOf(const QString& field)
{
    return field == QStringLiteral("登録番号") ? 0 : field == QStringLiteral("男女性別") ? 9 : field == QStringLiteral("生年月日") ? 10 : 12;
}

QString storedOf(const QString& field, const QString& team)
{
    return fieldOf(QStringLiteral("競技者情報"), field, QStringLiteral("団体番号 = '%1'").arg(team)).toString();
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
                RegistrationImports::ReadTransferPreview(fd);
                return QString();
            } catch (const AppError& e) {
                return e.description();
            }
        }();
        QVERIFY2(previewed.isEmpty() == accepted, qPrintable(previewed));
        try {
            const auto imported = RegistrationImports::ImportTransferredSwimmers(fd, QStringLiteral("03003"));
            QVERIFY(accepted);
            QCOMPARE(imported.count, 1);
            QCOMPARE(storedOf(field, QStringLiteral("03003")), stored);
        } catch (const AppError& e) {
            QVERIFY2(!accepted, qPrintable(e.description()));
            QCOMPARE(e.description(), previewed);
            QVERIFY2(e.description().contains(s(" の 2 行目の")), qPrintable(e.description()));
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

private:
    void roundTrip()
    {
        TestFolder folder;
        addRow(QStringLiteral("登録団体情報"), {{s("団体番号"), s("01123")}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")},
                                               {s("団体名"), s("ナギサ水泳クラブ")}, {s("申請ステータス"), 0},
                                               {s("登録日付"), s("2002-04-23 10:05:00")}});
        const QString good = QStringLiteral("765432") + QString::number(RegistrationCheckDigit(QStringLiteral("765432")));
        const QStringList numbers = {QString(), s("       "), good, s("　") + good, good + s(" ")};
        QList<qint64> seqNos;
        int n = 0;
        for (int category = 0; category <= 6; ++category)
            for (int sex = 0; sex <= 1; ++sex) {
                SwimmerPageValues v;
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
        QVERIFY(MDataTransport::DTRNExport(fd, keys, QStringLiteral("01123"), MDataTransport::MidYearTransfer, true));
        // The receiving organisation's database holds none of them (one person is
        // stored once: the same name, sex and birth date are refused as a duplicate).
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        RegistrationImports::TransferImport imported;
        try {
            imported = RegistrationImports::ImportTransferredSwimmers(fd, QStringLiteral("05005"));
        } catch (const AppError& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(imported.count, 14);
        QCOMPARE(rowsOf(QStringLiteral("05005")), before);
    }
};

QTEST_MAIN(TestValueRules)
#include "tst_value_rules.moc"
