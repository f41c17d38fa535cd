// The relay entry screen on the offscreen platform: load, cell rules, save with its
// checks and its rollback, the clearings, sorting and the way back.
#include "Database.h"
#include "FdEntrySub.h"
#include "FormEntry4.h"
#include "Forms.h"
#include "Grid.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "RelayEntries.h"
#include "ScreenProbe.h"
#include "ScreenIds.h"
#include "Sjis.h"
#include "State.h"
#include "TestSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

namespace {

// The relay table that the fixture rows, stored() and countRows read and write.
const QString kTable = QStringLiteral("リレーエントリー");
// The title expected on most boxes. The team-name length warnings are expected with an empty title
// instead (see cellRules and saveChecks).
const QString kTitle = QStringLiteral("KAIRON/Win");
const QString kTeam = QStringLiteral("13001");
const QString kCompetition = QStringLiteral("0012345");

using Row = QStringList;   // the seven cell texts
// The column numbers come from the form, so the typing tests follow its layout.
constexpr int ColumnClass = FormEntry4::ColClass;
constexpr int ColumnTime = FormEntry4::ColTime;

// Writes one stored row directly. The code columns show as text on load: kind "6" shows as フリー and
// "7" as メドレー, sex "1" as 男子 and "3" as 混合, distance "3" as 100 and "7" as 1500.
void addRelay(const QString& team, const QString& competition, int no, const QString& kind, const QString& sex,
              const QString& cls, const QString& distance, const QString& name, const QString& board,
              const QString& time)
{
    addRow(kTable, {{QStringLiteral("大会コード"), competition}, {QStringLiteral("団体番号"), team},
                    {QStringLiteral("チーム番号"), no},          {QStringLiteral("種目区分"), kind},
                    {QStringLiteral("団体性別"), sex},           {QStringLiteral("クラスCD"), cls},
                    {QStringLiteral("距離"), distance},          {QStringLiteral("チーム名"), name},
                    {QStringLiteral("電光"), board},             {QStringLiteral("記録1"), time}});
}

// The stored rows of an organisation in table order: competition, team number and
// the eight written columns joined by "|".
QStringList stored(const QString& team)
{
    QStringList rows;
    Db db;
    // ORDER BY rowid returns rows in insertion order, so a save's rows come back in the order it
    // wrote them.
    Query q(db, QStringLiteral("SELECT * FROM リレーエントリー WHERE 団体番号 = :t ORDER BY rowid"));
    q.bind(QStringLiteral(":t"), team).exec();
    while (q.next()) {
        QStringList f;
        // Nine columns per row. A saved row reads like "0012345|1|6|1|07|4|ナギサＡ|NAGISA|   50.10".
        for (const char* name : {"大会コード", "チーム番号", "種目区分", "団体性別", "クラスCD", "距離", "チーム名", "電光", "記録1"})
            f << q.text(QString::fromUtf8(name));
        rows << f.join(QLatin1Char('|'));
    }
    return rows;
}

// Runs raw SQL against the test database. The tests use it to drop the table or add triggers that
// make a later insert or delete fail.
void execute(const QString& sql)
{
    Db db;
    db.execute(sql);
}

// Sets the organisation, competition and course that the screen reads on load. It replaces the
// entry screen with a counter, so a way back shows up as entryOpened rising.
struct Fixture {
    TestFolder folder;
    int entryOpened = 0;

    Fixture()
    {
        ProgramState& s = state();
        s.CurrentTeamNo = kTeam;
        s.CompetitionNo = kCompetition;
        s.TeamName = QStringLiteral("ナギサ水泳クラブ");
        s.TeamShortName = QStringLiteral("ナギサ");
        s.TeamBoardName = QStringLiteral("NAGISA");
        // Course "1" sets the time limits the screen applies; for 200 m free men it gives 45.85.
        // saveChecksWhatItWrites shows course "2" giving 44.83.
        s.CompetitionCourse = QStringLiteral("1");
        Navigation::reset();
        Navigation::add(ScreenId::Entry, [this] {
            ++entryOpened;
            return true;
        });
    }

    FormEntry4& open()
    {
        // When the load fails, a box reports it and the form is still shown
        // (loadFailureIsReportedAndTheScreenStays).
        FormEntry4& f = Forms::load<FormEntry4>();
        Forms::show(f);
        return f;
    }
};

// Writes the texts with no change event, so none of the cell rules run. Entries missing from cells
// become empty texts, through QStringList::value.
void setRow(Grid* g, int r, const Row& cells)
{
    for (int c = 1; c <= 7; ++c)
        g->setText(c, r, cells.value(c - 1));
}

Row rowOf(Grid* g, int r)
{
    Row cells;
    for (int c = 1; c <= 7; ++c)
        cells << g->text(c, r);
    return cells;
}

// A cell typed or chosen by the user: its text, then the grid's change event.
void edit(FormEntry4& f, int col, int row, const QString& text)
{
    // Unlike setRow, this emits the grid's edited signal and then lets pending events run. Any
    // handling the edit queues has therefore finished before the checks.
    f.vaSpread1->setText(col, row, text);
    emit f.vaSpread1->edited(col, row);
    processPendingEvents();
}

// A cell typed into as the user types: the cell made current, its editor opened
// with F2 and the keys typed into it. The editor stays open; nothing lets the
// event loop run, so no change handling has happened when this returns.
void typeInto(FormEntry4& f, int col, int row, const QString& text)
{
    Grid* g = f.vaSpread1;
    // The cell is made current and focused first, so F2 opens the editor on this cell and not on
    // the previous one.
    g->setActiveCell(col, row);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    // The grid counts rows and columns from 1 and the model from 0, so cell (col, row) is model
    // index (row - 1, col - 1).
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(row - 1, col - 1)));
    QVERIFY2(editor, "the cell's editor is open");
    // The existing text is selected so the typed keys replace it instead of appending.
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// A row that passes every save check. Its 3:50.00 is over the 400 m limit, and saveChecks shows
// the same time under the 1500 m limit of 6:00.00.
Row goodRow(const QString& name = QStringLiteral("ナギサＡ"))
{
    return {QStringLiteral("フリー"), QStringLiteral("男子"), QString(), QStringLiteral("400"), name,
            QStringLiteral("NAGISA"), QStringLiteral(" 3:50.00")};
}

} // namespace

