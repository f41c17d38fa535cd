#include "EntryLimit.h"

#include "Text.h"

int EntryLimitOf(const QString& stored) { return Text::wholeVal(stored, 1, 9).value_or(2); }
