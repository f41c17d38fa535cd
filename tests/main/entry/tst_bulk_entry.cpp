// Entering many athletes into one event from the extended-functions screen's second
// page: the event of a choice, the lists, the moves, the status listing, and the
// execution with its limit check and its single transaction.
#include "BulkEntry.h"
#include "Database.h"
#include "FormExt01.h"
#include "Forms.h"
#include "MsgBox.h"
#include "NameFit.h"
#include "Fonts.h"
#include "Namesakes.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"
#include "ScreenProbe.h"
#include "TestSupport.h"
#include "Text.h"

#include <QStyle>
#include <QtTest>

namespace {

// Every refusal checked in eventOfAChoice and every expected warning box carry this caption, so a
// change of the program's window title must be made here as well.
const QString kTitle = QStringLiteral("KAIRON/Win");
// Fixture makes this the current organisation; athletes of 14001 stand for another organisation,
// which the lists and listings must never show.
const QString kTeam = QStringLiteral("13001");

// An athlete of the organisation; its SeqNo. A null QVariant leaves a field Null.
qint64 swimmer(const QString& name, const QVariant& sex, const QVariant& flags = {},
               const QVariant& transferred = QStringLiteral("0"), const QString& team = kTeam)
{
    // The organisation and the name are always written; the other columns only when asked for.
    QVariantMap fields = {{QStringLiteral("団体番号"), team}, {QStringLiteral("氏名漢字"), name}};
    // A default, invalid QVariant leaves its column out so the table's default applies. kNull has
    // a type, so isValid() is true and it is inserted, which stores an explicit Null.
    const std::pair<const char*, QVariant> optional[] = {{"男女性別", sex}, {"異動済み", transferred}, {"大会申込", flags}};
    for (const auto& [field, value] : optional)
        if (value.isValid())
            fields.insert(QString::fromUtf8(field), value);
    // addRow gives back the new row's SeqNo, which the tests use to build list items and to read
    // the row again.
    return addRow(QStringLiteral("競技者情報"), fields);
}

// A field stored as Null (an invalid QVariant leaves the field to its default).
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// Built by BulkEntry::itemText itself, so expected list texts match the screen's exactly. A SeqNo
// with no row, such as 999999, stands for an athlete who has gone.
QString item(const QString& name, qint64 seq) { return BulkEntry::itemText(name, seq); }

// Gives a null QVariant when 大会申込 is Null, so callers can tell Null from an empty text with
// isNull().
QVariant flagsOf(qint64 seq)
{
    return fieldOf(QStringLiteral("競技者情報"), QStringLiteral("大会申込"), QStringLiteral("SeqNo = %1").arg(seq));
}

// Flags with "1" at the given positions, blanks to `length`.
QString flags(std::initializer_list<int> entered, int length = 23)
{
    // Positions are 1-based event numbers and must lie within 1..length. For example, flags({2,
    // 5}) is " 1  1" followed by 18 blanks, 23 characters in all.
    QString s = Text::spaces(length);
    for (int k : entered)
        s[k - 1] = QLatin1Char('1');
    return s;
}

// Copies the rows' texts in display order, so a whole list can be compared in one QCOMPARE.
QStringList itemsOf(const LongList* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->text(i);
    return items;
}

// A click on an option button's circle, where a click always chooses it.
void choose(QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); }

