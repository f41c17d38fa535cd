/*
 * Qt Test slots check that MessageTable holds exactly the codes of kCodes, each once and in the
 * same order, that every line is 44 Shift-JIS bytes beginning with its code, and that some lines
 * read exactly as quoted. A data-driven case passes codes to ShowMessage and compares the boxes
 * MsgBox records with the expectation set before the call. init opens a MsgBox script before each
 * test row and cleanup closes it after, so expectations and recorded boxes never carry over
 * between rows.
 */
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "Sjis.h"
#include "TestSupport.h"
#include "Text.h"

#include <QSet>
#include <QtTest>

namespace {

// The codes of the table in the order the table keeps them.
const char* const kCodes =
    "I000 I001 I002 I010 I020 I100 I101 I102 I103 I110 I112 I113 I114 I115 I116 I120 I121 I122 I123 I124 "
    "I130 I140 I143 I146 I147 I149 I150 I151 I152 I153 I154 I155 I156 I157 I162 I163 I164 I165 I177 I179 "
    "I200 I206 I210 I220 I310 I320 I400 I405 I410 I720 I721 I722 I900 "
    "E001 E002 E003 E004 E005 E006 E007 E008 E009 E010 E011 E012 E013 E014 E015 E016 E018 E019 E050 E055 "
    "E060 E070 E100 E101 E102 E103 E104 E105 E106 E107 E109 E110 E111 E112 E113 E114 E115 E116 E117 E118 "
    "E119 E120 E121 E122 E123 E124 E125 E141 E142 E152 E153 E154 E155 E164 E173 E200 E210 E211 E212 E202 "
    "E204 E206 E220 E230 E240 E241 E250 E251 E260 E300 "
    "S120";

// Line expected for codes with a valid prefix but no entry; "E999 : " is 7 bytes, the twelve
// full-width characters 24, the half-width ｡ 1, so 12 blanks make 44.
const QString kFallback = QStringLiteral("E999 : 該当メッセージコード無し｡") + QString(12, QLatin1Char(' '));
// 7 bytes of "I010 : ", 20 for the ten full-width characters and 1 for the dot give 28, so 16
// blanks reach 44.
const QString kI010 = QStringLiteral("I010 : 正常に登録されました.") + QString(16, QLatin1Char(' '));

// None means no box at all; Info and Critical map to MsgBox::Information and MsgBox::Critical.
enum Box { None, Info, Critical };

} // namespace

