// One answer to each rule, asked by every path that needs it: which organisation
// row is "the" organisation wherever one row is taken (the registration screen,
// the log-in and password screens, the settings, the recount, the reports, the
// entry screens and files, the times program, the old-edition import); and who is
// one person, for the athlete page and both imports.
#include "AppError.h"
#include "BlankTransferApplication.h"
#include "Clock.h"
#include "Database.h"
#include "EntryRecords.h"
#include "FdEntrySub.h"
#include "FeeSettings.h"
#include "ForgottenPasswordSheet.h"
#include "Namesakes.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "PASSWRD.h"
#include "PasswordChange.h"
#include "RegistrationNumberImport.h"
#include "Settings.h"
#include "Sjis.h"
#include "State.h"
#include "ExportKeys.h"
#include "SubmissionExport.h"
#include "SwimmerRecord.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "TeamForPrint.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"
#include "TestSupport.h"
#include "Text.h"
#include "TimeAccumulation.h"
#include "TransferImport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>
#include <string_view>

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kTeams = QStringLiteral("登録団体情報");

// The organisation rows in stored order: a fresh record not numbered yet (as the
// constructor leaves it), then the installation's own organisation and one added
// after it. Each has values of its own, by which a path's reading is known.
struct Org {
    const char* no;
    const char* shortName;
    const char* competitionNo;
    const char* representative;
};
const Org kOrgs[] = {
    {"     ", "未設定", "0000001", "新規　一郎"},
    {"27001", "協会", "2700100", "協会　二郎"},
    {"27002", "クラブ", "2700200", "クラブ　三郎"},
};

void addOrganisations()
{
    FixtureRows rows;
    for (const Org& o : kOrgs) {
        QVariantMap f{{s("団体番号"), s(o.no)},          {s("団体名"), s(o.shortName) + s("水泳連盟")},
                      {s("略称"), s(o.shortName)},        {s("カナ名"), s("KANA")},
                      {s("大会番号"), s(o.competitionNo)}, {s("エ制限数"), s("2")},
                      {s("エ長短種"), s("1")},             {s("エ使用種"), s("1")},
                      {s("登録管理"), s("0")},             {s("代表者"), s(o.representative)},
                      {s("代表電話"), s("03-1111-2222")},  {s("機密保護"), Settings::defaultSystemPassword()},
                      {s("使用日付"), s("2024/04/01")},    {s("使用回数"), s("0")},
                      {s("男登録数"), s("0")}};
        for (const char* fee : {"団体費用", "学登録費", "中登録費", "高登録費", "専登録費", "大登録費", "般登録費"})
            f.insert(s(fee), s("0"));
        addRow(kTeams, f);
        // One athlete of each organisation, for the recount.
        addRow(s("競技者情報"), {{s("団体番号"), s(o.no)},
                                 {s("氏名漢字"), s("選手　") + s(o.shortName)},
                                 {s("男女性別"), s("1")},
                                 {s("生年月日"), s("2000/01/01")},
                                 {s("主副登録"), s("1")},
                                 {s("異動済み"), s("0")}});
    }
}

// The number of the organisation whose field holds the value.
QString orgBy(const char* field, const QString& value)
{
    for (const Org& o : kOrgs) {
        const QString v = field == std::string_view("略称")       ? s(o.shortName)
                          : field == std::string_view("大会番号") ? s(o.competitionNo)
                                                                  : s(o.representative);
        if (v == value)
            return s(o.no);
    }
    return QStringLiteral("(none: %1)").arg(value);
}

// The numbers of the rows where a field no longer holds what the fixture gave it.
QString changedRow(const QString& field, const QString& fixtureValue)
{
    QStringList changed;
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT 団体番号, %1 AS v FROM 登録団体情報 ORDER BY rowid").arg(field));
    q.exec();
    while (q.next())
        if (q.text(QStringLiteral("v")) != fixtureValue)
            changed << q.text(QStringLiteral("団体番号"));
    return changed.join(QLatin1Char(','));
}

// One path that takes one organisation row, given the current organisation number
// (state().CurrentTeamNo, or its argument); the number of the row it named.
using Path = std::function<QString(const QString& no, const QString& folder)>;