// Clicks the row's centre on the viewport, as a user would, so the form records the clicked
// position and enables its move buttons.
void clickItem(LongList* list, int row)
{
    const QRect r = rowRect(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Each test builds its own Fixture, so every test starts from the same organisation, limit and
// navigation state.
struct Fixture {
    TestFolder folder;
    Fixture()
    {
        // The screen lists and enters athletes of this organisation only.
        state().CurrentTeamNo = kTeam;
        // A limit of 3 leaves room for the two events the screen tests give each athlete.
        state().EntryLimit = QStringLiteral("3");
        Navigation::reset();
    }
    // Index 1 of SSTab1 is the second page, where the bulk entry lives. After Forms::unload,
    // calling this again gives a freshly loaded form.
    FormExt01& open()
    {
        FormExt01& f = Forms::load<FormExt01>();
        Forms::show(f);
        f.SSTab1->setCurrentIndex(1);
        return f;
    }
};

} // namespace

// Each _data slot feeds its rows to the slot of the same name without the suffix.
class TestBulkEntry : public QObject {
    Q_OBJECT
private slots:
    // Strokes count from 0 (free) to 4 (medley), and distances from 1 (25 m) to 7 (1500 m). Free
    // covers events 1 to 7, back 8 to 11, breast 12 to 15, fly 16 to 19, and medley 20 to 22 (100
    // to 400 m). For example, back 200 is 8 + (4 − 1) = 11.
    void eventOfAChoice_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("chosen");   // -1: the status listing
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("warning");
        // Passed on as std::nullopt: the status listing, which needs no chosen athlete.
        const int listing = -1;
        // Each expected warning is compared in full, leading blank included.
        const QString noDistance = QStringLiteral(" 距離が選択されていません、選択後実行キーを押して下さい。");
        const QString noStroke = QStringLiteral(" 種目が選択されていません、選択後実行キーを押して下さい。");
        const QString noSwimmer = QStringLiteral("競技者が選択されていません。");
        const QString wrong = QStringLiteral(" 選択種目に誤りがあります、内容を確認して下さい。");
        QTest::newRow("free 25") << 0 << 1 << 1 << 1 << "";
        QTest::newRow("free 1500") << 0 << 7 << 1 << 7 << "";
        QTest::newRow("back 25") << 1 << 1 << 1 << 8 << "";
        QTest::newRow("back 200") << 1 << 4 << listing << 11 << "";
        QTest::newRow("breast 100") << 2 << 3 << 1 << 14 << "";
        QTest::newRow("fly 50") << 3 << 2 << 1 << 17 << "";
        QTest::newRow("medley 100") << 4 << 3 << 1 << 20 << "";
        QTest::newRow("medley 200") << 4 << 4 << listing << 21 << "";
        QTest::newRow("medley 400") << 4 << 5 << 1 << 22 << "";
        // Back, breast and fly stop at 200 m and medley spans only 100 to 400 m, so the distances
        // past those ranges are refused as a wrong event.
        QTest::newRow("back 400") << 1 << 5 << 1 << 0 << wrong;
        QTest::newRow("breast 800") << 2 << 6 << listing << 0 << wrong;
        QTest::newRow("fly 1500") << 3 << 7 << 1 << 0 << wrong;
        QTest::newRow("medley 25") << 4 << 1 << 1 << 0 << wrong;
        QTest::newRow("medley 50") << 4 << 2 << listing << 0 << wrong;
        QTest::newRow("medley 800") << 4 << 6 << 1 << 0 << wrong;
        QTest::newRow("medley 1500") << 4 << 7 << 1 << 0 << wrong;
        // The relay is event 23 whatever distance is chosen, none included.
        QTest::newRow("relay without distance") << int(BulkEntry::Relay) << 0 << 1 << 23 << "";
        QTest::newRow("relay with distance") << int(BulkEntry::Relay) << 4 << listing << 23 << "";
        // The checks run in order: distance, then stroke, then a chosen athlete, and only then the
        // event's validity. So choosing nothing reports the distance first.
        QTest::newRow("nothing chosen") << int(BulkEntry::NoStroke) << 0 << 0 << 0 << noDistance;
        QTest::newRow("stroke without distance") << 0 << 0 << 1 << 0 << noDistance;
        QTest::newRow("distance without stroke") << int(BulkEntry::NoStroke) << 3 << 0 << 0 << noStroke;
        QTest::newRow("no athlete chosen") << 0 << 3 << 0 << 0 << noSwimmer;
        QTest::newRow("listing needs no athlete") << 0 << 3 << listing << 3 << "";
        // The missing athlete is reported before the wrong back 400, confirming the order above.
        QTest::newRow("wrong event, no athlete") << 1 << 5 << 0 << 0 << noSwimmer;
    }
    void eventOfAChoice()
    {
        QFETCH(int, stroke);
        QFETCH(int, distance);
        QFETCH(int, chosen);
        QFETCH(int, event);
        QFETCH(QString, warning);
        // A negative count becomes std::nullopt, which skips the athlete check.
        const BulkEntry::EventOutcome out =
            BulkEntry::EventOf({stroke, distance}, chosen < 0 ? std::nullopt : std::optional<int>(chosen));
        if (warning.isEmpty()) {
            QVERIFY(!out.refusal);
            QCOMPARE(out.event, event);
        } else {
            // A refusal is an exclamation box with the program's caption; out.event is not checked
            // then.
            QVERIFY(out.refusal);
            QCOMPARE(out.refusal->text, warning);
            QCOMPARE(out.refusal->icon, MsgBox::Exclamation);
            QCOMPARE(out.refusal->title, kTitle);
        }
    }

    // The stored flags as the execution rewrites them, one athlete at a time.
    void executionWritesTheFlag_data()
    {
        // The rows show how a stored text is sized. Null or empty becomes 24 characters. A
        // 22-character text grows only to 23. A 24-character text keeps its length.
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("after");
        // Null with event 3 gives two blanks, "1" and 21 blanks.
        QTest::newRow("null") << kNull << 3 << QStringLiteral("  1") + Text::spaces(21);
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << 1 << QStringLiteral("1") + Text::spaces(23);
        QTest::newRow("22 characters") << QVariant(flags({2}, 22)) << 5 << flags({2, 5}, 23);
        QTest::newRow("24 characters") << QVariant(flags({}, 24)) << 23 << flags({23}, 24);
        // An event already entered stays "1" and the text is unchanged.
        QTest::newRow("already entered") << QVariant(flags({4})) << 4 << flags({4});
        // Event 23 is the relay, written at position 23 beside the individual events.
        QTest::newRow("relay") << QVariant(flags({1, 2})) << 23 << flags({1, 2, 23});
    }
    void executionWritesTheFlag()
    {
        QFETCH(QVariant, before);
        QFETCH(int, event);
        QFETCH(QString, after);
        Fixture fx;
        const qint64 a = swimmer(QStringLiteral("渚　一郎"), QStringLiteral("1"), before);
        // A second athlete with the same flags, not chosen, shows that only the chosen row is
        // written.
        const qint64 other = swimmer(QStringLiteral("渚　二郎"), QStringLiteral("1"), before);
        // Records each progress report; a single write must report once, with 1.
        std::vector<int> counts;
        const BulkEntry::ExecuteResult r = BulkEntry::Execute(kTeam, event, {item(QStringLiteral("渚　一郎"), a)}, QStringLiteral("3"),
                                                              [&counts](int n) { counts.push_back(n); });
        QVERIFY(!r.refusal);
        QCOMPARE(r.written, 1);
        QCOMPARE(counts, std::vector<int>{1});
        QCOMPARE(flagsOf(a).toString(), after);
        // Comparing both the text and the Null-ness catches a Null turned into an empty text.
        QCOMPARE(flagsOf(other).toString(), before.toString());
        QCOMPARE(flagsOf(other).isNull(), before.isNull());
    }

    // Event 5 is added to every athlete. The first one found over the limit, in list order, is
    // named, and nothing is written.
    void limitStopsEveryone_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("named");
        // A limit read as the fee screen shows it: none stored, or a text it never
        // writes, is its default of two events.
        QTest::newRow("third event over a limit of 2") << "2" << "渚　二郎";
        QTest::newRow("second event over a limit of 1") << "1" << "渚　一郎";
        QTest::newRow("empty limit: the default of 2") << "" << "渚　二郎";
        QTest::newRow("blank limit") << "  " << "渚　二郎";
        QTest::newRow("letters") << "X" << "渚　二郎";
        // "0" names the same athlete as "2" does, so it is read as the default of 2.
        QTest::newRow("zero") << "0" << "渚　二郎";
    }
    void limitStopsEveryone()
    {
        QFETCH(QString, limit);
        QFETCH(QString, named);
        Fixture fx;
        // No row has this SeqNo.
        const qint64 gone = 999999;
        // The stored name and its item end with a blank, while the limit-1 refusal expects the
        // name without it.
        const qint64 a = swimmer(QStringLiteral("渚　一郎 "), QStringLiteral("1"), QVariant(flags({1})));
        const qint64 b = swimmer(QStringLiteral("渚　二郎"), QStringLiteral("1"), QVariant(flags({2, 23})));
        const qint64 c = swimmer(QStringLiteral("渚　三郎"), QStringLiteral("1"), QVariant(flags({1, 2, 23})));
        const BulkEntry::ExecuteResult r = BulkEntry::Execute(
            kTeam, 5,
            {item(QStringLiteral("消えた人"), gone), item(QStringLiteral("渚　一郎 "), a), item(QStringLiteral("渚　二郎"), b),
             item(QStringLiteral("渚　三郎"), c)},
            limit);
        // The refusal comes before any write: no count, and a and b keep their flags.
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, QStringLiteral(" 選択された競技者： ") + named +
                                      QStringLiteral(" は、エントリー制限を越えて、エントリーしようとしています。"));
        QCOMPARE(r.written, 0);
        QCOMPARE(flagsOf(a).toString(), flags({1}));
        QCOMPARE(flagsOf(b).toString(), flags({2, 23}));
    }

    // A failure while the rows are written undoes the rows written before it.
    void failedWritingLeavesEverySwimmerAsHeWas()
    {
        // The second athlete's write fails after the first one's, so the test checks that the
        // first is undone too.
        Fixture fx;
        const qint64 a = swimmer(QStringLiteral("渚　一郎"), QStringLiteral("1"), QVariant(flags({})));
        const qint64 b = swimmer(QStringLiteral("渚　二郎"), QStringLiteral("1"), QVariant(flags({})));
        {
            // The trigger aborts every update of b's row only. The block ends this Db before the
            // form opens its own.
            Db db;
            db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 競技者情報 WHEN OLD.SeqNo = %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(b));
        }
        FormExt01& f = fx.open();
        // Fills the entry list directly, without the moves.
        f.List4->setTexts({item(QStringLiteral("渚　一郎"), a), item(QStringLiteral("渚　二郎"), b)});
        // A preset count shows that a failed execution leaves Label10 as it was.
        f.Label10->setText(QStringLiteral("7"));
        // Option2 index 5 is free style and Option3 index 9 is 100 m, so event 3 (index − 5 is the
        // stroke, index − 6 the distance).
        f.Option2[5]->setChecked(true);
        f.Option3[9]->setChecked(true);
        // One critical box with an OK button is expected, whatever its text.
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        VERIFY_BOXES();
        // The box's text ends by naming BulkEntry::Execute after a blank line.
        QVERIFY(MsgBox::shownBoxes().back().text.endsWith(QStringLiteral("\n\nBulkEntry::Execute")));
        // Both rows are unchanged, so a's earlier write was rolled back with the rest.
        QCOMPARE(flagsOf(a).toString(), flags({}));
        QCOMPARE(flagsOf(b).toString(), flags({}));
        QCOMPARE(f.Label10->text(), QStringLiteral("7"));
        // Label11 stays empty: the completion message is shown only after a successful run.
        QCOMPARE(f.Label11->text(), QString());
    }

    // Which names of a list are shared: blanks of either width aside, a name of
    // blanks never.
    void namesakesOfAList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("shared");
        // Runs of blanks of either width, inside or at the end, do not set names apart; 山田太郎
        // matches neither.
        QTest::newRow("one name in two layouts") << QStringList{"中村　　翔太　　", "山田太郎", "中村 翔太"}
                                                 << QList<bool>{true, false, true};
        QTest::newRow("three of a name") << QStringList{"渚　一郎", "渚　一郎", "渚　二郎", "渚　一郎"}
                                         << QList<bool>{true, true, false, true};
        QTest::newRow("no name twice") << QStringList{"山田太郎", "山田花子", "山田"} << QList<bool>{false, false, false};
        // Names that are empty or made only of blanks are never shared, even though they would
        // equal one another once their blanks are taken away.
        QTest::newRow("names of blanks") << QStringList{"", "　　", " ", "髙橋"} << QList<bool>{false, false, false, false};
    }
    void namesakesOfAList()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, shared);
        // Every person gets the same birth date, so only the names decide.
        std::vector<Namesakes::Person> people;
        for (const QString& n : names)
            people.push_back({n, QStringLiteral("2010/04/01")});
        const std::vector<bool> found = Namesakes::shared(people);
        QCOMPARE(QList<bool>(found.begin(), found.end()), shared);
        // A shared name is shown trimmed, then a blank and the date.
        for (qsizetype i = 0; i < names.size(); ++i)
            if (shared[i])
                QCOMPARE(Namesakes::withBirthDate(names[i], people[size_t(i)].birthDate),
                         Text::trim(names[i]) + QStringLiteral(" 2010/04/01"));
        // An empty birth date gives 生年月日なし in its place; the inner double blank stays and the
        // trailing blanks go.
        QCOMPARE(Namesakes::withBirthDate(QStringLiteral("中村　　翔太　　"), QString()), QStringLiteral("中村　　翔太 生年月日なし"));
    }

    // A name with its birth date in a row too narrow for it: the gap of the name's
    // layout goes first, then the end of the name; the date always stays whole.
    void aNameWithItsDateFitsItsRoom_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("roomFor");   // the room is this text's width
        QTest::addColumn<QString>("shown");     // empty: shortened
        QTest::newRow("room enough") << "中村　翔太" << "中村　翔太 2009/04/01" << "中村　翔太 2009/04/01";
        QTest::newRow("one blank in the gap") << "長谷川　　健太郎" << "長谷川　健太郎 2009/04/01" << "長谷川　健太郎 2009/04/01";
        QTest::newRow("no gap") << "長谷川　　健太郎" << "長谷川健太郎 2009/04/01" << "長谷川健太郎 2009/04/01";
        // The room fits only part of the name, so the expected text is checked only by its start
        // and its "…" before the date.
        QTest::newRow("shortened") << "勅使河原長谷川之鈴木健太郎右衛門" << "勅使河原長谷川之 2009/04/01" << "";
    }
    void aNameWithItsDateFitsItsRoom()
    {
        QFETCH(QString, name);
        QFETCH(QString, roomFor);
        QFETCH(QString, shown);
        // A fixed font and size keep the measured widths the same for every row.
        QFont font(Fonts::PGothic);
        font.setPointSizeF(9);
        const QFontMetrics fm(font);
        const int room = fm.horizontalAdvance(roomFor);
        const QString fitted = NameFit::fitted(fm, room, name, QStringLiteral(" 2009/04/01"));
        // Whatever the row, the fitted text is never wider than the room.
        QVERIFY2(fm.horizontalAdvance(fitted) <= room, qPrintable(fitted));
        if (!shown.isEmpty()) {
            QCOMPARE(fitted, shown);
        } else {
            QVERIFY2(fitted.startsWith(QStringLiteral("勅使河原")) && fitted.endsWith(QStringLiteral("… 2009/04/01")),
                     qPrintable(fitted));
        }
        // A list fitting many names (widths measured once a part) shows each as the
        // single fit does, at every room about the whole's width, one fitter a room
        // asked twice (the second time from what it measured).
        const int whole = fm.horizontalAdvance(name + QStringLiteral(" 2009/04/01"));
        // Rooms from 4 px under to 4 px over the full width cross the point where fitting starts.
        for (int r = whole - 4; r <= whole + 4; ++r) {
            NameFit::Fitter fit(fm, r);
            for (int asked = 0; asked < 2; ++asked)
                QCOMPARE(fit(name, QStringLiteral(" 2009/04/01")), NameFit::fitted(fm, r, name, QStringLiteral(" 2009/04/01")));
        }
    }

    // Two athletes of one name in the bulk entry's lists: each with its birth date,
    // and the execution enters the one chosen. An athlete transferred out, whom no
    // list shows, shares no name.
    // The limit's refusal names an athlete as the lists show it: a namesake with
    // its birth date, read as the page reads it whatever its stored form.
    void limitRefusalTellsNamesakesApart_data()
    {
        // Each stored form of the same date must be shown as 2011/12/24.
        QTest::addColumn<QString>("born");
        QTest::newRow("as the page stores it") << "2011/12/24";
        QTest::newRow("two-digit year") << "11/12/24";
        QTest::newRow("with hyphens") << "2011-12-24";
        QTest::newRow("a blank after it") << "2011/12/24 ";
    }
    void limitRefusalTellsNamesakesApart()
    {
        QFETCH(QString, born);
        Fixture fx;
        const auto add = [](const QString& birth, const QVariant& entries) {
            return addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), kTeam},
                                                        {QStringLiteral("氏名漢字"), QStringLiteral("中村　翔太")},
                                                        {QStringLiteral("男女性別"), QStringLiteral("1")},
                                                        {QStringLiteral("生年月日"), birth},
                                                        {QStringLiteral("異動済み"), QStringLiteral("0")},
                                                        {QStringLiteral("大会申込"), entries}});
        };
        // This first namesake, born 2009/04/01 and with no entries, is what makes the second
        // athlete's item carry its date.
        add(QStringLiteral("2009/04/01"), QVariant());
        // Events 1 and 2 are held, so event 3 goes over a limit of "2".
        const qint64 full = add(born, QVariant(flags({1, 2})));
        const QString shown = QStringLiteral("中村　翔太 2011/12/24");
        // The candidate list and the refusal show the same item, so a user can match the two.
        QVERIFY(BulkEntry::Candidates(kTeam, BulkEntry::Sex::Men)->contains(item(shown, full)));
        const BulkEntry::ExecuteResult r = BulkEntry::Execute(kTeam, 3, {item(shown, full)}, QStringLiteral("2"));
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, QStringLiteral(" 選択された競技者： ") + shown +
                                      QStringLiteral(" は、エントリー制限を越えて、エントリーしようとしています。"));
        QCOMPARE(r.written, 0);
    }

    void namesakesAreToldApartInTheListsAndTheExecution()
    {
        Fixture fx;
        // transferred defaults to "0", an athlete who is listed.
        const auto add = [](const char* name, const char* born, const char* transferred = "0") {
            return addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), kTeam},
                                                        {QStringLiteral("氏名漢字"), QString::fromUtf8(name)},
                                                        {QStringLiteral("男女性別"), QStringLiteral("1")},
                                                        {QStringLiteral("生年月日"), QString::fromUtf8(born)},
                                                        {QStringLiteral("異動済み"), QString::fromUtf8(transferred)}});
        };
        const qint64 older = add("中村　翔太", "2009/04/01");
        const qint64 alone = add("渚　一郎", "2008/05/05");
        const qint64 younger = add("中村　翔太", "2011/12/24");
        add("渚　一郎", "2001/01/01", "1");
        // The candidates appear in the order the rows were added here.
        const QStringList candidates{item(QStringLiteral("中村　翔太 2009/04/01"), older), item(QStringLiteral("渚　一郎"), alone),
                                     item(QStringLiteral("中村　翔太 2011/12/24"), younger)};
        QCOMPARE(*BulkEntry::Candidates(kTeam, BulkEntry::Sex::Men), candidates);

        FormExt01& f = fx.open();
        // Option1 index 3 lists the men, 4 the women and 5 both.
        choose(f.Option1[3]);
        QCOMPARE(itemsOf(f.List3), candidates);
        // The name with its date in the list's width, beside a scroll bar.
        const int room = f.List3->viewport()->width() - f.List3->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
        // The longest item fits whole, so no name is shortened in the list.
        QVERIFY(QFontMetrics(f.List3->font()).horizontalAdvance(QStringLiteral("中村　翔太 2011/12/24")) <= room);
        grabScreen(f, QStringLiteral("FormExt01-namesakes"));

        // candidates[2] is the younger namesake; event 2 stays within a limit of 3.
        const BulkEntry::ExecuteResult r = BulkEntry::Execute(kTeam, 2, {candidates[2]}, QStringLiteral("3"));
        QCOMPARE(r.written, 1);
        // His 大会申込 was never set and was Null, so it becomes 24 characters with event 2.
        QCOMPARE(flagsOf(younger).toString(), flags({2}, 24));
        QVERIFY(flagsOf(older).isNull());
        // The entered list names him with his date, as the candidates do.
        QCOMPARE(*BulkEntry::Entered(kTeam, 2, BulkEntry::Sex::Any), QStringList{candidates[2]});
        VERIFY_BOXES();
    }

    void choosingASexListsTheCandidates_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("men") << 3 << QStringList{"男一", "男二"};
        QTest::newRow("women") << 4 << QStringList{"女一"};
        // Only "both" shows the athlete whose sex is Null, placed in the order the rows were
        // added.
        QTest::newRow("both") << 5 << QStringList{"男一", "女一", "男二", "性別なし"};
    }
    void choosingASexListsTheCandidates()
    {
        QFETCH(int, option);
        QFETCH(QStringList, names);
        Fixture fx;
        QHash<QString, qint64> seq;
        seq[QStringLiteral("男一")] = swimmer(QStringLiteral("男一"), QStringLiteral("1"));
        // Her stored entries do not keep a woman out of the candidates.
        seq[QStringLiteral("女一")] = swimmer(QStringLiteral("女一"), QStringLiteral("2"), QVariant(flags({3})));
        // Excluded from every list: transferred "1", transferred Null, and an athlete of another
        // organisation.
        swimmer(QStringLiteral("移籍"), QStringLiteral("1"), {}, QStringLiteral("1"));
        swimmer(QStringLiteral("異動不明"), QStringLiteral("2"), {}, kNull);
        seq[QStringLiteral("男二")] = swimmer(QStringLiteral("男二"), QStringLiteral("1"));
        swimmer(QStringLiteral("他団体"), QStringLiteral("1"), {}, QStringLiteral("0"), QStringLiteral("14001"));
        seq[QStringLiteral("性別なし")] = swimmer(QStringLiteral("性別なし"), kNull);
        FormExt01& f = fx.open();
        // A leftover item shows that choosing a sex empties the entry list.
        f.List4->addText(QStringLiteral("残り"));
        // The status listing button is disabled until a sex is chosen.
        QVERIFY(!f.Command4->isEnabled());
        choose(f.Option1[size_t(option)]);
        QStringList expected;
        for (const QString& n : names)
            expected << item(n, seq[n]);
        QCOMPARE(itemsOf(f.List3), expected);
        QCOMPARE(f.List4->count(), 0);
        QVERIFY(f.Command4->isEnabled());
        VERIFY_BOXES();
    }

    void teamWithoutSwimmers()
    {
        Fixture fx;
        swimmer(QStringLiteral("他団体"), QStringLiteral("1"), {}, QStringLiteral("0"), QStringLiteral("14001"));
        FormExt01& f = fx.open();
        // With no candidates, List3 keeps what it held.
        f.List3->addText(QStringLiteral("前から"));
        choose(f.Option1[3]);
        QCOMPARE(itemsOf(f.List3), QStringList{QStringLiteral("前から")});
        f.Option2[5]->setChecked(true);
        f.Option3[9]->setChecked(true);
        // A listing for an organisation with no athletes warns that there is no athlete data.
        MsgBox::expect(QStringLiteral("競技者データがありません。"), MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        VERIFY_BOXES();
    }

    // Moves act only on an item that is in the list: a refill forgets the clicked
    // positions (a stale one crashed) and disables the move buttons.
    void movesAndStalePositions()
    {
        Fixture fx;
        for (const char* n : {"男一", "男二", "男三", "男四"})
            swimmer(QString::fromUtf8(n), QStringLiteral("1"));
        swimmer(QStringLiteral("女一"), QStringLiteral("2"));
        FormExt01& f = fx.open();
        // All three move buttons start disabled, before any click.
        QVERIFY(!f.btnEnt->isEnabled() && !f.btnRe->isEnabled() && !f.btnAllRe->isEnabled());
        choose(f.Option1[3]);
        clickItem(f.List3, 1);
        // A click on a candidate enables the entry move; the move then uses that position and
        // disables the button again.
        QVERIFY(f.btnEnt->isEnabled());
        QTest::mouseClick(f.btnEnt, Qt::LeftButton);
        QCOMPARE(f.List4->count(), 1);
        QVERIFY(f.List4->text(0).startsWith(QStringLiteral("男二")));
        QVERIFY(!f.btnEnt->isEnabled());
        QVERIFY(f.btnAllRe->isEnabled());
        // After 男二 left, List3 holds 男一, 男三 and 男四, so row 2 is 男四.
        clickItem(f.List3, 2);
        QTest::mouseClick(f.btnEnt, Qt::LeftButton);
        QCOMPARE(itemsOf(f.List4).size(), 2);
        QVERIFY(f.List4->text(1).startsWith(QStringLiteral("男四")));

        // A position clicked in the long list, then a shorter list.
        clickItem(f.List3, 1);
        clickItem(f.List4, 1);
        choose(f.Option1[4]);
        QCOMPARE(f.List3->count(), 1);
        QCOMPARE(f.list3Position, -1);
        QCOMPARE(f.list4Position, -1);
        QVERIFY(!f.btnEnt->isEnabled() && !f.btnRe->isEnabled() && !f.btnAllRe->isEnabled());
        // Even a position past the end moves nothing.
        f.list3Position = 5;
        f.btnEnt->setEnabled(true);
        QTest::mouseClick(f.btnEnt, Qt::LeftButton);
        QCOMPARE(f.List3->count(), 1);
        QCOMPARE(f.List4->count(), 0);
        // List4 is empty here, so position 3 is past its end.
        f.list4Position = 3;
        f.btnRe->setEnabled(true);
        QTest::mouseClick(f.btnRe, Qt::LeftButton);
        QCOMPARE(f.List3->count(), 1);

        // Back again, one and all.
        choose(f.Option1[5]);
        for (int i = 0; i < 3; ++i) {
            clickItem(f.List3, 0);
            QTest::mouseClick(f.btnEnt, Qt::LeftButton);
        }
        clickItem(f.List4, 0);
        QTest::mouseClick(f.btnRe, Qt::LeftButton);
        // One of the three goes back, so two remain and the return button is disabled again.
        QCOMPARE(f.List4->count(), 2);
        QVERIFY(!f.btnRe->isEnabled());
        QVERIFY(f.btnAllRe->isEnabled());
        QTest::mouseClick(f.btnAllRe, Qt::LeftButton);
        QCOMPARE(f.List4->count(), 0);
        // All returned: the 2 left in List3 plus the 3 taken back make 5.
        QCOMPARE(f.List3->count(), 5);
        QVERIFY(!f.btnAllRe->isEnabled() && !f.btnRe->isEnabled());
        VERIFY_BOXES();
    }

    // The status listing lists the entered athletes of the sex chosen, else of the
    // previous listing's sex (both before the first listing).
    void statusListing()
    {
        Fixture fx;
        // Event 3 is entered by 男一 and 女一. 男二 holds only event 4; 移籍 is transferred out; 申込なし has
        // Null entries.
        const qint64 m = swimmer(QStringLiteral("男一"), QStringLiteral("1"), QVariant(flags({3})));
        swimmer(QStringLiteral("男二"), QStringLiteral("1"), QVariant(flags({4})));
        const qint64 w = swimmer(QStringLiteral("女一"), QStringLiteral("2"), QVariant(flags({3})));
        swimmer(QStringLiteral("移籍"), QStringLiteral("2"), QVariant(flags({3})), QStringLiteral("1"));
        swimmer(QStringLiteral("申込なし"), QStringLiteral("2"), kNull);
        FormExt01& f = fx.open();
        choose(f.Option2[5]);
        choose(f.Option3[9]);
        QVERIFY(f.Command4->isEnabled());
        // A leftover candidate shows that the listing empties List3.
        f.List3->addText(QStringLiteral("前から"));
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        // Before any listing, both sexes are listed, in the order the rows were added.
        QCOMPARE(itemsOf(f.List4), (QStringList{item(QStringLiteral("男一"), m), item(QStringLiteral("女一"), w)}));
        QCOMPARE(f.List3->count(), 0);
        QCOMPARE(f.Label11->text(), QStringLiteral(" 現在エントリー設定された競技者を選択表示しました。"));

        // 女一 and 申込なし; 移籍 is left out.
        choose(f.Option1[4]);   // refills the candidates
        QCOMPARE(f.List3->count(), 2);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(itemsOf(f.List4), QStringList{item(QStringLiteral("女一"), w)});
        QCOMPARE(f.List3->count(), 0);
        // The listing unchecks every sex option.
        QVERIFY(!f.Option1[3]->isChecked() && !f.Option1[4]->isChecked() && !f.Option1[5]->isChecked());
        // No sex chosen now: the women of the last listing again, also after the screen was unloaded.
        Forms::unload(f);
        FormExt01& again = fx.open();
        choose(again.Option2[5]);
        choose(again.Option3[9]);
        QTest::mouseClick(again.Command4, Qt::LeftButton);
        QCOMPARE(itemsOf(again.List4), QStringList{item(QStringLiteral("女一"), w)});
        // A wrong event (背泳ぎ 400m) stops the listing with List4 emptied.
        choose(again.Option2[6]);
        choose(again.Option3[11]);
        MsgBox::expect(QStringLiteral(" 選択種目に誤りがあります、内容を確認して下さい。"), MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(again.Command4, Qt::LeftButton);
        QCOMPARE(again.List4->count(), 0);
        VERIFY_BOXES();
    }

    // Ten athletes into one event at once, as a user does it.
    void tenSwimmersAtOnce()
    {
        Fixture fx;
        std::vector<qint64> seqs;
        // Even-numbered athletes hold event 1 already; odd-numbered ones have Null entries.
        for (int i = 0; i < 10; ++i)
            seqs.push_back(swimmer(QStringLiteral("選手%1").arg(i), QStringLiteral("2"), i % 2 ? kNull : QVariant(flags({1}))));
        FormExt01& f = fx.open();
        choose(f.Option1[4]);
        // The moved item leaves List3, so clicking row 0 each time moves all ten in turn.
        for (int i = 0; i < 10; ++i) {
            clickItem(f.List3, 0);
            QTest::mouseClick(f.btnEnt, Qt::LeftButton);
        }
        choose(f.Option2[8]);   // バタフライ
        choose(f.Option3[8]);   // 50m: event 17
        // Executing is expected to show no box at all.
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        VERIFY_BOXES();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(flagsOf(seqs[size_t(i)]).toString(), i % 2 ? QStringLiteral("%1").arg(flags({17}, 24)) : flags({1, 17}));
        // Label10 shows how many athletes were written, and List4 keeps them.
        QCOMPARE(f.Label10->text(), QStringLiteral("10"));
        QCOMPARE(f.Label11->text(), QStringLiteral(" エントリーの設定（申込み設定）処理を終了しました。"));
        QCOMPARE(f.List4->count(), 10);
    }
};

// Creates the Qt application object and runs each private slot, the _data slots feeding their
// rows.
QTEST_MAIN(TestBulkEntry)
#include "tst_bulk_entry.moc"
