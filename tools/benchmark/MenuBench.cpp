#include "MenuBench.h"

#include "MenuKit.h"

#include "Database.h"
#include "FolderChooser.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "State.h"
#include "SysmenuScreens.h"

#include <QDir>

namespace MenuBench {

namespace {

// The menu's screens and the folder that stands for the floppy.
void prepare(const Setup& s)
{
    Navigation::reset();
    SysmenuScreens::registerAll();
    const QString floppy = QDir(s.outDir).filePath(QStringLiteral("floppy"));
    QDir().mkpath(floppy);
    FolderChooser::setDefaultFolder([floppy] { return floppy; });
    MsgBox::scriptBegin();
}

} // namespace

void transfer(const Setup& s)
{
    prepare(s);
    transferImport(s);
    state().CurrentTeamNo.clear();
}

namespace {

// A third of the athletes entered for two events and the relay.
void enterAThird()
{
    Db db(DbFile::Main);
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = '1 1' || substr('                    ', 1, 19) || '1' "
                              "WHERE SeqNo % 3 = 0"));
}

QString oneTeam(const Setup& s)
{
    return QStringLiteral("%1 athletes of one organisation").arg(s.largestTeamSize);
}

QString everyTeam(const Setup& s)
{
    return QStringLiteral("all %1 athletes, no organisation current").arg(s.swimmers);
}

} // namespace

void entryExports(const Setup& s)
{
    prepare(s);
    enterAThird();
    // With no organisation current the entry export is refused (no organisation
    // record to send the entries under): measured for an organisation only.
    entryExport(s, oneTeam(s), s.largestTeam);
    state().CurrentTeamNo.clear();
}

void run(const Setup& s)
{
    prepare(s);
    enterAThird();
    registrationPage(s, oneTeam(s), s.largestTeam);
    registrationPage(s, everyTeam(s), QString());
    entryExport(s, oneTeam(s), s.largestTeam);
    transferImport(s);
    state().CurrentTeamNo.clear();
}

void oldEdition(const Setup& s)
{
    prepare(s);
    oldEditionImport(s);
    state().CurrentTeamNo.clear();
}

void numberImport(const Setup& s)
{
    prepare(s);
    numberImportPage(s);
    state().CurrentTeamNo.clear();
}

void backupAndRestore(const Setup& s)
{
    prepare(s);
    backupRestorePage(s);
    state().CurrentTeamNo.clear();
}

} // namespace MenuBench