const std::vector<std::pair<const char*, Path>>& paths()
{
    static const std::vector<std::pair<const char*, Path>> all = {
        {"registration screen's load",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             const std::optional<TeamRow> row = TeamRows::readCurrent();
             return row ? row->text(s("団体番号")) : QString();
         }},
        {"settings loaders",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             LoadTeamSettings();
             return state().TeamNo;
         }},
        {"fee screen",
         [](const QString& no, const QString&) { return orgBy("大会番号", FeeSettings::Load(no).values.competitionNo); }},
        {"log-in's row",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             Db db(DbFile::Main);
             const QVariant row = FindLoginTeamRow(db);
             return fieldOf(kTeams, s("団体番号"), QStringLiteral("rowid = %1").arg(row.toLongLong())).toString();
         }},
        {"log-in check's use count",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             QString typed = Settings::defaultSystemPassword();
             (void)CheckSystemPassword(typed);
             return changedRow(s("使用回数"), s("0"));
         }},
        {"password change",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             (void)ChangeSystemPassword(Settings::defaultSystemPassword(), s("1234"), s("1234"));
             return changedRow(s("機密保護"), Settings::defaultSystemPassword());
         }},
        {"forgotten-password sheet",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             const auto info = ReadForgottenPasswordInfo();
             return info ? orgBy("略称", info->shortName) : QString();
         }},
        {"registration recount",
         [](const QString& no, const QString&) {
             RecountRegistrations(no);
             return changedRow(s("男登録数"), s("0"));
         }},
        {"reports' header",
         [](const QString& no, const QString&) {
             DANTSET::PrintTeam team;
             (void)DANTSET::LoadTeamForPrint(no, team);
             return team.TeamNo;
         }},
        {"transfer application's persons",
         [](const QString& no, const QString&) {
             return orgBy("代表者", BlankTransferApplication::ReadPersons(no).representative.name);
         }},
        {"entry screens", [](const QString& no, const QString&) { return EntryRecords::ReadTeam(no).teamNo; }},
        {"entry export's organisation file",
         [](const QString& no, const QString& folder) {
             const QString text = Sjis::decode(FdEntrySub::FDWriteDantai(folder, no).bytes()).value();
             const QString record = text.split(s("\r\n")).value(1);
             return record.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"'));
         }},
    };
    return all;
}

// ---- one person -------------------------------------------------------------------

// A transfer file of one athlete: the header and the line, the name, sex and birth
// date as given (an empty text: the item holds nothing).
QByteArray transferFile(const QString& name, const QString& sex, const QString& birth)
{
    QStringList header;
    for (int i = 1; i <= 51; ++i)
        header << QStringLiteral("\"c%1\"").arg(i);
    QStringList items(51, QString());
    const auto quoted = [](const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); };
    items[0] = quoted(QString());
    items[1] = quoted(s("01123"));
    items[2] = QStringLiteral("7");
    items[4] = quoted(s("1"));
    items[6] = quoted(name);
    items[7] = quoted(s("ﾔﾏﾀﾞ ﾀﾛｳ"));
    items[9] = quoted(sex);
    items[10] = quoted(birth);
    items[11] = quoted(s("3"));
    items[12] = quoted(s("5"));
    items[13] = quoted(s("1     "));
    items[47] = QStringLiteral("0");
    return Sjis::encode(header.join(QLatin1Char(',')) + s("\r\n") + items.join(QLatin1Char(',')) + s("\r\n")).value();
}

// The athlete page's boxes for a person: 一般, 主登録, 競泳, no registration number.
SwimmerPageValues pageValues(const QString& family, const QString& given, const QString& sex, const QString& birth)
{
    SwimmerPageValues v;
    v.kanjiFamily = family;
    v.kanjiGiven = given;
    v.kanaFamily = s("ﾔﾏﾀﾞ");
    v.kanaGiven = s("ﾀﾛｳ");
    v.sex = sex == s("2") ? 1 : 0;
    v.year = birth.section(QLatin1Char('/'), 0, 0);
    v.month = birth.section(QLatin1Char('/'), 1, 1);
    v.day = birth.section(QLatin1Char('/'), 2, 2);
    v.category = 5;
    v.regKind = 0;
    v.disciplines[0] = true;
    return v;
}

// What a path did with the person.
const QString kAsked = QStringLiteral("asked");       // the page's same-person question
const QString kRefused = QStringLiteral("refused");   // refused as a duplicate, nothing stored
const QString kStored = QStringLiteral("stored");

