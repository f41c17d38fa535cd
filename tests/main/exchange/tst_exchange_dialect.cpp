// The item dialect of the exchange files: item forms, reading by count across
// line ends, the file errors, case-insensitive names, the refusal of texts the
// files cannot carry, and the column kinds taken from the schema.
#include "ColumnKinds.h"
#include "Database.h"
#include "DbaseTable.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeFixture.h"
#include "ProgramFolder.h"
#include "RegistrationNumberFile.h"
#include "Sjis.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

Q_DECLARE_METATYPE(FieldValue)

using Fixture::itemsText;
using Fixture::writeBytes;

namespace {
QByteArray native(const QString& path) { return QFile::encodeName(path); }
} // namespace

class TestExchangeDialect : public QObject {
    Q_OBJECT
    // The program folder whose settings remember the folders written to.
    QTemporaryDir program_;
private slots:
    void init() { ProgramFolder::setPath(program_.path()); }
    void cleanup() { ProgramFolder::reset(); }

    void itemForms_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unset") << FieldValue() << QByteArray("");
        QTest::newRow("null") << FieldValue::null() << QByteArray("#NULL#");
        QTest::newRow("empty text") << FieldValue::text(QString()) << QByteArray("\"\"");
        QTest::newRow("text with comma and blanks") << FieldValue::text(QStringLiteral(" a, b ")) << QByteArray("\" a, b \"");
        QTest::newRow("kanji") << FieldValue::text(QStringLiteral("山田")) << QByteArray("\"\x8eR\x93\x63\"");
        QTest::newRow("half-width katakana") << FieldValue::text(QStringLiteral("ｱｲｳ")) << QByteArray("\"\xb1\xb2\xb3\"");
        QTest::newRow("backslash is 5C") << FieldValue::text(QStringLiteral("a\\b")) << QByteArray("\"a\x5c\x62\"");
        QTest::newRow("fullwidth tilde is 81 60") << FieldValue::text(QStringLiteral("～")) << QByteArray("\"\x81\x60\"");
        QTest::newRow("IBM extension 髙") << FieldValue::text(QStringLiteral("髙")) << QByteArray("\"\xfb\xfc\"");
        QTest::newRow("whole number") << FieldValue::integer(1234) << QByteArray("1234");
        QTest::newRow("negative") << FieldValue::integer(-7) << QByteArray("-7");
        QTest::newRow("decimal") << FieldValue::decimal(1.5) << QByteArray("1.5");
        QTest::newRow("date and time")
            << FieldValue::dateTime(QDate(2002, 4, 23), QTime(10, 5)) << QByteArray("#2002-04-23 10:05:00#");
        QTest::newRow("date alone") << FieldValue::dateTime(QDate(2002, 4, 23)) << QByteArray("#2002-04-23#");
        QTest::newRow("midnight is a date alone")
            << FieldValue::dateTime(QDate(2002, 4, 23), QTime(0, 0)) << QByteArray("#2002-04-23#");
        QTest::newRow("time alone") << FieldValue::timeOnly(QTime(9, 0, 5)) << QByteArray("#09:00:05#");
        QTest::newRow("true") << FieldValue::boolean(true) << QByteArray("#TRUE#");
        QTest::newRow("false") << FieldValue::boolean(false) << QByteArray("#FALSE#");
    }

    void itemForms()
    {
        QFETCH(FieldValue, value);
        QFETCH(QByteArray, bytes);
        // Written as the one item of a line.
        ExchangeWriter line(QStringLiteral("unused.csv"));
        line.writeLine({value});
        QCOMPARE(line.bytes(), bytes + "\r\n");

        // The item reads back as the same value.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.csv"));
        writeBytes(path, bytes + "\r\n");
        ExchangeReader r(path);
        const FieldValue back = r.readItem();
        QCOMPARE(debugText(back), debugText(value));
        QVERIFY(back == value);
        QVERIFY(r.atEnd());
    }

    // Unquoted items as other writers spell them: the marks in any letter case, a
    // number with its sign, leading zeros or blanks around it, up to 18 digits a
    // whole number and beyond that a decimal; any other word is its text.
    void unquotedItemsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("read");       // debugText of the item read
        QTest::newRow("null in small letters") << QByteArray("#null#") << QStringLiteral("Null");
        QTest::newRow("true mixed case") << QByteArray("#True#") << QStringLiteral("#TRUE#");
        QTest::newRow("false in small letters") << QByteArray("#false#") << QStringLiteral("#FALSE#");
        QTest::newRow("a mark with more after it") << QByteArray("#NULL#X") << QStringLiteral("\"#NULL#X\"");
        QTest::newRow("plus sign") << QByteArray("+5") << QStringLiteral("5");
        QTest::newRow("minus zero") << QByteArray("-0") << QStringLiteral("0");
        QTest::newRow("leading zeros") << QByteArray("007") << QStringLiteral("7");
        QTest::newRow("blanks around") << QByteArray(" \t12 \t") << QStringLiteral("12");
        QTest::newRow("18 digits") << QByteArray("123456789012345678") << QStringLiteral("123456789012345678");
        QTest::newRow("19 digits") << QByteArray("1234567890123456789") << QStringLiteral("1234567890123456768");
        QTest::newRow("decimal with trailing zero") << QByteArray("1.50") << QStringLiteral("1.5");
        QTest::newRow("decimal without whole part") << QByteArray(".5") << QStringLiteral("0.5");
        QTest::newRow("exponent") << QByteArray("1e3") << QStringLiteral("1000");
        QTest::newRow("exponent with its sign") << QByteArray("-1.5E+3") << QStringLiteral("-1500");
        QTest::newRow("digits and a point") << QByteArray("2.") << QStringLiteral("2");
        QTest::newRow("a signed point and digits") << QByteArray("-.5") << QStringLiteral("-0.5");
        QTest::newRow("a point alone") << QByteArray(".") << QStringLiteral("\".\"");
        QTest::newRow("a sign and a point") << QByteArray("+.") << QStringLiteral("\"+.\"");
        QTest::newRow("an exponent without digits") << QByteArray("1e") << QStringLiteral("\"1e\"");
        QTest::newRow("an exponent of a sign alone") << QByteArray("1e+") << QStringLiteral("\"1e+\"");
        QTest::newRow("an exponent without a number") << QByteArray("e5") << QStringLiteral("\"e5\"");
        QTest::newRow("two points") << QByteArray("1.2.3") << QStringLiteral("\"1.2.3\"");
        QTest::newRow("a number and a letter") << QByteArray("1.5x") << QStringLiteral("\"1.5x\"");
        QTest::newRow("a hexadecimal word") << QByteArray("&H7FFFFFFFFFFFFFFF") << QStringLiteral("\"&H7FFFFFFFFFFFFFFF\"");
        QTest::newRow("a sign alone") << QByteArray("+") << QStringLiteral("\"+\"");
        QTest::newRow("digits and a letter") << QByteArray("12a") << QStringLiteral("\"12a\"");
        QTest::newRow("a hash alone") << QByteArray("#") << QStringLiteral("\"#\"");
        QTest::newRow("half-width katakana word") << QByteArray("\xb1\xb2") << QStringLiteral("\"ｱｲ\"");
        QTest::newRow("inner blank kept") << QByteArray("a b ") << QStringLiteral("\"a b\"");
        QTest::newRow("date with slashes") << QByteArray("#2024/02/29#") << QStringLiteral("#2024/02/29#");
        QTest::newRow("date with dashes") << QByteArray("#1999-12-31#") << QStringLiteral("#1999/12/31#");
        QTest::newRow("date with both separators") << QByteArray("#2001/02-03#") << QStringLiteral("#2001/02/03#");
        QTest::newRow("date of one-digit parts") << QByteArray("#2001/2/3#") << QStringLiteral("#2001/02/03#");
        QTest::newRow("date with blanks inside the marks") << QByteArray("# 2001/02/03 #") << QStringLiteral("#2001/02/03#");
        QTest::newRow("date and time") << QByteArray("#2001/02/03 04:05:06#") << QStringLiteral("#2001/02/03 04:05:06#");
        QTest::newRow("date and time with a T") << QByteArray("#2001-02-03T04:05:06#") << QStringLiteral("#2001/02/03 04:05:06#");
        QTest::newRow("date at midnight") << QByteArray("#2001-02-03 00:00:00#") << QStringLiteral("#2001/02/03#");
        QTest::newRow("date and time of one-digit parts") << QByteArray("#2001/2/3 4:05:06#") << QStringLiteral("#2001/02/03 04:05:06#");
    }

    // A date mark holding no day of the calendar or no time of a day is refused
    // naming the file and the line.
    void impossibleDatesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no such day") << QByteArray("#2001/02/30 04:05:06#");
        QTest::newRow("no such hour") << QByteArray("#2001/02/03 24:00:00#");
        QTest::newRow("no such minute") << QByteArray("#2001/02/03 04:60:00#");
        QTest::newRow("no such second") << QByteArray("#2001/02/03 04:05:60#");
    }
    void impossibleDatesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.csv"));
        writeBytes(path, bytes + "\r\n");
        ExchangeReader r(path);
        const AppError e = errorOf([&] { r.readItem(); });
        QVERIFY2(e.description().contains(QStringLiteral("1 行目")), qPrintable(e.description()));
    }

    // An item read again at its place on the next line reads as the item it is:
    // a quoted number stays a text beside the same digits unquoted.
    void itemsRepeatedLineAfterLineKeepTheirKind()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"12\",12,\"\x83\x41\"\r\n12,\"12\",\"\x83\x41\"\r\n\"12\",12,\"\x83\x41\"\r\n"));
        ExchangeReader r(path);
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("\"12\"|12|\"ア\""));
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("12|\"12\"|\"ア\""));
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("\"12\"|12|\"ア\""));
        QVERIFY(r.atEnd());
    }

    void unquotedItemsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.csv"));
        writeBytes(path, bytes + ",\r\n");
        ExchangeReader r(path);
        QCOMPARE(debugText(r.readItem()), read);
        QCOMPARE(debugText(r.readItem()), QStringLiteral("Unset"));
        QVERIFY(r.atEnd());
    }

    void lineIsItemsCommasAndCrLf()
    {
        QTemporaryDir dir;
        ExchangeWriter w(dir.filePath(QStringLiteral("x.csv")));
        WriteExchangeLine(w, {FieldValue::text(QStringLiteral("a")), FieldValue(), FieldValue::integer(3), FieldValue()});
        WriteExchangeLine(w, {FieldValue::null()});
        QCOMPARE(w.bytes(), QByteArray("\"a\",,3,\r\n#NULL#\r\n"));
        QCOMPARE(int(w.bytes().count("\r\n")), 2);
    }

    // Items are taken by count: line ends count like commas, a quoted item keeps
    // its commas, a line ending in a comma closes an unset last item.
    void readerTakesItemsByCountAcrossLineEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"a,b\",12,\r\n#NULL#,\"\",#2002-04-23 10:05:00#\r\n-3.25,#TRUE#\r\n"));
        ExchangeReader r(path);
        QCOMPARE(itemsText(ReadExchangeItems(r, 2)), QStringLiteral("\"a,b\"|12"));
        QVERIFY(!r.atEnd());
        QCOMPARE(itemsText(ReadExchangeItems(r, 4)), QStringLiteral("Unset|Null|\"\"|#2002/04/23 10:05:00#"));
        QCOMPARE(itemsText(ReadExchangeItems(r, 2)), QStringLiteral("-3.25|#TRUE#"));
        QVERIFY(r.atEnd());
        QCOMPARE(errorOf([&] { r.readItem(); }).number(), ExchangeError::InputPastEnd);
    }

    // A line with one item too many gives its last item to the next record, which
    // shifts every item after it; the file then ends inside a record.
    void aLineWithAnItemTooManyShiftsTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"h1\",\"h2\"\r\n\"a\",1,\"extra\"\r\n\"b\",2\r\n"));
        ExchangeReader r(path);
        r.readItems(2);
        QCOMPARE(itemsText(ReadExchangeItems(r, 2)), QStringLiteral("\"a\"|1"));
        QCOMPARE(itemsText(ReadExchangeItems(r, 2)), QStringLiteral("\"extra\"|\"b\""));
        QVERIFY(!r.atEnd());
        QCOMPARE(r.readItem(), FieldValue::integer(2));
        QCOMPARE(errorOf([&] { r.readItem(); }).number(), ExchangeError::InputPastEnd);
    }

    void lastLineWithoutLineEndAndUnterminatedQuote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"a\",\"b\""));
        ExchangeReader r(path);
        QCOMPARE(itemsText(r.readItems(2)), QStringLiteral("\"a\"|\"b\""));
        QVERIFY(r.atEnd());

        writeBytes(path, QByteArray("\"a\",\"b"));
        ExchangeReader cut(path);
        cut.readItem();
        QCOMPARE(errorOf([&] { cut.readItem(); }).number(), ExchangeError::InputPastEnd);
    }

    // The file is read a block at a time: every item reads alike wherever the
    // edge of a block falls in it (inside a quoted or a bare item, between CR and
    // LF, in the blanks beside an item), up to a last line without its line end.
    void itemsReadAlikeWhereverABlockEnds_data()
    {
        QTest::addColumn<int>("shift");
        for (int shift = 0; shift <= 40; ++shift)
            QTest::newRow(qPrintable(QStringLiteral("edge %1 bytes before the items").arg(shift))) << shift;
    }
    void itemsReadAlikeWhereverABlockEnds()
    {
        QFETCH(int, shift);
        const QByteArray tail = "\"" + Sjis::encode(QStringLiteral("ｱｲ漢字")).value() +
                                "\", 12 ,#NULL#\r\n\t-3.25,#2002-04-23#,\"a,b\"\r\n\"end\",,x";
        const qsizetype block = 64 * 1024;
        // Lines of one bare item ("z") up to the edge less `shift`, the first line
        // taking what three-byte lines leave over.
        const qsizetype before = block - shift;
        QByteArray bytes(before % 3 + 1, 'y');
        bytes += "\r\n";
        while (bytes.size() + 3 <= before)
            bytes += "z\r\n";
        QCOMPARE(bytes.size(), before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, bytes + tail);
        ExchangeReader r(path);
        QCOMPARE(r.readItem().toText(), QString(before % 3 + 1, QLatin1Char('y')));
        for (qsizetype i = 0; i < (before - (before % 3 + 3)) / 3; ++i)
            QCOMPARE(r.readLine(1).value(0).toText(), QStringLiteral("z"));
        QCOMPARE(r.linesLeftAtMost(3), 3);
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("\"ｱｲ漢字\"|12|Null"));
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("-3.25|#2002/04/23#|\"a,b\""));
        QCOMPARE(itemsText(r.readLine(3)), QStringLiteral("\"end\"|Unset|\"x\""));
        QVERIFY(r.atEnd());
    }

    // An item that runs past the bytes held ahead of it: its blanks at the end are
    // no part of it, whatever their number; past the longest item it is refused
    // with its whole length, and a quote never closed is the file ending early.
    void itemsLongerThanTheBytesHeldAhead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, "abc" + QByteArray(5000, ' ') + ",\"d\"\r\n");
        ExchangeReader blanks(path);
        QCOMPARE(itemsText(blanks.readLine(2)), QStringLiteral("\"abc\"|\"d\""));
        QVERIFY(blanks.atEnd());

        writeBytes(path, "\"ok\",\"" + QByteArray(100000, 'q') + "\"\r\n");
        ExchangeReader quoted(path);
        quoted.readItem();
        const AppError tooLong = errorOf([&] { quoted.readItem(); });
        QCOMPARE(tooLong.number(), ExchangeError::TypeMismatch);
        QVERIFY2(tooLong.description().contains(QStringLiteral("1 行目の 2 番目の項目が長すぎます (100000 バイト、最大 510 バイト)")),
                 qPrintable(tooLong.description()));

        writeBytes(path, "\"ok\",\"" + QByteArray(100000, 'q'));
        ExchangeReader cut(path);
        cut.readItem();
        QCOMPARE(errorOf([&] { cut.readItem(); }).number(), ExchangeError::InputPastEnd);
    }

    void malformedBytesAreAClearError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"ok\"\r\n\"\x81\"\r\n"));
        ExchangeReader r(path);
        r.readItem();
        const AppError e = errorOf([&] { r.readItem(); });
        QCOMPARE(e.number(), ExchangeError::TypeMismatch);
        QVERIFY2(e.description().contains(QStringLiteral("2 行目")), qPrintable(e.description()));
    }

    void missingFileAndFolder()
    {
        QTemporaryDir dir;
        auto openError = [&](const QString& name) {
            return errorOf([&] { ExchangeReader r(dir.filePath(name)); }).number();
        };
        QCOMPARE(openError(QStringLiteral("Teamdt.csv")), ExchangeError::FileNotFound);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(openError(QStringLiteral("nofolder/Teamdt.csv")), ExchangeError::PathNotFound);
    }

    void namesAreFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("TEAMDT.CSV")), "1\r\n");
        QCOMPARE(QFileInfo(ExchangeFile::find(dir.filePath(QStringLiteral("Teamdt.csv")))).fileName(),
                 QStringLiteral("TEAMDT.CSV"));
        ExchangeReader r(dir.filePath(QStringLiteral("teamdt.csv")));
        QCOMPARE(r.readItem(), FieldValue::integer(1));
        // The exact name wins when both stand in the folder.
        writeBytes(dir.filePath(QStringLiteral("Teamdt.csv")), "2\r\n");
        ExchangeReader exact(dir.filePath(QStringLiteral("Teamdt.csv")));
        QCOMPARE(exact.readItem(), FieldValue::integer(2));
    }

    void writerReplacesCaseVariantAndLongerFile()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("TEAMDT.CSV")), QByteArray(500, 'x'));
        ExchangeWriter w(dir.filePath(QStringLiteral("Teamdt.csv")));
        WriteExchangeLine(w, {FieldValue::text(QStringLiteral("new"))});
        w.commit();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{QStringLiteral("Teamdt.csv")});
        QCOMPARE(Fixture::fileBytes(dir.filePath(QStringLiteral("Teamdt.csv"))), QByteArray("\"new\"\r\n"));
    }

    // Only regular files are read: a named pipe (which would keep the reader
    // waiting), a link to a device that never ends, a folder and a file larger than
    // any real one of its kind are refused by every reader, naming the file.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        const QString notRegular = QStringLiteral("通常のファイルではない");
        const QString tooLarge = QStringLiteral("大きさ");
        for (const char* reader : {"exchange", "numbers", "dbase"}) {
            QTest::addRow("%s: named pipe", reader) << reader << "fifo" << notRegular;
            QTest::addRow("%s: link to /dev/zero", reader) << reader << "zero" << notRegular;
            QTest::addRow("%s: folder", reader) << reader << "folder" << notRegular;
            QTest::addRow("%s: socket", reader) << reader << "socket" << notRegular;
            QTest::addRow("%s: too large", reader) << reader << "large" << tooLarge;
        }
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString name = reader == QLatin1String("exchange") ? QStringLiteral("Teamdt.csv")
                             : reader == QLatin1String("numbers") ? QStringLiteral("Kaironno.txt")
                                                                  : QStringLiteral("MASTERBK.DBF");
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == QLatin1String("socket")) {
            // Bound for the test's life: opening it fails (ENXIO), as no file's opening does.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(fd >= 0 && native.size() < qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else {
            // Sparse: one byte more than the reader's limit for its kind.
            const qint64 limit = reader == QLatin1String("dbase") ? 128LL * 1024 * 1024 : ExchangeFile::MaxFileBytes;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(limit + 1));
        }
        const AppError e = errorOf([&] {
            if (reader == QLatin1String("exchange")) {
                ExchangeReader r(path);
            } else if (reader == QLatin1String("numbers")) {
                RegistrationNumberFile::Read(path);
            } else {
                DbaseTable::read(path);
            }
        });
        QVERIFY2(e.number() != 0, "the file was read");
        QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)), qPrintable(e.description()));
    }

    // A file that may not be read is told alike by every reader: its name and that
    // reading it is not permitted (permissions bind the superuser too here).
    void unreadableFileIsToldAlike_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        QTest::newRow("exchange") << QStringLiteral("exchange") << int(ExchangeError::PermissionDenied)
                                  << QStringLiteral("ファイル %1 を読み込む権限がありません。");
        QTest::newRow("numbers") << QStringLiteral("numbers") << int(ExchangeError::PermissionDenied)
                                 << QStringLiteral("ファイル %1 を読み込む権限がありません。");
        QTest::newRow("dbase") << QStringLiteral("dbase") << int(DbaseTable::FileNotFound)
                               << QStringLiteral("ファイル '%1' を読み込む権限がありません。");
    }
    void unreadableFileIsToldAlike()
    {
        QFETCH(QString, reader);
        QFETCH(int, number);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString path = dir.filePath(reader == QLatin1String("exchange") ? QStringLiteral("Teamdt.csv")
                                          : reader == QLatin1String("numbers") ? QStringLiteral("Kaironno.txt")
                                                                               : QStringLiteral("MASTERBK.DBF"));
        writeBytes(path, "content");
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        // The superuser reads every file: the file-system identity of an ordinary user.
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        const AppError e = errorOf([&] {
            if (reader == QLatin1String("exchange"))
                ExchangeReader r(path);
            else if (reader == QLatin1String("numbers"))
                RegistrationNumberFile::Read(path);
            else
                DbaseTable::read(path);
        });
        if (root)
            ::setfsuid(0);
        QCOMPARE(e.number(), number);
        QCOMPARE(e.description(), says.arg(QDir::toNativeSeparators(path)));
    }

    // A named pipe under another letter case is the file's name as any spelling is:
    // it is refused at once as not a plain file, naming it, and never read.
    void namedPipeInAnotherCaseIsRefused()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("TEAMDT.CSV"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const AppError e = errorOf([&] { ExchangeReader r(dir.filePath(QStringLiteral("Teamdt.csv"))); });
        QCOMPARE(e.number(), ExchangeError::PathFileAccess);
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(pipe)), qPrintable(e.description()));
    }

    // Text after a closing quote and a line break inside a quoted item belong to no
    // item: the file is refused naming it and the line, never read short.
    void quotesOutOfStepAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("text after the closing quote")
            << QByteArray("\"a\",1\r\n\"\x8eR\x93\x63\"\x91\xbe\x98\x59,2\r\n") << QStringLiteral("2 行目: 閉じる");
        QTest::newRow("a number after the closing quote") << QByteArray("\"a\"1,2\r\n") << QStringLiteral("1 行目: 閉じる");
        QTest::newRow("a line break inside the quotes")
            << QByteArray("\"a\",1\r\n\"b\r\nc\",2\r\n") << QStringLiteral("2 行目: \" で囲まれた項目の中に改行");
        QTest::newRow("a quote left open at the line end")
            << QByteArray("\"a,1\r\n\"b\",2\r\n") << QStringLiteral("1 行目: \" で囲まれた項目の中に改行");
    }

    void quotesOutOfStepAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, bytes);
        ExchangeReader r(path);
        const AppError e = errorOf([&] {
            while (!r.atEnd())
                r.readItem();
        });
        QCOMPARE(e.number(), ExchangeError::TypeMismatch);
        QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)), qPrintable(e.description()));
    }

    // Blanks between a closing quote and the comma are no text and are passed over,
    // as blanks before an item are.
    void blanksAfterTheClosingQuote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        writeBytes(path, QByteArray("\"a\"  , \"b\" \r\n"));
        ExchangeReader r(path);
        QCOMPARE(itemsText(r.readItems(2)), QStringLiteral("\"a\"|\"b\""));
        QVERIFY(r.atEnd());
    }

    // Written files get the permissions the user's umask gives any new file; an
    // existing file of the name is replaced with them too.
    void writtenFilesFollowTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("027") << 027 << 0640;
        QTest::newRow("077") << 077 << 0600;
        QTest::newRow("002") << 002 << 0664;
    }

    void writtenFilesFollowTheUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Krnmerdt.csv"));
        writeBytes(path, "old\r\n");
        const mode_t before = ::umask(mode_t(mask));
        ExchangeWriter w(path);
        WriteExchangeLine(w, {FieldValue::text(QStringLiteral("new"))});
        const AppError e = errorOf([&] { w.commit(); });
        ::umask(before);
        QCOMPARE(e.number(), 0);
        struct stat st {};
        QCOMPARE(::stat(native(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), mode);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Krnmerdt.csv")});
    }

    void unwritableTextNamesRecordAndColumn_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << QStringLiteral("a\"b");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
        QTest::newRow("line feed") << QStringLiteral("a\nb");
        QTest::newRow("no code page 932 form") << QString::fromUtf8("a\xF0\x9F\x98\x80");
        QTest::newRow("yen sign would come back as backslash") << QString::fromUtf8("\xC2\xA5" "100");
        QTest::newRow("wave dash would come back as fullwidth tilde") << QString::fromUtf8("1\xE3\x80\x9C" "2");
    }

    void unwritableTextNamesRecordAndColumn()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        ExchangeWriter w(dir.filePath(QStringLiteral("x.csv")));
        w.setColumns({QStringLiteral("団体番号"), QStringLiteral("団体名")});
        w.setRecord(QStringLiteral("団体番号 01123"));
        const AppError e = errorOf([&] {
            WriteExchangeLine(w, {FieldValue::text(QStringLiteral("01123")), FieldValue::text(value)});
        });
        QCOMPARE(e.number(), ExchangeError::InvalidCall);
        QVERIFY2(e.description().contains(QStringLiteral("団体番号 01123")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QStringLiteral("「団体名」")), qPrintable(e.description()));
        QCOMPARE(int(w.bytes().count("\r\n")), 0);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void wholeNumberConversions_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<int>("error");
        QTest::newRow("number") << FieldValue::integer(3) << 16 << qint64(3) << 0;
        QTest::newRow("unset is 0") << FieldValue() << 16 << qint64(0) << 0;
        QTest::newRow("numeric text") << FieldValue::text(QStringLiteral(" 12 ")) << 16 << qint64(12) << 0;
        QTest::newRow("half to even") << FieldValue::decimal(2.5) << 16 << qint64(2) << 0;
        QTest::newRow("null") << FieldValue::null() << 16 << qint64(0) << ExchangeError::InvalidUseOfNull;
        QTest::newRow("text") << FieldValue::text(QStringLiteral("abc")) << 16 << qint64(0) << ExchangeError::TypeMismatch;
        QTest::newRow("16-bit overflow") << FieldValue::integer(32768) << 16 << qint64(0) << ExchangeError::Overflow;
        QTest::newRow("32-bit") << FieldValue::integer(32768) << 32 << qint64(32768) << 0;
        QTest::newRow("32-bit lowest") << FieldValue::decimal(-2147483648.0) << 32 << qint64(-2147483648LL) << 0;
        QTest::newRow("32-bit overflow") << FieldValue::decimal(2147483648.0) << 32 << qint64(0) << ExchangeError::Overflow;
        QTest::newRow("decimal text with an exponent") << FieldValue::text(QStringLiteral(".5e1")) << 16 << qint64(5) << 0;
        QTest::newRow("1e300") << FieldValue::decimal(1e300) << 32 << qint64(0) << ExchangeError::Overflow;
        QTest::newRow("1e300 as a text") << FieldValue::text(QStringLiteral("1e300")) << 32 << qint64(0)
                                         << ExchangeError::Overflow;
        QTest::newRow("-1e19 as a text") << FieldValue::text(QStringLiteral("-1e19")) << 32 << qint64(0)
                                         << ExchangeError::Overflow;
        QTest::newRow("hexadecimal text") << FieldValue::text(QStringLiteral("&H10")) << 16 << qint64(0)
                                          << ExchangeError::TypeMismatch;
    }

    // Telling a number from a text takes time linear in the item: a long run of
    // digits with a letter at its end is read in a few milliseconds, as an item
    // (refused by its length before anything looks at it) and as a stored text
    // converted to a number (a text, not a number). The bound is generous: the
    // backtracking this replaces took seconds here.
    void longDigitRunsAreReadInLinearTime()
    {
        const QByteArray digits = QByteArray(300000, '7') + 'x';
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.csv"));
        writeBytes(path, "1," + digits + ",2\r\n");
        QElapsedTimer clock;
        clock.start();
        ExchangeReader r(path);
        QCOMPARE(r.readItem(), FieldValue::integer(1));
        try {
            r.readItem();
            QFAIL("an item longer than any field was read");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ExchangeError::TypeMismatch);
            QCOMPARE(e.description(), QDir::toNativeSeparators(path) +
                                          QStringLiteral(" の 1 行目の 2 番目の項目が長すぎます (300001 バイト、最大 510 バイト)。"));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

        const QString text = QString::fromLatin1(digits);
        clock.restart();
        QVERIFY(!isDecimalText(text));
        QVERIFY(isDecimalText(text.chopped(1)));
        QVERIFY(!isDecimalText(QLatin1String(digits)));
        try {
            FieldValue::text(text).toWhole(32);
            QFAIL("a text of digits and a letter read as a number");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ExchangeError::TypeMismatch);
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // The longest item a field can take is read; one byte more is refused.
    void itemsUpToTheLongestFieldAreRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edge.csv"));
        const QByteArray longest = Sjis::encode(QString(255, QChar(0x5C71))).value();
        QCOMPARE(longest.size(), ExchangeFile::MaxItemBytes);
        writeBytes(path, '"' + longest + "\"," + QByteArray(510, 'a') + ",\"" + longest + "a\"\r\n");
        ExchangeReader r(path);
        QCOMPARE(r.readItem(), FieldValue::text(QString(255, QChar(0x5C71))));
        QCOMPARE(r.readItem(), FieldValue::text(QString(510, QLatin1Char('a'))));
        try {
            r.readItem();
            QFAIL("an item longer than any field was read");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QDir::toNativeSeparators(path) +
                                          QStringLiteral(" の 1 行目の 3 番目の項目が長すぎます (511 バイト、最大 510 バイト)。"));
        }
    }

    void wholeNumberConversions()
    {
        QFETCH(FieldValue, value);
        QFETCH(int, bits);
        QFETCH(qint64, result);
        QFETCH(int, error);
        try {
            QCOMPARE(value.toWhole(bits), result);
            QCOMPARE(error, 0);
        } catch (const AppError& e) {
            QCOMPARE(e.number(), error);
        }
    }

    // The kind table comes from the schema text; SQLite's own reading of the
    // declared types of the same schema must agree with it for every column.
    void columnKindsAgreeWithTheSchema()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        Query tables(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        tables.exec();
        int columns = 0;
        while (tables.next()) {
            const QString table = tables.text(QStringLiteral("name"));
            QStringList order;
            Query info(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            info.exec();
            while (info.next()) {
                const QString name = info.value(1).toString();
                const QString type = info.value(2).toString().toUpper();
                order.append(name);
                const ColumnKind expected = type == QLatin1String("INTEGER")    ? ColumnKind::Number
                                            : type == QLatin1String("DATETIME") ? ColumnKind::Date
                                                                                : ColumnKind::Text;
                QVERIFY2(type == QLatin1String("TEXT") || type == QLatin1String("INTEGER") ||
                             type == QLatin1String("DATETIME"),
                         qPrintable(table + QLatin1Char('.') + name + QLatin1Char(' ') + type));
                QVERIFY2(ColumnKinds::of(table, name) == expected, qPrintable(table + QLatin1Char('.') + name));
                ++columns;
            }
            QCOMPARE(ColumnKinds::columns(table), order);
        }
        QVERIFY(columns > 150);
        QVERIFY(ColumnKinds::of(QStringLiteral("競技者情報"), QStringLiteral("状管理W")) == ColumnKind::Text);
        QVERIFY(ColumnKinds::of(QStringLiteral("競技者情報"), QStringLiteral("登録日付")) == ColumnKind::Date);
        QVERIFY(ColumnKinds::of(QStringLiteral("リレーエントリー"), QStringLiteral("チーム番号")) == ColumnKind::Number);
    }

    // A value takes its form from the column's kind, not from what SQLite stored:
    // digits in a text column stay a text item, a date text in a date column is a date.
    void storedValuesTakeTheirColumnsKind()
    {
        using K = ColumnKind;
        QCOMPARE(ColumnKinds::fromDatabase(QVariant(qlonglong(12)), K::Text, QStringLiteral("c")),
                 FieldValue::text(QStringLiteral("12")));
        QCOMPARE(ColumnKinds::fromDatabase(QVariant(QStringLiteral("7")), K::Number, QStringLiteral("c")),
                 FieldValue::integer(7));
        QCOMPARE(ColumnKinds::fromDatabase(QVariant(QStringLiteral("2002-04-23 10:05:00")), K::Date, QStringLiteral("c")),
                 FieldValue::dateTime(QDate(2002, 4, 23), QTime(10, 5)));
        QCOMPARE(ColumnKinds::fromDatabase(QVariant(QStringLiteral("2002/04/23")), K::Date, QStringLiteral("c")),
                 FieldValue::dateTime(QDate(2002, 4, 23)));
        QVERIFY(ColumnKinds::fromDatabase(QVariant(), K::Date, QStringLiteral("c")).isNull());
        // An empty date text is no date, both ways, rather than a failed export or import.
        QVERIFY(ColumnKinds::fromDatabase(QVariant(QStringLiteral("")), K::Date, QStringLiteral("c")).isNull());
        QVERIFY(ColumnKinds::toDatabase(FieldValue::text(QStringLiteral(" ")), K::Date, QStringLiteral("c")).isNull());
        QCOMPARE(ColumnKinds::toDatabase(FieldValue::text(QStringLiteral("2002/04/23 10:05:00")), K::Date, QStringLiteral("c")),
                 QVariant(QStringLiteral("2002-04-23 10:05:00")));
        const AppError e = errorOf(
            [&] { ColumnKinds::fromDatabase(QVariant(QStringLiteral("someday")), K::Date, QStringLiteral("登録日付")); });
        QCOMPARE(e.number(), ExchangeError::TypeMismatch);
        QVERIFY(e.description().contains(QStringLiteral("登録日付")));
    }
};

QTEST_MAIN(TestExchangeDialect)
#include "tst_exchange_dialect.moc"
