#pragma once
#include "Refusal.h"

#include <QString>

// The athlete's optional four-digit password (競技者情報.機密保護): its form check and
// the conversion between the typed digits and the stored form.
//
// mode "1": typed digits -> stored form; mode "2": stored form -> typed digits;
// any other mode: the form check only, value unchanged.
// An empty value stays empty. A value of one to three characters, or with anything
// but a half-width digit among its first four, becomes "1" (no valid form has one
// character) and its warning comes back for the caller to show (exclamation icon,
// OK, titled "KAIRON/Win"); nothing is shown here. Characters after the fourth are
// dropped by the conversion. The value is converted in place.
Outcome ConvertSwimmerPassword(const QString& mode, QString& value);

// The two warnings.
QString swimmerPasswordLengthWarning();
QString swimmerPasswordDigitWarning();