const QString kOurs = QStringLiteral("27001");

// The athlete page of organisation 27001: its question, else its save as a new athlete.
QString throughThePage(const SwimmerPageValues& v)
{
    bool asked = false;
    const SwimmerValidation checked = ValidateSwimmerInput(kOurs, v, [&](const Question& q) {
        asked = q.text.startsWith(s("同姓同名（氏名漢字＆生年月日＆性別）のデータが存在します。"));
        return int(MsgBox::AnsNo);
    });
    if (asked)
        return checked.ok() ? QStringLiteral("asked, then saved") : kAsked;
    if (!checked.ok())
        return QStringLiteral("refused: ") + checked.refusal->text;
    SwimmerTimeCells times{};
    SwimmerSaveRequest request;
    request.teamNo = kOurs;
    request.storedTeamNo = kOurs;
    const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, [](const Question&) { return int(MsgBox::AnsNo); });
    // The refusal names the stored person as every box names one.
    if (r.kind == SwimmerSaveResult::Duplicate && r.refusal &&
        r.refusal->text.startsWith(s("競技者が重複しています。\r登録済みの競技者: 山田")))
        return kRefused;
    return r.kind == SwimmerSaveResult::Added ? kStored : QStringLiteral("kind %1").arg(r.kind);
}

QString throughTheTransferImport(const QString& folder, const QString& name, const QString& sex, const QString& birth)
{
    const QString fd = QDir(folder).filePath(QStringLiteral("fd"));
    QDir().mkpath(fd);
    QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("no file");
    file.write(transferFile(name, sex, birth));
    file.close();
    const TransferImport::Result r = TransferImport::ImportTransferredSwimmers(fd, kOurs);
    if (r.imported && r.count == 1)
        return kStored;
    return r.notice.text.startsWith(s("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。"))
               ? kRefused
               : r.notice.text;
}

QString throughTheOldImport(const QString& folder, const QString& name, const QString& sex, const QString& birth)
{
    const QString old = QDir(folder).filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    // The old edition's two-digit year.
    const QString oldBirth = birth.isEmpty() ? QString() : birth.mid(2);
    if (!OldFixture::writeSwimmers(old, {{{s("氏名漢字"), name}, {s("性別"), sex}, {s("生年月日"), oldBirth}, {s("学種"), s("5")}}}) ||
        !OldFixture::writeTeam(old, {}))
        return QStringLiteral("no tables");
    const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
        old, OLDATAR::ImportContext{false, kOurs}, [](const Question&) { return int(MsgBox::AnsYes); },
        [](const QString&, const QString&) { return 6; });
    if (r.kind == OLDATAR::ImportResult::Completed)
        return kStored;
    return r.text.startsWith(s("氏名、性別、生年月日が同一のﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ内にありました。")) ? kRefused : r.text;
}

// ---- the works that run under the current organisation's record ----------------------

// A work given the current number and a folder; the closing box's text.
using Work = std::function<QString(const QString& no, const QString& folder)>;

// Every athlete of the fixture's three organisations, as the submission page's
// lists hand them over with no organisation current.
ExportKeys everyAthlete()
{
    ExportKeys keys;
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT 団体番号, SeqNo FROM 競技者情報 ORDER BY SeqNo"));
    q.exec();
    while (q.next())
        keys.append({q.text(QStringLiteral("団体番号")), qint32(q.integer(QStringLiteral("SeqNo")))});
    return keys;
}

QString submission(SubmissionExport::Kind kind, const QString& no, const QString& folder)
{
    return SubmissionExport::Run(kind, folder, everyAthlete(), no, true, false).text;
}

