// The system menu's exchange pages driven as a user drives them: choosing the
// athletes to submit, the submission buttons, and both imports.
#include "ScreenProbe.h"
#include "MenuKit.h"

#include "Clock.h"
#include "LongList.h"
#include "MFileManager.h"
#include "OldTablesFixture.h"
#include "Progress.h"
#include "Sjis.h"
#include "State.h"
#include "TeamFilter.h"
#include "Text.h"
#include "TimedParts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <functional>

using namespace menukit;
using Fixture::fileBytes;
using Fixture::golden;
using Fixture::writeBytes;

namespace {

const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);

void swimmer(int seqNo, const char* team, const char* name, const char* mainSub, const QVariant& exportDate,
             const char* transferred = "0")
{
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), seqNo}, {s("団体番号"), s(team)}, {s("主副登録"), s(mainSub)},
                                      {s("氏名漢字"), s(name)}, {s("氏名境界"), s("2")}, {s("男女性別"), s("1")},
                                      {s("生年月日"), QStringLiteral("1990/01/%1").arg(seqNo, 2, 10, QLatin1Char('0'))},
                                      {s("エクスポート日付"), exportDate}, {s("異動済み"), s(transferred)}});
}

// Makes the organisation current, with its record (the works under the current
// organisation's record refuse without one).
void makeCurrent(const QString& team)
{
    if (countRows(s("登録団体情報"), QStringLiteral("団体番号 = '%1'").arg(team)) == 0)
        Fixture::insert(s("登録団体情報"), {{s("団体番号"), team}, {s("団体名"), s("団体") + team}, {s("種別"), s("1")},
                                            {s("申請ステータス"), 0}, {s("登録日付"), s("2002-04-01 00:00:00")}});
    state().CurrentTeamNo = team;
}

// Athletes of 01123 in every state the page tells apart, and one of another
// organisation exported later than any of them.
void swimmersInEveryState()
{
    swimmer(1, "01123", "選手Ｃ", "1", QVariant());
    swimmer(2, "01123", "選手Ａ", "2", s("2002-05-01 10:00:00"));
    swimmer(3, "01123", "選手Ｅ", "1", s("2002-04-01 09:00:00"));
    swimmer(4, "01123", "選手Ｂ", "3", QVariant());   // neither main nor sub: not offered
    swimmer(5, "01123", "選手Ｄ", "2", QVariant());
    swimmer(6, "01123", "選手Ｆ", "1", QVariant(), "1"); // transferred out: not listed
    swimmer(7, "02001", "他団体", "1", s("2002-06-01 08:00:00"));
    makeCurrent(QStringLiteral("01123"));
}

template <class G>
QStringList names(const G* g)
{
    return column(g, 2);
}

// White, or no colour of its own (the list's white).
bool white(const QColor& c) { return !c.isValid() || c == White; }

// The rows of a list painted yellow (sub registrations).
QList<int> yellowRows(const ListGrid* g)
{
    QList<int> out;
    for (int r = 1; r <= g->dataRowCount(); ++r)
        if (g->background(1, r) == Yellow && g->background(11, r) == Yellow)
            out.append(r);
    return out;
}

QString floppy(const TestFolder& f, const char* name = nullptr)
{
    const QString dir = f.file(QStringLiteral("floppy"));
    return name ? QDir(dir).filePath(QString::fromUtf8(name)) : dir;
}


// Adds n athletes in one transaction: half of them of 01123, the others of 02001 to
// 02009; every seventh a sub registration, every fiftieth neither main nor sub,
// every third exported before; names in an order other than the stored one.
void manySwimmers(int n)
{
    Db db(DbFile::Main);
    Transaction tx(db);
    RowWriter rows = RowWriter::inserting(db, s("競技者情報"),
                                          {s("SeqNo"), s("登録番号"), s("団体番号"), s("主副登録"), s("氏名漢字"), s("男女性別"),
                                           s("生年月日"), s("選手学種"), s("選手学年"), s("選手種目"), s("エクスポート日付"),
                                           s("異動済み")});
    for (int i = 1; i <= n; ++i)
        rows.insert({i, QStringLiteral("%1").arg(1000000 + i), i % 2 ? s("01123") : QStringLiteral("0200%1").arg(1 + i % 9),
                     i % 50 == 0 ? s("3") : i % 7 == 0 ? s("2") : s("1"),
                     s("選手") + QStringLiteral("%1").arg(qint64(i) * 7919 % n, 6, 10, QLatin1Char('0')),
                     i % 3 ? s("1") : s("2"), QStringLiteral("19%1/01/01").arg(70 + i % 30), s("3"), s("2"), s("1 1"),
                     i % 3 == 0 ? QVariant(s("2002-04-01 08:00:00")) : QVariant(), s("0")});
    tx.commit();
}

// What was painted while a click's work ran: each paint of the watched labels as
// "name=text", with the number of boxes shown before it and what `probe` told
// then, in the order they were painted.
struct PaintLog : QObject {
    struct Paint {
        QString what;
        qsizetype boxesBefore;
        QString probed;
    };
    QList<Paint> paints;
    QStringList names;
    std::function<QString()> probe;
    explicit PaintLog(QStringList watched, std::function<QString()> p = {}) : names(std::move(watched)), probe(std::move(p))
    {
        qApp->installEventFilter(this);
    }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* label = qobject_cast<QLabel*>(o);
        if (e->type() != QEvent::Paint || !label || !names.contains(o->objectName()))
            return false;
        const QString what = o->objectName() + QLatin1Char('=') + label->text();
        if (paints.isEmpty() || paints.last().what != what)
            paints << Paint{what, qsizetype(MsgBox::shownBoxes().size()), probe ? probe() : QString()};
        return false;
    }
    // The painted texts of one control, in order.
    QStringList of(const QString& name) const
    {
        QStringList out;
        for (const Paint& p : paints)
            if (p.what.startsWith(name + QLatin1Char('=')))
                out << p.what.mid(name.size() + 1);
        return out;
    }
    // Where the first paint of `what` stands; -1 when it was never painted.
    qsizetype first(const QString& what) const
    {
        for (qsizetype i = 0; i < paints.size(); ++i)
            if (paints[i].what == what)
                return i;
        return -1;
    }
};

