// Pictures of screens for a look by eye: each screen set up in a fresh program
// folder with a few rows, shown on the offscreen platform and saved as a PNG.
//   kairon_screens <folder>
// tools/screenshots builds and runs it.
#include "FormEntry4.h"
#include "FormExt01.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "KaironScreens.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"
#include "TestSupport.h"

#include <QDir>
#include <QTextStream>

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kCompetition = QStringLiteral("0012345");

QDir g_out;
QStringList g_failures;

void save(QWidget& w, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = g_out.filePath(name + QStringLiteral(".png"));
    if (!w.grab().save(path))
        g_failures << QStringLiteral("cannot write ") + path;
}

// The current organisation with two athletes, and another organisation.
void organisations()
{
    FixtureRows rows;
    addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), kTeam},
                                           {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                                           {QStringLiteral("略称"), QStringLiteral("ナギサ")},
                                           {QStringLiteral("大会番号"), kCompetition},
                                           {QStringLiteral("エ制限数"), QStringLiteral("3")}});
    addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), QStringLiteral("27002")},
                                           {QStringLiteral("団体名"), QStringLiteral("ミナモ水泳クラブ")}});
    const std::pair<const char*, const char*> swimmers[] = {{"渚　一郎", "1"}, {"渚　花子", "2"}};
    for (const auto& [name, sex] : swimmers)
        addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), kTeam},
                                             {QStringLiteral("氏名漢字"), QString::fromUtf8(name)},
                                             {QStringLiteral("男女性別"), QString::fromUtf8(sex)},
                                             {QStringLiteral("生年月日"), QStringLiteral("2000/01/01")},
                                             {QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ")},
                                             {QStringLiteral("異動済み"), QStringLiteral("0")}});
    state().CurrentTeamNo = kTeam;
}

// The extended-functions launcher, with the entry tile marked as after its screen
// came back, and its second page with athletes in both lists.
void extendedFunctions()
{
    organisations();
    // The entry screen itself is not shown: its tile only needs it to open.
    Navigation::add(ScreenId::Entry, [] { return true; });
    state().ReturnScreen = ReturnTo::Start;
    Navigation::open(ScreenId::Extended);
    FormExt01& f = *Forms::find<FormExt01>();
    f.Option6[4]->click();
    Navigation::open(ScreenId::Extended);
    save(f, QStringLiteral("FormExt01-0"));
    f.SSTab1->setCurrentIndex(1);
    f.List3->setTexts({QStringLiteral("渚　一郎"), QStringLiteral("渚　二郎")});
    f.List4->addText(QStringLiteral("渚　三郎"));
    save(f, QStringLiteral("FormExt01-1"));
}

// The relay entry screen with a team with a time and one without.
void relayEntry()
{
    organisations();
    ProgramState& s = state();
    s.CompetitionNo = kCompetition;
    s.TeamName = QStringLiteral("ナギサ水泳クラブ");
    s.TeamShortName = QStringLiteral("ナギサ");
    s.TeamBoardName = QStringLiteral("NAGISA");
    s.CompetitionCourse = QStringLiteral("1");
    const QStringList teams[] = {{"1", "6", "1", "05", "5", "ナギサＡ", "NAGISA-A", " 3:50.00"},
                                 {"2", "7", "2", " ", "7", "ナギサＢ", "NAGISA-B", " "}};
    for (const QStringList& t : teams)
        addRow(QStringLiteral("リレーエントリー"),
               {{QStringLiteral("大会コード"), kCompetition}, {QStringLiteral("団体番号"), kTeam},
                {QStringLiteral("チーム番号"), t[0].toInt()}, {QStringLiteral("種目区分"), t[1]},
                {QStringLiteral("団体性別"), t[2]},          {QStringLiteral("クラスCD"), t[3]},
                {QStringLiteral("距離"), t[4]},              {QStringLiteral("チーム名"), t[5]},
                {QStringLiteral("電光"), t[6]},              {QStringLiteral("記録1"), t[7]}});
    FormEntry4& f = Forms::load<FormEntry4>();
    Forms::show(f);
    save(f, QStringLiteral("FormEntry4"));
}

// Every tab of the system menu's maintenance pages.
void maintenancePages()
{
    organisations();
    FormTMENU& m = Forms::load<FormTMENU>();
    Forms::show(m);
    for (int page = 1; page <= 2; ++page)
        for (int tab = 0; tab < m.innerTabs(page)->count(); ++tab) {
            m.showPage(page, tab);
            save(m, QStringLiteral("menu-%1-%2").arg(page).arg(tab));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KitApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kairon_screens <folder>\n";
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    if (!g_out.mkpath(QStringLiteral("."))) {
        err << "cannot make the folder " << g_out.path() << "\n";
        return 1;
    }
    MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
    KitApplication::installJapaneseBoxButtons();

    const std::pair<const char*, void (*)()> screens[] = {
        {"extended functions", extendedFunctions}, {"relay entry", relayEntry}, {"maintenance pages", maintenancePages}};
    for (const auto& [name, picture] : screens) {
        registerKaironScreens();
        TestFolder folder;
        picture();
        // A box no picture asks for: the screen shown is not the one meant.
        for (const QString& problem : MsgBox::scriptProblems())
            g_failures << QString::fromUtf8(name) + QStringLiteral(": ") + problem;
    }
    for (const QString& failure : g_failures)
        err << failure << "\n";
    if (g_failures.isEmpty())
        err << "pictures written to " << g_out.absolutePath() << "\n";
    return g_failures.isEmpty() ? 0 : 1;
}
