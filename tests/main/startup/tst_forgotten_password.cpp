/*
 * Tests the forgotten-password screen and its printed sheet. The screen's labels must show the
 * current organisation's stored values. The sheet must land each item at its row and column, and
 * pick the contact group from the responsible-discipline field. Printing from the screen asks a
 * question, prints, then reports completion, or aborts the job on failure. Each test builds its
 * database in a TestFolder and adds rows through addTeam or addFullTeam. drawSheet prints straight
 * onto a canvas the test owns, and RecordingOutput replaces the report factory so a job's drawing
 * can still be read after the report has destroyed its canvas.
 */
#include "AppError.h"
#include "Clock.h"
#include "ForgottenPasswordSheet.h"
#include "FormPSLST.h"
#include "Fonts.h"
#include "MsgBox.h"
#include "PainterCanvas.h"
#include "RecordingCanvas.h"
#include "ReportOutput.h"
#include "Settings.h"
#include "StartupFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Title expected on the question and completion boxes; the failure box in failureAbortsTheJob
// expects the shorter "KAIRON" instead.
const QString kTitle = QStringLiteral("KAIRON/Win");

// Builds the expected left padding, e.g. sp(9) gives nine blanks before the address captions.
QString sp(int n) { return Text::spaces(n); }

// An organisation with every field the sheet prints; the contact groups carry
// their group's letter so the chosen group can be told apart.
void addFullTeam(const QString& responsible, QVariantMap extra = {})
{
    // Keys are the organisation row's column names as addTeam takes them. The empty 広報住所下 is what
    // makes the sheet print its one-blank line at row 19 in sheetLayout.
    QVariantMap f{
        {QStringLiteral("略称"), QStringLiteral("渚ＳＣ")},
        {QStringLiteral("代表者"), QStringLiteral("海野太郎")},
        {QStringLiteral("代表電話"), QStringLiteral("03-1234-5678")},
        {QStringLiteral("代表郵便"), QStringLiteral("100-0001")},
        {QStringLiteral("代表住所上"), QStringLiteral("東京都千代田区")},
        {QStringLiteral("代表住所下"), QStringLiteral("渚町１－２")},
        {QStringLiteral("広報者"), QStringLiteral("波田花子")},
        {QStringLiteral("広報電話"), QStringLiteral("03-9999-0000")},
        {QStringLiteral("広報郵便"), QStringLiteral("100-0002")},
        {QStringLiteral("広報住所上"), QStringLiteral("東京都港区")},
        {QStringLiteral("広報住所下"), QString()},
        {QStringLiteral("連絡責任"), responsible},
        {QStringLiteral("機密保護"), QStringLiteral("KQWZ")},
        {QStringLiteral("使用日付"), QStringLiteral("2019/04/09")},
    };
    // Adds six contact fields for each group letter, each value prefixed with the letter: 水 gives
    // 水担当, 水-tel, 水-101 and so on. A printed value then names the group that was chosen.
    for (const QString& g : {QStringLiteral("競"), QStringLiteral("水"), QStringLiteral("飛"), QStringLiteral("シ"),
                             QStringLiteral("日"), QStringLiteral("オ")}) {
        f.insert(g + QStringLiteral("連絡者"), g + QStringLiteral("担当"));
        f.insert(g + QStringLiteral("連絡電話"), g + QStringLiteral("-tel"));
        f.insert(g + QStringLiteral("連絡郵便"), g + QStringLiteral("-101"));
        f.insert(g + QStringLiteral("連絡住所上"), g + QStringLiteral("住所上"));
        f.insert(g + QStringLiteral("連絡住所下"), g + QStringLiteral("住所下"));
        f.insert(g + QStringLiteral("連絡EMID"), g + QStringLiteral("@example.jp"));
    }
    // The extra fields are inserted after the defaults, so a key present in both takes the extra
    // value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f.insert(it.key(), it.value());
    // Every full team is number 12345; tests that print set TeamNo to the same number.
    addTeam(QStringLiteral("12345"), f);
}