// The peak memory of the process so far, in MB (Linux).
long peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The old edition's two tables with one athlete and the organisation.
void writeOldTables(const QString& folder)
{
    QVERIFY(OldFixture::writeSwimmers(folder, {OldFixture::swimmer(s("旧 選手"), s("1"), s("90/01/01"))}));
    QVERIFY(OldFixture::writeTeam(folder, {{{s("団体番号"), s("03003")}, {s("団体名"), s("旧団体")}}}));
}

} // namespace

class TestSubmissionPage : public QObject {
    Q_OBJECT
private slots:
    // The left list offers the main and sub registrations sorted by name, sub
    // registrations yellow; both lists have room for every athlete read, the one
    // registered neither main nor sub included, and the right list is empty.
    void listsAtLoad()
    {
        TestFolder folder;
        swimmersInEveryState();
        FormTMENU& menu = openMenu(folder);
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");
        QCOMPARE(names(left), (QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")}));
        QCOMPARE(yellowRows(left), (QList<int>{1, 3}));
        QVERIFY(white(left->background(1, 2)));
        QCOMPARE(column(left, 10), (QStringList{"2", "1", "5", "3"}));
        QCOMPARE(left->text(9, 1), s("2002/05/01 10:00:00"));
        QCOMPARE(left->text(1, 0), s("登録番号"));
        QCOMPARE(left->text(9, 0), s("エクスポート日付"));
        QCOMPARE(right->dataRowCount(), 0);
        QCOMPARE(left->maxRows(), 5);
        QCOMPARE(right->maxRows(), 5);
    }

    // Names read in the code page's order, in both lists, at load and on a heading
    // click: the common kanji as they are read, katakana before kanji. A name laid
    // out in its eight cells shows whole where it fits without its trailing blanks.
    void namesInCodePageOrderShownWhole()
    {
        TestFolder folder;
        const char* stored[] = {"中村　花子　　　", "井上　一郎　　　", "佐々木　次郎　　", "スミスエマ　　　",
                                "吉田　三郎　　　", "伊藤　四郎　　　", "加藤　五郎　　　"};
        for (int i = 0; i < int(std::size(stored)); ++i)
            swimmer(i + 1, "01123", stored[i], "1", QVariant());
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");
        const QStringList order{s("スミスエマ　　　"), s("伊藤　四郎　　　"), s("井上　一郎　　　"), s("加藤　五郎　　　"),
                                s("吉田　三郎　　　"), s("佐々木　次郎　　"), s("中村　花子　　　")};
        QCOMPARE(names(left), order);
        // Moved across one by one from the bottom, then sorted by the heading.
        for (int r = 7; r >= 1; --r) {
            selectRow(left, r);
            click(menu, "cmdAdd");
        }
        QCOMPARE(names(right).first(), s("中村　花子　　　"));
        clickHeading(right, 2);
        QCOMPARE(names(right), order);
        // The names fit their column once their trailing blanks are left aside.
        grabScreen(menu, QStringLiteral("submission-names"));
        const QFontMetrics metrics(right->font());
        for (int r = 1; r <= 7; ++r) {
            const QString shown = right->model()->index(r - 1, 1).data(Qt::DisplayRole).toString();
            QCOMPARE(shown, Text::rtrim(order[r - 1]));
            QVERIFY2(metrics.horizontalAdvance(shown) + 8 <= right->columnWidth(1), qPrintable(shown));
        }
        VERIFY_BOXES();
    }

    // One athlete at a time, all at once, back again; colours go with the rows.
    void moves()
    {
        TestFolder folder;
        swimmersInEveryState();
        FormTMENU& menu = openMenu(folder);
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");

        left->setActiveCell(0, 0);
        click(menu, "cmdAdd");
        QCOMPARE(right->dataRowCount(), 0);

        selectRow(left, 2);
        click(menu, "cmdAdd");
        selectRow(left, 1);
        click(menu, "cmdAdd");
        QCOMPARE(names(right), (QStringList{s("選手Ｃ"), s("選手Ａ")}));
        QCOMPARE(yellowRows(right), QList<int>{2});
        QCOMPARE(names(left), (QStringList{s("選手Ｄ"), s("選手Ｅ")}));

        // Moved back: at the bottom of the left list, still yellow.
        selectRow(right, 2);
        click(menu, "cmdRe");
        QCOMPARE(names(left), (QStringList{s("選手Ｄ"), s("選手Ｅ"), s("選手Ａ")}));
        QCOMPARE(yellowRows(left), (QList<int>{1, 3}));
        // An empty row of the right list moves nothing.
        selectRow(right, 3);
        click(menu, "cmdRe");
        QCOMPARE(names(left).size(), 3);

        // A heading click sorts, colours moving with their rows.
        clickHeading(left, 2);
        QCOMPARE(names(left), (QStringList{s("選手Ａ"), s("選手Ｄ"), s("選手Ｅ")}));
        QCOMPARE(yellowRows(left), (QList<int>{1, 2}));
        QVERIFY(white(left->background(1, 3)));

        click(menu, "btnAll");
        QCOMPARE(names(right), (QStringList{s("選手Ｃ"), s("選手Ａ"), s("選手Ｄ"), s("選手Ｅ")}));
        QCOMPARE(left->dataRowCount(), 0);
        click(menu, "btnAll");
        QCOMPARE(right->dataRowCount(), 4);
        click(menu, "btnReAll");
        QCOMPARE(names(left), (QStringList{s("選手Ｃ"), s("選手Ａ"), s("選手Ｄ"), s("選手Ｅ")}));
        QCOMPARE(yellowRows(left), (QList<int>{2, 3}));
        click(menu, "optOff");
        QCOMPARE(names(left), (QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")}));
        VERIFY_BOXES();
    }

    void conditionButton_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("notice");
        QTest::newRow("ALL") << "ALL" << QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")} << QStringList{}
                             << "";
        QTest::newRow("未提出") << s("未提出") << QStringList{s("選手Ｃ"), s("選手Ｄ")}
                                << QStringList{s("選手Ａ"), s("選手Ｅ")} << "";
        // The last export is the later one of 02001: none of 01123 was in it.
        QTest::newRow("前回") << s("前回") << QStringList{}
                              << QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")} << "";
        QTest::newRow("未提出＋前回") << s("未提出＋前回") << QStringList{s("選手Ｃ"), s("選手Ｄ")}
                                      << QStringList{s("選手Ａ"), s("選手Ｅ")} << "";
        QTest::newRow("異動済み") << s("異動済み") << QStringList{}
                                  << QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")}
                                  << s("異動済みの競技者はいません。");
        QTest::newRow("other text") << s("提出済") << QStringList{}
                                    << QStringList{s("選手Ａ"), s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")} << "";
    }

    void conditionButton()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, right);
        QFETCH(QStringList, left);
        QFETCH(QString, notice);
        TestFolder folder;
        swimmersInEveryState();
        FormTMENU& menu = openMenu(folder);
        findControl<QComboBox>(menu, s("cmbTouroku"))->setCurrentText(condition);
        if (!notice.isEmpty())
            MsgBox::expect(notice, MsgBox::Information, MsgBox::AnsOK, s("KAIRON/Win"));
        click(menu, "cmdZyoken");
        QCOMPARE(names(list(menu, "vaSpread2")), right);
        QCOMPARE(names(list(menu, "vaSpread1")), left);
        // Sub registrations stay yellow in the right list; the rows left behind are white.
        for (int r : yellowRows(list(menu, "vaSpread2")))
            QVERIFY(list(menu, "vaSpread2")->text(5, r) == s("副"));
        for (int r = 1; r <= list(menu, "vaSpread1")->maxRows(); ++r)
            if (list(menu, "vaSpread1")->text(2, r).isEmpty())
                QVERIFY(white(list(menu, "vaSpread1")->background(1, r)));
        VERIFY_BOXES();
    }

    // A condition after a sort by another column takes the rows in the list's
    // order and sorts what stays by name again, each row with its colour.
    void conditionAfterSortingByAnotherColumn()
    {
        TestFolder folder;
        swimmersInEveryState();
        // 選手Ａ's is the last export.
        Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET エクスポート日付 = NULL WHERE 団体番号 = '02001'"));
        FormTMENU& menu = openMenu(folder);
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");
        clickHeading(left, 4);   // by birth date: Ｃ Ａ Ｅ Ｄ
        QCOMPARE(names(left), (QStringList{s("選手Ｃ"), s("選手Ａ"), s("選手Ｅ"), s("選手Ｄ")}));
        findControl<QComboBox>(menu, s("cmbTouroku"))->setCurrentText(s("未提出＋前回"));
        click(menu, "cmdZyoken");
        QCOMPARE(names(right), (QStringList{s("選手Ｃ"), s("選手Ａ"), s("選手Ｄ")}));
        QCOMPARE(yellowRows(right), (QList<int>{2, 3}));
        QCOMPARE(names(left), (QStringList{s("選手Ｅ")}));
        click(menu, "btnReAll");
        clickHeading(left, 4);   // Ｃ Ａ Ｅ Ｄ again
        findControl<QComboBox>(menu, s("cmbTouroku"))->setCurrentText(s("前回"));
        click(menu, "cmdZyoken");
        QCOMPARE(names(right), (QStringList{s("選手Ａ")}));
        QCOMPARE(names(left), (QStringList{s("選手Ｃ"), s("選手Ｄ"), s("選手Ｅ")}));
        QCOMPARE(yellowRows(left), QList<int>{2});
        for (int r = 4; r <= left->maxRows(); ++r)
            QVERIFY(left->text(2, r).isEmpty() && white(left->background(1, r)));
        VERIFY_BOXES();
    }

    // A user chooses every athlete and presses 登録データ作成: the three files in the
    // floppy folder (made on first use), byte for byte, and the athletes stamped.
    void registrationSubmissionFromTheScreen()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0)));
        Fixture::team01123();
        Fixture::swimmers();
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);

        MsgBox::expect(s("競技者が選択されていません。"), MsgBox::Exclamation);
        click(menu, "登録データ作成");
        QVERIFY(!QFileInfo::exists(floppy(folder, "KrnVerDat.txt")));

        click(menu, "btnAll");
        MsgBox::expect(s("FDへの書き出しを正常に終了しました"), MsgBox::Information);
        click(menu, "登録データ作成");
        VERIFY_BOXES();
        QCOMPARE(fileBytes(floppy(folder, "Teamdt.csv")), golden("teamdt_01123.csv"));
        QCOMPARE(fileBytes(floppy(folder, "Krnmerdt.csv")), golden("krnmerdt_registration.csv"));
        QCOMPARE(fileBytes(floppy(folder, "KrnVerDat.txt")), golden("krnverdat.txt"));
        QCOMPARE(countRows(s("競技者情報"), s("エクスポート日付 = '2002-05-10 14:30:00'")), 2);
        // The page is not refilled by an export.
        QCOMPARE(list(menu, "vaSpread2")->text(9, 1), s("2002/04/01 08:00:00"));

        // A transfer with the private data left out.
        findControl<QCheckBox>(menu, s("chkIdo"))->setChecked(true);
        MsgBox::expect(s("FDへの書き出しを正常に終了しました"), MsgBox::Information);
        click(menu, "btnKityu");
        VERIFY_BOXES();
        QList<SwimmerRecord> lines;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(lines, floppy(folder, "Krnmerdt.csv")), 2);
        for (const SwimmerRecord& r : lines) {
            QCOMPARE(r.期中異動, FieldValue::text(QStringLiteral("1")));
            QVERIFY(r.選手EMID.isUnset());
        }
        QCOMPARE(countRows(s("競技者情報"), s("異動済み = '1' AND 主副登録 = '3'")), 2);
    }

    // With no organisation current, the lists hold every organisation's athletes,
    // also after the athletes have moved back and forth and been sorted; but no
    // submission is written under one organisation's record for the athletes of
    // every organisation: 実　行 says to register the organisation or to start with
    // one's number, and writes and stamps nothing.
    void associationListsEveryTeamButSubmitsNone()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0)));
        for (const char* team : {"01123", "02001"})
            Fixture::insert(s("登録団体情報"), {{s("団体番号"), s(team)}, {s("団体名"), s("団体") + s(team)},
                                                {s("種別"), s("1")}, {s("申請ステータス"), 0},
                                                {s("登録日付"), s("2002-04-01 00:00:00")}});
        swimmer(1, "01123", "選手Ｃ", "1", QVariant());
        swimmer(2, "02001", "選手Ａ", "2", QVariant());
        swimmer(3, "01123", "選手Ｂ", "1", QVariant());
        swimmer(4, "02001", "選手Ｄ", "1", QVariant());
        // A registration submits only athletes with a school category.
        Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET 選手学種 = '5'"));
        state().CurrentTeamNo.clear();
        FormTMENU& menu = openMenu(folder);
        ListGrid* left = list(menu, "vaSpread1");
        QCOMPARE(names(left), (QStringList{s("選手Ａ"), s("選手Ｂ"), s("選手Ｃ"), s("選手Ｄ")}));
        click(menu, "btnAll");
        selectRow(list(menu, "vaSpread2"), 1);
        click(menu, "cmdRe");
        clickHeading(left, 10);
        click(menu, "btnAll");
        QCOMPARE(column(list(menu, "vaSpread2"), 10), (QStringList{"3", "1", "4", "2"}));

        MsgBox::expect(noCurrentTeamText(QString()), MsgBox::Exclamation);
        click(menu, "登録データ作成");
        VERIFY_BOXES();
        QVERIFY(!QFile::exists(floppy(folder, "Krnmerdt.csv")));
        QVERIFY(!QFile::exists(floppy(folder, "Teamdt.csv")));
        QCOMPARE(countRows(s("競技者情報"), s("エクスポート日付 IS NOT NULL")), 0);
        QCOMPARE(countRows(s("登録団体情報"), s("登録日付 = '2002-04-01 00:00:00'")), 2);
    }

    // Every athlete of a large association: the lists keep their order, colours and
    // counts through the moves, the condition and a refill, and show their last
    // rows. KAIRON_MANY_ATHLETES sets the size (100000 for the goals); the times
    // and the peak memory are printed.
    void manySwimmersInTheLists()
    {
        const int n = qEnvironmentVariableIsSet("KAIRON_MANY_ATHLETES") ? qEnvironmentVariableIntValue("KAIRON_MANY_ATHLETES")
                                                                         : 3000;
        TestFolder folder;
        manySwimmers(n);
        state().CurrentTeamNo.clear();
        const int offered = n - n / 50;
        int subs = 0;
        for (int i = 7; i <= n; i += 7)
            subs += i % 50 != 0;
        QElapsedTimer t;
        t.start();
        FormTMENU& menu = openMenu(folder);
        QApplication::processEvents();
        const qint64 opening = t.restart();
        const long openingPeak = peakMegabytes();
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");
        QCOMPARE(left->dataRowCount(), offered);
        // Room for every athlete read, those not offered included.
        QCOMPARE(left->maxRows(), n);
        QCOMPARE(right->maxRows(), n);
        const QStringList sorted = names(left);
        QVERIFY(std::is_sorted(sorted.begin(), sorted.end()));
        QCOMPARE(yellowRows(left).size(), subs);

        t.restart();
        click(menu, "btnAll");
        const qint64 all = t.restart();
        QCOMPARE(left->dataRowCount(), 0);
        QCOMPARE(names(right), sorted);
        QCOMPARE(yellowRows(right).size(), subs);
        click(menu, "btnReAll");
        const qint64 back = t.restart();
        QCOMPARE(names(left), sorted);
        QCOMPARE(right->dataRowCount(), 0);

        findControl<QComboBox>(menu, s("cmbTouroku"))->setCurrentText(s("未提出"));
        t.restart();
        click(menu, "cmdZyoken");
        const qint64 condition = t.restart();
        QCOMPARE(right->dataRowCount() + left->dataRowCount(), offered);
        for (const QString& date : column(right, 9))
            QVERIFY(date.isEmpty());
        const QStringList kept = column(left, 9);
        QVERIFY(std::all_of(kept.begin(), kept.end(), [](const QString& d) { return !d.isEmpty(); }));

        // The last rows drawn once scrolled to.
        menu.showPage(0, 0);
        left->scrollToBottom();
        QApplication::processEvents();
        t.restart();
        const QImage shot = left->grab().toImage();
        const qint64 painted = t.restart();
        QVERIFY(!shot.isNull());
        grabScreen(menu, QStringLiteral("submission_lists"));

        t.restart();
        menu.LoadSubmissionLists();
        const qint64 refill = t.restart();
        QCOMPARE(left->dataRowCount(), offered);
        QCOMPARE(right->dataRowCount(), 0);
        qInfo("%d athletes: opening %lld ms (peak %ld MB), all right %lld ms, all back %lld ms, condition %lld ms, "
              "painting the last rows %lld ms, refill %lld ms, peak %ld MB",
              n, opening, openingPeak, all, back, condition, painted, refill, peakMegabytes());
    }

    // While an export or import runs, a second click on a button starts nothing.
    void secondClickWhileRunning()
    {
        TestFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        click(menu, "btnAll");
        {
            Progress running(nullptr, 1);
            for (const char* b : {"登録データ作成", "btnKityu", "btnNendo", "btnKityuTorikomi", "Command5"})
                click(menu, b);
        }
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(floppy(folder)));
        QCOMPARE(countRows(s("競技者情報"), s("申請ステータス = 1")), 0);
    }

    // A folder that cannot be written: the standard error box, and no stamp.
    void submissionErrorIsShown()
    {
        TestFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        findControl<FolderChooser>(menu, s("Drive1"))->setFolder(folder.file(QStringLiteral("no/such/folder")));
        click(menu, "btnAll");
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        click(menu, "btnNendo");
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.contains(QStringLiteral("\n\n")));
        QCOMPARE(countRows(s("競技者情報"), s("異動済み = '1'")), 1);
    }

    // The transfer file shown, then added to the organisation; the lists are
    // refilled after the message, and a second import is refused as a duplicate.
    void transferImportFromTheScreen()
    {
        TestFolder folder;
        makeCurrent(QStringLiteral("03003"));
        FormTMENU& menu = openMenu(folder);
        QDir().mkpath(floppy(folder));
        QByteArray file = golden("krnmerdt_transfer.csv");
        writeBytes(floppy(folder, "KRNMERDT.CSV"), file);
        menu.showPage(3, 2);

        // The file's first number fails its check digit: the preview and the
        // import say it is kept as it came.
        const QString kept = s("\r\n2 行目 山田　太郎: 登録番号「1234567」");
        MsgBox::expect(s("次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みます。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。") + kept, MsgBox::Information);
        click(menu, "btnFdKityu");
        ListGrid* preview = list(menu, "vaSpread3");
        QCOMPARE(preview->maxRows(), 2);
        // The names as the import will store them, laid out as the athlete page lays them out.
        QCOMPARE(names(preview), (QStringList{s("山田　太郎　　　"), s("鈴木　花子　　　")}));
        QCOMPARE(preview->text(3, 2), s("女子"));
        QCOMPARE(preview->text(5, 1), s("一般"));
        grabScreen(menu, QStringLiteral("transfer_preview"));

        MsgBox::expect(s("2件取り込みました。\r\n\r\n次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みました。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。") + kept, MsgBox::Information);
        click(menu, "btnKityuTorikomi");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 2);
        QCOMPARE(names(list(menu, "vaSpread1")), (QStringList{s("山田　太郎　　　"), s("鈴木　花子　　　")}));

        MsgBox::expect(s("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。"
                         "\r\n2 行目 山田　太郎 (男, 1990/01/15): 登録済みの競技者 (団体番号 03003) と重複します"
                         "\r\n3 行目 鈴木　花子 (女, 1992/12/01): 登録済みの競技者 (団体番号 03003) と重複します"),
                       MsgBox::Critical);
        click(menu, "btnKityuTorikomi");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("競技者情報")), 2);

        // A shorter file leaves no surplus row in the preview.
        const QList<QByteArray> lines = file.split('\n');
        writeBytes(floppy(folder, "KRNMERDT.CSV"), lines[0] + '\n' + lines[1] + '\n');
        MsgBox::expect(s("次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みます。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。") + kept, MsgBox::Information);
        click(menu, "btnFdKityu");
        QCOMPARE(preview->maxRows(), 1);
        QCOMPARE(preview->dataRowCount(), 1);

        // A school category that names none: the preview and the import refuse the
        // file whole, saying in words alone (no procedure named) the line and the
        // item; the grid keeps what it showed and nothing is added.
        writeBytes(floppy(folder, "KRNMERDT.CSV"),
                   QByteArray(file).replace("\"1992/12/01\",\"2\",\"4\"", "\"1992/12/01\",\"2\",\"x\""));
        for (const char* button : {"btnFdKityu", "btnKityuTorikomi"}) {
            MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Exclamation, QString(), MsgBox::AnsOK, true, false});
            click(menu, button);
            VERIFY_BOXES();
            const QString said = MsgBox::shownBoxes().back().text;
            QVERIFY2(said.contains(s("の 3 行目の学種「x」が 0 から 6 の数字ではありません")), qPrintable(said));
            QVERIFY2(!said.contains(s("::")) && !said.contains(s("型が一致しません")), qPrintable(said));
        }
        QCOMPARE(preview->maxRows(), 1);
        QCOMPARE(names(preview), QStringList{s("山田　太郎　　　")});
        QCOMPARE(countRows(s("競技者情報")), 2);
        grabScreen(menu, QStringLiteral("transfer_preview_stopped"));
    }

    // A value longer than the athlete page's box: the preview shows the athletes
    // and the import stores it whole, as the page keeps it, without naming it; the
    // boxes name only what the page's rules change or keep.
    void transferValueLongerThanItsBoxKeptWhole()
    {
        TestFolder folder;
        makeCurrent(QStringLiteral("03003"));
        FormTMENU& menu = openMenu(folder);
        QDir().mkpath(floppy(folder));
        writeBytes(floppy(folder, "Krnmerdt.csv"),
                   golden("krnmerdt_transfer.csv").replace("\"1234567\",\"01123\",1,#NULL#,", "\"1234567\",\"01123\",1,\"123456\","));
        menu.showPage(3, 2);
        // The same athlete's number fails its check digit: kept, in a list of its own.
        const QString kept = s("\r\n2 行目 山田　太郎: 登録番号「1234567」");
        MsgBox::expect(s("次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みます。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。") + kept,
                       MsgBox::Information);
        click(menu, "btnFdKityu");
        VERIFY_BOXES();
        QCOMPARE(list(menu, "vaSpread3")->maxRows(), 2);
        MsgBox::expect(s("2件取り込みました。\r\n\r\n次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みました。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。") + kept,
                       MsgBox::Information);
        click(menu, "btnKityuTorikomi");
        VERIFY_BOXES();
        QCOMPARE(fieldOf(s("競技者情報"), s("副団番号"), s("氏名漢字 = '山田　太郎　　　'")).toString(), s("123456"));
    }

    // The import is committed before its message is shown and the lists are
    // refilled: a refill that fails gets its own error box after the import's
    // message, and the athletes taken in stay.
    void importCommittedBeforeItsMessageAndTheRefill()
    {
        TestFolder folder;
        makeCurrent(QStringLiteral("03003"));
        FormTMENU& menu = openMenu(folder);
        // A row whose export date is no date makes the list refill fail.
        swimmer(40, "03003", "壊れた日付", "1", s("no date"));
        QDir().mkpath(floppy(folder));
        writeBytes(floppy(folder, "Krnmerdt.csv"), golden("krnmerdt_transfer.csv"));
        MsgBox::expect(s("2件取り込みました。\r\n\r\n次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みました。登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。\r\n2 行目 山田　太郎: "
                         "登録番号「1234567」"),
                       MsgBox::Information);
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        click(menu, "btnKityuTorikomi");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 3);
    }

    // The menu's first opening paints the menu before its lists are read; while
    // they are read the panel over the menu counts the athletes, and the lists are
    // full once the menu has opened.
    void menuIsPaintedBeforeItsListsAreFilled()
    {
        TestFolder folder;
        manySwimmers(400);
        state().CurrentTeamNo.clear();
        // The athletes listed when the menu's heading is painted.
        PaintLog log({s("Label88"), s("ProgressCount")}, [] {
            FormTMENU* m = Forms::find<FormTMENU>();
            return m ? QString::number(list(*m, "vaSpread1")->dataRowCount()) : QString();
        });
        FormTMENU& menu = openMenu(folder);
        QCOMPARE(list(menu, "vaSpread1")->dataRowCount(), 392); // every fiftieth is neither main nor sub
        const qsizetype menuPainted = log.first(s("Label88=基 本 シ ス テ ム（ 処 理 ）メ ニ ュ ー"));
        const qsizetype counting = log.first(s("ProgressCount=処理中　1 件"));
        QVERIFY(menuPainted >= 0);
        QCOMPARE(log.paints[menuPainted].probed, s("0"));
        QVERIFY2(counting > menuPainted, qPrintable(log.of(s("ProgressCount")).join(u'|')));
        QVERIFY(!menu.findChild<QWidget*>(s("ProgressPanel")));
        grabScreen(menu, QStringLiteral("menu_first_opening"));
    }

    // 実　行 of the number import paints the cleared status line before the file and
    // the athletes are read (and so before the question the reading leads to); the
    // count is painted again after each committed part, and the panel over the menu
    // counts the numbers written. The closing text says how many numbers found no
    // athlete.
    void numberImportIsPaintedAtOnceAndCountsEachPart()
    {
        TestFolder folder;
        Fixture::swimmers();
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        menu.showPage(3, 0);
        QDir().mkpath(floppy(folder));
        const auto record = [](const char* key, const char* number) {
            return QByteArray("00001") + Sjis::encode(Sjis::padBytes(s(key), 25)).value() + "XXXXXX" + number + "\r\n";
        };
        writeBytes(floppy(folder, "Kaironno.txt"), record("ﾔﾏﾀﾞﾀﾛｳ19900115", "7654324") +
                                                       record("ｽｽﾞｷ ﾊﾅｺ 1992/12/01", "2222228") +
                                                       record("ﾀﾞﾚﾃﾞﾓﾅｲ20000101", "3333333"));
        MsgBox::expect(s("山田　太郎 1990/01/15 は二重登録をしています。\r登録番号を 1234567 から 7654324 に書き換えますか?"),
                       MsgBox::Information, MsgBox::AnsYes, QString());
        // The record that reached nobody, named once the run has ended.
        MsgBox::expect(s("反映キーに当たる競技者がいないため、反映しなかった登録番号があります (1 件)。\r\n"
                         "反映キー「ﾀﾞﾚﾃﾞﾓﾅｲ20000101」 登録番号 3333333"),
                       MsgBox::Exclamation, MsgBox::AnsOK, QString());
        QApplication::processEvents(); // the page on the screen before the click
        TimedParts::setPartMsForTest(0); // every number a part of its own
        PaintLog log({s("Label29"), s("Label106(1)"), s("ProgressCount")});
        click(menu, "Command5");
        TimedParts::setPartMsForTest(-1);
        VERIFY_BOXES();
        const qsizetype cleared = log.first(s("Label29="));
        QVERIFY(cleared >= 0);
        QCOMPARE(log.paints[cleared].boxesBefore, 0);
        QCOMPARE(log.of(s("Label106(1)")), (QStringList{s("0"), s("1"), s("2")}));
        QCOMPARE(log.of(s("ProgressCount")), (QStringList{s("処理中　1 / 2 件"), s("処理中　2 / 2 件")}));
        QCOMPARE(findControl<QLabel>(menu, s("Label29"))->text(), s(" 競技者登録番号の反映処理が終了しました。（該当者なし 1 件）"));
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), s("SeqNo = 2")).toString(), s("2222228"));
        grabScreen(menu, QStringLiteral("number_import_finished"));
    }

    // Registration numbers: the question is asked, the count and the finish text
    // shown, the file's keys and numbers listed.
    void numberImportFromTheScreen()
    {
        TestFolder folder;
        Fixture::swimmers();
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        menu.showPage(3, 0);
        QDir().mkpath(floppy(folder));
        const QByteArray one = QByteArray("00001") + "\xd4\xcf\xc0\xde\xc0\xdb\xb3" "19900115" + QByteArray(10, ' ') +
                               "XXXXXX" "7654324\r\n"; // ﾔﾏﾀﾞﾀﾛｳ19900115 and a number other than the stored one
        QCOMPARE(one.size(), 45);
        writeBytes(floppy(folder, "Kaironno.txt"), one);

        // 山田 chosen for the submission before the run, the others left.
        ListGrid* left = list(menu, "vaSpread1");
        ListGrid* right = list(menu, "vaSpread2");
        const QStringList leftBefore = names(left);
        const int yamada = int(leftBefore.indexOf(s("山田　太郎"))) + 1;
        QVERIFY(yamada > 0);
        selectRow(left, yamada);
        click(menu, "cmdAdd");
        QCOMPARE(names(right), QStringList{s("山田　太郎")});

        MsgBox::expect(s("山田　太郎 1990/01/15 は二重登録をしています。\r登録番号を 1234567 から 7654324 に書き換えますか?"),
                       MsgBox::Information, MsgBox::AnsYes, QString());
        click(menu, "Command5");
        VERIFY_BOXES();
        QCOMPARE(findControl<QLabel>(menu, s("Label106(1)"))->text(), QStringLiteral("1"));
        QCOMPARE(findControl<QLabel>(menu, s("Label29"))->text(), s(" 競技者登録番号の反映処理が終了しました。"));
        QCOMPARE(findControl<LongList>(menu, s("List3"))->text(0), QStringLiteral("7654324"));
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), s("SeqNo = 1")).toString(), QStringLiteral("7654324"));
        // The submission page shows the number written, without reopening the menu;
        // the athlete stays chosen and the other rows as they were.
        QCOMPARE(names(right), QStringList{s("山田　太郎")});
        QCOMPARE(right->text(1, 1), QStringLiteral("7654324"));
        QStringList leftAfter = leftBefore;
        leftAfter.removeAt(yamada - 1);
        QCOMPARE(names(left).mid(0, leftAfter.size()), leftAfter);
        menu.showPage(0, 0);
        grabScreen(menu, QStringLiteral("number_import_lists_shown"));
        menu.showPage(3, 0);

        // A number in full-width digits: the file refused in words alone, without a
        // procedure's name, and nothing written.
        const QByteArray numbers = fileBytes(floppy(folder, "Kaironno.txt"));
        writeBytes(floppy(folder, "Kaironno.txt"),
                   QByteArray("00001") + Sjis::encode(Sjis::padBytes(s("ﾀﾞﾚﾓｲﾅｲｷｰ"), 25)).value() + QByteArray("XXXXXX") +
                       Sjis::encode(s("１２３")).value() + QByteArray(" \r\n"));
        MsgBox::expect(QDir::toNativeSeparators(floppy(folder, "Kaironno.txt")) +
                           s(" の 1 行目の登録番号「１２３」が 7 桁の半角数字ではありません。"),
                       MsgBox::Exclamation);
        click(menu, "Command5");
        VERIFY_BOXES();
        writeBytes(floppy(folder, "Kaironno.txt"), numbers);

        // No file: said in words, the status line empty, nothing created.
        QFile::remove(floppy(folder, "Kaironno.txt"));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Exclamation, QString(), MsgBox::AnsOK, true, false});
        click(menu, "Command5");
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.contains(s("ファイルが見つかりません")));
        QVERIFY(!MsgBox::shownBoxes().back().text.contains(s("::")));
        QCOMPARE(findControl<QLabel>(menu, s("Label29"))->text(), QString());
        QVERIFY(!QFileInfo::exists(floppy(folder, "Kaironno.txt")));
    }

    // A key that fits two athletes (alike but for a blank in the name) writes
    // neither: the status line counts its number among those that found no
    // athlete, and a box names both athletes once the run has ended.
    void numberImportNamesTheAthletesOfOneKey()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("主副登録"), s("1")}, {s("氏名漢字"), s("山田太　郎")},
                                          {s("男女性別"), s("1")}, {s("生年月日"), s("1990/01/15")},
                                          {s("反映キー"), s("ﾔﾏﾀﾞﾀ ﾛｳ19900115")}, {s("異動済み"), s("0")}});
        makeCurrent(QStringLiteral("01123"));
        FormTMENU& menu = openMenu(folder);
        menu.showPage(3, 0);
        QDir().mkpath(floppy(folder));
        const auto record = [](const char* key, const char* number) {
            return QByteArray("00001") + Sjis::encode(Sjis::padBytes(s(key), 25)).value() + "XXXXXX" + number + "\r\n";
        };
        writeBytes(floppy(folder, "Kaironno.txt"), record("ﾔﾏﾀﾞﾀﾛｳ19900115", "7654321") + record("ｽｽﾞｷﾊﾅｺ19921201", "2222228"));
        MsgBox::expect(s("反映キーが同じ競技者が複数いるか、同じ反映キーの登録番号が複数あるか、"
                         "同じ登録番号が複数の競技者の反映キーにあるため、登録番号を反映しなかった競技者がいます (2 名)。\r\n"
                         "競技者登録で確かめて、登録番号を入力してください。\r\n"
                         "山田　太郎 (男, 1990/01/15): 7654321\r\n"
                         "山田太　郎 (男, 1990/01/15): 7654321"),
                       MsgBox::Exclamation, MsgBox::AnsOK, QString());
        click(menu, "Command5");
        VERIFY_BOXES();
        QCOMPARE(findControl<QLabel>(menu, s("Label29"))->text(), s(" 競技者登録番号の反映処理が終了しました。（該当者なし 1 件）"));
        QCOMPARE(findControl<QLabel>(menu, s("Label106(1)"))->text(), QStringLiteral("1"));
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), s("SeqNo = 1")).toString(), s("1234567"));
        QCOMPARE(countRows(s("競技者情報"), s("氏名漢字 = '山田太　郎' AND 登録番号 IS NULL")), 1);
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), s("SeqNo = 2")).toString(), s("2222228"));
        grabScreen(menu, QStringLiteral("number_import_one_key_two_athletes"));
    }

    // The data buttons follow what the menu's refill finds: off in an empty
    // installation (the old-data import answered No or failing leaves them so), on
    // once a transfer import has brought athletes in, without reopening the menu.
    // The grade update and the name re-formatting stay on throughout: they can take
    // every organisation's athletes and say themselves when there are none.
    void dataButtonsFollowTheRefill()
    {
        TestFolder folder;
        makeCurrent(QStringLiteral("03003"));
        FormTMENU& menu = openMenu(folder);
        const auto enabled = [&menu] {
            QStringList on;
            for (const char* name : {"登録データ作成", "大会データ作成", "Command1", "Command5", "btnKityu", "btnNendo",
                                     "btnExpRData"})
                if (findControl<QPushButton>(menu, s(name))->isEnabled())
                    on << s(name);
            return on.size();
        };
        QCOMPARE(enabled(), 0);
        for (const char* name : {"学年一括更新", "氏名一括編集", "Command11"})
            QVERIFY2(findControl<QPushButton>(menu, s(name))->isEnabled(), name);

        QDir().mkpath(floppy(folder));
        writeOldTables(floppy(folder));
        menu.showPage(3, 1);
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Question, QString(), MsgBox::AnsNo, true, false});
        click(menu, "旧DATA取込");
        VERIFY_BOXES();
        QCOMPARE(enabled(), 0);
        // No old tables in the folder: the failure box (before any question).
        QFile::remove(floppy(folder, "MASTERBK.DBF"));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Exclamation, QString(), MsgBox::AnsOK, true, false});
        click(menu, "旧DATA取込");
        VERIFY_BOXES();
        QCOMPARE(enabled(), 0);
        QCOMPARE(findControl<QLabel>(menu, s("Label17"))->text(), QString());

        writeBytes(floppy(folder, "KRNMERDT.CSV"), golden("krnmerdt_transfer.csv"));
        menu.showPage(3, 2);
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Information, QString(), MsgBox::AnsOK, true, false});
        click(menu, "btnKityuTorikomi");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 2);
        QCOMPARE(enabled(), 7);
    }

    // The old-data import asks before it reads or writes anything; No leaves the
    // database as it was. The blank transfer application asks before it prints.
    void oldDataImportAndTransferPrintQuestions()
    {
        TestFolder folder;
        FormTMENU& menu = openMenu(folder);
        QDir().mkpath(floppy(folder));
        writeOldTables(floppy(folder));
        const int swimmers = countRows(s("競技者情報"));
        const int teams = countRows(s("登録団体情報"));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Question, QString(), MsgBox::AnsNo, true, false});
        click(menu, "旧DATA取込");
        QVERIFY(MsgBox::shownBoxes().back().text.contains(s("よろしいですか")));
        QCOMPARE(countRows(s("競技者情報")), swimmers);
        QCOMPARE(countRows(s("登録団体情報")), teams);
        // The application prints under the current organisation's record.
        makeCurrent(QStringLiteral("01123"));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Information, QString(), MsgBox::AnsNo, true, false});
        click(menu, "btnIdoPrint");
        QVERIFY(MsgBox::shownBoxes().back().text.contains(s("印刷しますか")));
        VERIFY_BOXES();
    }
};

QTEST_MAIN(TestSubmissionPage)
#include "tst_submission_page.moc"
