// Every report drawn into a real PDF with the longest values the organisation and
// athlete pages accept, and with values that fill their column at full size: each
// longest value reads back whole from the PDF (on one line, or on the two lines of
// its row it is broken into), no two words of one line overlap (each value stays
// inside its own column), a value that fills its column still stands apart from
// the next one (a word of its own: the values are of varied characters, so that
// two values touching read as one word), and every word stays inside the
// printable part of the page.
// (With KAIRON_KEEP_PDF set to a folder the PDFs are kept there.)
#include "BlankTransferApplication.h"
#include "EntryFileList.h"
#include "EntryLists.h"
#include "FloppyLists.h"
#include "ForgottenPasswordSheet.h"
#include "Fonts.h"
#include "PainterCanvas.h"
#include "PdfProbe.h"
#include "PrintFixture.h"
#include "PrintSelect.h"
#include "RegistrationApplication.h"
#include "RelayList.h"
#include "SwimmerLists.h"
#include "TransferApplication.h"

#include "../sysmenu/FloppyFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace PrintFixture;

namespace {

const QString kTeam = QStringLiteral("13001");

// The longest values the pages take: names of 16 full-width characters, phones of
// 17, address lines of 26, an e-mail address of 35, an organisation's name of 20;
// an athlete's kanji name of 16 full-width characters (8 in each box, stored
// joined) and kana name of 16 half-width ones (the parts and the blank between).
const QString kPerson = QStringLiteral("渚波潮浜岬磯浦湊江沖灘汀洲澪瀬淵");
const QString kPhone = QStringLiteral("０３－１２３４－５６７８－９０１２");
const QString kAddress = QStringLiteral("東京都港区海岸一丁目二番三号潮見ビル四階五号室六七八");
const QString kEmail = QStringLiteral("abcdefghijklmnopqrstuvwxy@nagisa.jp");
const QString kKanji = QStringLiteral("勅使河原左衛門尉長谷川三十郎之助");
const QString kKana = QStringLiteral("ﾃｼｶﾞﾜﾗｻｴ ﾓﾝﾉｼﾞｮｳ");
const QString kOldNo = QStringLiteral("１２３４５６７８９０１２");
const QString kTeamName = QStringLiteral("ナギサ水泳クラブ海浜支部潮見教室ＡＢＣＤ");
const QString kShortName = QStringLiteral("渚潮見水泳Ａ");
// Values that fill their column at full size: a phone as people type it, on the
// detail list; a name of ten characters, on the athlete lists.
const QString kFullPhone = QStringLiteral("０３－１２３４－５６７８");
const QString kTenName = QStringLiteral("勅使河原四郎兵衛門太");

void addLongestTeam()
{
    QVariantMap t{{QStringLiteral("団体名"), kTeamName}, {QStringLiteral("略称"), kShortName},
                  {QStringLiteral("連絡責任"), QStringLiteral("0")}, {QStringLiteral("機密保護"), QStringLiteral("1234")},
                  {QStringLiteral("使用日付"), QStringLiteral("2024/06/15")}};
    for (const char* p : {"代表", "広報", "競連絡"}) {
        const QString prefix = QString::fromUtf8(p);
        t.insert(prefix + QStringLiteral("者"), kPerson);
        t.insert(prefix + QStringLiteral("電話"), kPhone);
        t.insert(prefix + QStringLiteral("郵便"), QStringLiteral("123-4567"));
        t.insert(prefix + QStringLiteral("住所上"), kAddress);
        t.insert(prefix + QStringLiteral("住所下"), kAddress);
    }
    t.insert(QStringLiteral("競連絡EMID"), kEmail);
    addTeam(kTeam, t);
}

qint64 addLongestSwimmer(int n, const QString& moved, const QVariantMap& instead = {})
{
    QString entryTimes(144, QLatin1Char(' '));
    entryTimes.replace(6, 6, QStringLiteral("  5523"));
    entryTimes.replace(18, 6, QStringLiteral(" 10523"));
    entryTimes.replace(54, 6, QStringLiteral("112233"));
    QVariantMap fields{{QStringLiteral("氏名漢字"), kKanji}, {QStringLiteral("氏名カナ"), kKana},
                       {QStringLiteral("旧登番号"), kOldNo}, {QStringLiteral("自宅電話"), kPhone},
                       {QStringLiteral("勤務電話"), kPhone}, {QStringLiteral("選手携帯"), kPhone.left(15)},
                       {QStringLiteral("自宅郵便"), QStringLiteral("123-4567")}, {QStringLiteral("自宅住前"), kAddress},
                       {QStringLiteral("自宅住後"), kAddress}, {QStringLiteral("生年月日"), QStringLiteral("1990/04/0%1").arg(n)},
                       {QStringLiteral("大会申込"), QStringLiteral(" 1 1     1") + QString(13, QLatin1Char(' ')) + QLatin1Char('1')},
                       {QStringLiteral("大会時間"), entryTimes},
                       {QStringLiteral("エクスポート日付"), QStringLiteral("2024-04-20 09:00:00")},
                       {QStringLiteral("異動済み"), moved}};
    fields.insert(instead);
    return addSwimmer(kTeam, n, fields);
}

ReportLayout::ReportTeam longestReportTeam() { return {kTeam, kTeam, kTeamName, kShortName}; }

// The submission and entry files of the floppy-check page, with the longest names.
void writeFloppyFolder(const QString& folder)
{
    floppy::writeTeams(folder, {kTeam});
    floppy::Swimmer a;
    a.name = kKanji;
    floppy::Swimmer ten = a;
    ten.name = kTenName;
    floppy::writeSwimmers(folder, {a, ten});
    floppy::Entry e;
    e.name = kKanji;
    e.flags = FieldValue::text(floppy::flagsFor({2, 4, 9, 23}));
    e.times = FieldValue::text(floppy::timesWith({{2, "  5523"}, {4, " 10523"}, {9, "112233"}}));
    floppy::Entry tenEntry = e;
    tenEntry.name = kTenName;
    tenEntry.seqNo = 2;
    floppy::writeEntries(folder, {e, tenEntry});
}

QString withoutBlanks(QString s) { return s.remove(QLatin1Char(' ')).remove(QChar(0x3000)); }

// Values of their own that begin as a longest value does (a mobile number, a
// phone as people type it, a shorter name): no cut of it.
bool valueOfItsOwn(const QString& word)
{
    return word == kPhone.left(15) || word == kFullPhone || word == kTenName;
}

// Whether the value that words[start] begins reads on whole: the words after it on
// its line, or below it at its left edge (a value broken into two lines), carry on
// the value to its end (the value's own blanks, where words part, not asked for).
bool readsOnWhole(const QList<PdfProbe::Word>& words, qsizetype start, const QString& wanted)
{
    const PdfProbe::Word& first = words[start];
    QString read = first.text;
    const PdfProbe::Word* last = &first;
    while (read.size() < wanted.size()) {
        const QString rest = wanted.mid(read.size());
        const PdfProbe::Word* next = nullptr;
        for (const PdfProbe::Word& w : words) {
            if (w.page != first.page || !(w.text.startsWith(rest) || rest.startsWith(w.text)))
                continue;
            const double h = last->box.height();
            const bool sameLine = std::abs(w.box.top() - last->box.top()) < 1 && w.box.left() > last->box.right() - 0.5 &&
                                  w.box.left() < last->box.right() + 1.5 * h;
            const bool lineBelow = std::abs(w.box.left() - first.box.left()) < 1 && w.box.top() > last->box.top() + 0.3 * h &&
                                   w.box.top() < last->box.bottom() + 0.5 * h;
            if (sameLine || lineBelow) {
                next = &w;
                break;
            }
        }
        if (!next)
            return false;
        if (next->text.startsWith(rest))
            return true;
        read += next->text;
        last = next;
    }
    return true;
}

// How often the value reads back whole; every place where the report begins it
// without carrying it on to its end is named in `cut`.
int wholeReads(const QList<PdfProbe::Word>& words, const QString& value, QStringList& cut)
{
    const QString wanted = withoutBlanks(value);
    int whole = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& t = words[i].text;
        if (t.contains(wanted)) {
            ++whole;
        } else if (t.size() >= 2 && wanted.startsWith(t) && !valueOfItsOwn(t)) {
            if (readsOnWhole(words, i, wanted))
                ++whole;
            else
                cut << QStringLiteral("page %1: '%2' at %3 pt, %4 pt of '%5'")
                           .arg(words[i].page).arg(t).arg(words[i].box.left()).arg(words[i].box.top()).arg(value);
        }
    }
    return whole;
}

