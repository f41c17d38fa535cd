// One answer to each rule, asked by every path that needs it: which organisation
// row is "the" organisation wherever one row is taken (the registration screen,
// the log-in and password screens, the settings, the recount, the reports, the
// entry screens and files, the times program, the old-edition import); and who is
// one person, for the athlete page and both imports.
#include "BlankTransferApplication.h"
#include "DANINIT.h"
#include "Database.h"
#include "EntryRecords.h"
#include "FdEntrySub.h"
#include "FeeSettings.h"
#include "ForgottenPasswordSheet.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "PASSWRD.h"
#include "PasswordChange.h"
#include "Settings.h"
#include "Sjis.h"
#include "State.h"
#include "SwimmerRecord.h"
#include "TeamForPrint.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"
#include "TestSupport.h"
#include "Text.h"
#include "TimeAccumulation.h"

#include <QDir>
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
        {"constructor's replaced row",
         [](const QString& no, const QString&) {
             state().CurrentTeamNo = no;
             CreateDefaultTeamRecord();
             QStringList gone;
             for (const Org& o : kOrgs)
                 if (countRows(kTeams, QStringLiteral("略称 = '%1'").arg(s(o.shortName))) == 0)
                     gone << s(o.no);
             return gone.join(QLatin1Char(','));
         }},
    };
    return all;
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
};

QTEST_MAIN(TestOneRule)
#include "tst_one_rule.moc"
