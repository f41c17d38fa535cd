#pragma once
#include "Refusal.h"

#include <QString>

// The calculator the fee screen and the system menu start: the command of the
// CalculatorCommand setting (by default the first of the common desktop calculators
// found on the machine), started as a separate program, not waited for.
//
// No calculator set or found: refused with the notice that says so and how to set
// one, for the screen to show. A command that cannot be started fails with
// Process's error (file not found).
Outcome StartCalculator();

// The notice of StartCalculator when there is no calculator.
QString noCalculatorText();
