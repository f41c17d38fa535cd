#pragma once
#include "Database.h"

#include <QHash>
#include <QString>

// An organisation's registrations, counted from its athletes: the one count of the
// registration screen's recount (stored in 男登録数, 女登録数, 男副登録, 女副登録 of
// the organisation record) and of the organisation file every submission sends,
// whichever path made or re-made the record. An athlete counts unless its 異動済み
// is "1" or holds no value at all ("0", a blank or the empty text count); 主副登録
// as it is read (SwimmerValues::registrationKind) "1" is a main registration, "2"
// a sub one; any sex but "1" counts as female.
struct RegistrationCounts {
    int maleMain = 0, femaleMain = 0, maleSub = 0, femaleSub = 0;
    // The athlete rows counted over, transferred ones included.
    int rows = 0;
};

// The counts of the organisation `teamNo` (its number compared exactly as stored)
// in the caller's open database; every athlete, by organisation, when it is empty.
QHash<QString, RegistrationCounts> CountRegistrations(Db& db, const QString& teamNo);
