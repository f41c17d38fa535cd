// The benchmark of the main operations at scale: generates an installation of N
// athletes in a temporary program folder and times, as the user waits for them,
// the start-up of KAIRON itself to its opening screen, TOKEI's accumulation and the
// list report by their buttons, the system menu's and the athlete page's work by
// their controls, and through the system's own functions the organisation load, the
// athlete file, the transfer import and the selection and stamp by keys, each
// beside a plain program doing the same work where there is one (plain SQLite on a
// connection of its own, plain iconv, plain QPainter), with the peak memory of
// each. The reads run warm and once more with the files' pages dropped from the
// disk cache. Prints one table (Markdown) with the machine's load. A benchmark, not
// a test: it asserts no time.
//   kairon_bench [N] [--runs R] [--only SECTION,...] [--keep]
//   N athletes (10000), the median of R runs (3), only the sections named (all);
//   --keep leaves the generated installation in its temporary folder.
#include "BenchSections.h"
#include "BenchTable.h"
#include "MenuBench.h"
#include "OldImportBench.h"

#include "AppError.h"
#include "Clock.h"

#include "Fonts.h"
#include "KaironScreens.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace BenchSections;

// What the system menu's sections are given of the installation.
MenuBench::Setup menuSetup(const Context& c)
{
    MenuBench::Setup s;
    s.table = c.table;
    s.swimmers = c.n;
    s.largestTeam = c.inst.teams.first();
    s.largestTeamSize = c.inst.largestTeamSize;
    s.outDir = c.outDir;
    return s;
}

// The system menu through its buttons (its own file): last but one, its imports
// and exports stamp and add athletes for a while.
void menuSection(Context& c)
{
    MenuBench::run(menuSetup(c));
}

// The menu's competition-entry export alone (part of the menu section).
void entryMenuSection(Context& c)
{
    MenuBench::entryExports(menuSetup(c));
}

// The menu's transfer import and preview alone (part of the menu section).
void transferMenuSection(Context& c)
{
    MenuBench::transfer(menuSetup(c));
}

// The old edition's import by the menu's button alone (the old-edition section
// measures it by its button too).
void oldMenuSection(Context& c)
{
    MenuBench::oldEdition(menuSetup(c));
}

// The registration-number import by its button; it leaves the largest
// organisation's athletes with the numbers of its file.
void numbersSection(Context& c)
{
    MenuBench::numberImport(menuSetup(c));
}

// The backup of the whole database and its restore, through the system menu's
// buttons.
void backupSection(Context& c)
{
    MenuBench::backupAndRestore(menuSetup(c));
    if (swimmerCount() != c.n)
        throw std::runtime_error("the restore did not put every athlete back");
}

// The old edition's import, on its own and by its button.
void oldImportSection(Context& c)
{
    OldImportBench::run({c.table, c.n, c.inst.teams.first(), c.outDir});
}

struct Section {
    const char* name;
    void (*run)(Context&);
    // Whether a whole run takes it: a part of another section runs only when named,
    // so that a whole run measures each work once.
    bool inWholeRun = true;
};

const Section kSections[] = {
    {"open", openSection},
    {"startup", startUpSection},
    {"teams", teamsSection},
    {"file", fileSection},
    {"keys", keysSection},
    {"transfer", transferSection},
    {"accumulation", accumulationSection},
    {"report", reportSection},
    {"entry", entrySection},
    {"backup", backupSection},
    {"menu", menuSection},
    {"entrymenu", entryMenuSection, false},
    {"transfermenu", transferMenuSection, false},
    {"oldmenu", oldMenuSection, false},
    {"numbers", numbersSection},
    {"oldimport", oldImportSection},
    {"page", pageSection},
};

void runBench(int n, const QStringList& only, bool keep, BenchTable& table)
{
    QTemporaryDir dir;
    dir.setAutoRemove(!keep);
    if (keep)
        std::fprintf(stderr, "the installation is kept in %s\n", qPrintable(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    ProgramFolder::setPath(dir.path());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")), Schema::mainSql());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMOTEMP.mdb")), Schema::mainSql());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb")),
                           readText(QStringLiteral(KAIRON_TIMES_SCHEMA)));
    Context c;
    c.n = n;
    c.table = &table;
    c.outDir = QDir(dir.path()).filePath(QStringLiteral("out"));
    const double generated = timed([&] { c.inst = BenchData::generate(n); });
    std::fprintf(stderr, "generated %d athletes of %lld organisations in %.1f s (largest %d)\n", n,
                 static_cast<long long>(c.inst.teams.size()), generated / 1000, c.inst.largestTeamSize);
    for (const Section& s : kSections)
        if (only.isEmpty() ? s.inWholeRun : only.contains(QLatin1String(s.name)))
            s.run(c);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    int n = 10000;
    int runs = 3;
    QStringList only;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(QLatin1Char(','));
        else
            n = args[i].toInt();
    }
    if (n < 20 || runs < 1) {
        std::fprintf(stderr, "usage: kairon_bench [N >= 20] [--runs R >= 1] [--only SECTION,...] [--keep]\n"
                             "sections: open startup teams file keys transfer accumulation report entry backup menu entrymenu transfermenu oldmenu numbers oldimport page\n"
                             "(entrymenu, transfermenu and oldmenu: run only when named)\n");
        return 2;
    }
    Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    MsgBox::scriptBegin(); // a box never waits for an answer
    registerKaironScreens();
    BenchTable table(n, runs);
    const QString loadBefore = BenchTable::loadAverage();
    try {
        runBench(n, only, keep, table);
        table.setConditions(QStringLiteral("Load average (1, 5, 15 min) %1 at the start, %2 at the end; disk cache warm "
                                           "(each file read before) except in the rows marked cold cache; peak RSS: "
                                           "the rise of the resident memory above its level before the work.")
                                .arg(loadBefore, BenchTable::loadAverage()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "kairon_bench: %s (%s)\n", qPrintable(e.description()), qPrintable(e.source()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kairon_bench: %s\n", e.what());
        return 1;
    }
    std::fputs(qPrintable(table.text()), stdout);
    return 0;
}