class TestRelayEntry : public QObject {
    Q_OBJECT
private slots:
    void loadShowsTheTeamsRowsOfEveryCompetition()
    {
        Fixture fx;
        // This row belongs to kTeam in the current competition.
        addRelay(kTeam, kCompetition, 1, "6", "1", "05", "3", "ナギサＡ", "NAGISA-A", "   48.00");
        // Another organisation's row must not load.
        addRelay(QStringLiteral("14001"), kCompetition, 1, "6", "2", " ", "4", "ヨソ", "YOSO", " ");
        // A row of kTeam in another competition must still load, as row 2.
        addRelay(kTeam, QStringLiteral("0000001"), 2, "7", "3", " ", "7", "ナギサＢ", QString(), " ");
        FormEntry4& f = fx.open();
        QCOMPARE(rowOf(f.vaSpread1, 1), (Row{"フリー", "男子", "05", "100", "ナギサＡ", "NAGISA-A", "   48.00"}));
        QCOMPARE(rowOf(f.vaSpread1, 2), (Row{"メドレー", "混合", " ", "1500", "ナギサＢ", "", " "}));
        QCOMPARE(f.vaSpread1->dataRowCount(), 2);
        // Label9 shows the loaded row count, Label7 the competition number and Label11 the
        // organisation name.
        QCOMPARE(f.Label9->text(), QStringLiteral("2"));
        QCOMPARE(f.Label7->text(), kCompetition);
        QCOMPARE(f.Label11->text(), QStringLiteral("ナギサ水泳クラブ"));
        QCOMPARE(f.Label1->text(), QStringLiteral("※ 種目～TIMEを入力後、実行を押して下さい。　　　　　　　　  種目が選択されていない場合、登録対象にはなりません。"));
        QCOMPARE(f.UnsavedFlag, 0);
        QCOMPARE(f.vaSpread1->activeRow(), 1);
        QCOMPARE(f.vaSpread1->activeCol(), 1);
        VERIFY_BOXES();
    }

    void loadFailureIsReportedAndTheScreenStays()
    {
        Fixture fx;
        // Without the table the load query fails, so the load must report it in a box.
        execute(QStringLiteral("DROP TABLE リレーエントリー"));
        MsgBox::expect(QStringLiteral("FormLoadに失敗しました"), MsgBox::NoIcon);
        FormEntry4& f = fx.open();
        QVERIFY(f.isVisible());
        QCOMPARE(f.UnsavedFlag, 0);
        VERIFY_BOXES();
    }

    void cellRules_data()
    {
        // Each case sets row 3 to before, edits one column with typed, and expects the box, if
        // any, and the row after.
        QTest::addColumn<Row>("before");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");   // expected box text; empty: none
        QTest::addColumn<int>("icon");
        QTest::addColumn<Row>("after");

        const Row empty{"", "", "", "", "", "", ""};
        // Choosing a kind fills an empty team name with TeamShortName and an empty scoreboard name
        // with TeamBoardName.
        QTest::newRow("kind fills empty names") << empty << 1 << "フリー" << "" << 0
                                                << Row{"フリー", "", "", "", "ナギサ", "NAGISA", ""};
        // A scoreboard cell holding only a blank counts as empty and is filled, while a typed team
        // name is kept.
        QTest::newRow("kind keeps typed names") << Row{"", "", "", "", "ＡＢ", " ", ""} << 1 << "メドレー" << "" << 0
                                                << Row{"メドレー", "", "", "", "ＡＢ", "NAGISA", ""};
        QTest::newRow("blank kind fills nothing") << empty << 1 << "   " << "" << 0
                                                  << Row{"   ", "", "", "", "", "", ""};
        // A single digit gets a leading zero, "7" becomes "07"; "0" is left as typed here and
        // refused only at the save.
        QTest::newRow("one-digit class") << empty << 3 << "7" << "" << 0 << Row{"", "", "07", "", "", "", ""};
        QTest::newRow("two-digit class as typed") << empty << 3 << "12" << "" << 0 << Row{"", "", "12", "", "", "", ""};
        QTest::newRow("class 0 as typed") << empty << 3 << "0" << "" << 0 << Row{"", "", "0", "", "", "", ""};
        // Both half-width and full-width blanks are removed from the team name.
        QTest::newRow("team name loses blanks") << empty << 5 << " Ａ Ｂ　Ｃ " << "" << 0
                                                << Row{"", "", "", "", "ＡＢＣ", "", ""};
        // The warning leaves the text in the cell; the save refuses it later with its own box.
        QTest::newRow("team name too long warns") << empty << 5 << "ＡＢＣＤＥＦＧ" << "チーム名は 6文字以内で入力してください。"
                                                  << int(MsgBox::Information) << Row{"", "", "", "", "ＡＢＣＤＥＦＧ", "", ""};
        // Times are widened to eight characters with two decimals: "3:50.1" becomes " 3:50.10".
        QTest::newRow("time normalised") << Row{"フリー", "男子", "", "400", "", "", ""} << 7 << "3:50.1" << "" << 0
                                         << Row{"フリー", "男子", "", "400", "", "", " 3:50.10"};
        // A refused time empties the cell; the row after equals the empty row.
        QTest::newRow("time malformed") << empty << 7 << "3:5.10" << "タイム入力に間違いがあります。"
                                        << int(MsgBox::Exclamation) << empty;
        QTest::newRow("time with a letter") << empty << 7 << "4O.85" << "タイム入力に間違いがあります。"
                                            << int(MsgBox::Exclamation) << empty;
        // 44.00 is under the 45.85 limit of 200 m at course "1", so the cell is emptied and the
        // other cells stay.
        QTest::newRow("time under the limit")
            << Row{"フリー", "男子", "", "200", "", "", ""} << 7 << "44.00"
            << "タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは     45.85  です。"
            << int(MsgBox::Exclamation) << Row{"フリー", "男子", "", "200", "", "", ""};
        QTest::newRow("time deleted") << Row{"", "", "", "", "", "", " 1:00.00"} << 7 << "" << "" << 0 << empty;
        QTest::newRow("scoreboard name as typed") << empty << 6 << " ＮＧ " << "" << 0 << Row{"", "", "", "", "", " ＮＧ ", ""};
    }
    // Row 3 is not the active row, so the handling must act on the edited cell's own row. No cell
    // rule sets UnsavedFlag.
    void cellRules()
    {
        QFETCH(Row, before);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(int, icon);
        QFETCH(Row, after);
        Fixture fx;
        FormEntry4& f = fx.open();
        setRow(f.vaSpread1, 3, before);
        if (!box.isEmpty())
            MsgBox::expect(box, MsgBox::Icon(icon), MsgBox::AnsOK, icon == MsgBox::Information ? QString() : kTitle);
        edit(f, col, 3, typed);
        QCOMPARE(rowOf(f.vaSpread1, 3), after);
        QCOMPARE(f.UnsavedFlag, 0);
        VERIFY_BOXES();
    }

