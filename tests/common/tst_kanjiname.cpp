/*
 * Tests how kanji athlete names are laid out in eight full-width cells, along with the kana-name
 * and match-key helpers next to that layout. ComposeKanjiName trims the two parts in place and
 * writes the laid-out name, with the family part's character count as its boundary.
 * LayoutKanjiName takes an imported name and boundary, and the layout it returns must come back
 * unchanged after SplitKanjiName and ComposeKanjiName. SplitKanjiName is also tested on its own,
 * with stored boundaries that cut inside a part or hold no usable length. IsComposedKanaName must
 * agree with splitting and recomposing, and MakeMatchKey joins sex, birth date and a name split at
 * a half-width blank.
 */
#include "KanaName.h"
#include "KanjiName.h"
#include "TestSupport.h"
#include "Text.h"

#include <QtTest>

namespace {
// Eight cells written with "_" for each full-width blank, for readability.
QString cells(const char* s)
{
    QString t = QString::fromUtf8(s);
    // Only "_" is replaced, so a half-width blank in a row such as "岡野 健" reaches the code under
    // test as it is written.
    t.replace(QLatin1Char('_'), QChar(0x3000));
    return t;
}
} // namespace

class TestKanjiName : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boundary");
        // Each row is tagged "family|given", so a failing row is named by its two parts.
        const auto row = [](const char* family, const char* given, const char* name, const char* boundary) {
            QTest::newRow(qPrintable(QStringLiteral("%1|%2").arg(QString::fromUtf8(family), QString::fromUtf8(given))))
                << QString::fromUtf8(family) << QString::fromUtf8(given) << cells(name) << QString::fromUtf8(boundary);
        };
        // The layouts by the length of the two parts.
        row("山", "太", "山___太___", "1");
        row("山田", "太", "山田__太___", "2");
        row("山", "太郎", "山__太郎___", "1");
        row("山田", "太郎", "山田_太郎___", "2");
        row("山田太", "郎", "山田太_郎___", "3");
        row("山", "太郎丸", "山_太郎丸___", "1");
        // A family part alone is padded with blanks after it to eight cells, and its length is the
        // boundary.
        row("山田", "", "山田______", "2");
        row("山田太", "", "山田太_____", "3");
        row("山田太郎", "", "山田太郎____", "4");
        // A given part alone starts at the fifth cell when it has one or two characters. One of
        // three or four characters gives eight blanks and boundary 0.
        row("", "太郎", "____太郎__", "0");
        row("", "太郎丸", "________", "0");
        row("", "太郎丸子", "________", "0");
        row("", "", "________", "0");
        // A one-character name keeps its character.
        row("山", "", "山_______", "1");
        row("", "太", "____太___", "0");
        // Five characters or more: joined without a gap.
        row("山田", "太郎丸", "山田太郎丸", "2");
        // Four characters in all still take the gapped layout; only a total of five or more
        // switches to the joined form.
        row("山田", "花子", "山田_花子___", "2");
        row("長谷川", "太郎", "長谷川太郎", "3");
        row("勅使河原", "三郎", "勅使河原三郎", "4");
        row("武者小路実", "篤郎太丸", "武者小路実篤郎太丸", "5");
        // A character outside the basic plane counts once.
        row("𠮷田", "太", "𠮷田__太___", "2");
        // 𠮷 takes two UTF-16 units but counts as one character, so it gets boundary 1 and the same
        // gaps as 山 with 太郎.
        row("𠮷", "𠮷郎", "𠮷__𠮷郎___", "1");
    }
    void layout()
    {
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        // The outputs start out non-empty, so the comparisons show that ComposeKanjiName
        // overwrites them instead of appending.
        QString n = QStringLiteral("old"), b = QStringLiteral("old");
        ComposeKanjiName(family, given, n, b);
        QCOMPARE(n, name);
        QCOMPARE(b, boundary);
    }

    void partsAreTrimmedInPlace()
    {
        // Both ends carry half-width and full-width blanks, and both kinds must be trimmed from
        // the caller's own strings as well as from the composed name.
        QString family = QStringLiteral(" 　山田 ");
        QString given = QStringLiteral("太郎　");
        QString name, boundary;
        ComposeKanjiName(family, given, name, boundary);
        QCOMPARE(family, QStringLiteral("山田"));
        QCOMPARE(given, QStringLiteral("太郎"));
        QCOMPARE(name, cells("山田_太郎___"));
        QCOMPARE(boundary, QStringLiteral("2"));
    }

    // A name an import brings laid out as the page saves it: split at a boundary
    // that leaves a character in each part, else at its first blank; a name in one
    // part is kept whole as the family name (no split is guessed), the given name
    // left to the user; blanks only are no name.
    void layoutOfAnImportedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("laidOut");
        QTest::addColumn<QString>("laidBoundary");
        QTest::addColumn<bool>("familyOnly");
        const auto row = [](const char* tag, const char* name, const char* boundary, const char* laidOut, const char* b, bool familyOnly) {
            QTest::newRow(tag) << cells(name) << QString::fromUtf8(boundary) << cells(laidOut) << QString::fromUtf8(b) << familyOnly;
        };
        row("laid out already", "山田_太郎___", "2", "山田_太郎___", "2", false);
        row("joined, boundary 3", "長谷川一郎太郎次", "3", "長谷川一郎太郎次", "3", false);
        // Boundary 2 would cut 長谷川 after 長谷. The layout's gap after the third cell wins, so the
        // name is kept and the boundary is corrected to 3.
        row("boundary cutting the layout's gap", "長谷川_一___", "2", "長谷川_一___", "3", false);
        // In the familyOnly rows the whole name becomes the family part: padded to eight cells
        // when it has four characters or fewer, with its length as the boundary.
        row("boundary 0, no blank", "石田太郎", "0", "石田太郎____", "4", true);
        row("no boundary, no blank", "石田太郎", "", "石田太郎____", "4", true);
        row("boundary past the name", "石田太郎", "9", "石田太郎____", "4", true);
        row("two characters, boundary 2", "山田", "2", "山田______", "2", true);
        row("three characters, boundary 0", "長谷川", "0", "長谷川_____", "3", true);
        row("three characters, no boundary", "佐々木", "", "佐々木_____", "3", true);
        row("three characters laid out, boundary 3", "長谷川_____", "3", "長谷川_____", "3", true);
        // Six characters are too many to pad, so the name stays joined and all of it is the family
        // part.
        row("six characters, no boundary", "長谷川一郎太", "", "長谷川一郎太", "6", true);
        row("boundary 0, a blank", "石田_太郎", "0", "石田_太郎___", "2", false);
        // Boundary 3 would take the half-width blank into the family part. The split is made at
        // the blank instead and relaid: 岡野 and 健 give 2 + 2 blanks + 1 + 3.
        row("half-width blank in the family part", "岡野 健", "3", "岡野__健___", "2", false);
        row("seven cells", "岡田_健___", "3", "岡田__健___", "2", false);
        row("a blank before", "_岡原_健__", "3", "岡原__健___", "2", false);
        row("one character", "林", "1", "林_______", "1", true);
        // A name of blanks only lays out as empty with boundary 0, and it does not count as a
        // family name.
        row("blanks only", "__", "2", "", "0", false);
        // Laid out already in each of the eight cells' forms, and names one step off.
        row("laid out, one and one", "林___健___", "1", "林___健___", "1", false);
        row("laid out, one and three", "林_健太郎___", "1", "林_健太郎___", "1", false);
        row("laid out, three and one", "長谷川_健___", "3", "長谷川_健___", "3", false);
        row("laid out, two and three joined", "山田健太郎", "2", "山田健太郎", "2", false);
        row("boundary with a leading zero", "山田_太郎___", "02", "山田_太郎___", "2", false);
        // A given part one cell off its place is moved back to where ComposeKanjiName puts it.
        row("given part a cell late", "山田__太郎__", "2", "山田_太郎___", "2", false);
        row("half-width blank at the end", "山田_太郎__ ", "2", "山田_太郎___", "2", false);
        // A blank inside the given part is kept, and the seven-cell name is left as it is.
        row("gap inside the given part", "山田太郎_次郎", "2", "山田太郎_次郎", "2", false);
        row("character outside the basic plane", "𠮷野_太郎___", "2", "𠮷野_太郎___", "2", false);
        // A ninth cell of blank is dropped, giving the eight-cell layout.
        row("nine cells", "山田_太郎____", "2", "山田_太郎___", "2", false);
    }
    void layoutOfAnImportedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, boundary);
        QFETCH(QString, laidOut);
        QFETCH(QString, laidBoundary);
        QFETCH(bool, familyOnly);
        const KanjiLayout k = LayoutKanjiName(name, boundary);
        QCOMPARE(k.name, laidOut);
        QCOMPARE(k.boundary, laidBoundary);
        QCOMPARE(k.familyOnly(), familyOnly);
        // What the page opens of it, it saves back as it is.
        const KanjiNameParts parts = SplitKanjiName(k.name, k.boundary);
        QString family = parts.family, given = parts.given, again, againBoundary;
        ComposeKanjiName(family, given, again, againBoundary);
        // Composing two empty parts gives eight blanks, not the empty layout of a blanks-only
        // name, so the round trip is skipped for it.
        if (!k.name.isEmpty()) {
            QCOMPARE(again, k.name);
            QCOMPARE(againBoundary, k.boundary);
            QCOMPARE(k.parts.family, family);
            QCOMPARE(k.parts.given, given);
        }
    }

    // A kana name needs no laying out exactly when composing its own two parts
    // gives it back.
    void composedKanaName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("composed");
        const auto row = [](const char* name, bool composed) { QTest::newRow(name) << QString::fromUtf8(name) << composed; };
        // Composed means one half-width blank between two non-empty parts, with none at the ends.
        // A further blank may come later in the given part, but doubled or full-width blanks at
        // the join fail.
        row("ﾔﾏﾀﾞ ﾀﾛｳ", true);
        row("ﾔ ﾀ", true);
        row("ﾔﾏﾀﾞ ﾀﾛｳ ｼﾞﾛｳ", true);
        row("ﾔﾏﾀﾞﾀﾛｳ", false);
        row(" ﾔﾏﾀﾞ ﾀﾛｳ", false);
        row("ﾔﾏﾀﾞ ﾀﾛｳ ", false);
        row("ﾔﾏﾀﾞ  ﾀﾛｳ", false);
        row("ﾔﾏﾀﾞ\u3000 ﾀﾛｳ", false);
        row("ﾔﾏﾀﾞ \u3000ﾀﾛｳ", false);
        row("ﾔﾏﾀﾞ\u3000ﾀﾛｳ", false);
        row(" ", false);
        row("", false);
    }
    void composedKanaName()
    {
        QFETCH(QString, name);
        QFETCH(bool, composed);
        QCOMPARE(IsComposedKanaName(name), composed);
        const KanaNameParts parts = SplitKanaName(name);
        // The family part must be non-blank after trimming and the given part non-empty, so a name
        // that splits into an empty part never counts as composed.
        const bool twoParts = !Text::trim(parts.family).isEmpty() && !parts.given.isEmpty();
        QCOMPARE(twoParts && ComposeKanaName(parts.family, parts.given) == name, composed);
    }

    // The split of a stored name: at its boundary, or at the layout's gap when the
    // boundary cuts inside a part.
    void split_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        const auto row = [](const char* tag, const char* stored, const char* boundary, const char* family,
                            const char* given) {
            QTest::newRow(tag) << cells(stored) << QString::fromUtf8(boundary) << cells(family) << cells(given);
        };
        row("eight cells, its boundary", "長谷川_一___", "3", "長谷川", "一");
        // Boundary 2 falls inside 長谷川, so the gap of the eight-cell layout decides the split
        // instead.
        row("eight cells, a boundary inside the family name", "長谷川_一___", "2", "長谷川", "一");
        row("eight cells, a boundary past the gap", "長谷_川一___", "4", "長谷", "川一");
        // Five cells or joined: the boundary is the only split there is.
        row("five cells, a boundary inside the family name", "長谷川_一", "2", "長谷", "川_一");
        row("two and two, its boundary", "長谷_川一___", "2", "長谷", "川一");
        row("joined: no gap to go by", "長谷川京一郎", "2", "長谷", "川京一郎");
        row("given name alone", "____太郎__", "0", "", "太郎");
        // An empty boundary makes the whole stored name the given part: its trailing blanks are
        // dropped and its inner gap is kept.
        row("no boundary: the given name", "山田_太郎___", "", "", "山田_太郎");
        row("a blank typed inside the given name", "山田ア_イ", "2", "山田", "ア_イ");
        // A boundary no name can have (a restored backup, a hand-made file) holds
        // no length: the name is never taken twice.
        row("a boundary of 1e300", "長谷川一郎太郎次", "1e300", "", "長谷川一郎太郎次");
        row("a boundary of 1e19", "長谷川一郎太郎次", "1e19", "", "長谷川一郎太郎次");
        row("a boundary past any integer in hexadecimal", "長谷川一郎太郎次", "&H7FFFFFFFFFFFFFFF", "", "長谷川一郎太郎次");
        row("a negative boundary", "長谷川一郎太郎次", "-1", "", "長谷川一郎太郎次");
        // A boundary past the end that is still a small count takes the whole name as the family
        // part, unlike the unreadable boundaries above.
        row("a boundary past the name", "長谷川一郎", "9", "長谷川一郎", "");
        // A character outside the basic plane counts once.
        row("eight cells, a character outside the basic plane", "𠮷田_太___", "2", "𠮷田", "太");
        row("eight cells, a boundary inside a family name outside the basic plane", "𠮷田川_一___", "2", "𠮷田川",
            "一");
    }
    void split()
    {
        QFETCH(QString, stored);
        QFETCH(QString, boundary);
        QFETCH(QString, family);
        QFETCH(QString, given);
        const KanjiNameParts parts = SplitKanjiName(stored, boundary);
        QCOMPARE(parts.family, family);
        QCOMPARE(parts.given, given);
    }

    void matchKey_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("kanjiName");
        QTest::addColumn<QString>("key");
        // The key is sex, then birth date, then the trimmed name with the blanks at its first
        // half-width separator removed. Later blanks stay. A name lacking either part, or
        // separated only by a full-width blank, leaves just the sex.
        QTest::newRow("family and given") << "1" << "050403" << "山田 太郎" << "1050403山田太郎";
        QTest::newRow("female") << "2" << "991231" << "佐藤 花子" << "2991231佐藤花子";
        QTest::newRow("blanks at the ends") << "1" << "050403" << "  山田 太郎　 " << "1050403山田太郎";
        QTest::newRow("two blanks between") << "1" << "050403" << "山田  太郎" << "1050403山田太郎";
        QTest::newRow("blank inside the given name stays") << "1" << "050403" << "山田 太 郎" << "1050403山田太 郎";
        QTest::newRow("no given name") << "1" << "050403" << "山田 " << "1";
        QTest::newRow("no family name") << "1" << "050403" << " 太郎" << "1";
        QTest::newRow("one-character name") << "1" << "050403" << "山 " << "1";
        QTest::newRow("full-width blank is no separator") << "1" << "050403" << "山田　太郎" << "1";
        QTest::newRow("empty") << "1" << "050403" << "" << "1";
    }
    void matchKey()
    {
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(QString, kanjiName);
        QFETCH(QString, key);
        // k starts non-empty, so the test shows the key replaces what the variable held.
        QString k = QStringLiteral("old");
        MakeMatchKey(sex, birth, kanjiName, k);
        QCOMPARE(k, key);
    }
};

QTEST_MAIN(TestKanjiName)
#include "tst_kanjiname.moc"
