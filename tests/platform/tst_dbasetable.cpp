// The read-only dBASE IV reader: names and values in code page 932, deleted
// records skipped, only the trailing padding removed, and every malformed file
// refused with a message that names it.
#include "DbaseTable.h"
#include "DbaseWriter.h"
#include "WorkProgress.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QFile>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<QByteArray(QByteArray)>)

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

DbaseWriter sample()
{
    DbaseWriter w({{u(u"氏名漢字"), 20}, {u(u"長水03"), 8}, {u(u"学年"), 3, 'N'}, {u(u"状態管理W"), 2}});
    w.row({u(u"山田 太郎"), u(u" 1:02.34"), u(u"3"), u(u"1")});
    w.row({u(u"削除 済み"), u(u"   59.99"), u(u"1"), u(u"3")}, /*deleted*/ true);
    w.row({u(u"　鈴木　"), QString(), QString(), u(u" 3")});
    return w;
}

} // namespace

class TestDbaseTable : public QObject {
    Q_OBJECT

private slots:
    void readsNamesValuesAndSkipsDeletedRecords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        QVERIFY(sample().save(path));

        const DbaseTable t = DbaseTable::read(path);
        QCOMPARE(t.fieldNames(), QStringList({u(u"氏名漢字"), u(u"長水03"), u(u"学年"), u(u"状態管理W")}));
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.value(0, u(u"氏名漢字")), u(u"山田 太郎"));
        // A right-aligned time keeps its leading blank; a numeric field is a number.
        QCOMPARE(t.value(0, u(u"長水03")), u(u" 1:02.34"));
        QCOMPARE(t.value(0, u(u"学年")), u(u"3"));
        // The second live record: full-width blanks are data, an all-blank field is
        // the empty text (not Null), a leading blank stays.
        QCOMPARE(t.value(1, u(u"氏名漢字")), u(u"　鈴木　"));
        QCOMPARE(t.value(1, u(u"長水03")), QString(QLatin1String("")));
        QVERIFY(!t.value(1, u(u"長水03")).isNull());
        QCOMPARE(t.value(1, u(u"状態管理W")), u(u" 3"));
        // ASCII letters of a name match without regard to case.
        QCOMPARE(t.fieldIndex(u(u"状態管理w")), 3);
        QCOMPARE(t.fieldIndex(u(u"状態管理")), -1);
    }

    // A table read a record at a time gives what the whole read gives, across the
    // parts of the file it holds one after the other (a table of several MB), and
    // counts the records not marked deleted without reading them. A value taken
    // from a record keeps its text when the next record is read, values of ASCII
    // alone of any length, of none, or not ASCII by turns.
    void readerTakesOneRecordAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        DbaseWriter w({{u(u"氏名漢字"), 20}, {u(u"住所"), 250}, {u(u"学年"), 3, 'N'}, {u(u"コード"), 12}});
        const int records = 6000; // about 1.6 MB: more than one part
        for (int i = 0; i < records; ++i)
            w.row({u(u"選手 ") + QString::number(i), u(u"東京都") + QString::number(i), QString::number(i % 9),
                   i % 5 == 0 ? QString() : i % 5 == 1 ? u(u"コード") : QString::number(i * 37 % 100003)},
                  /*deleted*/ i % 7 == 3);
        QVERIFY(w.save(path));
        const DbaseTable whole = DbaseTable::read(path);
        DbaseReader reader(path);
        QCOMPARE(reader.fieldNames(), whole.fieldNames());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(qFromLittleEndian<quint32>(file.read(8).constData() + 4), quint32(records)); // the header's count
        QCOMPARE(reader.liveRecordCount(), whole.rowCount());
        int row = 0;
        QString heldCode, heldGrade;
        while (reader.next()) {
            QVERIFY(row < whole.rowCount());
            if (row > 0) {
                QCOMPARE(heldCode, whole.value(row - 1, 3));
                QCOMPARE(heldGrade, whole.value(row - 1, 2));
            }
            for (int f = 0; f < 4; ++f)
                QCOMPARE(reader.value(f), whole.value(row, f));
            QVERIFY(!reader.value(3).isNull());
            if (row % 2 == 0) {
                heldCode = reader.value(3);
                heldGrade = reader.value(2);
            } else {
                heldCode = whole.value(row, 3);
                heldGrade = whole.value(row, 2);
            }
            ++row;
        }
        QCOMPARE(row, whole.rowCount());
        QVERIFY(!reader.next());
    }

    // A table cut short after it was opened (another program writing it) fails the
    // count of its records, naming the first record cut, never counting the records
    // that are not there.
    void countOfATableCutShortFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        QVERIFY(sample().save(path));
        DbaseReader reader(path);
        QFile file(path);
        const qint64 recordLength = 1 + 20 + 8 + 3 + 2;
        // The first record and half the second are left.
        QVERIFY(file.resize(file.size() - 1 - recordLength - recordLength / 2));
        try {
            reader.liveRecordCount();
            QFAIL("counted");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbaseTable::BadFormat);
            QVERIFY2(e.description().contains(QStringLiteral("レコード 2 が途中で切れています (レコード数 3)")),
                     qPrintable(e.description()));
        }
    }

    // The read tells how far it has come, record by record of the header's count,
    // the deleted record included, so that the windows can be painted meanwhile.
    void readCountsTheRecordsAsItGoes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        QVERIFY(sample().save(path));
        QList<QPair<int, int>> told;
        const WorkProgress::Listener before =
            WorkProgress::listen([&](int done, int total) { told.append({done, total}); });
        const DbaseTable t = DbaseTable::read(path);
        WorkProgress::listen(before);
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(told, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    }

    void tableWithoutRecordsHasNoRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TEAMBK.DBF"));
        QVERIFY(DbaseWriter({{u(u"団体番号"), 5}}).save(path));
        QCOMPARE(DbaseTable::read(path).rowCount(), 0);
    }

    // The end-of-file mark after the last record may be missing.
    void tableWithoutEndOfFileMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        QVERIFY(DbaseWriter::saveBytes(path, sample().bytes().chopped(1)));
        QCOMPARE(DbaseTable::read(path).rowCount(), 2);
    }

    // A text the old program cut at its field's width inside a double-byte
    // character ends in that character's first byte alone: the half character goes,
    // the rest is read. A last byte that completes a pair stays, even when its value
    // could start one.
    void fieldCutInsideDoubleByteCharacter_data()
    {
        QTest::addColumn<QByteArray>("field");   // the 20 bytes of 氏名漢字
        QTest::addColumn<QString>("value");
        const QByteArray hasegawa = Sjis::encode(u(u"長谷川京一郎山田太")).value();   // 18 bytes
        const QByteArray lead = Sjis::encode(u(u"郎")).value().left(1);
        QTest::newRow("lead byte last") << QByteArray("X" + hasegawa + lead) << u(u"X長谷川京一郎山田太");
        QTest::newRow("lead byte before the padding")
            << QByteArray(Sjis::encode(u(u"山田")).value() + lead + QByteArray(15, ' ')) << u(u"山田");
        QTest::newRow("blank before the lead byte") << QByteArray(hasegawa + ' ' + lead) << u(u"長谷川京一郎山田太");
        // 亜 is 88 9F: its second byte has the value of a first byte.
        QTest::newRow("whole pairs to the end") << Sjis::encode(QString(10, QChar(0x4E9C))).value()
                                                << QString(10, QChar(0x4E9C));
    }
    void fieldCutInsideDoubleByteCharacter()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, value);
        QCOMPARE(field.size(), 20);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        DbaseWriter w({{u(u"氏名漢字"), 20}, {u(u"長水03"), 8}});
        w.rawRow(field + " 1:02.34");
        QVERIFY(w.save(path));
        const DbaseTable t = DbaseTable::read(path);
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.value(0, u(u"氏名漢字")), value);
        QCOMPARE(t.value(0, u(u"長水03")), u(u" 1:02.34"));
    }

    void missingFieldIsNamedWithTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TEAMBK.DBF"));
        QVERIFY(sample().save(path));
        const DbaseTable t = DbaseTable::read(path);
        try {
            t.requireField(u(u"反映キー"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbaseTable::NoSuchField);
            QVERIFY(e.description().contains(u(u"反映キー")));
            QVERIFY(e.description().contains(QStringLiteral("TEAMBK.DBF")));
        }
    }

    void malformedFileIsRefused_data()
    {
        QTest::addColumn<std::function<QByteArray(QByteArray)>>("spoil");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        using Spoil = std::function<QByteArray(QByteArray)>;
        const int recordStart = 32 + 4 * 32 + 1;
        const int recordLength = 1 + 20 + 8 + 3 + 2;

        QTest::newRow("empty file") << Spoil([](QByteArray) { return QByteArray(); }) << DbaseTable::BadFormat
                                    << u(u"ヘッダー");
        QTest::newRow("text file") << Spoil([](QByteArray) { return QByteArray(100, 'x'); })
                                   << DbaseTable::BadFormat << u(u"先頭のバイト");
        QTest::newRow("header length past the end")
            << Spoil([](QByteArray b) { DbaseWriter::put16(b, 8, 60000); return b; }) << DbaseTable::BadFormat
            << u(u"ヘッダーの長さ");
        QTest::newRow("no end of the field list")
            << Spoil([](QByteArray b) { b[32 + 4 * 32] = 'X'; return b; }) << DbaseTable::BadFormat
            << u(u"フィールド");
        QTest::newRow("field of no length")
            << Spoil([](QByteArray b) { b[32 + 32 + 16] = 0; return b; }) << DbaseTable::BadFormat
            << u(u"フィールド 2 の定義");
        QTest::newRow("record length does not match")
            << Spoil([](QByteArray b) { DbaseWriter::put16(b, 10, 40); return b; }) << DbaseTable::BadFormat
            << u(u"レコード長 (40)");
        QTest::newRow("truncated record")
            << Spoil([=](QByteArray b) { return b.left(recordStart + 2 * recordLength + 5); })
            << DbaseTable::BadFormat << u(u"レコード 3 が途中で切れています");
        QTest::newRow("more records counted than written")
            << Spoil([](QByteArray b) { DbaseWriter::put32(b, 4, 9); return b; }) << DbaseTable::BadFormat
            << u(u"途中で切れています");
        // Records past the header's count would be dropped without a word.
        QTest::newRow("more records written than counted")
            << Spoil([](QByteArray b) { DbaseWriter::put32(b, 4, 2); return b; }) << DbaseTable::BadFormat
            << u(u"ヘッダーのレコード数は 2 ですが、その後にまだ 35 バイトあります (レコード 1 件分)");
        QTest::newRow("no record counted, three written")
            << Spoil([](QByteArray b) { DbaseWriter::put32(b, 4, 0); return b; }) << DbaseTable::BadFormat
            << u(u"ファイルの大きさがヘッダーと一致しません");
        QTest::newRow("bytes after the end-of-file mark")
            << Spoil([](QByteArray b) { return b + "xyz"; }) << DbaseTable::BadFormat
            << u(u"ファイルの大きさがヘッダーと一致しません");
        QTest::newRow("a byte other than the end-of-file mark")
            << Spoil([](QByteArray b) { b.back() = 'x'; return b; }) << DbaseTable::BadFormat
            << u(u"その後にまだ 1 バイト");
        QTest::newRow("damaged deletion mark")
            << Spoil([=](QByteArray b) { b[recordStart + recordLength] = 'Z'; return b; })
            << DbaseTable::BadFormat << u(u"レコード 2 の削除マーク");
        QTest::newRow("bytes that are not code page 932")
            << Spoil([=](QByteArray b) { b[recordStart + 1] = '\x85'; b[recordStart + 2] = '\x40'; return b; })
            << DbaseTable::BadFormat << u(u"レコード 1 のフィールド '氏名漢字' に読めない文字");
        // A first byte alone inside the text is no cut at the field's end.
        QTest::newRow("a first byte alone before a blank")
            << Spoil([=](QByteArray b) { b[recordStart + 1 + 2] = '\x88'; b[recordStart + 1 + 3] = ' '; return b; })
            << DbaseTable::BadFormat << u(u"レコード 1 のフィールド '氏名漢字' に読めない文字");
    }

    void malformedFileIsRefused()
    {
        QFETCH(std::function<QByteArray(QByteArray)>, spoil);
        QFETCH(int, number);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        const QByteArray bytes = spoil(sample().bytes());
        QVERIFY(DbaseWriter::saveBytes(path, bytes));
        try {
            DbaseTable::read(path);
            QFAIL("the table was read");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
            QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)), qPrintable(e.description()));
        }
        // Reading changed nothing.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void missingFileIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MASTERBK.DBF"));
        try {
            DbaseTable::read(path);
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbaseTable::FileNotFound);
            QVERIFY(e.description().contains(QDir::toNativeSeparators(path)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDbaseTable)
#include "tst_dbasetable.moc"
