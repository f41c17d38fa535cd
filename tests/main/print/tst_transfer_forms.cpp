// The transfer application (its grid rows and its form) and the blank transfer
// application, on the recording canvas.
#include "AppError.h"
#include "BlankTransferApplication.h"
#include "MsgBox.h"
#include "PrintFixture.h"
#include "PrintSelect.h"
#include "TransferApplication.h"

#include <QtTest>

using namespace PrintFixture;

namespace {

// The organisation most tests make current; addTransferred always files its athletes under it, so
// any athlete of another organisation has to be added with addSwimmer directly.
const QString kTeam = QStringLiteral("13001");
// The fixed failure text in the result box when the athlete is not found or the printer fails.
// Those boxes have no icon and an empty title, unlike the "KAIRON/Win" Information box of a
// finished print.
const QString kFailed = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。");

// The rows of the transfer form: lines 9 to 47 at 9 points after eight lines
// (three in the printer's 12 points, five at 12), then 12 points again.
double formRow(int line) { return line <= 47 ? 8 + (line - 9) * 0.75 : 37.25 + (line - 48); }

// An organisation whose contact groups each name their own person.
void addTeamWithContacts(const QString& no, const QVariant& responsible)
{
    // responsible is a QVariant so that data rows can give 連絡責任 as a string, an empty string or an
    // invalid QVariant with no value at all.
    QVariantMap f{{QStringLiteral("連絡責任"), responsible}};
    // One set of contact fields for each of the six groups, in the order of the 連絡責任 codes the
    // tests use: 0 競, 1 飛, 2 水, 3 シ, 4 日, 5 オ. Field names are built from the group's prefix, such
    // as 競連絡者.
    for (const char* g : {"競", "飛", "水", "シ", "日", "オ"}) {
        const QString p = QString::fromUtf8(g);
        // Every value starts with its group's prefix, so a printed line shows which group was
        // picked. For example, 連絡責任 "2" prints 水担当, 水-tel and 水上.
        f[p + QStringLiteral("連絡者")] = p + QStringLiteral("担当");
        f[p + QStringLiteral("連絡電話")] = p + QStringLiteral("-tel");
        f[p + QStringLiteral("連絡郵便")] = p + QStringLiteral("-101");
        f[p + QStringLiteral("連絡住所上")] = p + QStringLiteral("上");
        f[p + QStringLiteral("連絡住所下")] = p + QStringLiteral("下");
        f[p + QStringLiteral("連絡EMID")] = p + QStringLiteral("@mail");
    }
    addTeam(no, f);
}

// Returns the sequence number addSwimmer gives back. Tests pass it as text to
// PrintTransferApplication to pick the athlete.
qint64 addTransferred(int n, const QVariantMap& fields = {})
{
    // The athlete is marked as transferred first. The loop below copies the caller's fields over
    // it, so a caller can still override 異動済み itself.
    QVariantMap f{{QStringLiteral("異動済み"), QStringLiteral("1")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key()] = it.value();
    return addSwimmer(kTeam, n, f);
}

} // namespace

// The tests are run by QtTest, which calls each private slot in the order it is declared. Each
// *_data slot feeds one run of its test per newRow.
class TestTransferForms : public QObject {
    Q_OBJECT

private slots:
    // The grid: only the athletes marked as transferred out, with the coded
    // columns as words.
    void gridRows()
    {
        PrintFolder folder;
        addTeam(kTeam);
        addTransferred(1, {{QStringLiteral("主副登録"), QStringLiteral("2")}, {QStringLiteral("選手種目"), QStringLiteral("1 1   ")},
                           {QStringLiteral("選手学種"), QStringLiteral("3")}, {QStringLiteral("男女性別"), QStringLiteral("2")}});
        // 異動済み "0" keeps athlete 2 out of the grid.
        addSwimmer(kTeam, 2, {{QStringLiteral("異動済み"), QStringLiteral("0")}});
        const qint64 third = addTransferred(3, {{QStringLiteral("選手種目"), null()}, {QStringLiteral("男女性別"), QStringLiteral("9")}});
        // A transferred athlete of 13002. It must be missing while kTeam is current and present
        // once the number is cleared.
        addSwimmer(QStringLiteral("13002"), 4, {{QStringLiteral("異動済み"), QStringLiteral("1")}});
        // Only the number is set, not makeCurrent. TransferredSwimmers takes the number as its
        // only argument.
        state().CurrentTeamNo = kTeam;
        const auto rows = TransferApplication::TransferredSwimmers(state().CurrentTeamNo);
        // Athletes 1 and 3 only, in the order they were added.
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].name, QStringLiteral("選手00001"));
        QCOMPARE(rows[0].sex, QStringLiteral("女子"));
        QCOMPARE(rows[0].category, QStringLiteral("高校"));
        // 主副登録 code 2 reads 副 and sets the sub flag. Athlete 3 sets no 主副登録 and reads 主 with sub
        // false.
        QCOMPARE(rows[0].mainSub, QStringLiteral("副"));
        // Each '1' in the six-place code gives its group's letter plus a blank, and a blank place
        // gives nothing. "1 1   " traces to 競, skip, 水, skip, skip, skip, so the result is "競 水 ".
        QCOMPARE(rows[0].disciplines, QStringLiteral("競 水 "));
        QVERIFY(rows[0].sub);
        QCOMPARE(rows[1].mainSub, QStringLiteral("主"));
        QVERIFY(!rows[1].sub);
        // Sex code 9 has no word and prints empty. A Null 選手種目 also gives empty disciplines.
        QCOMPARE(rows[1].sex, QString());
        QCOMPARE(rows[1].disciplines, QString());
        // seqNo is the number addSwimmer returned for athlete 3, as decimal text.
        QCOMPARE(rows[1].seqNo, QString::number(third));
        state().CurrentTeamNo.clear();
        // With an empty number the grid takes transferred athletes of every organisation: athletes
        // 1 and 3 of kTeam and athlete 4 of 13002, which makes 3.
        QCOMPARE(TransferApplication::TransferredSwimmers(state().CurrentTeamNo).size(), size_t(3));
    }

    // The codes at the edges of each table. Category 6 and main/sub 3 still have words, while 7
    // and 4 give the empty string.
    void words_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("category 0") << "category" << "0" << "幼児";
        QTest::newRow("category 6") << "category" << "6" << "高専";
        QTest::newRow("category 7") << "category" << "7" << "";
        QTest::newRow("main/sub 3") << "mainSub" << "3" << "外";
        QTest::newRow("main/sub 4") << "mainSub" << "4" << "";
        QTest::newRow("disciplines: 競泳 only") << "disciplines" << "1     " << "競 ";
        QTest::newRow("disciplines: all") << "disciplines" << "111111" << "競 飛 水 シ 日 オ ";
    }
    void words()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, word);
        // Picks the helper by kind; any kind other than category or mainSub goes to
        // disciplineLetters.
        const QString w = kind == QLatin1String("category") ? TransferApplication::categoryWord(code)
                          : kind == QLatin1String("mainSub") ? TransferApplication::mainSubWord(code)
                                                             : TransferApplication::disciplineLetters(code);
        QCOMPARE(w, word);
    }

    // The form of one athlete: the organisation's persons, the responsible
    // contact, the athlete's lines and the seal box at their rows.
    void transferForm()
    {
        PrintFolder folder;
        // 連絡責任 "2" chooses the 水 group, so every responsible-contact line expected below carries
        // the 水 prefix.
        addTeamWithContacts(kTeam, QStringLiteral("2"));
        // A first transferred athlete is added so that the form has to find athlete 2 by its name
        // and sequence number, not take the first row.
        addTransferred(1);
        const qint64 seq = addTransferred(2, {{QStringLiteral("氏名漢字"), QStringLiteral("渚　花子")},
                                              {QStringLiteral("生年月日"), QStringLiteral("1990/04/01")},
                                              {QStringLiteral("男女性別"), QStringLiteral("2")},
                                              {QStringLiteral("自宅電話"), QStringLiteral("03-5555-6666")},
                                              {QStringLiteral("選手携帯"), null()}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        // The name and sequence number must both match an athlete of the current organisation, as
        // swimmerNotFound shows.
        const auto result = TransferApplication::PrintTransferApplication(QStringLiteral("渚　花子"), QString::number(seq), PrintSelect::ReportTeamFromState(), c);
        // The leading blank is part of the expected text.
        QCOMPARE(result.box.text, QStringLiteral(" 期中異動願いの印刷を終了しました。"));
        QCOMPARE(result.box.icon, MsgBox::Information);
        QCOMPARE(result.box.title, QStringLiteral("KAIRON/Win"));
        QVERIFY(ended(c));

        // Form lines map to rows through formRow. formRow(12) = 8 + 3 × 0.75 = 10.25, and
        // formRow(49) = 37.25 + 1 = 38.25.
        const std::pair<double, QString> lines[] = {
            {3, sp(20) + QStringLiteral("    * * * * *   年 度 ・ 期 中 異 動 願   * * * * *    ")},
            {4, sp(80) + QStringLiteral("2024/06/15")},
            {7, sp(12) + QStringLiteral(" ＿＿＿＿＿＿＿＿＿＿＿＿ 御中")},
            {formRow(12), sp(12) + QStringLiteral(" 登録団体名(NO) : ナギサＳＣ (13001)")},
            {formRow(17), sp(9) + QStringLiteral("  登録団体代表者名 : 海野太郎")},
            {formRow(22), sp(30) + QStringLiteral("東京都千代田区1-1")},
            {formRow(26), sp(9) + QStringLiteral("          広報者名 : 波田花子")},
            {formRow(35), sp(9) + QStringLiteral("        連絡責任者 : 水担当")},
            {formRow(37), sp(9) + QStringLiteral("        　電話番号 : 水-tel")},
            {formRow(41), sp(30) + QStringLiteral("水上")},
            {formRow(44), sp(9) + QStringLiteral("     Emailアドレス : 水@mail")},
            {formRow(47), sp(2) + QString(122, QLatin1Char('-'))},
            {formRow(49), sp(9) + QStringLiteral("( 異動者 )　　　　　1・ 年度　　2・期中 ")},
            {formRow(52), sp(9) + QStringLiteral("          　　氏名 : 渚　花子")},
            {formRow(54), sp(9) + QStringLiteral("          生年月日 : 1990 年 04 月 01 日 ")},
            {formRow(56), sp(9) + QStringLiteral("          　　性別 : 女子")},
            {formRow(58), sp(9) + QStringLiteral("          電話番号 : 03-5555-6666")},
            {formRow(60), sp(9) + QStringLiteral("          携帯電話 : ")},
        };
        for (const auto& [row, text] : lines)
            QCOMPARE(c.textAt(row, 0), text);
        // The athlete's lines print at 12 points and the organisation's lines at 9.
        QCOMPARE(c.linesAt(formRow(52)).front().fontSize, 12.0);
        QCOMPARE(c.linesAt(formRow(17)).front().fontSize, 9.0);
        // The seal box uses plain row numbers. It starts at column 45 on row 57 and closes on row
        // 64, holding the short name at column 47 and the number at column 56.
        QCOMPARE(c.textAt(57, 45), QStringLiteral("+-------------------------------------------+"));
        QCOMPARE(c.textAt(58, 45), QStringLiteral("|    登録団体名       |  代表者  |  担当者  |"));
        QCOMPARE(c.textAt(61, 47), QStringLiteral("ナギサＳＣ"));
        QCOMPARE(c.textAt(63, 56), QStringLiteral("( 13001 )"));
        QCOMPARE(c.textAt(64, 45), QStringLiteral("+-------------------------------------------+"));
        // The page ends with one blank at row 66, column 1.
        QCOMPARE(c.textAt(66, 1), sp(1));
    }

    // The responsible contact by 連絡責任; none chosen: labels with nothing after
    // them and address lines of one blank.
    void responsibleContact_data()
    {
        QTest::addColumn<QVariant>("responsible");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("upper");
        // Codes 0 to 5 pick the matching group. A code out of that range, an empty or missing
        // value, text that is not a number, "2x" and a value too large for a double all choose
        // none.
        QTest::newRow("0 競泳") << QVariant(QStringLiteral("0")) << "競担当" << "競上";
        QTest::newRow("1 飛込") << QVariant(QStringLiteral("1")) << "飛担当" << "飛上";
        QTest::newRow("3 シンクロ") << QVariant(QStringLiteral("3")) << "シ担当" << "シ上";
        QTest::newRow("5 OWS") << QVariant(QStringLiteral("5")) << "オ担当" << "オ上";
        QTest::newRow("6: none") << QVariant(QStringLiteral("6")) << "" << " ";
        QTest::newRow("empty: none") << QVariant(QString()) << "" << " ";
        QTest::newRow("no value: none") << QVariant() << "" << " ";
        QTest::newRow("no number: none") << QVariant(QStringLiteral("x")) << "" << " ";
        QTest::newRow("a digit and a letter: none") << QVariant(QStringLiteral("2x")) << "" << " ";
        QTest::newRow("beyond a double: none") << QVariant(QStringLiteral("1e400")) << "" << " ";
        // Blanks around the digit still pick group 2.
        QTest::newRow("2 with blanks 水球") << QVariant(QStringLiteral(" 2 ")) << "水担当" << "水上";
    }
    void responsibleContact()
    {
        QFETCH(QVariant, responsible);
        QFETCH(QString, name);
        QFETCH(QString, upper);
        PrintFolder folder;
        addTeamWithContacts(kTeam, responsible);
        const qint64 seq = addTransferred(1);
        makeCurrent(kTeam);
        RecordingCanvas form;
        // The athlete's form and the blank form are both printed from the same organisation row,
        // so the same choice is checked on each.
        TransferApplication::PrintTransferApplication(QStringLiteral("選手00001"), QString::number(seq), PrintSelect::ReportTeamFromState(), form);
        QCOMPARE(form.textAt(formRow(35), 0), sp(9) + QStringLiteral("        連絡責任者 : ") + name);
        // With no group chosen, the upper address line prints as one blank after the 30-column
        // indent.
        QCOMPARE(form.textAt(formRow(41), 0), sp(30) + upper);

        RecordingCanvas blank;
        BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(state().CurrentTeamNo), PrintSelect::ReportTeamFromState(), blank);
        QCOMPARE(blank.textAt(21, 7), QStringLiteral("        連絡責任者 : ") + name);
        // The phone bracket holds the group's "-tel" value, or nothing between "Tel : " and " ]"
        // when no group is chosen.
        QCOMPARE(blank.textAt(21, 50), QStringLiteral("[ Tel : ") + (name.isEmpty() ? QString() : name.left(1) + QStringLiteral("-tel")) +
                                           QStringLiteral(" ]"));
    }

    // The athlete not found (an edited name, another organisation's athlete):
    // the failure box, nothing drawn.
    void swimmerNotFound()
    {
        PrintFolder folder;
        addTeam(kTeam);
        const qint64 seq = addTransferred(1);
        const qint64 other = addSwimmer(QStringLiteral("13002"), 2, {{QStringLiteral("異動済み"), QStringLiteral("1")}});
        makeCurrent(kTeam);
        // The first name is one character short of 選手00001 but uses its own sequence number. The
        // second is a real transferred athlete, but of 13002 while kTeam is current. Both fail the
        // same way.
        for (const auto& [name, s] : {std::pair{QStringLiteral("選手0000"), seq}, std::pair{QStringLiteral("選手00002"), other}}) {
            RecordingCanvas c;
            const auto result = TransferApplication::PrintTransferApplication(name, QString::number(s), PrintSelect::ReportTeamFromState(), c);
            QCOMPARE(result.box.text, kFailed);
            QCOMPARE(result.box.icon, MsgBox::NoIcon);
            QVERIFY(result.box.title.isEmpty());
            // The lookup fails before any drawing, so the canvas is never started.
            QVERIFY(!c.started());
        }
    }

    // The organisation number reaches every statement as a bound value: a number
    // holding a quote selects its own rows and nothing else.
    void teamNumberIsBound()
    {
        PrintFolder folder;
        // An organisation number that contains quotes.
        const QString odd = QStringLiteral("1' OR '1'='1");
        addTeamWithContacts(odd, QStringLiteral("0"));
        addTeam(kTeam);
        const qint64 seq = addSwimmer(odd, 1, {{QStringLiteral("異動済み"), QStringLiteral("1")}});
        // A transferred athlete of kTeam that the quoted number must not select.
        addSwimmer(kTeam, 2, {{QStringLiteral("異動済み"), QStringLiteral("1")}});
        makeCurrent(odd);
        // Only the quoted organisation's own athlete comes back.
        QCOMPARE(TransferApplication::TransferredSwimmers(state().CurrentTeamNo).size(), size_t(1));
        RecordingCanvas c;
        QVERIFY(TransferApplication::PrintTransferApplication(QStringLiteral("選手00001"), QString::number(seq), PrintSelect::ReportTeamFromState(), c).printed);
        // The contacts come from the quoted organisation's row, whose 連絡責任 "0" gives 競.
        QCOMPARE(c.textAt(formRow(35), 0), sp(9) + QStringLiteral("        連絡責任者 : 競担当"));
    }

    // The blank form: its lines and placed items, the persons of the row read and
    // the name and number of the loaded organisation.
    // A postal code left empty (the postal-code box's mask as the pages store it,
    // the empty text, blanks) prints as nothing on both transfer forms; a code
    // prints as stored.
    void emptyPostalCodePrintsEmpty_data()
    {
        // true prints the blank form, false the athlete's form; each of the four stored values
        // below runs on both.
        QTest::addColumn<bool>("blank");   // the blank form, else the athlete's form
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        for (const bool blank : {false, true}) {
            const QByteArray form = blank ? "blank form: " : "athlete's form: ";
            // The postal-code box's mask, empty text and blanks all print as nothing after the
            // label. A real code prints unchanged.
            QTest::newRow(form + "mask") << blank << QStringLiteral("___-____") << QString();
            QTest::newRow(form + "empty") << blank << QString() << QString();
            QTest::newRow(form + "blanks") << blank << QStringLiteral("        ") << QString();
            QTest::newRow(form + "a code") << blank << QStringLiteral("100-0001") << QStringLiteral("100-0001");
        }
    }
    void emptyPostalCodePrintsEmpty()
    {
        QFETCH(bool, blank);
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        PrintFolder folder;
        addTeam(kTeam, {{QStringLiteral("代表郵便"), stored}});
        const qint64 seq = addTransferred(1);
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = blank ? BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(kTeam),
                                                                    PrintSelect::ReportTeamFromState(), c)
                                  : TransferApplication::PrintTransferApplication(QStringLiteral("選手00001"), QString::number(seq),
                                                                                  PrintSelect::ReportTeamFromState(), c);
        QVERIFY(result.printed);
        // The representative's address line is at row 11.5 on the blank form and at formRow(21) =
        // 8 + 12 × 0.75 = 17 on the athlete's form.
        QCOMPARE(c.textAt(blank ? 11.5 : formRow(21), 0), sp(9) + QStringLiteral("  　　　　　　住所 : ") + printed);
    }

    void blankForm()
    {
        PrintFolder folder;
        // 13009 is added first, so it is the first row of the organisation table. Its 連絡責任 "3"
        // chooses the シ group.
        addTeamWithContacts(QStringLiteral("13009"), QStringLiteral("3"));
        addTeam(kTeam, {{QStringLiteral("代表住所上"), QString()}, {QStringLiteral("代表住所下"), null()}});
        // With no current number, ReadPersons reads the persons from that first row, 13009.
        state().CurrentTeamNo.clear();   // the first row of the table gives the persons
        // The heading and seal box take the short name and number from the state, so they show
        // 読込団体 (13001) even though the persons came from 13009.
        state().TeamShortName = QStringLiteral("読込団体");
        state().TeamNo = kTeam;
        RecordingCanvas c;
        const auto result = BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(state().CurrentTeamNo), PrintSelect::ReportTeamFromState(), c);
        QCOMPARE(result.box.text, QStringLiteral(" 期中異動願いの印刷を終了しました。"));
        QCOMPARE(result.box.title, QStringLiteral("KAIRON/Win"));
        QVERIFY(ended(c));
        const std::tuple<double, double, QString> cells[] = {
            {3, 0, sp(20) + QStringLiteral("    * * * * *   年 度 ・ 期 中 異 動 願 い   * * * * *    ")},
            {4, 0, sp(110) + QStringLiteral("06-15-2024")},
            {7, 0, sp(12) + QStringLiteral(" 登録団体名(NO) : 読込団体 (13001)")},
            {9.25, 0, sp(9) + QStringLiteral("( 登録団体 )")},
            {10, 7, QStringLiteral("  登録団体代表者名 : 海野太郎")},
            {10, 50, QStringLiteral("[ Tel : 03-1111-2222 ]")},
            {11.5, 0, sp(9) + QStringLiteral("  　　　　　　住所 : 100-0001")},
            {16, 7, QStringLiteral("          広報者名 : 波田花子")},
            {21, 7, QStringLiteral("        連絡責任者 : シ担当")},
            {21, 50, QStringLiteral("[ Tel : シ-tel ]")},
            {22.5, 0, sp(9) + QStringLiteral("          　　住所 : シ-101")},
            {24, 0, sp(30) + QStringLiteral("シ上")},
            {26.25, 0, sp(9) + QStringLiteral("     Emailアドレス : シ@mail")},
            {28.5, 0, sp(2) + QString(122, QLatin1Char('-'))},
            {30.75, 0, sp(9) + QStringLiteral("( 異動者 )")},
            {32.25, 0, sp(9) + QStringLiteral("          　　氏名 : ＿＿＿＿＿＿＿＿＿＿＿＿")},
            {50, 45, QStringLiteral("+-------------------------------------------+")},
            {54, 47, QStringLiteral("読込団体")},
            {56, 56, QStringLiteral("( 13001 )")},
            {57, 45, QStringLiteral("+-------------------------------------------+")},
            {59, 1, sp(1)},
        };
        // Each cell is compared by row and column. Lines with column 0 carry their indent as
        // leading blanks.
        for (const auto& [y, x, text] : cells)
            QCOMPARE(c.textAt(y, x), text);

        // The row of 13001 with empty address lines: one blank each.
        state().CurrentTeamNo = kTeam;
        // Reading kTeam's own row: an empty 代表住所上 and a Null 代表住所下 each print one blank after the
        // 30-column indent, at rows 12.25 and 13.
        RecordingCanvas second;
        BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(state().CurrentTeamNo), PrintSelect::ReportTeamFromState(), second);
        QCOMPARE(second.textAt(12.25, 0), sp(30) + sp(1));
        QCOMPARE(second.textAt(13, 0), sp(30) + sp(1));
    }

    // No organisation row is a database failure for the standard box; a printer
    // fault discards the page and gives the fixed text.
    void blankFormFailures()
    {
        PrintFolder folder;
        addTeam(kTeam);
        state().CurrentTeamNo = QStringLiteral("99999");
        // An unknown number makes ReadPersons throw AppError, so Print is never reached.
        QVERIFY_THROWS_EXCEPTION(AppError, BlankTransferApplication::ReadPersons(state().CurrentTeamNo));

        state().CurrentTeamNo = kTeam;
        RecordingCanvas c;
        // The canvas fails at its 20th line. Print then aborts the page and returns the fixed text
        // with no icon and no title.
        c.failAtLine(20);
        const auto result = BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(state().CurrentTeamNo), PrintSelect::ReportTeamFromState(), c);
        QCOMPARE(result.box.text, kFailed);
        QCOMPARE(result.box.icon, MsgBox::NoIcon);
        QVERIFY(result.box.title.isEmpty());
        QVERIFY(c.aborted());
    }
};

// QTEST_MAIN builds main for this class. The .moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTransferForms)
#include "tst_transfer_forms.moc"