// Needed so Box can serve as a QTest data column type.
Q_DECLARE_METATYPE(Box)

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgBox::scriptBegin(); }
    void cleanup() { MsgBox::scriptEnd(); }

    void tableHoldsEveryCodeOnceInOrder()
    {
        QStringList codes;
        for (const MessageEntry& e : MessageTable())
            codes << e.code;
        QCOMPARE(codes, QString::fromLatin1(kCodes).split(QLatin1Char(' ')));
        // The list comparison alone would pass if kCodes itself named a code twice; counting
        // distinct codes rules duplicates out.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 124);
    }

    void everyLineIsCodeAndTextIn44Bytes()
    {
        for (const MessageEntry& e : MessageTable()) {
            const QString what = e.code + QStringLiteral(": \"") + e.line + QLatin1Char('"');
            QVERIFY2(Sjis::encodable(e.line), qPrintable(what));
            QVERIFY2(Sjis::byteLength(e.line) == 44, qPrintable(what));
            // I000 is the one entry with no code prefix: it must be 44 blanks.
            if (e.code == QLatin1String("I000")) {
                QCOMPARE(e.line, QString(44, QLatin1Char(' ')));
                continue;
            }
            QVERIFY2(e.line.startsWith(e.code + QStringLiteral(" : ")), qPrintable(what));
            // A message, not just the code.
            QVERIFY2(Text::trim(e.line.mid(7)).size() >= 4, qPrintable(what));
        }
    }

    // Lines are kept with their mixed punctuation (half-width ｡, full-width 。 and ．, a trailing
    // full-width blank); blanks pad each to 44 bytes, e.g. I101: 7 + 14 + 1 = 22, plus 22 blanks.
    void quotedLinesAsTheyStand_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");   // up to its last character
        QTest::addColumn<int>("blanks");     // half-width blanks after it
        const auto row = [](const char* code, const char* text, int blanks) {
            QTest::newRow(code) << QString::fromUtf8(code) << QString::fromUtf8(text) << blanks;
        };
        row("I010", "I010 : 正常に登録されました.", 16);
        row("I101", "I101 : 削除されました.", 22);
        row("I122", "I122 : 登録データが存在しません.", 12);
        row("E002", "E002 : 登録団体情報 DB が存在しません.", 6);
        row("E100", "E100 : 漢字氏名：入力必須項目です｡", 10);
        row("E101", "E101 : 性別：入力必須項目です｡", 14);
        row("E102", "E102 : 氏名カナ：入力必須項目です。", 9);
        row("E105", "E105 : 入力必須の項目です.", 18);
        row("E106", "E106 : 団体番号：入力必須項目です．　", 7);
        row("E107", "E107 : 登録番号に誤りがあります.", 12);
        row("E112", "E112 : 生年月日の入力に誤りがあります.", 6);
        row("E120", "E120 : 学種選択が行われていません.", 10);
        row("E121", "E121 : 競技者種目が選択されていません.", 6);
        row("E173", "E173 : PASSWORD  の入力ミスです.", 12);
        row("E210", "E210 : 登録団体番号に誤りがあります.", 8);
        row("E211", "E211 : 主副登録が入力されていません.", 8);
        row("S120", "S120 : INDEXファイルに不整合が起きています.", 1);
    }
    void quotedLinesAsTheyStand()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, blanks);
        QCOMPARE(MessageLine(code), text + QString(blanks, QLatin1Char(' ')));
    }

    void showMessageChoosesTheBoxByTheCodePassed_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("line");
        QTest::newRow("I010") << QStringLiteral("I010") << Info << kI010;
        QTest::newRow("E105") << QStringLiteral("E105") << Critical
                              << QStringLiteral("E105 : 入力必須の項目です.") + QString(18, QLatin1Char(' '));
        QTest::newRow("I000 blank line") << QStringLiteral("I000") << Info << QString(44, QLatin1Char(' '));
        QTest::newRow("E999 not an entry") << QStringLiteral("E999") << Critical << kFallback;
        QTest::newRow("I999 missing") << QStringLiteral("I999") << Info << kFallback;
        QTest::newRow("I010 with a blank") << QStringLiteral("I010 ") << Info << kFallback;
        QTest::newRow("E10 short") << QStringLiteral("E10") << Critical << kFallback;
        QTest::newRow("S120") << QStringLiteral("S120") << None << QString();
        QTest::newRow("X100") << QStringLiteral("X100") << None << QString();
        QTest::newRow("i010 lower case") << QStringLiteral("i010") << None << QString();
        QTest::newRow("e105 lower case") << QStringLiteral("e105") << None << QString();
        QTest::newRow("digit") << QStringLiteral("0010") << None << QString();
        QTest::newRow("empty") << QString() << None << QString();
    }
    void showMessageChoosesTheBoxByTheCodePassed()
    {
        QFETCH(QString, code);
        QFETCH(Box, box);
        QFETCH(QString, line);
        // The expectation must be registered before ShowMessage runs.
        if (box != None)
            MsgBox::expect(MsgBox::Expected{line, box == Info ? MsgBox::Information : MsgBox::Critical,
                                            QStringLiteral("KAIRON/WIN"), MsgBox::AnsOK});
        // Copy kept to prove ShowMessage leaves its argument unchanged.
        const QString passed = code;
        ShowMessage(code);
        VERIFY_BOXES();
        // Exactly one box when expected, so a code never raises two.
        QCOMPARE(MsgBox::shownBoxes().size(), box == None ? size_t(0) : size_t(1));
        if (box != None)
            QCOMPARE(MsgBox::shownBoxes().front().buttons, MsgBox::OK);
        QCOMPARE(code, passed);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