// Two words of one line whose boxes overlap by more than a hair; empty when none do.
QStringList overlaps(const QList<PdfProbe::Word>& words)
{
    QStringList out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfProbe::Word& a = words[i];
            const PdfProbe::Word& b = words[j];
            if (a.page != b.page)
                continue;
            const double high = std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top());
            const double wide = std::min(a.box.right(), b.box.right()) - std::max(a.box.left(), b.box.left());
            if (high > 2.0 && wide > 0.5)
                out << QStringLiteral("page %1: '%2' (%3-%4 pt) over '%5' (%6-%7 pt)")
                           .arg(a.page).arg(a.text).arg(a.box.left()).arg(a.box.right())
                           .arg(b.text).arg(b.box.left()).arg(b.box.right());
        }
    }
    return out;
}

// Draws a report; `scratch` is a folder for the files a report reads.
using Draw = std::function<void(ReportCanvas&, const QString& scratch)>;

} // namespace

Q_DECLARE_METATYPE(Draw)

class TestReportColumns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::installSubstitutions(); }

    void longestValuesStayInTheirColumns_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<QStringList>("texts");   // words the report must show
        QTest::addColumn<QStringList>("apart");   // values that fill their column: each a word of its own
        QTest::addColumn<QStringList>("whole");   // the longest values the report prints, each whole
        const auto request = [] { return PrintSelect::PrintRequestFromState(); };
        const auto quiet = [](const Notice&) {};
        QTest::newRow("競技者登録情報明細表") << Draw([=](ReportCanvas& c, const QString&) {
            auto r = request();
            PRINT010::PrintSwimmerDetailList({}, r, c, quiet);
        }) << QStringList{"明 細 表", "123-4567"} << QStringList{kFullPhone} << QStringList{kKanji, kKana, kOldNo, kPhone, kAddress, kTeamName};
        QTest::newRow("競技者登録情報一覧表") << Draw([=](ReportCanvas& c, const QString&) {
            auto r = request();
            PRINT020::PrintSwimmerList({}, r, c, quiet);
        }) << QStringList{"一 覧 表", "1990/04/01"} << QStringList{kTenName} << QStringList{kKanji, kTeamName};
        QTest::newRow("競技者登録申請書") << Draw([](ReportCanvas& c, const QString&) {
            PRINT030::PrintRegistrationApplication({}, {kTeam, 1, true}, c);
        }) << QStringList{"申 請 書", "団 体 登 録 申 請 書", "123-4567"} << QStringList{} << QStringList{kKanji, kKana, kTeamName, kPerson, kPhone, kAddress};
        QTest::newRow("競技会申込み(ｴﾝﾄﾘｰTIME)一覧表") << Draw([=](ReportCanvas& c, const QString&) {
            auto r = request();
            PRINT050::PrintEntryTimeList({}, r, c, quiet);
        }) << QStringList{"ｴﾝﾄﾘｰTIME", "55.23", "1:05.23"} << QStringList{} << QStringList{kKanji, kShortName};
        QTest::newRow("ｴﾝﾄﾘｰデータ一覧表") << Draw([=](ReportCanvas& c, const QString&) {
            auto r = request();
            PRINT060::PrintEntryFlagList({}, r, c, quiet);
        }) << QStringList{"データ一覧表", "1000001"} << QStringList{} << QStringList{kKanji, kShortName};
        QTest::newRow("リレー一覧表") << Draw([](ReportCanvas& c, const QString&) {
            FdEntrySub::RelayEntryRecord r;
            r.チーム名 = QStringLiteral("渚波潮浜岬磯浦湊江沖灘汀洲澪瀬淵岸崎浅瀞");
            r.団体性別 = QStringLiteral("3");
            r.種目区分 = QStringLiteral("7");
            r.距離 = QStringLiteral("7");
            r.クラスCD = QStringLiteral("12");
            r.記録1 = QStringLiteral("12:34.56");
            r.大会コード = QStringLiteral("0000123");
            FdEntrySub::PrintRelay({r, r}, longestReportTeam(), c);
        }) << QStringList{"リレー", "12:34.56"} << QStringList{} << QStringList{QStringLiteral("渚波潮浜岬磯浦湊江沖灘汀洲澪瀬淵岸崎浅瀞"), kShortName};
        QTest::newRow("期中異動願") << Draw([](ReportCanvas& c, const QString&) {
            TransferApplication::PrintTransferApplication(kKanji, QString::number(2), longestReportTeam(), c);
        }) << QStringList{"期 中 異 動 願", "123-4567"} << QStringList{} << QStringList{kKanji, kPerson, kPhone, kPhone.left(15), kAddress, kEmail, kShortName};
        QTest::newRow("期中異動願い（白紙）") << Draw([](ReportCanvas& c, const QString&) {
            BlankTransferApplication::Print(BlankTransferApplication::ReadPersons(kTeam), longestReportTeam(), c);
        }) << QStringList{"異 動 願 い", "123-4567"} << QStringList{} << QStringList{kPerson, kPhone, kAddress, kEmail, kShortName};
        QTest::newRow("フロッピー 競技者登録情報一覧表") << Draw([](ReportCanvas& c, const QString& folder) {
            writeFloppyFolder(folder);
            FdLists::PrintSwimmerList(folder, longestReportTeam(), c);
        }) << QStringList{"一 覧 表", "1990/05/12"} << QStringList{kTenName} << QStringList{kKanji, kTeamName};
        QTest::newRow("フロッピー ｴﾝﾄﾘｰTIME一覧表") << Draw([](ReportCanvas& c, const QString& folder) {
            writeFloppyFolder(folder);
            FdLists::PrintEntryTimeList(folder, longestReportTeam(), c, [](const Notice&) {});
        }) << QStringList{"ｴﾝﾄﾘｰTIME", "55.23"} << QStringList{} << QStringList{kKanji, kShortName};
        QTest::newRow("フロッピー ｴﾝﾄﾘｰﾃﾞｰﾀ一覧表") << Draw([](ReportCanvas& c, const QString& folder) {
            writeFloppyFolder(folder);
            FdEntrySub::PrintEntryFileList(folder, c);
        }) << QStringList{"データ一覧表", "1234567"} << QStringList{} << QStringList{kKanji};
        QTest::newRow("パスワード失念") << Draw([](ReportCanvas& c, const QString&) {
            PrintForgottenPasswordSheet(kShortName, kTeam, c);
        }) << QStringList{"パ", "1234", "123-4567"} << QStringList{} << QStringList{kPerson, kPhone, kAddress, kEmail, kShortName};
    }
    void longestValuesStayInTheirColumns()
    {
        QFETCH(Draw, draw);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, apart);
        QFETCH(QStringList, whole);
        if (!PdfProbe::missingTools().isEmpty())
            QSKIP(qPrintable(QStringLiteral("poppler-utils missing: ") + PdfProbe::missingTools()));
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        addLongestTeam();
        addLongestSwimmer(1, QStringLiteral("0"));
        addLongestSwimmer(2, QStringLiteral("1"));
        addLongestSwimmer(3, QStringLiteral("0"),
                          {{QStringLiteral("氏名漢字"), kTenName}, {QStringLiteral("自宅電話"), kFullPhone},
                           {QStringLiteral("勤務電話"), kFullPhone}});
        addRow(QStringLiteral("リレーエントリー"), {{QStringLiteral("団体番号"), kTeam}});
        makeCurrent(kTeam);

        QTemporaryDir out;
        PainterCanvas::Options o;
        o.jobName = QString::fromUtf8(QTest::currentDataTag());
        o.forcePdf = true;
        o.pdfFolder = out.path();
        o.tellPdfPath = false;
        QString pdf;
        {
            PainterCanvas c(o);
            c.setFontName(Fonts::Mincho);
            draw(c, floppy::folderAt(QDir(out.path()).filePath(QStringLiteral("fd"))));
            QVERIFY2(c.ended(), "the report did not end its document");
        }
        pdf = PdfProbe::writtenPdf(out.path());
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("KAIRON_KEEP_PDF")).filePath(QFileInfo(pdf).fileName()));

        const QList<PdfProbe::Word> words = PdfProbe::words(pdf);
        QVERIFY(!words.isEmpty());
        const QString text = PdfProbe::text(pdf);
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + text));
        for (const PdfProbe::Word& w : words)
            QVERIFY2(!w.text.contains(QChar(ReportCanvas::CutMark)), qPrintable(QStringLiteral("cut: ") + w.text));
        for (const QString& value : whole) {
            QStringList cut;
            const int reads = wholeReads(words, value, cut);
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut:\n") + cut.join(QLatin1Char('\n'))));
            QVERIFY2(reads > 0, qPrintable(value + QStringLiteral(" never reads whole:\n") + text));
        }
        const QStringList over = overlaps(words);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QLatin1Char('\n'))));
        QStringList wordTexts;
        for (const PdfProbe::Word& w : words)
            wordTexts << w.text;
        for (const QString& value : apart)
            QVERIFY2(wordTexts.contains(value), qPrintable(value + QStringLiteral(" does not stand apart:\n") +
                                                           wordTexts.filter(value.left(3)).join(QLatin1Char('\n'))));
        // The printable part: A4 less the quarter-inch (18 pt) margins.
        constexpr double margin = 18.0;
        for (const PdfProbe::Word& w : words) {
            const QRectF inside(margin - 0.5, margin - 0.5, w.pageSize.width() - 2 * margin + 1,
                                w.pageSize.height() - 2 * margin + 1);
            QVERIFY2(inside.contains(w.box), qPrintable(QStringLiteral("page %1: '%2' at %3-%4 pt")
                                                             .arg(w.page).arg(w.text).arg(w.box.left()).arg(w.box.right())));
        }
    }
};

QTEST_MAIN(TestReportColumns)
#include "tst_report_columns.moc"
