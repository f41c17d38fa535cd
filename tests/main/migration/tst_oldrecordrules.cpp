// How the old edition's values become this system's: the discipline marks, the
// kanji name's layout and boundary, the birth date's century, the time slots, the
// match key, the values held to the athlete page's rules, and the organisation's
// responsible discipline, scoreboard name and number check.
#include "KanjiName.h"
#include "OldRecordRules.h"

#include <QtTest>

using namespace OldRecordRules;

namespace {
// Wraps a UTF-16 literal in a QString.
QString u(const char16_t* s) { return QString::fromUtf16(s); }
// Copies at most six entries, index by index. Missing entries stay empty strings, and anything
// past the sixth is dropped.
std::array<QString, 6> marks(const QStringList& l)
{
    std::array<QString, 6> m;
    for (int i = 0; i < 6 && i < l.size(); ++i)
        m[static_cast<size_t>(i)] = l[i];
    return m;
}
} // namespace

class TestOldRecordRules : public QObject {
    Q_OBJECT

private slots:
    // mainSubCode returns 1 when the main mark is exactly "1", whatever the sub mark holds.
    // Otherwise it returns 2 when the sub mark is exactly "1", and 3 in every other case. The
    // match is exact, so " 1" and "0" count as unmarked.
    void mainOrSubRegistration_data()
    {
        QTest::addColumn<QString>("mainMark");
        QTest::addColumn<QString>("subMark");
        QTest::addColumn<QString>("code");
        QTest::newRow("main") << "1" << "" << "1";
        QTest::newRow("both marked: main") << "1" << "1" << "1";
        QTest::newRow("sub") << "" << "1" << "2";
        QTest::newRow("sub, main 0") << "0" << "1" << "2";
        QTest::newRow("neither") << "" << "" << "3";
        QTest::newRow("a blank before the mark does not count") << " 1" << "" << "3";
    }
    void mainOrSubRegistration()
    {
        QFETCH(QString, mainMark);
        QFETCH(QString, subMark);
        QFETCH(QString, code);
        QCOMPARE(mainSubCode(mainMark, subMark), code);
    }