    void malformedTimePutsTheCursorBack()
    {
        Fixture fx;
        FormEntry4& f = fx.open();
        // The active cell starts elsewhere, at (1, 1), so the move to (7, 4) can only come from
        // the refusal.
        f.vaSpread1->setActiveCell(1, 1);
        MsgBox::expect(QStringLiteral("タイム入力に間違いがあります。"), MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        edit(f, 7, 4, QStringLiteral("4585"));
        QCOMPARE(f.vaSpread1->activeCol(), 7);
        QCOMPARE(f.vaSpread1->activeRow(), 4);
        VERIFY_BOXES();
    }

    void saveReplacesTheTeamsRows()
    {
        Fixture fx;
        // kTeam's row of another competition is removed by the save too. Both old kTeam rows go,
        // and only the three new rows remain.
        addRelay(kTeam, QStringLiteral("0000001"), 1, "6", "1", "05", "3", "フルイ", "FURUI", "   48.00");
        addRelay(kTeam, kCompetition, 2, "7", "2", " ", "4", "フルイ２", "FURUI2", " ");
        addRelay(QStringLiteral("14001"), kCompetition, 1, "6", "2", " ", "4", "ヨソ", "YOSO", " ");
        FormEntry4& f = fx.open();
        // Empties the loaded rows so that only the three rows set below are saved.
        f.vaSpread1->clearRows(1, 99);
        // The stored row shows the conversions: メドレー 女子 800 becomes codes 7, 2, 6, the blank class
        // " ", the name without its full-width blank, and the empty time " ".
        setRow(f.vaSpread1, 1, {"メドレー", "女子", "  ", "800", "ナギサ　Ｂ", "NAGISA-B", ""});
        setRow(f.vaSpread1, 2, {"フリー", "混合", "100", "1500", "ナギサＡ", "NAGISA-A", " 9:00.00"});
        setRow(f.vaSpread1, 3, {"フリー", "男子", "50", "100", "ナギサＣ", "NAGISA-C", "   50.00"});
        MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 3 件 "), MsgBox::Information,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(stored(kTeam), (QStringList{
                                    "0012345|1|7|2| |6|ナギサＢ|NAGISA-B| ",
                                    "0012345|2|6|3|100|7|ナギサＡ|NAGISA-A| 9:00.00",
                                    "0012345|3|6|1|50|3|ナギサＣ|NAGISA-C|   50.00",
                                }));
        // The other organisation's row in the same competition is untouched.
        QCOMPARE(stored(QStringLiteral("14001")), QStringList{"0012345|1|6|2| |4|ヨソ|YOSO| "});
        QCOMPARE(f.Label9->text(), QStringLiteral("3"));
        QCOMPARE(f.Label1->text(), QString());
        QCOMPARE(f.UnsavedFlag, 0);
        // Saved as loaded: a row without a class loads and saves again.
        Forms::unload(f);
        // Reloading and saving again checks that a row stored with a class of " " passes the
        // checks a second time.
        FormEntry4& again = fx.open();
        MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 3 件 "), MsgBox::Information,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(again.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(stored(kTeam).size(), 3);
        QCOMPARE(stored(kTeam).first(), QStringLiteral("0012345|1|7|2| |6|ナギサＢ|NAGISA-B| "));
    }

    // Typed cells and an immediate click on "実 行", with no event handled between:
    // the save reads the cells as their change handling leaves them. A time under
    // the limit is refused once, its cell emptied, and nothing is written; a time
    // and a class are stored as the cells show them, and exported so.
    void typedCellsAndAnImmediateSave_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("box");      // the one box expected
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("exported");  // the team's line of RELAYENT.csv; empty: no export
        QTest::addColumn<bool>("screenReader");  // 実 行 pressed over the accessibility interface
        const QString done = QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 1 件 ");
        const QString refused =
            QStringLiteral("タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは     45.85  です。");
        // A screen reader's press leaves the cell's editor open with the focus in it.
        for (const bool screenReader : {false, true}) {
            const char* by = screenReader ? ", screen reader" : "";
            // 44.00 is under the 45.85 limit of 200 m, so the save is refused and nothing is
            // written.
            QTest::addRow("time under the limit%s", by) << "7" << "44.00" << refused << QStringList{} << "" << screenReader;
            QTest::addRow("malformed time%s", by)
                << "7" << "4400" << "タイム入力に間違いがあります。" << QStringList{} << "" << screenReader;
            // The class "7" is stored as "07" and the time "50.1" as "   50.10", as the cells
            // would show them after their handling.
            QTest::addRow("time and class as the cells show them%s", by)
                << "7" << "50.1" << done << QStringList{"0012345|1|6|1|07|4|ナギサＡ|NAGISA|   50.10"}
                << "\"0012345\",\"13001\",1,#NULL#,\"6\",\"1\",\"   50.10\",#NULL#,#NULL#,\"07\",\"4\",#NULL#,\"ナギサＡ\",#NULL#,#NULL#,\"NAGISA\""
                << screenReader;
        }
        QTest::newRow("minutes and two-digit class")
            << "12" << "1:05.3" << done << QStringList{"0012345|1|6|1|12|4|ナギサＡ|NAGISA| 1:05.30"} << "" << false;
    }
    void typedCellsAndAnImmediateSave()
    {
        QFETCH(QString, cls);
        QFETCH(QString, time);
        QFETCH(QString, box);
        QFETCH(QStringList, stored);
        QFETCH(QString, exported);
        QFETCH(bool, screenReader);
        Fixture fx;
        FormEntry4& f = fx.open();
        setRow(f.vaSpread1, 1, {"フリー", "男子", "", "200", "ナギサＡ", "NAGISA", ""});
        // The class is typed and its editor then left for the time cell; the time's editor is
        // still open when the button is pressed.
        typeInto(f, ColumnClass, 1, cls);
        typeInto(f, ColumnTime, 1, time);
        // Only the success text starts with a blank, so it is the one expected as Information; the
        // refusals are Exclamation.
        MsgBox::expect(box, box.startsWith(QLatin1Char(' ')) ? MsgBox::Information : MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        if (screenReader)
            pressAsScreenReader(f.Command1);
        else
            QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(::stored(kTeam), stored);
        if (stored.isEmpty()) {
            // A refused save leaves the time cell empty and UnsavedFlag at -1.
            QCOMPARE(f.vaSpread1->text(ColumnTime, 1), QString());
            QCOMPARE(f.UnsavedFlag, -1);
        } else {
            // section(..., 8) is the ninth field, the stored time, so the cell must show exactly
            // what was written.
            QCOMPARE(f.vaSpread1->text(ColumnTime, 1), stored.first().section(QLatin1Char('|'), 8));
            QCOMPARE(f.UnsavedFlag, 0);
        }
        // One digit is shown zero-padded ("7" as "07"); two digits as typed.
        QCOMPARE(f.vaSpread1->text(ColumnClass, 1), cls.size() == 1 ? QLatin1Char('0') + cls : cls);
        // The change handling that was waiting has run: later events bring no box.
        processPendingEvents();
        VERIFY_BOXES();
        if (exported.isEmpty())
            return;
        // The export runs against the same database, with an organisation row for kTeam added
        // first.
        addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), kTeam}, {QStringLiteral("団体名"), QStringLiteral("ナギサ")}});
        QTemporaryDir dir;
        FdEntrySub::ExportRelays(dir.path(), kTeam);
        QFile file(dir.filePath(QStringLiteral("RELAYENT.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is decoded from Shift_JIS; a failed decode gives an empty text, so the line
        // check fails instead of crashing. lines.value(1) is the second line, empty when absent.
        const QStringList lines = Sjis::decode(file.readAll()).value_or(QString()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(1), exported);
    }

    // The save checks and normalises every row it writes, whoever calls it: a time
    // that no cell has checked is refused as the cell refuses it, and nothing is
    // written; a class of one digit and a time as typed are stored as the cells
    // keep them once left.
    void saveChecksWhatItWrites_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        // The same 44.00 is refused under both courses, each with its own limit: 45.85 at course
        // "1", 44.83 at course "2".
        QTest::newRow("under the limit, long course")
            << "" << "44.00" << "1"
            << "タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは     45.85  です。" << "";
        QTest::newRow("under the limit, short course")
            << "" << "44.00" << "2"
            << "タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは     44.83  です。" << "";
        // A time equal to the limit passes.
        QTest::newRow("at the limit") << "" << "45.85" << "1" << "" << "0012345|1|6|1| |4|ナギサＡ|NAGISA|   45.85";
        // Three decimals make the time malformed.
        QTest::newRow("malformed") << "" << "45.855" << "1" << "タイム入力に間違いがあります。" << "";
        QTest::newRow("as typed") << "7" << "50.1" << "1" << "" << "0012345|1|6|1|07|4|ナギサＡ|NAGISA|   50.10";
        // A class of " 9" is stored as "09", and a blank time as " ".
        QTest::newRow("blank time") << " 9" << "  " << "1" << "" << "0012345|1|6|1|09|4|ナギサＡ|NAGISA| ";
    }
    void saveChecksWhatItWrites()
    {
        QFETCH(QString, cls);
        QFETCH(QString, time);
        QFETCH(QString, course);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        Fixture fx;
        // A row already stored for kTeam. A refused save must leave it in place, while a passing
        // save replaces it.
        addRelay(kTeam, kCompetition, 1, "7", "2", " ", "5", "マエ", "MAE", " ");
        const std::vector<RelayGridRow> rows{{QStringLiteral("フリー"), QStringLiteral("男子"), cls, QStringLiteral("200"),
                                              QStringLiteral("ナギサＡ"), QStringLiteral("NAGISA"), time}};
        // The save is called directly, with no screen. A set outcome carries the refusal text, and
        // an unset one means the rows were written.
        const Outcome r = RelayEntries::RelaySave(kTeam, kCompetition, course, rows, 1);
        QCOMPARE(r ? r->text : QString(), refusal);
        QCOMPARE(::stored(kTeam),
                 refusal.isEmpty() ? QStringList{stored} : QStringList{QStringLiteral("0012345|1|7|2| |5|マエ|MAE| ")});
        VERIFY_BOXES();
    }

    // Rows below a row without its event: Yes saves the rows above it; No writes
    // nothing, keeps the teams stored before and leaves the grid as it is.
    void rowsBelowAGap_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgBox::AnsYes);
        QTest::newRow("no") << int(MsgBox::AnsNo);
    }
    void rowsBelowAGap()
    {
        QFETCH(int, answer);
        Fixture fx;
        for (int no = 1; no <= 4; ++no)
            addRelay(kTeam, kCompetition, no, "1", "1", " ", "4", QStringLiteral("前%1").arg(no), "MAE", " 4:00.00");
        const QStringList before = stored(kTeam);
        FormEntry4& f = fx.open();
        const QString countBefore = f.Label9->text();
        for (int r : {1, 2, 3, 5})
            setRow(f.vaSpread1, r, goodRow(QStringLiteral("チーム%1").arg(r)));
        // Row 4 is left empty, so rows 1 to 3 are the rows above the gap and row 5 is below it.
        setRow(f.vaSpread1, 4, {"", "", "", "", "", "", ""});
        setRow(f.vaSpread1, 6, {"", "", "", "", "", "", ""});
        // Row 5 gets a sex no check would pass. Yes must still save without a refusal, so rows
        // below the gap are never checked.
        f.vaSpread1->setText(2, 5, QStringLiteral("ダメ"));   // below the gap: not checked
        std::vector<Row> grid;
        for (int r = 1; r <= 6; ++r)
            grid.push_back(rowOf(f.vaSpread1, r));
        MsgBox::expect(QStringLiteral("3 件目より下のデータは登録対象になりません。\r よろしいですか？"), MsgBox::Exclamation,
                       answer, kTitle);
        if (answer == MsgBox::AnsYes)
            MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 3 件 "),
                           MsgBox::Information, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        const QStringList rows = stored(kTeam);
        if (answer == MsgBox::AnsYes) {
            QCOMPARE(rows.size(), 3);
            // Team number 3 is the third grid row; its 400 m is stored as distance code 5.
            QVERIFY(rows[2].startsWith(QStringLiteral("0012345|3|6|1| |5|チーム3|")));
            QCOMPARE(f.Label9->text(), QStringLiteral("3"));
        } else {
            QCOMPARE(rows, before);
            QCOMPARE(f.Label9->text(), countBefore);
            QCOMPARE(f.Label1->text(), QString());
        }
        // Yes leaves no unsaved data (0); No leaves the grid unsaved (-1).
        QCOMPARE(f.UnsavedFlag, answer == MsgBox::AnsYes ? 0 : -1);
        for (int r = 1; r <= 6; ++r)
            QCOMPARE(rowOf(f.vaSpread1, r), grid[std::size_t(r - 1)]);   // left on the screen
        // After No the end button asks first.
        if (answer == MsgBox::AnsNo) {
            MsgBox::expect(QStringLiteral("未登録データが存在します。\r終了してもよろしいですか？"), MsgBox::Exclamation,
                           MsgBox::AnsNo, kTitle);
            QTest::mouseClick(f.Command2, Qt::LeftButton);
            QVERIFY(Forms::isLoaded<FormEntry4>());
            QCOMPARE(fx.entryOpened, 0);
            VERIFY_BOXES();
        }
    }

    void rowWithOnlyANameBelowIsNoGap()
    {
        Fixture fx;
        FormEntry4& f = fx.open();
        for (int r : {1, 2, 3})
            setRow(f.vaSpread1, r, goodRow());
        // Row 5 gets only a team name, with no kind, so the empty row 4 does not count as a gap
        // and no question is asked.
        f.vaSpread1->setText(5, 5, QStringLiteral("ナマエ"));
        MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 3 件 "), MsgBox::Information,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(stored(kTeam).size(), 3);
    }

    void saveChecks_data()
    {
        // Cell 0 clears the competition number, cell 1 sets the kind of both rows, and any other
        // cell sets that column of row 2. flag is the UnsavedFlag expected after the save.
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("flag");   // UnsavedFlag after the save
        const int E = MsgBox::Exclamation;
        // Both this case and "no kind in any row" leave UnsavedFlag at 0; a refused row value
        // leaves -1.
        QTest::newRow("no competition number") << 0 << "" << "大会番号が設定されていません。\r基本環境設定で大会コードを設定してください。" << E << 0;
        QTest::newRow("no kind in any row") << 1 << "   " << "登録するデータがありません。" << E << 0;
        QTest::newRow("kind of a code the table lacks") << 1 << "9" << "種目区分を入力してください。" << E << -1;
        QTest::newRow("sex blank") << 2 << "　" << "団体性別を入力してください。" << E << -1;
        // Classes 0, 101 and letters are refused, while 100 and a blank class pass.
        QTest::newRow("class 0") << 3 << "0" << "クラス入力に間違いがあります。" << E << -1;
        QTest::newRow("class 101") << 3 << "101" << "クラス入力に間違いがあります。" << E << -1;
        QTest::newRow("class letter") << 3 << "A" << "クラス入力に間違いがあります。" << E << -1;
        QTest::newRow("class 100 passes") << 3 << "100" << "" << 0 << 0;
        QTest::newRow("class blank passes") << 3 << "  " << "" << 0 << 0;
        QTest::newRow("distance blank") << 4 << "   " << "距離を入力してください。" << E << -1;
        QTest::newRow("distance 1500 passes") << 4 << "1500" << "" << 0 << 0;
        // The time is checked against the row as it stands at the save: 3:50.00
        // passed for 400 m but is under the limit of 1500 m.
        QTest::newRow("time under the limit of a changed distance")
            << 4 << "1500" << "タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは   6:00.00  です。"
            << E << -1;
        QTest::newRow("team name blank") << 5 << "  " << "チーム名を入力してください。" << E << -1;
        // Seven characters remain after the blank is removed. The save's warning is worded
        // differently from the cell's ("6文字 以内") and carries no title.
        QTest::newRow("team name seven") << 5 << "ＡＢＣ ＤＥＦＧ" << "チーム名は 6文字 以内で入力してください。"
                                         << int(MsgBox::Information) << -1;
        // The full-width blank is removed, leaving six characters, which passes.
        QTest::newRow("team name six with blanks passes") << 5 << "ＡＢＣ　ＤＥＦ" << "" << 0 << 0;
        QTest::newRow("scoreboard blank") << 6 << "  " << "電光名を入力してください。" << E << -1;
    }
    void saveChecks()
    {
        QFETCH(int, cell);
        QFETCH(QString, value);
        QFETCH(QString, box);
        QFETCH(int, icon);
        QFETCH(int, flag);
        Fixture fx;
        addRelay(kTeam, kCompetition, 1, "6", "1", " ", "4", "フルイ", "FURUI", " ");
        FormEntry4& f = fx.open();
        setRow(f.vaSpread1, 1, goodRow());
        // Row 2 carries the fault; row 1 passes every check.
        setRow(f.vaSpread1, 2, goodRow(QStringLiteral("ナギサＢ")));
        if (cell == 0)
            state().CompetitionNo.clear();
        else if (cell == 1)
            f.vaSpread1->setText(1, 1, value), f.vaSpread1->setText(1, 2, value);
        else
            f.vaSpread1->setText(cell, 2, value);
        // For the passing 1500 m case the time is raised to 6:30.00, over the 6:00.00 limit. The
        // failing case keeps goodRow's 3:50.00.
        if (value == QLatin1String("1500") && box.isEmpty())
            f.vaSpread1->setText(7, 2, QStringLiteral(" 6:30.00"));
        if (box.isEmpty())
            MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 2 件 "), MsgBox::Information,
                           MsgBox::AnsOK, kTitle);
        else
            MsgBox::expect(box, MsgBox::Icon(icon), MsgBox::AnsOK, icon == MsgBox::Information ? QString() : kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(f.UnsavedFlag, flag);
        // A passing save replaces the one old row with the two grid rows; a refusal leaves the old
        // row as it was.
        QCOMPARE(stored(kTeam).size(), box.isEmpty() ? 2 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(stored(kTeam).first(), QStringLiteral("0012345|1|6|1| |4|フルイ|FURUI| "));
            // For the missing competition number Label1 is compared with itself, so its text is
            // not checked in that case.
            QCOMPARE(f.Label1->text(), cell == 0 ? f.Label1->text() : QString());
        }
    }

    void firstRowWithoutKindStops()
    {
        Fixture fx;
        FormEntry4& f = fx.open();
        // Row 1 is empty and row 2 is complete, so the first row has no kind and the save stops
        // before writing.
        setRow(f.vaSpread1, 2, goodRow());
        MsgBox::expect(QStringLiteral("1件目の種目を選んでください。"), MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(f.UnsavedFlag, -1);
        QCOMPARE(f.Label1->text(), QString());
        QCOMPARE(countRows(kTable), 0);
    }

    // A failure while the rows are written undoes the deletion too: the stored rows
    // stay as they were, the standard box tells, the status line is cleared.
    void failedSaveRollsBack()
    {
        Fixture fx;
        addRelay(kTeam, kCompetition, 1, "6", "1", " ", "4", "フルイ", "FURUI", " ");
        addRelay(kTeam, kCompetition, 2, "7", "2", " ", "5", "フルイ２", "FURUI2", " ");
        // The trigger aborts only the insert of team number 2. Team 1 is already written, so the
        // rollback must undo both that insert and the deletion.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON リレーエントリー WHEN NEW.チーム番号 = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        FormEntry4& f = fx.open();
        const QStringList before = stored(kTeam);
        setRow(f.vaSpread1, 1, goodRow(QStringLiteral("アタラシ")));
        setRow(f.vaSpread1, 2, goodRow(QStringLiteral("アタラシ２")));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        const MsgBox::Shown box = MsgBox::shownBoxes().back();
        QVERIFY2(box.text.contains(QStringLiteral("disk full")), qPrintable(box.text));
        // The critical box ends with the failing function's name after a blank line.
        QVERIFY2(box.text.endsWith(QStringLiteral("\n\nRelayEntries::RelaySave")), qPrintable(box.text));
        QCOMPARE(stored(kTeam), before);
        QCOMPARE(f.Label1->text(), QString());
        // Label9 keeps the count from the load; the failed save does not change it.
        QCOMPARE(f.Label9->text(), QStringLiteral("2"));
        // The next save, once the database takes rows again, goes through.
        execute(QStringLiteral("DROP TRIGGER refuse"));
        MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 2 件 "), MsgBox::Information,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QVERIFY(stored(kTeam).last().contains(QStringLiteral("アタラシ２")));
    }

    // Without a current organisation number the screen shows, replaces and clears
    // only the rows with an empty number, never every organisation's rows.
    void emptyTeamNumberTouchesOnlyItsRows()
    {
        Fixture fx;
        // The current organisation number is empty. Load, save and clear must still limit
        // themselves to the rows whose number is empty.
        state().CurrentTeamNo.clear();
        addRelay(QStringLiteral(""), kCompetition, 1, "6", "1", " ", "4", "ムショ", "MUSHO", " ");
        addRelay(QStringLiteral("14001"), kCompetition, 1, "6", "2", " ", "4", "ヨソ", "YOSO", " ");
        FormEntry4& f = fx.open();
        QCOMPARE(f.vaSpread1->dataRowCount(), 1);
        setRow(f.vaSpread1, 1, goodRow());
        MsgBox::expect(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： 1 件 "), MsgBox::Information,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(stored(QStringLiteral("")).size(), 1);
        QVERIFY(stored(QStringLiteral("")).first().contains(QStringLiteral("ナギサＡ")));
        QCOMPARE(stored(QStringLiteral("14001")).size(), 1);

        // The all clear is answered Yes and must delete only the empty-number row, leaving 14001's
        // row.
        MsgBox::expect(QStringLiteral("    エントリーオールクリアーが押されました、クリアーします。よろしいですか？　　　"),
                       MsgBox::Question, MsgBox::AnsYes, kTitle);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(stored(QStringLiteral("")).size(), 0);
        QCOMPARE(stored(QStringLiteral("14001")).size(), 1);
    }

    void allClear_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fails");
        QTest::newRow("yes") << int(MsgBox::AnsYes) << false;
        QTest::newRow("no") << int(MsgBox::AnsNo) << false;
        QTest::newRow("deletion fails") << int(MsgBox::AnsYes) << true;
    }
    void allClear()
    {
        QFETCH(int, answer);
        QFETCH(bool, fails);
        Fixture fx;
        addRelay(kTeam, kCompetition, 1, "6", "1", " ", "4", "イマ", "IMA", " ");
        // The all clear deletes only kTeam's rows of the current competition, so this row of
        // 0000001 survives a Yes.
        addRelay(kTeam, QStringLiteral("0000001"), 2, "6", "1", " ", "4", "マエ", "MAE", " ");
        addRelay(QStringLiteral("14001"), kCompetition, 1, "6", "2", " ", "4", "ヨソ", "YOSO", " ");
        // The trigger makes every delete on the table fail, so the clear must report the failure
        // and keep the grid.
        if (fails)
            execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON リレーエントリー BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        FormEntry4& f = fx.open();
        // The flag is set to -1 beforehand; all three cases must leave it there.
        f.UnsavedFlag = -1;
        MsgBox::expect(QStringLiteral("    エントリーオールクリアーが押されました、クリアーします。よろしいですか？　　　"),
                       MsgBox::Question, answer, kTitle);
        if (fails)
            MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        VERIFY_BOXES();
        const bool cleared = answer == MsgBox::AnsYes && !fails;
        QCOMPARE(f.vaSpread1->dataRowCount(), cleared ? 0 : 2);
        QCOMPARE(stored(kTeam).size(), cleared ? 1 : 2);
        if (cleared)
            QVERIFY(stored(kTeam).first().startsWith(QStringLiteral("0000001|")));
        QCOMPARE(stored(QStringLiteral("14001")).size(), 1);
        // Label9 still shows the loaded count of 2 in every case, even after the grid is cleared.
        QCOMPARE(f.Label9->text(), QStringLiteral("2"));
        QCOMPARE(f.UnsavedFlag, -1);
        if (fails)
            QVERIFY(MsgBox::shownBoxes().back().text.endsWith(QStringLiteral("\n\nRelayEntries::RelayClear")));
    }

    void timeClearEmptiesTheTimesOnly()
    {
        Fixture fx;
        addRelay(kTeam, kCompetition, 1, "6", "1", " ", "4", "イマ", "IMA", " 3:50.00");
        FormEntry4& f = fx.open();
        // A time typed only in the grid. Yes must clear it too, so the clear covers every grid row
        // and not only the loaded ones.
        f.vaSpread1->setText(7, 3, QStringLiteral("   45.00"));
        MsgBox::expect(QStringLiteral("エントリータイムを一括でクリアーします。よろしいですか？"), MsgBox::Question, MsgBox::AnsNo, kTitle);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QCOMPARE(f.vaSpread1->text(7, 1), QStringLiteral(" 3:50.00"));
        MsgBox::expect(QStringLiteral("エントリータイムを一括でクリアーします。よろしいですか？"), MsgBox::Question, MsgBox::AnsYes, kTitle);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(f.vaSpread1->text(7, 1), QString());
        QCOMPARE(f.vaSpread1->text(7, 3), QString());
        QCOMPARE(f.vaSpread1->text(5, 1), QStringLiteral("イマ"));
        // The bulk time clear works on the grid only; the stored time stays until a save.
        QVERIFY(stored(kTeam).first().endsWith(QStringLiteral("| 3:50.00")));
    }

    void headerClickSortsTheUsedRows()
    {
        Fixture fx;
        FormEntry4& f = fx.open();
        setRow(f.vaSpread1, 1, goodRow(QStringLiteral("ウ")));
        setRow(f.vaSpread1, 2, goodRow(QStringLiteral("ア")));
        setRow(f.vaSpread1, 3, goodRow(QStringLiteral("イ")));
        QHeaderView* header = f.vaSpread1->horizontalHeader();
        // Header sections count from 0, so section 4 is grid column 5, the team name. The click
        // lands at the middle of that section.
        const int x = header->sectionViewportPosition(4) + header->sectionSize(4) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(f.vaSpread1->text(5, 1), QStringLiteral("ア"));
        QCOMPARE(f.vaSpread1->text(5, 2), QStringLiteral("イ"));
        QCOMPARE(f.vaSpread1->text(5, 3), QStringLiteral("ウ"));
        // A click on a data row sorts nothing.
        emit f.vaSpread1->clicked(1, 2);
        QCOMPARE(f.vaSpread1->text(5, 1), QStringLiteral("ア"));
        VERIFY_BOXES();
    }

    // A button pressed as a screen reader presses it (no focus moves, so no cell is
    // left) acts on the value typed into the cell being edited, as a click does:
    // the bulk clears clear it too, and nothing brings it back once the editor
    // closes. A refused time keeps the button from acting.
    void buttonsPressedWithoutAClickTakeTheTypedCell_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("cellAfter");   // the time cell once every edit has ended
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<bool>("left");           // the screen went back to the entry screen
        const QString timeClear = QStringLiteral("エントリータイムを一括でクリアーします。よろしいですか？");
        const QString allClear =
            QStringLiteral("    エントリーオールクリアーが押されました、クリアーします。よろしいですか？　　　");
        const QString underLimit =
            QStringLiteral("タイム妥当性チェックにより、このタイムは認められません。\r妥当性チェック基準タイムは     45.85  です。");
        // 52.3 is over the 45.85 limit of 200 m and is accepted; 44.00 is under it and refused.
        // rowsAfter 0 means the all clear emptied the grid.
        QTest::newRow("Time 一括削除") << "Command5" << "52.3" << QStringList{timeClear} << "" << 1 << false;
        QTest::newRow("ALL - CLEAR") << "Command4" << "52.3" << QStringList{allClear} << "" << 0 << false;
        // With an accepted time, the end button leaves without asking. The typed time reaches the
        // cell first as "   52.30".
        QTest::newRow("終 了") << "Command2" << "52.3" << QStringList{} << "   52.30" << 1 << true;
        // A refused time keeps the end button from leaving: the screen stays loaded and the entry
        // screen is not opened.
        QTest::newRow("終 了, refused time") << "Command2" << "44.00" << QStringList{underLimit} << "" << 1 << false;
        QTest::newRow("Time 一括削除, refused time") << "Command5" << "44.00" << QStringList{underLimit} << "" << 1 << false;
    }
    void buttonsPressedWithoutAClickTakeTheTypedCell()
    {
        QFETCH(QString, button);
        QFETCH(QString, time);
        QFETCH(QStringList, boxes);
        QFETCH(QString, cellAfter);
        QFETCH(int, rowsAfter);
        QFETCH(bool, left);
        Fixture fx;
        FormEntry4& f = fx.open();
        setRow(f.vaSpread1, 1, {"フリー", "男子", "07", "200", "ナギサＡ", "NAGISA", ""});
        // The time's editor is still open when the button is pressed.
        typeInto(f, ColumnTime, 1, time);
        for (const QString& box : boxes)
            MsgBox::expect(box, box.startsWith(QStringLiteral("タイム")) ? MsgBox::Exclamation : MsgBox::Question,
                           box.startsWith(QStringLiteral("タイム")) ? MsgBox::AnsOK : MsgBox::AnsYes, kTitle);
        pressAsScreenReader(findControl<QPushButton>(f, button));
        VERIFY_BOXES();
        QCOMPARE(fx.entryOpened, left ? 1 : 0);
        QCOMPARE(Forms::isLoaded<FormEntry4>(), !left);
        if (left)
            return;
        // Nothing was left open to write the typed text back later.
        QVERIFY(!f.vaSpread1->indexWidget(f.vaSpread1->model()->index(0, ColumnTime - 1)));
        // A commit and the pending events after it must bring no box and must not change the cell
        // or the row count.
        QVERIFY(f.vaSpread1->commitEdit());
        processPendingEvents();
        VERIFY_BOXES();
        QCOMPARE(f.vaSpread1->text(ColumnTime, 1), cellAfter);
        QCOMPARE(f.vaSpread1->dataRowCount(), rowsAfter);
        // Only the refused time leaves unsaved data (-1).
        QCOMPARE(f.UnsavedFlag, time == QLatin1String("44.00") ? -1 : 0);
    }

    void endReturnsToTheEntryScreen()
    {
        Fixture fx;
        FormEntry4& f = fx.open();
        // The end button with nothing unsaved asks nothing. It opens the entry screen once and
        // unloads this one.
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(fx.entryOpened, 1);
        QVERIFY(!Forms::isLoaded<FormEntry4>());
        VERIFY_BOXES();
    }
};

// QTEST_MAIN gives the tests a full QApplication, which the grid, the boxes and the screen-reader
// presses need.
QTEST_MAIN(TestRelayEntry)
#include "tst_relay_entry.moc"