// Hands every report a recording canvas and keeps what was drawn on it after
// the report has let it go.
struct RecordingOutput {
    // opened counts factory calls, one per report job started; stays 0 when the question is
    // answered No.
    int opened = 0;
    // When nonzero, it is handed to failAtLine on each new canvas, so the canvas fails at that
    // line number.
    int failAt = 0;
    // Copies taken from the canvas in its destructor; a later job overwrites the copies of an
    // earlier one.
    std::vector<RecordingCanvas::Event> events;
    std::vector<ReportCanvas::Line> lines;

    // Copies the canvas's recorded events and lines into its owner as it is destroyed, because the
    // report owns the canvas and drops it before the test can look. out must be set before
    // destruction; the factory sets it right after creating the canvas.
    struct Kept : RecordingCanvas {
        RecordingOutput* out = nullptr;
        ~Kept() override
        {
            out->events = events();
            out->lines = lines();
        }
    };

    RecordingOutput()
    {
        // The lambda captures this, so the RecordingOutput must outlive every job it serves. The
        // string argument is ignored; every job gets a fresh Kept.
        ReportOutput::setFactory([this](const QString&) {
            ++opened;
            auto c = std::make_unique<Kept>();
            c->out = this;
            if (failAt)
                c->failAtLine(failAt);
            return std::unique_ptr<ReportCanvas>(std::move(c));
        });
    }
    // Restores the default factory so later tests do not call into a destroyed object.
    ~RecordingOutput() { ReportOutput::resetFactory(); }
};

// The sheet drawn on a kept canvas (the report's own canvas dies with the handler).
std::unique_ptr<RecordingCanvas> drawSheet()
{
    // Prints with the TeamShortName and TeamNo held in state(); the caller owns the returned
    // canvas and can inspect it after printing.
    auto c = std::make_unique<RecordingCanvas>();
    PrintForgottenPasswordSheet(state().TeamShortName, state().TeamNo, *c);
    return c;
}

} // namespace