    // The flags are six characters, one per column: '1' where the column is exactly "1" and a
    // blank elsewhere, so {"1","","0","1"," ","1"} gives "1  1 1". When no column is exactly "1",
    // the flags fall back to "1     " and the responsible discipline is 1. Otherwise the
    // responsible discipline is the 1-based position of the first marked column: second and fifth
    // give 2, and "11" in the first column does not count, so the fourth gives 4.
    void disciplineMarks_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("responsible");
        QTest::newRow("1, nothing, 0, 1, blank, 1") << QStringList{"1", "", "0", "1", " ", "1"} << "1  1 1" << 1;
        QTest::newRow("none marked: 競泳") << QStringList{"", "", "", "", "", ""} << "1     " << 1;
        QTest::newRow("only 0s and other texts") << QStringList{"0", "2", "x", "0", "", "Y"} << "1     " << 1;
        QTest::newRow("third alone") << QStringList{"", "", "1", "", "", ""} << "  1   " << 3;
        QTest::newRow("second and fifth") << QStringList{"", "1", "", "", "1", ""} << " 1  1 " << 2;
        QTest::newRow("sixth alone") << QStringList{"", "", "", "", "", "1"} << "     1" << 6;
        QTest::newRow("first not exactly 1") << QStringList{"11", "", "", "1", "", ""} << "   1  " << 4;
    }
    void disciplineMarks()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, flags);
        QFETCH(int, responsible);
        QCOMPARE(disciplineFlags(marks(columns)), flags);
        QCOMPARE(responsibleDiscipline(marks(columns)), responsible);
    }

    // The family name starts at cell 1 and the given name ends at cell 5, padded with full-width
    // blanks to eight cells. For example 李 明 gives 李, three blanks, 明, three blanks, and 林 太郎 puts
    // 太郎 in cells 4 and 5. Three and three are joined without blanks or padding. boundary is the
    // family name's length in characters, and "0" when there is no name.
    void kanjiNameLayout_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boundary");
        QTest::newRow("two and two") << u(u"山田 太郎") << u(u"山田　太郎　　　") << "2";
        QTest::newRow("one and two: cells 4 and 5") << u(u"林 太郎") << u(u"林　　太郎　　　") << "1";
        QTest::newRow("one and one") << u(u"李 明") << u(u"李　　　明　　　") << "1";
        QTest::newRow("two and one, blanks around") << u(u"  山田  明 ") << u(u"山田　　明　　　") << "2";
        QTest::newRow("three and one") << u(u"長谷川 一") << u(u"長谷川　一　　　") << "3";
        QTest::newRow("three and three: joined") << u(u"長谷川 京一郎") << u(u"長谷川京一郎") << "3";
        QTest::newRow("a full-width blank separates as a half-width one")
            << u(u"山田　太郎") << u(u"山田　太郎　　　") << "2";
        QTest::newRow("full-width blank, three and three") << u(u"長谷川　京一郎") << u(u"長谷川京一郎") << "3";
        QTest::newRow("no blank, one character: the family name alone") << u(u"林") << u(u"林　　　　　　　") << "1";
        // No blank: the name is kept whole as the family name, never split.
        QTest::newRow("no blank, two characters: the family name alone") << u(u"太郎") << u(u"太郎　　　　　　") << "2";
        QTest::newRow("no blank, three characters: the family name alone") << u(u"中村太") << u(u"中村太　　　　　") << "3";
        QTest::newRow("no blank, ten characters: the family name alone")
            << u(u"一二三四五六七八九十") << u(u"一二三四五六七八九十") << "10";
        // No name: nothing laid out, not eight blanks.
        QTest::newRow("empty") << QString() << QString() << "0";
        // A name made only of blanks of either width counts as no name.
        QTest::newRow("blanks of both widths") << u(u" 　 　") << QString() << "0";
    }
    void kanjiNameLayout()
    {
        QFETCH(QString, old);
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        const KanjiLayout k = layoutKanjiName(old);
        QCOMPARE(k.name, name);
        QCOMPARE(k.boundary, boundary);
    }

    // Years 00 to 14 become 20xx and 15 to 99 become 19xx: 14/12/31 gives 2014/12/31, and 15/01/01
    // gives 1915/01/01. Empty or all-blank text gives empty. The row names show the year is
    // compared as text, so "0" and " 5", which sort before "00", just get "19" put in front: "0"
    // becomes "190".
    void birthDateCentury_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("stored");
        QTest::newRow("00") << "00/04/02" << "2000/04/02";
        QTest::newRow("14, last day") << "14/12/31" << "2014/12/31";
        QTest::newRow("15") << "15/01/01" << "1915/01/01";
        QTest::newRow("99") << "99/12/31" << "1999/12/31";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "  " << "";
        QTest::newRow("0 alone sorts before 00") << "0" << "190";
        QTest::newRow("a leading blank sorts before 00") << " 5/01/01" << "19 5/01/01";
    }
    void birthDateCentury()
    {
        QFETCH(QString, old);
        QFETCH(QString, stored);
        QCOMPARE(fourDigitBirthDate(old), stored);
    }

    // Each of the 22 events gets an eight-character slot, 176 in all. The text is copied as it
    // stands, keeping any leading blanks, then padded with blanks or cut to its first eight. A
    // value whose only non-blank characters are ':' and '.' counts as no time and becomes eight
    // blanks.
    void timeSlots_data()
    {
        QTest::addColumn<int>("event");   // 1-22
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("slot");
        QTest::newRow("right-aligned time keeps its place") << 3 << " 1:02.34" << " 1:02.34";
        QTest::newRow("under a minute") << 1 << "   59.99" << "   59.99";
        QTest::newRow("no time") << 22 << ":  ." << "        ";
        QTest::newRow("no time in its blanks") << 5 << "   :  ." << "        ";
        QTest::newRow("no value") << 7 << "" << "        ";
        QTest::newRow("short text: blanks after") << 2 << "1:02" << "1:02    ";
        QTest::newRow("long text: first eight") << 4 << "12:34.567" << "12:34.56";
    }
    void timeSlots()
    {
        QFETCH(int, event);
        QFETCH(QString, column);
        QFETCH(QString, slot);
        std::array<QString, 22> cols;
        // event is 1-based, so its slot starts at (event-1)*8; event 3, for example, occupies
        // characters 16 to 23.
        cols[static_cast<size_t>(event - 1)] = column;
        const QString t = OldRecordRules::timeSlots(cols);
        QCOMPARE(t.size(), 176);
        QCOMPARE(t.mid((event - 1) * 8, 8), slot);
        QString others = t;
        others.replace((event - 1) * 8, 8, QString());
        // Taking out the tested slot must leave 168 blanks, which proves that empty columns become
        // blank slots.
        QCOMPARE(others, QString(168, QLatin1Char(' ')));
    }

    void matchKey_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("key");
        QTest::newRow("slashes and both blanks") << u(u"1 90/05/06 山田　太郎") << u(u"1900506山田太郎");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nothing to clean") << u(u"2950101鈴木花子") << u(u"2950101鈴木花子");
    }
    void matchKey()
    {
        QFETCH(QString, old);
        QFETCH(QString, key);
        QCOMPARE(ComparableMatchKey(old), key);
    }

    // The name is cut to eight characters, each full-width character counting as one, and
    // half-width voicing marks count as characters too. When the ninth character is a voiced or
    // semi-voiced mark, the eighth is dropped as well, so a kana never loses its mark. ｶﾜﾁｽｲﾐﾝｸﾞ
    // is nine characters and gives seven, while ｶﾞｸｴﾝｽｲｴｲﾌﾞ has an ｲ ninth and so keeps all eight.
    void scoreboardName_data()
    {
        QTest::addColumn<QString>("kana");
        QTest::addColumn<QString>("board");
        QTest::newRow("seven") << u(u"ﾅｷﾞｻｽｲﾐ") << u(u"ﾅｷﾞｻｽｲﾐ");
        QTest::newRow("eight") << u(u"ﾅｷﾞｻｽｲﾐﾝ") << u(u"ﾅｷﾞｻｽｲﾐﾝ");
        QTest::newRow("ten: first eight") << u(u"ﾅｷﾞｻｽｲﾐﾝｸﾞｸ") << u(u"ﾅｷﾞｻｽｲﾐﾝ");
        QTest::newRow("full-width counts characters") << u(u"ナギサスイミングクラブ") << u(u"ナギサスイミング");
        QTest::newRow("a voiced mark ninth stays with its kana") << u(u"ｶﾜﾁｽｲﾐﾝｸﾞ") << u(u"ｶﾜﾁｽｲﾐﾝ");
        QTest::newRow("a semi-voiced mark ninth") << u(u"ｱｲｳｴｵｶｷﾊﾟｰｸ") << u(u"ｱｲｳｴｵｶｷ");
        QTest::newRow("a voiced mark eighth is kept with its kana") << u(u"ｶﾜﾁｽｲﾐﾝﾞｸ") << u(u"ｶﾜﾁｽｲﾐﾝﾞ");
        QTest::newRow("nine with a voiced mark inside") << u(u"ｶﾞｸｴﾝｽｲｴｲﾌﾞ") << u(u"ｶﾞｸｴﾝｽｲｴ");
    }
    // The scoreboard name the import takes, and the line that names the cut (none
    // for a name taken whole).
    void scoreboardName()
    {
        QFETCH(QString, kana);
        QFETCH(QString, board);
        QCOMPARE(boardName(kana), board);
        // The note is empty when the name is taken whole. Otherwise %1 is filled with the old kana
        // and %2 with the cut name.
        QCOMPARE(boardNameNote(kana),
                 board == kana ? QString()
                               : u(u"登録団体のカナ名 (電光用略称)「%1」を 8 文字までの「%2」としました").arg(kana, board));
    }

    // The values the athlete page refuses or changes, held to its rules: the field
    // given and what it holds after; the note, empty when there is none.
    void pageRules_data()
    {
        // Each row gives the field under test, the value it starts with, the category code, the
        // expected value afterwards, and the expected emptied and adjusted notes.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("adjusted");
        const QString none;
        // The old number is trimmed. A length other than twelve keeps the number but adds an
        // adjusted note for eleven, while fourteen is kept with no note.
        QTest::newRow("old number of twelve") << u(u"旧登番号") << "765432109876" << "1" << "765432109876" << none << none;
        QTest::newRow("old number of twelve, blank before: trimmed")
            << u(u"旧登番号") << " 765432109876" << "1" << "765432109876" << none << none;
        QTest::newRow("old number of eleven: kept, named") << u(u"旧登番号") << "76543210987" << "1" << "76543210987" << none
                                                         << u(u"旧登番号「76543210987」が 12 桁ではありません。登録画面で直してください");
        QTest::newRow("no old number") << u(u"旧登番号") << "" << "1" << "" << none << none;
        // An old number longer than its box is kept whole (trimmed, as the page reads
        // it), as the page keeps a stored one.
        QTest::newRow("old number of fourteen: kept whole")
            << u(u"旧登番号") << " 76543210987654" << "1" << "76543210987654" << none << none;
        // A foot size the page's list has not becomes the page's none, named; blanks
        // lose nothing and are not named.
        QTest::newRow("foot size 24.5") << u(u"選手足長") << "24.5" << "1" << "24.5" << none << none;
        // Per the note, the foot size list runs from 10.0 to 33.0 in steps of 0.5. A size off the
        // list, such as 24.3, becomes five blanks with an emptied note, and blanks become five
        // blanks with no note.
        QTest::newRow("foot size 24.3: the page's none")
            << u(u"選手足長") << "24.3" << "1" << "     " << u(u"足ｻｲｽﾞ「24.3」が登録画面の一覧 (10.0 から 33.0 まで 0.5 刻み) にありません")
            << none;
        QTest::newRow("foot size of four blanks: five, unnamed") << u(u"選手足長") << "    " << "1" << "     " << none << none;
        // The allowed grade depends on the category. Category 1 takes 1 to 6, 2 and 3 take 1 to 3,
        // 6 takes 1 to 9, 4 keeps 9, and 5 or no category keeps any one digit. A grade out of
        // range is emptied with a note rather than cut, so "12" does not become "1".
        QTest::newRow("elementary grade 6") << u(u"選手学年") << "6" << "1" << "6" << none << none;
        QTest::newRow("elementary grade 7") << u(u"選手学年") << "7" << "1" << "" << u(u"学年「7」が小学の学年 (1 から 6) ではありません") << none;
        QTest::newRow("junior high grade 0") << u(u"選手学年") << "0" << "2" << "" << u(u"学年「0」が中学の学年 (1 から 3) ではありません") << none;
        QTest::newRow("university grade 9") << u(u"選手学年") << "9" << "4" << "9" << none << none;
        QTest::newRow("technical college grade A") << u(u"選手学年") << "A" << "6" << "" << u(u"学年「A」が高専の学年 (1 から 9) ではありません") << none;
        QTest::newRow("general: no grade") << u(u"選手学年") << "A" << "5" << "" << u(u"学年「A」が 1 桁の数字ではありません") << none;
        QTest::newRow("no category: grade kept") << u(u"選手学年") << "7" << "" << "7" << none << none;
        QTest::newRow("high school grade 12: emptied, not cut to 1")
            << u(u"選手学年") << "12" << "3" << "" << u(u"学年「12」が高校の学年 (1 から 3) ではありません") << none;
        QTest::newRow("general: one digit kept") << u(u"選手学年") << "3" << "5" << "3" << none << none;
        QTest::newRow("no category: two digits emptied") << u(u"選手学年") << "2e5" << "" << "" << u(u"学年「2e5」が 1 桁の数字ではありません") << none;
        // The password must start with four digits. Five digits are cut to the first four, with an
        // adjusted note, while fewer digits or a letter keep the text and name it.
        QTest::newRow("password of four digits") << u(u"機密保護") << "0420" << "1" << "0420" << none << none;
        QTest::newRow("password of two: kept, named") << u(u"機密保護") << "12" << "1" << "12" << none
                                                    << u(u"保護区分「12」が 4 桁の数字で始まっていません。登録画面で入力し直してください");
        QTest::newRow("password of five: its first four, as the page reads it")
            << u(u"機密保護") << "12345" << "1" << "1234" << none << u(u"保護区分「12345」を「1234」としました");
        QTest::newRow("password with a letter: kept, named") << u(u"機密保護") << "12a4" << "1" << "12a4" << none
                                                           << u(u"保護区分「12a4」が 4 桁の数字で始まっていません。登録画面で入力し直してください");
        QTest::newRow("kana of two parts") << u(u"氏名カナ") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << "1" << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << none << none;
        // Runs of half-width blanks shrink to one and a leading blank is trimmed, both noted as
        // adjusted. Kana with no blank, no kana at all, or full-width kana are kept as they are
        // and named.
        QTest::newRow("kana with two blanks") << u(u"氏名カナ") << u(u"ｶﾅ  ﾌﾀｺ") << "1" << u(u"ｶﾅ ﾌﾀｺ") << none
                                             << u(u"氏名カナ「ｶﾅ  ﾌﾀｺ」を「ｶﾅ ﾌﾀｺ」としました");
        QTest::newRow("kana with a blank before") << u(u"氏名カナ") << u(u" ﾔﾏﾀﾞ ﾀﾛｳ") << "1" << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << none
                                                 << u(u"氏名カナ「 ﾔﾏﾀﾞ ﾀﾛｳ」を「ﾔﾏﾀﾞ ﾀﾛｳ」としました");
        QTest::newRow("kana without a blank: kept") << u(u"氏名カナ") << u(u"ﾔﾏﾀﾞﾀﾛｳ") << "1" << u(u"ﾔﾏﾀﾞﾀﾛｳ") << none
                                                   << u(u"氏名カナ「ﾔﾏﾀﾞﾀﾛｳ」が姓と名に分かれていません。登録画面で分けてください");
        QTest::newRow("no kana: kept, named") << u(u"氏名カナ") << "" << "1" << "" << none
                                              << u(u"氏名カナがありません。登録画面で入力してください");
        QTest::newRow("kana in full width: kept, named")
            << u(u"氏名カナ") << u(u"ヤマダ タロウ") << "1" << u(u"ヤマダ タロウ") << none
            << u(u"氏名カナ「ヤマダ タロウ」に全角文字が含まれています。登録画面で直してください");
        QTest::newRow("no discipline: kept, named") << u(u"選手種目") << "000000" << "1" << "000000" << none
                                                    << u(u"選手種目がありません。登録画面で選んでください");
        // Neither a failing check digit nor six digits changes the number, and neither adds a
        // note.
        QTest::newRow("number whose check digit matches") << u(u"登録番号") << "1234568" << "1" << "1234568" << none << none;
        // A number whose check digit fails came with the athlete: kept (and named
        // by the import, as the page keeps a stored number).
        QTest::newRow("number whose check digit does not match")
            << u(u"登録番号") << "1234567" << "1" << "1234567" << none << none;
        QTest::newRow("number of six: left to the rule of the athlete's values") << u(u"登録番号") << "123456" << "1" << "123456" << none << none;
    }
    // Only the field under test and the category are set; every other page value keeps its
    // default.
    void pageRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, category);
        QFETCH(QString, after);
        QFETCH(QString, emptied);
        QFETCH(QString, adjusted);
        SwimmerPageFit::PageValues values;
        const qsizetype at = SwimmerPageFit::fieldsRead().indexOf(field);
        // indexOf returns -1 for a field that fieldsRead does not list, so this check stops the
        // test before that index is used.
        QVERIFY(at >= 0);
        values[size_t(at)] = {SwimmerPageFit::PageValue::Text, value};
        values[SwimmerPageFit::Category] = {SwimmerPageFit::PageValue::Text, category};
        // holdToSwimmerPage changes values in place and returns the notes, here for the name 山田 太郎
        // and its layout.
        const PageRuleNotes notes = holdToSwimmerPage(values, u(u"山田 太郎"), layoutKanjiName(u(u"山田 太郎")));
        QCOMPARE(values[size_t(at)].text, after);
        // The category itself is never changed.
        QCOMPARE(values[SwimmerPageFit::Category].text, category);
        QCOMPARE(notes.emptied, emptied.isEmpty() ? QStringList() : QStringList{emptied});
        QCOMPARE(notes.adjusted, adjusted.isEmpty() ? QStringList() : QStringList{adjusted});
    }

    void teamNumberLength_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("accepted");
        // The number is trimmed, then must be five characters: " 01123" passes, and four, six,
        // empty or all blanks fail.
        QTest::newRow("five digits") << "01123" << true;
        QTest::newRow("five with a blank before") << " 01123" << true;
        QTest::newRow("four") << "1123" << false;
        QTest::newRow("six") << "011230" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "     " << false;
    }
    void teamNumberLength()
    {
        QFETCH(QString, number);
        QFETCH(bool, accepted);
        QCOMPARE(isTeamNumber(number), accepted);
    }
};

// Runs without a GUI application, since these checks call plain functions and show no widgets.
QTEST_GUILESS_MAIN(TestOldRecordRules)
#include "tst_oldrecordrules.moc"
