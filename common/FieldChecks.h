#pragma once
#include "Refusal.h"

#include <QString>

// Checks of single input fields that the registration screen, its validation and
// the bulk grade update share. They keep no state, read no database and show
// nothing: a refused value comes back as the refusal the screen shows.

// Accepted (std::nullopt) when dateText ("yyyy/mm/dd"; the separators are not
// examined) is a valid birth date from 1900 up to the current year. Otherwise the
// birth-date warning: a plain box with an OK button and the application's title.
Outcome CheckBirthDate(const QString& dateText);
// The warning of a refused birth date.
QString birthDateWarning();

// The school age of a birth date ("yyyy/mm/dd") on today's date, school years
// beginning on 2 April: 7 is the first year of elementary school.
int SchoolAge(const QString& birthDate);

// Proposes the school category (学種 "0" to "6") and grade (学年) for a birth date on
// today's date. category and grade are the current values on entry and the
// derived ones on return; where the rule makes no change they are left as they are.
void DeriveSchoolGrade(const QString& birthDate, QString& category, QString& grade);

// The federation's check digit of a seven-character registration number:
// badFlag 0 when the number is seven half-width digits ending in the right check
// digit, 1 otherwise.
void CheckRegistrationNumber(const QString& number, int& badFlag);
// The check digit of the first six digits.
int RegistrationCheckDigit(const QString& number);

// The fields kept to a number of display bytes (code page 932): a person's name
// (16 bytes, eight full-width characters) and an address line (26 bytes).
enum class ByteField { Name, AddressLine };

// Trims text (half- and full-width blanks; written back) and returns how many of
// its leading characters fit in the field, a half-width kana never parted from
// its voiced mark (ﾞ ﾟ). The count is in QString units, ready for QString::left().
int FitByteLength(QString& text, ByteField field);
// The display bytes of the field: 16 for a name, 26 for an address line.
int FieldByteLimit(ByteField field);

// Mode 0: whether the text holds any single-byte character (full-width-only fields);
// any other mode: whether it holds any double-byte character (half-width-only fields).
bool HasWrongWidthChars(const QString& text, int mode);

// The first character of the text that the exchange files cannot carry: a double
// quote (it would end the quoted item), a line break (it would end the record), or
// a character that code page 932 has no form for or gives back as
// another one ("¥" comes back as "\"). The empty text when the files carry it all.
QString UnwritableFileChar(const QString& text);

// A text box whose value goes into an exchange file, left: refused with the warning
// naming the first character the files cannot carry; accepted otherwise.
Outcome CheckFileText(const QString& text);
// The warning of CheckFileText for that character.
QString fileTextWarning(const QString& character);