const std::vector<std::pair<const char*, Work>>& worksUnderTheOrganisation()
{
    static const std::vector<std::pair<const char*, Work>> all = {
        {"registration submission",
         [](const QString& no, const QString& f) { return submission(SubmissionExport::Kind::Registration, no, f); }},
        {"mid-year transfer",
         [](const QString& no, const QString& f) { return submission(SubmissionExport::Kind::MidYearTransfer, no, f); }},
        {"annual transfer",
         [](const QString& no, const QString& f) { return submission(SubmissionExport::Kind::AnnualTransfer, no, f); }},
        {"entry export's first check",
         [](const QString& no, const QString&) {
             const auto n = FdEntrySub::NothingToWrite(no);
             return n ? n->text : QString();
         }},
        {"entry export", [](const QString& no, const QString& f) { return FdEntrySub::ExportCheckedEntries(f, no, {}).notice.text; }},
        {"entry export unchecked", [](const QString& no, const QString& f) { return FdEntrySub::ExportEntries(f, no, {}).text; }},
        {"relay export", [](const QString& no, const QString& f) { return FdEntrySub::ExportRelays(f, no).text; }},
        {"transfer import",
         [](const QString& no, const QString& f) {
             const QString fd = QDir(f).filePath(QStringLiteral("in"));
             QDir().mkpath(fd);
             QFile file(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
             if (!file.open(QIODevice::WriteOnly))
                 return QStringLiteral("no file");
             file.write(transferFile(s("異動　花子"), s("2"), s("2001/02/03")));
             file.close();
             const QString text = TransferImport::ImportTransferredSwimmers(fd, no).notice.text;
             QFile::remove(file.fileName());
             QDir(fd).removeRecursively();
             return text;
         }},
        {"number import",
         [](const QString& no, const QString&) {
             RegistrationNumberImport::NumberFile file;
             file.keys << s("ｷｮｳｶｲ20000101");
             file.numbers << s("2700010");
             const auto r = RegistrationNumberImport::ApplyRegistrationNumbers(file, no, [](const Question&) {
                 return int(MsgBox::AnsYes);
             });
             return r.notice ? r.notice->text : QString();
         }},
    };
    return all;
}

// What a work may change: the athletes' organisations, numbers and stamps, and the
// organisations' stamps, as one text.
QString storedState()
{
    return rowsText(QStringLiteral("SELECT SeqNo AS c0, quote(団体番号) AS c1, quote(登録番号) AS c2, quote(エクスポート日付) AS c3, "
                                   "quote(異動済み) AS c4, quote(主副登録) AS c5, quote(氏名漢字) AS c6 FROM 競技者情報 ORDER BY SeqNo"),
                    7) +
           QLatin1Char('\n') +
           rowsText(QStringLiteral("SELECT quote(団体番号) AS c0, quote(登録管理) AS c1, quote(男登録数) AS c2, quote(登録日付) AS c3 "
                                   "FROM 登録団体情報 ORDER BY rowid"),
                    4);
}

} // namespace

