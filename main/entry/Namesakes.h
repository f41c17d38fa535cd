#pragma once
#include <QString>
#include <vector>

// Athletes of one list who share a kanji name are told apart by their birth dates.
// Such a name is shown as the registration screen's picker shows every athlete:
// the name trimmed, one blank and the birth date as stored ("中村　翔太 2010/04/01";
// "生年月日なし" for an athlete without one). Every other name shows as it is, so
// that the list reads as before and its narrow column keeps room for the date
// where it is needed.
namespace Namesakes {

struct Person {
    QString kanjiName;
    QString birthDate;
};

// Whether each athlete's name is shared by another athlete of the list: names
// compared without blanks of either width (ComparableKanjiName); a name of blanks
// only is never shared.
std::vector<bool> shared(const std::vector<Person>& people);

// The name with its birth date beside it.
QString withBirthDate(const QString& kanjiName, const QString& birthDate);

} // namespace Namesakes
