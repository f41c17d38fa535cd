#pragma once
#include <QString>

class BenchTable;

// The system menu at scale, driven offscreen through its buttons as the user
// drives it, each click timed until the menu is painted with its result: opening
// the menu, ▶▶ and ◀◀ with every athlete, the condition move, the registration
// export, the competition-entry export and the transfer import of a file of as
// many lines as there are athletes, with the menu's first paint after the click
// where the work can take longer than half a second. Each beside a plain program
// doing the same work with the same checks (its own SQLite connection, each commit
// synced as the program's are, plain iconv), the samples of both sides taken in
// turn, its output compared with the program's, and the growth of the peak memory
// (RSS) while it ran beside the time.
namespace MenuBench {

struct Setup {
    BenchTable* table = nullptr;
    int swimmers = 0;
    QString largestTeam;       // the organisation of half the athletes
    int largestTeamSize = 0;
    QString outDir;            // a folder for the files written
};

void run(const Setup& setup);

// The competition-entry export by its button alone, as run() measures it.
void entryExports(const Setup& setup);

// 旧ﾃﾞｰﾀ取込 by its button through the menu (the old-edition section measures the
// same import by its button beside its plain program).
void oldEdition(const Setup& setup);

// The transfer import and its preview alone, as run() measures them.
void transfer(const Setup& setup);

// The registration-number import (登録番号取込) through its button: the numbers of
// as many as 25,000 athletes of the largest organisation, beside a plain program
// committing once.
void numberImport(const Setup& setup);

// The backup of the whole database (データ保存) and its restore (保存データ復元)
// through their buttons, the progress panel's painting watched, each beside a
// plain program doing the same work; the restore puts the same rows back.
void backupAndRestore(const Setup& setup);

} // namespace MenuBench