class TestOneRule : public QObject {
    Q_OBJECT
private slots:
    // A fresh record not numbered yet stands before the numbered organisations (the
    // state right after the current organisation was deleted and the constructor
    // made a record, or an association's installation from its first day): every
    // path that takes one organisation row names the same one, the first numbered
    // row while no number is current, and the row of the number when one is.
    void everyPathNamesOneOrganisation_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("named");
        const struct {
            const char* name;
            const char* current;
            const char* named;
        } cases[] = {
            {"no number current", "", "27001"},
            {"a number current", "27002", "27002"},
            {"the number not numbered yet current", "     ", "     "},
        };
        for (int p = 0; p < int(paths().size()); ++p)
            for (const auto& c : cases)
                QTest::addRow("%s, %s", paths()[size_t(p)].first, c.name) << p << s(c.current) << s(c.named);
    }
    void everyPathNamesOneOrganisation()
    {
        QFETCH(int, path);
        QFETCH(QString, current);
        QFETCH(QString, named);
        TestFolder folder;
        addOrganisations();
        QCOMPARE(paths()[size_t(path)].second(current, folder.path()), named);
    }

    // With no organisation current (no number, the number of the fresh record not
    // numbered yet, the command line's "xxxxx", a number whose record was deleted)
    // every work that sends, stamps or stores under the current organisation's
    // record refuses with the box that says what to do, and writes nothing: no
    // file, no stamp on another organisation, no athlete under no organisation.
    // With an organisation current none of them gives that box.
    void everyWorkUnderTheOrganisationRefusesWithoutOne_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("refused");
        const struct {
            const char* name;
            const char* current;
            bool refused;
        } cases[] = {
            {"no number", "", true},
            {"the record not numbered yet", "     ", true},
            {"the command line's unnumbered", "xxxxx", true},
            {"a deleted organisation's number", "27009", true},
            {"an organisation current", "27002", false},
        };
        for (int w = 0; w < int(worksUnderTheOrganisation().size()); ++w)
            for (const auto& c : cases)
                QTest::addRow("%s, %s", worksUnderTheOrganisation()[size_t(w)].first, c.name)
                    << w << s(c.current) << c.refused;
    }
    void everyWorkUnderTheOrganisationRefusesWithoutOne()
    {
        QFETCH(int, work);
        QFETCH(QString, current);
        QFETCH(bool, refused);
        TestFolder folder;
        Clock::setFixed(QDate(2024, 6, 15));
        addOrganisations();
        // Athletes of a deleted organisation: still stored under its number.
        addRow(s("競技者情報"), {{s("団体番号"), s("27009")}, {s("氏名漢字"), s("削除　団員")}, {s("男女性別"), s("2")},
                                 {s("生年月日"), s("2001/01/01")}, {s("主副登録"), s("1")}, {s("異動済み"), s("0")}});
        const QString out = folder.file(QStringLiteral("out"));
        QDir().mkpath(out);
        const QString before = storedState();
        QString text;
        try {
            text = worksUnderTheOrganisation()[size_t(work)].second(current, out);
        } catch (const AppError& e) {
            // With an organisation current a work may fail on what the fixture lacks
            // (no relay team): it went past the question all the same.
            text = QStringLiteral("failed: ") + e.description();
        }
        if (!refused) {
            QVERIFY2(!text.contains(s("登録団体情報がありません")), qPrintable(text));
            return;
        }
        QCOMPARE(text, noCurrentTeamText(current));
        QVERIFY(text.contains(s("登録団体情報で団体番号を入れて団体を登録するか、登録済みの団体の団体番号を指定して起動し直して下さい。")));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(storedState(), before);
    }

    // The old-edition import of a club without its organisation table gives its
    // athletes the current organisation's number, and in an installation of one
    // organisation every stored athlete too: with no organisation current it
    // refuses before its question, and nothing changes. With the organisation
    // current it goes on.
    void oldImportWithoutTeamTableNeedsTheOrganisation_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no number, only a record not numbered yet") << QString() << true;
        QTest::newRow("the record not numbered yet") << s("     ") << true;
        QTest::newRow("the organisation current") << s("27001") << false;
    }
    void oldImportWithoutTeamTableNeedsTheOrganisation()
    {
        QFETCH(QString, current);
        QFETCH(bool, refused);
        TestFolder folder;
        {
            FixtureRows rows;
            addRow(kTeams, {{s("団体番号"), refused ? s("     ") : s("27001")}, {s("略称"), s("協会")}});
            addRow(s("競技者情報"), {{s("団体番号"), s("27001")}, {s("氏名漢字"), s("既存　選手")}, {s("男女性別"), s("1")},
                                     {s("生年月日"), s("2000/01/01")}, {s("主副登録"), s("1")}, {s("異動済み"), s("0")}});
        }
        const QString old = folder.file(QStringLiteral("old"));
        QDir().mkpath(old);
        QVERIFY(OldFixture::writeSwimmers(old, {OldFixture::swimmer(s("旧 選手"), s("1"), s("91/02/03"))}));
        QVERIFY(OldFixture::writeTeam(old, {}));
        const QString before = storedState();
        bool asked = false;
        const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
            old, OLDATAR::ImportContext{false, current},
            [&](const Question&) {
                asked = true;
                return int(MsgBox::AnsYes);
            },
            [](const QString&, const QString&) { return 6; });
        if (!refused) {
            QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
            QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '27001'")), 2);
            return;
        }
        QCOMPARE(r.kind, OLDATAR::ImportResult::Failed);
        QCOMPARE(r.text, noCurrentTeamText(current));
        QVERIFY(!asked);
        QCOMPARE(storedState(), before);
    }

    // The athlete page's refusal of the same person names the stored one, written
    // as every box writes a person, with its organisation when it is another's.
    void samePersonRefusalNamesTheStoredOne()
    {
        const QString storedTeam = s("27002");
        const QString named = s("競技者が重複しています。\r登録済みの競技者: 山田　太郎 (男, 1990/05/06) (団体番号 27002)");
        TestFolder folder;
        addOrganisations();
        addRow(s("競技者情報"), {{s("団体番号"), storedTeam}, {s("氏名漢字"), s("山田　太郎　　　")}, {s("男女性別"), s("1")},
                                 {s("生年月日"), s("1990/05/06")}, {s("主副登録"), s("1")}, {s("異動済み"), s("0")}});
        SwimmerTimeCells times{};
        SwimmerSaveRequest request;
        request.teamNo = kOurs;
        request.storedTeamNo = kOurs;
        const SwimmerSaveResult r = SaveSwimmerRecord(pageValues(s("山田"), s("太郎"), s("1"), s("1990/05/06")), times, request,
                                                      [](const Question&) { return int(MsgBox::AnsNo); });
        QCOMPARE(r.kind, SwimmerSaveResult::Duplicate);
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, named);
        // The person as every box writes one.
        QVERIFY(named.contains(SwimmerValues::personLine(s("山田　太郎　　　"), s("1"), s("1990/05/06"))));
    }

    // A stored birth date is named as the page and the files show it, whatever its
    // stored form: by the lines of the refusals and closing boxes and by the tail
    // that tells two athletes of one name apart.
    void everyMessageNamesABirthDateAsThePageShowsIt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as the page stores it") << s("2012/09/09") << s("2012/09/09");
        QTest::newRow("hyphens") << s("2012-09-09") << s("2012/09/09");
        QTest::newRow("two-digit year 12") << s("12/09/09") << s("2012/09/09");
        QTest::newRow("two-digit year 84") << s("84/09/12") << s("1984/09/12");
        QTest::newRow("blanks of both widths around") << s(" 84/09/12　") << s("1984/09/12");
        QTest::newRow("month and day of one digit") << s(" 2012/9/9 ") << s("2012/09/09");
        QTest::newRow("full-width digits") << s("２０１２/０９/０９") << s("2012/09/09");
        QTest::newRow("in kanji") << s("2012年9月9日") << s("2012/09/09");
        QTest::newRow("no date: kept as it is, trimmed") << s(" 2012/9/9/1 ") << s("2012/9/9/1");
    }
    void everyMessageNamesABirthDateAsThePageShowsIt()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(SwimmerValues::personLine(s("山田　太郎　　　"), s("2"), stored), s("山田　太郎 (女, ") + shown + s(")"));
        QCOMPARE(SwimmerValues::missingLine(s("山田　太郎"), s("2"), stored, {s("学種")}),
                 s("山田　太郎 (女, ") + shown + s("): 学種"));
        QCOMPARE(Namesakes::withBirthDate(s("山田　太郎　　　"), stored), s("山田　太郎 ") + shown);
    }

    // An athlete moves between two organisations of one installation as the README
    // tells it: the first organisation's mid-year transfer, the athlete deleted
    // there, the file taken in by the second. Taken in while still stored under the
    // first, it is refused as the same person, and nothing is added.
    void anAthleteMovesBetweenTwoOrganisations()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2024, 6, 15));
        addOrganisations();
        const qint64 seq = addRow(s("競技者情報"), {{s("団体番号"), kOurs},        {s("氏名漢字"), s("移籍　太郎")},
                                                    {s("氏名境界"), s("2")},         {s("氏名カナ"), s("ｲｾｷ ﾀﾛｳ")},
                                                    {s("男女性別"), s("1")},         {s("生年月日"), s("2000/04/05")},
                                                    {s("選手学種"), s("5")},         {s("選手学年"), s("")},
                                                    {s("主副登録"), s("1")},         {s("選手種目"), s("1     ")},
                                                    {s("選手国籍"), s("01")},        {s("異動済み"), s("0")}});
        // The records as the pages store them: no text field without a value.
        {
            Db db(DbFile::Main);
            for (const QString& table : {kTeams, s("競技者情報")}) {
                Query columns(db, QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"));
                columns.bind(QStringLiteral(":t"), table).exec();
                QStringList texts;
                while (columns.next())
                    if (columns.text(QStringLiteral("type")) == QLatin1String("TEXT"))
                        texts << columns.text(QStringLiteral("name"));
                for (const QString& c : texts)
                    db.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = COALESCE(\"%2\", '')").arg(table, c));
                db.execute(QStringLiteral("UPDATE \"%1\" SET 登録日付 = COALESCE(登録日付, '2024-04-01 10:00:00')").arg(table));
            }
        }
        const QString out = folder.file(QStringLiteral("out"));
        QDir().mkpath(out);
        const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::MidYearTransfer, out, ExportKeys{{kOurs, qint32(seq)}}, kOurs,
                                                  true, false);
        QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
        QCOMPARE(fieldOf(s("競技者情報"), s("異動済み"), QStringLiteral("SeqNo = %1").arg(seq)).toString(), s("1"));

        const TransferImport::Result twice = TransferImport::ImportTransferredSwimmers(out, s("27002"));
        QVERIFY(!twice.imported);
        QVERIFY2(twice.notice.text.contains(s("移籍　太郎 (男, 2000/04/05): 登録済みの競技者 (団体番号 27001) と重複します")),
                 qPrintable(twice.notice.text));
        QCOMPARE(countRows(s("競技者情報"), s("氏名漢字 LIKE '移籍%'")), 1);

        QVERIFY(DeleteSwimmer(kOurs, seq));
        const TransferImport::Result moved = TransferImport::ImportTransferredSwimmers(out, s("27002"));
        QVERIFY2(moved.imported, qPrintable(moved.notice.text));
        QCOMPARE(moved.count, 1);
        QCOMPARE(fieldOf(s("競技者情報"), s("団体番号"), s("氏名漢字 LIKE '移籍%'")).toString(), s("27002"));
    }

    // The times program has no current organisation: it reads the installation's own.
    void timesProgramReadsTheOwnOrganisation()
    {
        TestFolder folder;
        addOrganisations();
        const TimeAccumulation::Settings settings = TimeAccumulation::loadSettings();
        QVERIFY(settings.hasTeam);
        QCOMPARE(orgBy("大会番号", settings.competitionNo), s("27001"));
    }

    // The old-edition import into an installation of one organisation whose fresh
    // record stands first: the organisation's own row is the one its question names
    // and the one overwritten, so the number is not given to a second row.
    void oldImportOverwritesTheOwnOrganisation()
    {
        TestFolder folder;
        {
            FixtureRows rows;
            addRow(kTeams, {{s("団体番号"), s("     ")}, {s("略称"), s("未設定")}});
            addRow(kTeams, {{s("団体番号"), s("27001")}, {s("略称"), s("協会")}});
        }
        const QString old = folder.file(QStringLiteral("old"));
        QDir().mkpath(old);
        QVERIFY(OldFixture::writeSwimmers(old, {OldFixture::swimmer(s("旧 選手"), s("1"), s("91/02/03"))}));
        QVERIFY(OldFixture::writeTeam(old, {{{s("団体番号"), s("27001")}, {s("団体名"), s("旧協会")}, {s("略称"), s("旧協会")}}}));

        const OLDATAR::ImportContext context{false, QString()};
        const OLDATAR::ImportPlan plan = OLDATAR::planImport(context, true, s("27001"), 1);
        QVERIFY(!plan.severalTeams);
        QVERIFY(plan.teamRowExists);
        QCOMPARE(plan.replacedTeamNo, s("27001"));

        const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
            old, context, [](const Question&) { return int(MsgBox::AnsYes); }, [](const QString&, const QString&) { return 6; });
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        QCOMPARE(countRows(kTeams, s("団体番号 = '27001'")), 1);
        QCOMPARE(fieldOf(kTeams, s("略称"), s("団体番号 = '27001'")).toString(), s("旧協会"));
        QCOMPARE(fieldOf(kTeams, s("略称"), s("団体番号 = '     '")).toString(), s("未設定"));
    }

    // One person by one rule, on every path that stores an athlete: the page asks
    // about the same person of its own organisation and refuses, as a duplicate, the
    // same person of another; both imports refuse the same person of any
    // organisation. A name is the same name whatever its blanks; a sex or birth
    // date that holds nothing is the same as another that holds nothing (only the
    // imports can be given one), never the same as one that holds something.
    void pageAndImportsAgreeOnOnePerson_data()
    {
        QTest::addColumn<QString>("storedTeam");
        QTest::addColumn<QString>("storedName"); // as stored
        QTest::addColumn<QString>("storedSex");  // empty: no value
        QTest::addColumn<QString>("storedBirth");
        QTest::addColumn<QString>("sex");        // of the person given to each path
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("page");       // empty: the page cannot be given the person
        QTest::addColumn<QString>("imports");
        const QString laid = s("山田　太郎　　　"), bare = s("山田太郎"), odd = s("山 田太郎");
        const QString m = s("1"), d = s("1990/05/06"), none;
        QTest::newRow("same name, own organisation") << kOurs << laid << m << d << m << d << kAsked << kRefused;
        QTest::newRow("name without its blank, own organisation") << kOurs << bare << m << d << m << d << kAsked << kRefused;
        QTest::newRow("a blank inside the stored name") << kOurs << odd << m << d << m << d << kAsked << kRefused;
        QTest::newRow("same name, other organisation") << s("27002") << laid << m << d << m << d << kRefused << kRefused;
        QTest::newRow("name without its blank, other organisation") << s("27002") << bare << m << d << m << d << kRefused << kRefused;
        QTest::newRow("other birth date") << kOurs << laid << m << d << m << s("1990/05/07") << kStored << kStored;
        QTest::newRow("other sex") << kOurs << laid << m << d << s("2") << d << kStored << kStored;
        QTest::newRow("stored without a birth date") << kOurs << laid << m << none << m << d << kStored << kStored;
        QTest::newRow("stored without a sex") << kOurs << laid << none << d << m << d << kStored << kStored;
        QTest::newRow("both without a birth date") << kOurs << bare << m << none << m << none << QString() << kRefused;
        QTest::newRow("both without a sex") << s("27002") << laid << none << d << none << d << QString() << kRefused;
        QTest::newRow("given without a birth date, stored with one") << kOurs << laid << m << d << m << none << QString() << kStored;
        // A birth date of an older record, stored with a two-digit year, is the date
        // every path reads it as.
        QTest::newRow("stored with a two-digit year, own organisation")
            << kOurs << laid << m << s("90/05/06") << m << d << kAsked << kRefused;
        QTest::newRow("stored with a two-digit year of 20yy, other organisation")
            << s("27002") << laid << m << s("12/09/09") << m << s("2012/09/09") << kRefused << kRefused;
        // So is one stored with hyphens; a text that reads as no date is no date.
        QTest::newRow("stored with hyphens, own organisation")
            << kOurs << laid << m << s("2012-09-09") << m << s("2012/09/09") << kAsked << kRefused;
        QTest::newRow("stored with hyphens, other organisation")
            << s("27002") << laid << m << s("2012-09-09") << m << s("2012/09/09") << kRefused << kRefused;
        QTest::newRow("stored as six digits") << kOurs << laid << m << s("080515") << m << s("2008/05/15") << kStored << kStored;
        QTest::newRow("stored with one slash") << kOurs << laid << m << s("0805/15") << m << s("2008/05/15") << kStored << kStored;
    }
    void pageAndImportsAgreeOnOnePerson()
    {
        QFETCH(QString, storedTeam);
        QFETCH(QString, storedName);
        QFETCH(QString, storedSex);
        QFETCH(QString, storedBirth);
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(QString, page);
        QFETCH(QString, imports);
        const auto storeTheAthlete = [&] {
            addOrganisations();
            QVariantMap f{{s("団体番号"), storedTeam}, {s("氏名漢字"), storedName}, {s("氏名カナ"), s("ﾔﾏﾀﾞ ﾀﾛｳ")},
                          {s("主副登録"), s("1")}, {s("異動済み"), s("0")}};
            // As the imports store a value that holds nothing: no value.
            if (!storedSex.isEmpty())
                f.insert(s("男女性別"), storedSex);
            if (!storedBirth.isEmpty())
                f.insert(s("生年月日"), storedBirth);
            addRow(s("競技者情報"), f);
        };
        if (!page.isEmpty()) {
            TestFolder folder;
            storeTheAthlete();
            QCOMPARE(throughThePage(pageValues(s("山田"), s("太郎"), sex, birth)), page);
        }
        for (const QString& given : {s("山田　太郎"), s("山田 太郎"), s("山田太郎")}) {
            TestFolder folder;
            storeTheAthlete();
            const int before = countRows(s("競技者情報"));
            QCOMPARE(throughTheTransferImport(folder.path(), given, sex, birth), imports);
            QCOMPARE(countRows(s("競技者情報")), before + (imports == kStored ? 1 : 0));
        }
        {
            TestFolder folder;
            storeTheAthlete();
            const int before = countRows(s("競技者情報"));
            QCOMPARE(throughTheOldImport(folder.path(), s("山田 太郎"), sex, birth), imports);
            QCOMPARE(countRows(s("競技者情報")), before + (imports == kStored ? 1 : 0));
        }
    }
};

QTEST_MAIN(TestOneRule)
#include "tst_one_rule.moc"