class TestForgottenPassword : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Fonts::installSubstitutions(); }

    void screenShowsTheStoredValues()
    {
        TestFolder folder;
        // Responsible "0" selects the 競 contact group; these screen checks do not read it.
        addFullTeam(QStringLiteral("0"));
        FormPSLST& f = openSheetScreen();
        // Reads Label3(i). Index 0 to 4 hold the short name, representative, phone, date used and
        // stored code, in the order checked below.
        auto value = [&](int i) { return findControl<QLabel>(f, QStringLiteral("Label3(%1)").arg(i))->text(); };
        QCOMPARE(value(0), QStringLiteral("渚ＳＣ"));
        QCOMPARE(value(1), QStringLiteral("海野太郎"));
        QCOMPARE(value(2), QStringLiteral("03-1234-5678"));
        QCOMPARE(value(3), QStringLiteral("2019/04/09"));
        QCOMPARE(value(4), QStringLiteral("KQWZ"));
        VERIFY_BOXES();
    }

    void screenWithoutTeamStaysEmpty()
    {
        TestFolder folder;
        FormPSLST& f = openSheetScreen();
        for (int i = 0; i < 5; ++i)
            QVERIFY(findControl<QLabel>(f, QStringLiteral("Label3(%1)").arg(i))->text().isEmpty());
        VERIFY_BOXES();
    }

    // The screen and the sheet read the current organisation's row: the first
    // row when none is chosen, the row numbered with five blanks for "xxxxx".
    void currentTeamsRow_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("shortName");
        // "none chosen" and "xxxxx" rely on the rule above. An unknown number leaves both labels
        // empty and makes printing throw.
        QTest::newRow("none chosen: first row") << QString() << QStringLiteral("一番");
        QTest::newRow("numbered") << QStringLiteral("12345") << QStringLiteral("渚ＳＣ");
        QTest::newRow("xxxxx") << QStringLiteral("xxxxx") << QStringLiteral("未番号");
        QTest::newRow("no such organisation") << QStringLiteral("99999") << QString();
    }
    void currentTeamsRow()
    {
        QFETCH(QString, current);
        QFETCH(QString, shortName);
        TestFolder folder;
        addTeam(QStringLiteral("11111"), {{QStringLiteral("略称"), QStringLiteral("一番")},
                                          {QStringLiteral("代表者"), QStringLiteral("一番代表")}});
        addTeam(QStringLiteral("12345"), {{QStringLiteral("略称"), QStringLiteral("渚ＳＣ")},
                                          {QStringLiteral("代表者"), QStringLiteral("渚ＳＣ代表")}});
        addTeam(Text::spaces(5), {{QStringLiteral("略称"), QStringLiteral("未番号")},
                                  {QStringLiteral("代表者"), QStringLiteral("未番号代表")}});
        // Set before the screen opens, because the screen reads the current organisation when it
        // opens.
        state().CurrentTeamNo = current;

        FormPSLST& f = openSheetScreen();
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label3(0)"))->text(), shortName);
        // Fixture representatives are the short name plus 代表, so one column gives both
        // expectations.
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label3(1)"))->text(),
                 shortName.isEmpty() ? QString() : shortName + QStringLiteral("代表"));
        if (shortName.isEmpty()) {
            RecordingCanvas c;
            // With no matching row the sheet throws AppError instead of printing blank values.
            QVERIFY_THROWS_EXCEPTION(AppError, PrintForgottenPasswordSheet(state().TeamShortName, state().TeamNo, c));
        } else {
            // Row 10, column 7 holds the representative line, so this shows the sheet read the
            // same row as the screen.
            QCOMPARE(drawSheet()->textAt(10, 7), QStringLiteral("  登録団体代表者名 : ") + shortName + QStringLiteral("代表"));
        }
        // Neither the screen nor the sheet rewrites CurrentTeamNo; "xxxxx" is not replaced by five
        // blanks here.
        QCOMPARE(state().CurrentTeamNo, current);
        VERIFY_BOXES();
    }

    // The whole page at its rows and columns.
    void sheetLayout()
    {
        TestFolder folder;
        addFullTeam(QStringLiteral("0"));
        // drawSheet prints from these two state fields; they become "渚ＳＣ (12345)" on the
        // organisation line.
        state().TeamShortName = QStringLiteral("渚ＳＣ");
        state().TeamNo = QStringLiteral("12345");
        const auto c = drawSheet();

        // Every line drawn on the page uses the same Mincho font.
        for (const auto& l : c->lines())
            QCOMPARE(l.fontName, QStringLiteral("ＭＳ 明朝"));
        // Three blank lines at the default 12 points, the title on row 3.
        QCOMPARE(c->textAt(3, 0), sp(24) + QStringLiteral("* * * ---<<<<<  パ  ス  ワ  ー  ド  失  念  >>>>>--- * * *"));
        QCOMPARE(c->linesAt(3).front().fontSize, 12.0);
        // Then 9-point lines of 0.75 row: four blank lines, the organisation line.
        QCOMPARE(c->textAt(7, 0), sp(12) + QStringLiteral(" 登録団体名(NO) : 渚ＳＣ (12345)"));
        QCOMPARE(c->linesAt(7).front().fontSize, 9.0);
        // 9.25 is row 7 plus three 0.75 steps.
        QCOMPARE(c->textAt(9.25, 0), sp(9) + QStringLiteral("( 登録団体 )"));

        // Name and phone share row 10: the name starts at column 7, the phone bracket at column
        // 50.
        QCOMPARE(c->textAt(10, 7), QStringLiteral("  登録団体代表者名 : 海野太郎"));
        QCOMPARE(c->textAt(10, 50), QStringLiteral("[ Tel : 03-1234-5678 ]"));
        // Postcode line at 11.5, then the two address lines one 9-point step apart at 12.25 and
        // 13, padded to column 30.
        QCOMPARE(c->textAt(11.5, 0), sp(9) + QStringLiteral("  　　　　　　住所 : 100-0001"));
        QCOMPARE(c->textAt(12.25, 0), sp(30) + QStringLiteral("東京都千代田区"));
        QCOMPARE(c->textAt(13, 0), sp(30) + QStringLiteral("渚町１－２"));

        // The 広報者 block repeats the same layout six rows lower: name and phone at 16, address from
        // 17.5.
        QCOMPARE(c->textAt(16, 7), QStringLiteral("          広報者名 : 波田花子"));
        QCOMPARE(c->textAt(16, 50), QStringLiteral("[ Tel : 03-9999-0000 ]"));
        QCOMPARE(c->textAt(17.5, 0), sp(9) + QStringLiteral("          　　住所 : 100-0002"));
        QCOMPARE(c->textAt(18.25, 0), sp(30) + QStringLiteral("東京都港区"));
        // An empty address line prints one blank, so nothing below moves.
        QCOMPARE(c->textAt(19, 0), sp(30) + QStringLiteral(" "));

        // Responsible "0" puts the 競 group's contact on the 連絡責任者 block.
        QCOMPARE(c->textAt(21, 7), QStringLiteral("        連絡責任者 : 競担当"));
        QCOMPARE(c->textAt(21, 50), QStringLiteral("[ Tel : 競-tel ]"));
        QCOMPARE(c->textAt(22.5, 0), sp(9) + QStringLiteral("          　　住所 : 競-101"));
        QCOMPARE(c->textAt(23.25, 0), sp(30) + QStringLiteral("競住所上"));
        QCOMPARE(c->textAt(24, 0), sp(30) + QStringLiteral("競住所下"));
        // The e-mail line sits a further 1.5 rows below the second address line.
        QCOMPARE(c->textAt(25.5, 0), sp(9) + QStringLiteral("     Emailアドレス : 競@example.jp"));
        // Rows 31 to 37 each hold a single blank.
        for (int r = 31; r <= 37; ++r)
            QCOMPARE(c->textAt(r, 0), QStringLiteral(" "));

        // The box at 12 points, one 9-point line below row 37.
        const QString edge = sp(16) + QStringLiteral("+-------------------------------------------+");
        const QString empty = sp(16) + QStringLiteral("|                     |                     |");
        // 37.75 is row 37 plus one 9-point line; the box lines then step a full row each at 12
        // points.
        QCOMPARE(c->textAt(37.75, 0), edge);
        QCOMPARE(c->linesAt(37.75).front().fontSize, 12.0);
        QCOMPARE(c->textAt(38.75, 0), sp(16) + QStringLiteral("|    　機密保護       |   システム登録日付  |"));
        QCOMPARE(c->textAt(39.75, 0), sp(16) + QStringLiteral("+---------------------|---------------------+"));
        QCOMPARE(c->textAt(40.75, 0), empty);
        QCOMPARE(c->textAt(41.75, 0), empty);
        // The code and the date are drawn at row 42, columns 26 and 42, between the box's middle
        // rows.
        QCOMPARE(c->textAt(42, 26), QStringLiteral("KQWZ"));
        QCOMPARE(c->textAt(42, 42), QStringLiteral("2019/04/09"));
        QCOMPARE(c->textAt(43, 0), empty);
        QCOMPARE(c->textAt(44, 0), empty);
        QCOMPARE(c->textAt(45, 0), edge);

        // The footer is 9 points at row 62, column 65, and is the last line on the page.
        QCOMPARE(c->textAt(62, 65), QStringLiteral("Printed by SYSTEM : KAIRON/Win"));
        QCOMPARE(c->linesAt(62, 65).front().fontSize, 9.0);
        QCOMPARE(c->lines().back().text, QStringLiteral("Printed by SYSTEM : KAIRON/Win"));
        // One page, ended, then the cancel request that changes nothing.
        QCOMPARE(c->page(), 1);
        // The document was ended, not aborted.
        QVERIFY(c->ended());
        // EndDoc is the only event recorded on this canvas.
        QCOMPARE(c->events(), std::vector<RecordingCanvas::Event>{RecordingCanvas::Event::EndDoc});
    }

    // The responsible discipline's screen index picks the contact group; none or
    // an unknown index prints the captions with empty values.
    void contactGroupByResponsibleDiscipline_data()
    {
        QTest::addColumn<QString>("responsible");
        QTest::addColumn<QString>("group");
        // Index order differs from the fixture's letter order: 1 is 飛 and 2 is 水.
        QTest::newRow("0 競泳") << "0" << "競";
        QTest::newRow("1 飛込") << "1" << "飛";
        QTest::newRow("2 水球") << "2" << "水";
        QTest::newRow("3 シンクロ") << "3" << "シ";
        QTest::newRow("4 日本泳法") << "4" << "日";
        QTest::newRow("5 OWS") << "5" << "オ";
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("unknown") << "7" << QString();
        // Read as every reader of the index reads it.
        QTest::newRow("2 with blanks") << " 2 " << "水";
        QTest::newRow("letters") << "abc" << QString();
        QTest::newRow("beyond a double") << "1e400" << QString();
    }
    void contactGroupByResponsibleDiscipline()
    {
        QFETCH(QString, responsible);
        QFETCH(QString, group);
        TestFolder folder;
        addFullTeam(responsible);
        const auto c = drawSheet();
        // With no group, the captions print with empty values and each empty address line prints
        // one blank.
        const bool none = group.isEmpty();
        QCOMPARE(c->textAt(21, 7), QStringLiteral("        連絡責任者 : ") + (none ? QString() : group + QStringLiteral("担当")));
        QCOMPARE(c->textAt(21, 50), QStringLiteral("[ Tel : ") + (none ? QString() : group + QStringLiteral("-tel")) +
                                        QStringLiteral(" ]"));
        QCOMPARE(c->textAt(22.5, 0),
                 sp(9) + QStringLiteral("          　　住所 : ") + (none ? QString() : group + QStringLiteral("-101")));
        QCOMPARE(c->textAt(23.25, 0), sp(30) + (none ? QStringLiteral(" ") : group + QStringLiteral("住所上")));
        QCOMPARE(c->textAt(24, 0), sp(30) + (none ? QStringLiteral(" ") : group + QStringLiteral("住所下")));
        QCOMPARE(c->textAt(25.5, 0), sp(9) + QStringLiteral("     Emailアドレス : ") +
                                         (none ? QString() : group + QStringLiteral("@example.jp")));
        // The rest of the page keeps its rows.
        QCOMPARE(c->textAt(42, 26), QStringLiteral("KQWZ"));
    }

    // Printing from the screen: question, sheet, end of job, completion box.
    void printFromTheScreen()
    {
        TestFolder folder;
        RecordingOutput out;
        // Responsible "2" selects the 水 group; the PDF test checks for 水担当 the same way.
        addFullTeam(QStringLiteral("2"));
        FormPSLST& f = openSheetScreen();
        // Expectations are queued in the order the boxes appear: the question answered Yes, then
        // the completion box.
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        MsgBox::expect(kSheetDone, MsgBox::Information, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        // One job was opened and ended normally, and its last line was the footer.
        QCOMPARE(out.opened, 1);
        QCOMPARE(out.events, std::vector<RecordingCanvas::Event>{RecordingCanvas::Event::EndDoc});
        QCOMPARE(out.lines.back().text, QStringLiteral("Printed by SYSTEM : KAIRON/Win"));
        // Printing leaves the screen open.
        QVERIFY(f.isVisible());
        // The stored code is still KQWZ in exactly one row, so printing did not change it.
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("機密保護 = 'KQWZ'")), 1);
    }

    void answeringNoPrintsNothing()
    {
        TestFolder folder;
        RecordingOutput out;
        addFullTeam(QStringLiteral("0"));
        FormPSLST& f = openSheetScreen();
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsNo, kTitle);
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        // Answering No means the factory is never called, so no job is started.
        QCOMPARE(out.opened, 0);
    }

    // A failing sheet drops its job whole and shows the report's own plain box.
    void failureAbortsTheJob_data()
    {
        QTest::addColumn<bool>("withTeam");
        QTest::addColumn<int>("failAt");
        QTest::newRow("no organisation row") << false << 0;
        QTest::newRow("printer fault on the first line") << true << 1;
        QTest::newRow("printer fault half-way") << true << 30;
    }
    void failureAbortsTheJob()
    {
        QFETCH(bool, withTeam);
        QFETCH(int, failAt);
        TestFolder folder;
        RecordingOutput out;
        // Set before the click so the factory passes it to the job's canvas.
        out.failAt = failAt;
        if (withTeam)
            addFullTeam(QStringLiteral("0"));
        FormPSLST& f = openSheetScreen();
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        // The failure box has no icon and the short title, unlike the question and completion
        // boxes.
        MsgBox::expect(kSheetFailed, MsgBox::NoIcon, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        // The job was aborted and never ended: Abort is the only event.
        QCOMPARE(out.events, std::vector<RecordingCanvas::Event>{RecordingCanvas::Event::Abort});
        // Lines before the failing one are kept: failAt 30 leaves 29 lines, failAt 1 leaves none.
        // Without a team nothing is drawn at all.
        QCOMPARE(int(out.lines.size()), failAt ? failAt - 1 : 0);
        QVERIFY(f.isVisible());
    }

    // The painter canvas with the PDF target: the sheet comes out as a PDF in the
    // reports folder, and the user is told where.
    void printsToPdf()
    {
        TestFolder folder;
        addFullTeam(QStringLiteral("2"));
        state().TeamShortName = QStringLiteral("渚ＳＣ");
        state().TeamNo = QStringLiteral("12345");
        // The pdf target routes the job through the painter canvas to a file in the reports
        // folder, not through a recording canvas.
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("pdf"));
        // The fixed clock supplies the file name stamp: 2024-05-06 07:08:09 becomes
        // 20240506_070809.
        Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        const QString pdf = QDir(Settings::reportsFolder()).filePath(QStringLiteral("パスワード失念_20240506_070809.pdf"));
        FormPSLST& f = openSheetScreen();
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        // The notice naming the PDF path comes between the question and the completion box.
        MsgBox::expect(pdfNoticeText(pdf), MsgBox::Information);
        MsgBox::expect(kSheetDone, MsgBox::Information, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        QFile file(pdf);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(pdf));
        // The file must start with the PDF header bytes.
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        // When KAIRON_KEEP_PDF is set, the file is copied to the path it names.
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KAIRON_KEEP_PDF"));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without pdftotext the test stops as skipped, after the file and header checks have
        // already run.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed: contents not checked");
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits up to 30 seconds for the converter to finish.
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // These strings cover the code, the date, the 水 contact chosen by responsible "2", the
        // representative and the footer.
        for (const QString& s : {QStringLiteral("KQWZ"), QStringLiteral("2019/04/09"), QStringLiteral("水担当"),
                                 QStringLiteral("海野太郎"), QStringLiteral("KAIRON/Win")})
            QVERIFY2(text.contains(s), qPrintable(text));
    }
};

// Generates main(), which runs every private slot of the class.
QTEST_MAIN(TestForgottenPassword)
#include "tst_forgotten_password.moc"
