#pragma once
#include <QString>

class BenchTable;

// The old edition's import (旧ﾃﾞｰﾀ取込) at scale: a MASTERBK of as many athletes as
// the installation holds, added to one organisation of several. Its own work
// (ImportOldVersionData) beside a plain program that reads the records and
// inserts them in one transaction, the samples taken in turn and the athletes both
// store compared; then by its button, from the click to the lists refilled, the
// menu's painting watched.
namespace OldImportBench {

struct Setup {
    BenchTable* table = nullptr;
    int swimmers = 0;   // the athletes of MASTERBK
    QString team;       // the organisation they are added to
    QString outDir;     // a folder for the tables written
};

void run(const Setup& setup);

} // namespace OldImportBench
