#pragma once
#include "Database.h"

// The constructor of the organisation record: adds a fresh row of 登録団体情報
// with every field at its default, numbered with five blanks (the organisation not
// numbered yet). It deletes and replaces no row and leaves the program-wide state
// as it was: the caller that needs a table of this one row (the system
// initialisation) empties the table first. Errors reach the caller.
void CreateDefaultTeamRecord();

// The fields of that fresh row, each at its default: also the counts a new
// organisation record starts with whichever screen adds it.
FieldValues DefaultTeamFields();

// The fields of a new organisation record that start as the fresh row's, whatever
// path adds the record (the organisation page, the old-edition import): its own
// counts of password uses, registrations and registered athletes, and its use
// date in the fresh record's form; never another record's.
bool isFreshRecordCount(const QString& field);
