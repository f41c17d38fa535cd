#pragma once
#include <QString>

// The individual competition-entry screen (KRN 1200), driven offscreen as the
// user opens it.
namespace EntryBench {

// Opens the screen on the organisation: loaded, its athletes listed, shown and
// painted. Returns the milliseconds it took; `listed` is the number of athletes
// its list then holds. The screen is unloaded again afterwards, untimed.
double open(const QString& teamNo, int& listed);

} // namespace EntryBench
