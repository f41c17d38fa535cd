/*
 * Runs each field-check function over tables of rows, each data function feeding its same-named
 * test through QFETCH. The rows cover birth-date validity and school-grade derivation against a
 * fixed clock, a registration number's check digit, characters the exchange files cannot carry,
 * byte-length fitting, width mismatches, and the stored-text rule, which is checked once in C++
 * and once as SQL run by the engine. Message boxes are scripted around every row and the clock is
 * reset after it, so a fixed date never leaks into the next row.
 */
#include "Clock.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FieldLimits.h"
#include "MsgBox.h"
#include "TestSupport.h"

#include <QtTest>

namespace {
// The exact refusal text, outer blanks included; it is compared whole, so changing a single blank
// fails every invalid row.
const QString kBirthDateWarning = QStringLiteral("    生年月日　入力値に誤りがあります、確認してください。    ");
// Builds n copies of a UTF-8 literal, used for the long full-width and half-width runs in the
// byte-length rows.
QString repeat(const char* s, int n) { return QString::fromUtf8(s).repeated(n); }
} // namespace

class TestFieldChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgBox::scriptBegin(); }
    void cleanup()
    {
        MsgBox::scriptEnd();
        Clock::reset();
    }

    void birthDate_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("valid");
        // With this as today, dates up to 2020/12/31 pass and 2021/01/01 fails. The 2021 row shows
        // the limit follows today's year, not today's date.
        const QDate y2020(2020, 6, 1);
        const auto row = [](const char* name, QDate today, const char* date, bool valid) {
            QTest::newRow(name) << today << QString::fromUtf8(date) << valid;
        };
        // Gregorian leap rule: 2000 is divisible by 400, so it is leap; 1900 is divisible by 100
        // only, so it is not; 2004 is divisible by 4, so it is leap.
        row("leap 400", y2020, "2000/02/29", true);
        row("not leap 100", y2020, "1900/02/29", false);
        row("not leap", y2020, "2019/02/29", false);
        row("leap 4", y2020, "2004/02/29", true);
        row("28 February", y2020, "2019/02/28", true);
        row("before 1900", y2020, "1899/12/31", false);
        row("first day", y2020, "1900/01/01", true);
        row("last day of this year", y2020, "2020/12/31", true);
        row("next year", y2020, "2021/01/01", false);
        row("next year is this year", QDate(2021, 1, 5), "2021/01/01", true);
        row("years go on", QDate(2031, 4, 1), "2030/07/15", true);
        row("31 April", y2020, "2001/04/31", false);
        row("30 April", y2020, "2001/04/30", true);
        row("31 June", y2020, "2001/06/31", false);
        row("31 December", y2020, "2001/12/31", true);
        row("month 13", y2020, "2001/13/01", false);
        row("month 00", y2020, "2001/00/10", false);
        row("day 00", y2020, "2001/04/00", false);
        row("day 32", y2020, "2001/01/32", false);
        // A dash in place of the slash still passes, but a date without padded two-digit month and
        // day fails. Only the digit places are judged.
        row("separators not examined", y2020, "2001-04-05", true);
        row("eight characters", y2020, "2001/4/5", false);
        row("empty", y2020, "", false);
        row("month zero and letter", y2020, "2001/0a/05", false);
        row("month with blank", y2020, "2001/1 /05", false);
        row("letter in year", y2020, "19a0/01/01", false);
        row("letter in day", y2020, "2001/01/1a", false);
        // Full-width digits are refused even though Unicode counts them as digits.
        row("full-width year", y2020, "２００１/01/01", false);
    }
    void birthDate()
    {
        QFETCH(QDate, today);
        QFETCH(QString, date);
        QFETCH(bool, valid);
        Clock::setFixed(today);
        // An empty Outcome means accepted, so !refused is true exactly for valid rows. A refusal
        // carries the text, icon and title of the box the screen would show.
        const Outcome refused = CheckBirthDate(date);
        QCOMPARE(!refused, valid);
        if (!valid) {
            // A plain box with an OK button and the application's title, for the screen to show.
            QCOMPARE(refused->text, kBirthDateWarning);
            QCOMPARE(refused->icon, MsgBox::NoIcon);
            QCOMPARE(refused->title, QString());
        }
        VERIFY_BOXES(); // the check itself shows nothing
    }

    void schoolGrade_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("newCategory");
        QTest::addColumn<QString>("newGrade");
        const auto row = [](const char* name, QDate today, const char* birth, const char* cat, const char* grade,
                            const char* newCat, const char* newGrade) {
            QTest::newRow(name) << today << QString::fromUtf8(birth) << QString::fromUtf8(cat) << QString::fromUtf8(grade)
                                << QString::fromUtf8(newCat) << QString::fromUtf8(newGrade);
        };
        // Four clock dates on either side of the 1 April boundary of the school year.
        const QDate may2016(2016, 5, 1), march2017(2017, 3, 15), apr1(2017, 4, 1), apr2(2017, 4, 2);
        // Proposals for an empty category.
        row("May, born 2 April: first year", may2016, "2009/04/02", "", "", "1", "1");
        row("May, born 1 April: second year", may2016, "2009/04/01", "", "", "1", "2");
        row("March, born 2 April: first year", march2017, "2009/04/02", "", "", "1", "1");
        row("March, born 1 April: second year", march2017, "2009/04/01", "", "", "1", "2");
        // 1 April still belongs to the old school year, 2 April begins the new one.
        row("1 April, born 1 April: first year", apr1, "2010/04/01", "", "", "1", "1");
        // Born 2 April 2010 and counted on 1 April 2017, the child is not yet of school age, so
        // the empty category stays empty.
        row("1 April, born 2 April: not yet", apr1, "2010/04/02", "", "", "", "");
        row("2 April, born 1 April: second year", apr2, "2010/04/01", "", "", "1", "2");
        row("2 April, born 2 April: first year", apr2, "2010/04/02", "", "", "1", "1");
        row("1 April, born 31 March: first year", apr1, "2010/03/31", "", "", "1", "1");
        row("2 April, born 1 April a year later: first year", apr2, "2011/04/01", "", "", "1", "1");
        row("2 April, born 2 April a year later: not yet", apr2, "2011/04/02", "", "", "", "");
        row("1 April: last year of high school", apr1, "1999/04/01", "3", "3", "3", "3");
        // From 2 April, third-year high school born 1 April 1999 moves to category 5 with grade 0.
        // Likewise, sixth-year elementary moves to junior high first year.
        row("2 April: out of high school", apr2, "1999/04/01", "3", "3", "5", "0");
        row("2 April: junior high", apr2, "2004/04/02", "1", "6", "2", "1");
        row("1 April: still elementary", apr1, "2004/04/02", "1", "6", "1", "6");
        // With an empty category, a 5-year-old gets nothing, a child under one gets category and
        // grade 0, an 18-year-old gets high school third year, and anyone older gets nothing.
        row("empty, age 5", may2016, "2011/05/10", "", "", "", "");
        row("empty, age 0", may2016, "2016/04/02", "", "", "0", "0");
        row("empty, age above 18", may2016, "1990/01/10", "", "", "", "");
        row("empty, age 18", may2016, "1998/04/02", "", "", "3", "3");
        // Categories passed in.
        row("junior high at 16 becomes high school", may2016, "2000/05/01", "2", "3", "3", "1");
        row("high school at 19 becomes general", may2016, "1997/05/01", "3", "3", "5", "0");
        row("elementary below 7 stays", may2016, "2011/01/10", "1", "1", "1", "1");
        row("elementary at 13 becomes junior high", may2016, "2003/05/01", "1", "6", "2", "1");
        row("infant at 8 stays", may2016, "2008/05/01", "0", "0", "0", "0");
        row("infant at 7 becomes elementary", may2016, "2009/05/01", "0", "0", "1", "1");
        // Rows show codes 4, 5, 6 and 8 are kept untouched whatever the age.
        row("university stays", may2016, "2009/05/01", "4", "2", "4", "2");
        row("general stays", may2016, "1970/05/01", "5", "0", "5", "0");
        row("technical college stays", may2016, "2000/05/01", "6", "1", "6", "1");
        row("code 8 stays", may2016, "2000/05/01", "8", "1", "8", "1");
        // Unknown code 9 with grade x is worked out as though empty. Born May 2006 and counted in
        // May 2016, that gives elementary fourth year.
        row("unknown code like empty", may2016, "2006/05/01", "9", "x", "1", "4");
    }
    void schoolGrade()
    {
        QFETCH(QDate, today);
        QFETCH(QString, birth);
        QFETCH(QString, category);
        QFETCH(QString, grade);
        QFETCH(QString, newCategory);
        QFETCH(QString, newGrade);
        Clock::setFixed(today);
        // Category and grade are rewritten in place, which is why the test compares the fetched
        // variables afterwards.
        DeriveSchoolGrade(birth, category, grade);
        QCOMPARE(category, newCategory);
        QCOMPARE(grade, newGrade);
        VERIFY_BOXES();
    }

    void registrationNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("badFlag");
        // (1 + 3*2 + 4*3 + 3*4 + 5 + 2*6 + 10) mod 10 = 8
        QTest::newRow("right") << QStringLiteral("1234568") << 0;
        // Every last digit other than the right one, 8, must be flagged bad.
        for (char c : QByteArrayLiteral("012345679"))
            if (c)
                QTest::newRow(qPrintable(QStringLiteral("wrong %1").arg(QLatin1Char(c))))
                    << QStringLiteral("123456") + QLatin1Char(c) << 1;
        QTest::newRow("zeros") << QStringLiteral("0000000") << 0;
        QTest::newRow("nines") << QStringLiteral("9999996") << 0; // 136 mod 10
        QTest::newRow("ones") << QStringLiteral("1111114") << 0;  // 24 mod 10
        // A 1 in the second place weighs 3, giving 3 + 10 = 13 and check digit 3. In the third
        // place it weighs 4, giving 14, so the same check digit no longer matches.
        QTest::newRow("weights in order") << QStringLiteral("0100003") << 0; // 3 + 10
        QTest::newRow("weights swapped") << QStringLiteral("0010003") << 1;  // 4 + 10
        // Only the first seven characters are checked; an eighth is ignored rather than refused.
        QTest::newRow("eighth character ignored") << QStringLiteral("12345689") << 0;
        QTest::newRow("six characters") << QStringLiteral("123456") << 1;
        QTest::newRow("empty") << QString() << 1;
        // A letter is refused even where the weighted sum would happen to match.
        QTest::newRow("letter counted as zero is still wrong") << QStringLiteral("A000000") << 1;
        QTest::newRow("blank") << QStringLiteral(" 234568") << 1;
        QTest::newRow("full-width digits") << QStringLiteral("１２３４５６８") << 1;
    }
    void registrationNumber()
    {
        QFETCH(QString, number);
        QFETCH(int, badFlag);
        // Seeded with a value that is neither 0 nor 1, so each row proves the function wrote the
        // flag.
        int flag = 7;
        CheckRegistrationNumber(number, flag);
        QCOMPARE(flag, badFlag);
    }

    // What the exchange files cannot carry, and the warning that names it.
    void fileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("named");
        // Full-width tilde, half-width katakana, circled digit and this variant kanji are all
        // carried.
        QTest::newRow("plain") << QStringLiteral("港区1～2 ﾔﾏﾀﾞ ①髙") << QString() << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("tab is carried") << QStringLiteral("a\tb") << QString() << QString();
        QTest::newRow("double quote") << QStringLiteral("a\"b") << QStringLiteral("\"") << QStringLiteral("「\"」");
        // Invisible characters are named by code point; visible ones are quoted in 「」.
        QTest::newRow("line break") << QStringLiteral("a\nb") << QStringLiteral("\n") << QStringLiteral("文字コード U+000A の文字");
        QTest::newRow("wave dash comes back as another") << QStringLiteral("1\u301C2") << QStringLiteral("\u301C")
                                                         << QStringLiteral("「\u301C」");
        QTest::newRow("yen sign comes back as backslash") << QStringLiteral("¥100") << QStringLiteral("¥") << QStringLiteral("「¥」");
        // Only the first unwritable character is reported; here it comes before the double quote.
        QTest::newRow("the first one counts") << QStringLiteral("한\"") << QStringLiteral("한") << QStringLiteral("「한」");
        QTest::newRow("emoji") << QStringLiteral("a😀") << QStringLiteral("😀") << QStringLiteral("「😀」");
        QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb") << QStringLiteral("\u200B")
                                          << QStringLiteral("文字コード U+200B の文字");
    }
    void fileText()
    {
        QFETCH(QString, text);
        QFETCH(QString, refused);
        QFETCH(QString, named);
        QCOMPARE(UnwritableFileChar(text), refused);
        // Unlike the birth-date refusal, this box has an exclamation icon and a title.
        const Outcome o = CheckFileText(text);
        QCOMPARE(o.has_value(), !refused.isEmpty());
        if (o) {
            QCOMPARE(o->text, QStringLiteral("   %1は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。").arg(named));
            QCOMPARE(o->icon, MsgBox::Exclamation);
            QCOMPARE(o->title, QStringLiteral("KAIRON/Win"));
        }
    }

    // From the rows: blanks of both widths are trimmed from the text in place, and the result is
    // how many characters fit the field's byte budget. A full-width character costs two bytes and
    // a half-width one costs one. Text over the budget is not cut.
    void fitByteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ByteField>("field");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("8 full-width in 16") << repeat("山", 8) << ByteField::Name << 8 << repeat("山", 8);
        // A Name field takes 16 bytes, so 8 full-width characters fill it and a ninth does not
        // fit. The text comes back whole.
        QTest::newRow("9 full-width in 16") << repeat("山", 9) << ByteField::Name << 8 << repeat("山", 9);
        // 15 half-width characters use 15 bytes; the full-width one would make 17, so 15 fit.
        QTest::newRow("15 half and 1 full in 16") << repeat("a", 15) + QStringLiteral("山") << ByteField::Name << 15
                                                  << repeat("a", 15) + QStringLiteral("山");
        QTest::newRow("16 half-width katakana") << repeat("ｱ", 16) << ByteField::Name << 16 << repeat("ｱ", 16);
        QTest::newRow("17 half-width katakana") << repeat("ｱ", 17) << ByteField::Name << 16 << repeat("ｱ", 17);
        // The kana ｶ alone would bring the total to 16 bytes, but its voiced mark would be the
        // 17th byte. A kana and its mark stay together, so only 15 fit.
        QTest::newRow("a kana whose voiced mark does not fit") << repeat("ｱ", 15) + QStringLiteral("ｶﾞ") << ByteField::Name
                                                               << 15 << repeat("ｱ", 15) + QStringLiteral("ｶﾞ");
        QTest::newRow("a kana with its semi-voiced mark at the end") << repeat("ｱ", 14) + QStringLiteral("ﾊﾟ")
                                                                     << ByteField::Name << 16
                                                                     << repeat("ｱ", 14) + QStringLiteral("ﾊﾟ");
        QTest::newRow("13 full-width in 26") << repeat("東", 13) << ByteField::AddressLine << 13 << repeat("東", 13);
        QTest::newRow("14 full-width in 26") << repeat("東", 14) << ByteField::AddressLine << 13 << repeat("東", 14);
        QTest::newRow("26 half-width of 30") << repeat("1", 30) << ByteField::AddressLine << 26 << repeat("1", 30);
        // Each ～① pair costs 4 bytes, so 4 pairs, or 8 characters, fill 16 bytes.
        QTest::newRow("wave dash and circled digit are double") << repeat("～①", 5) << ByteField::Name << 8 << repeat("～①", 5);
        QTest::newRow("blanks only") << QStringLiteral("  　 ") << ByteField::Name << 0 << QString();
        QTest::newRow("empty") << QString() << ByteField::AddressLine << 0 << QString();
        QTest::newRow("trimmed both widths") << QStringLiteral(" 　山田 太郎　 ") << ByteField::Name << 5 << QStringLiteral("山田 太郎");
        // An address line takes 26 bytes. The inner half-width blank stays and costs one byte, so
        // 7 full-width characters plus the blank come to 15, and 5 more make 25.
        QTest::newRow("inner blank counts") << QStringLiteral("東京都千代田区 丸の内一丁目") << ByteField::AddressLine << 13
                                            << QStringLiteral("東京都千代田区 丸の内一丁目");
    }
    void fitByteLength()
    {
        QFETCH(QString, text);
        QFETCH(ByteField, field);
        QFETCH(int, fit);
        QFETCH(QString, trimmed);
        QCOMPARE(FitByteLength(text, field), fit);
        QCOMPARE(text, trimmed);
    }

    void wrongWidthChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wrong");
        // The rows use mode 0 for a full-width field and modes 1 and 2 for half-width fields.
        QTest::newRow("half-width katakana, half-width field") << QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ") << 1 << false;
        QTest::newRow("one full-width among them") << QStringLiteral("ﾔﾏﾀﾞ ﾀﾛウ") << 1 << true;
        QTest::newRow("full-width blank in half-width field") << QStringLiteral("ﾔﾏﾀﾞ　ﾀﾛｳ") << 1 << true;
        QTest::newRow("circled digit in half-width field") << QStringLiteral("ABC①") << 2 << true;
        QTest::newRow("full-width text, full-width field") << QStringLiteral("山田水泳クラブ") << 0 << false;
        // A full-width field refuses even one half-width blank between words.
        QTest::newRow("inner half-width blank") << QStringLiteral("山田 水泳クラブ") << 0 << true;
        QTest::newRow("half-width katakana in full-width field") << QStringLiteral("山田ｸﾗﾌﾞ") << 0 << true;
        QTest::newRow("empty, full-width field") << QString() << 0 << false;
        QTest::newRow("empty, half-width field") << QString() << 1 << false;
    }
    void wrongWidthChars()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, wrong);
        // Kept to prove the check leaves the text as it found it.
        const QString before = text;
        QCOMPARE(HasWrongWidthChars(text, mode), wrong);
        QCOMPARE(text, before);
    }

    // One rule for a stored text, in the program and in the restore's SQL alike:
    // at most 255 characters, every one counted (what follows a NUL too, a
    // character outside the Basic Multilingual Plane once), and no control character.
    void storedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // A character outside the Basic Multilingual Plane, two UTF-16 units long. 255 of them are
        // 510 units but must count as 255.
        const QString kanji = QString::fromUcs4(U"\U00020BB7");
        QTest::newRow("255 characters") << QString(255, QChar(0x5C71)) << QString();
        QTest::newRow("256 characters") << QString(256, QLatin1Char('x')) << QStringLiteral("の値が長すぎます。(256 文字、最大 255 文字)");
        QTest::newRow("255 characters outside the BMP") << kanji.repeated(255) << QString();
        QTest::newRow("256 characters outside the BMP") << kanji.repeated(256) << QStringLiteral("の値が長すぎます。(256 文字、最大 255 文字)");
        // 1 + 1 + 300 = 302 characters. The count runs past the NUL, and the length problem is
        // reported ahead of the control character.
        QTest::newRow("a long text after a NUL") << QStringLiteral("a") + QChar(0) + QString(300, QLatin1Char('b'))
                                                 << QStringLiteral("の値が長すぎます。(302 文字、最大 255 文字)");
        QTest::newRow("a NUL") << QStringLiteral("高田") + QChar(0) + QStringLiteral("ＸＸＸ") << QStringLiteral("の値に制御文字 (U+0000) があります。");
        QTest::newRow("a tab") << QStringLiteral("a\tb") << QStringLiteral("の値に制御文字 (U+0009) があります。");
        QTest::newRow("a line feed") << QStringLiteral("a\nb") << QStringLiteral("の値に制御文字 (U+000A) があります。");
        QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral("の値に制御文字 (U+007F) があります。");
        QTest::newRow("a C1 code") << QStringLiteral("a") + QChar(0x85) << QStringLiteral("の値に制御文字 (U+0085) があります。");
        // The line separator is refused like a control code, while the no-break space and
        // full-width blank below are accepted.
        QTest::newRow("a line separator") << QStringLiteral("a") + QChar(0x2028) << QStringLiteral("の値に制御文字 (U+2028) があります。");
        QTest::newRow("a no-break space and a full-width blank") << QStringLiteral("a") + QChar(0xA0) + QChar(0x3000) << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void storedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QCOMPARE(FieldLimits::textProblem(text).value_or(QString()), problem);
        // The program's SQL functions are registered on a throwaway in-memory database, so the SQL
        // built for the restore runs in the engine and must reach the same verdict as textProblem.
        PrivateDb db(QStringLiteral(":memory:"));
        FieldLimits::addSqlFunctions(db);
        Query q(db, QStringLiteral("SELECT %1").arg(FieldLimits::textMisfitSql(QStringLiteral(":text"))));
        // A null string is replaced by a non-null empty one, so the SQL judges an empty text like
        // the C++ check does.
        q.bind(QStringLiteral(":text"), text.isNull() ? QString(QLatin1String("")) : text);
        QVERIFY(q.exec().next());
        // The SQL gives 1 for a text that breaks the rule. Only that yes or no is compared; the
        // message itself comes from the C++ side alone.
        QCOMPARE(q.value(0).toInt() == 1, !problem.isEmpty());
    }
};

QTEST_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
