#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The benchmark's installation: organisations and athletes with realistic names,
// kana, birth dates, addresses and registered times, written into the main
// database of the program folder. The same size and seed give the same rows.
namespace BenchData {

struct Installation {
    QStringList teams;      // organisation numbers; the first is the largest
    int largestTeamSize = 0;
    int swimmers = 0;
};

// Adds the organisations and n athletes (one transaction). Half of the athletes
// belong to the first organisation, the rest are spread over nine others, and the
// registrations are interleaved in stored order as they come in over a season.
Installation generate(int n);

// A new athlete for the athlete page that no stored athlete matches: the i-th
// of its kind (born in the 1950s, which the generated rows are not).
struct PageSwimmer {
    QString kanjiFamily, kanjiGiven, kanaFamily, kanaGiven;
    int sex = 0;            // 0 male, 1 female
    QString year, month, day;
};
PageSwimmer pageSwimmer(int i);

// A transfer file's worth of athletes: every stored athlete with the birth date
// moved 60 years back, so that none of them is already stored.
QString transferBirthDate(const QString& stored);
// The registration number of a transfer file's athlete `line` (from 0): one with
// its check digit right that no athlete of the benchmark's data holds (a number
// is one athlete's, and the import refuses a number another athlete holds), for
// the first 100,000 lines; none after them.
QString transferNumber(int line);
// The same for the old edition's athlete table MASTERBK, record `record` (from 0):
// numbers neither the data, nor a transfer file, nor the registration-number
// import's file holds.
QString oldEditionNumber(int record);

} // namespace BenchData
