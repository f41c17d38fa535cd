#pragma once
#include <QString>
#include <QWidget>

#include <algorithm>

#include "EntryFlags.h"

// The marks that show by their colour whether an athlete is entered for an event
// (the entry confirmation sheet, the floppy check's charts). A screen reader hears
// no colour: a mark is named for its event and its description says in words
// whether there is an entry; a time shown beside a mark is named for its event.
namespace EntryMarks {

inline QString enteredText() { return QStringLiteral("エントリーあり"); }
inline QString notEnteredText() { return QStringLiteral("エントリーなし"); }

// The mark of event k (1 to 22, 23 the relay): "自由形 50m", "リレー".
inline void nameMark(QWidget* mark, int event) { mark->setAccessibleName(EntryEvents::name(event)); }
// What the mark's colour shows, in words.
inline void describeMark(QWidget* mark, bool entered)
{
    mark->setAccessibleDescription(entered ? enteredText() : notEnteredText());
}

// The name of the time of event k shown as `time`: "自由形 50m タイム 1:08.07",
// "自由形 50m タイム なし" when it shows no digit (an empty slot shows "  :  .  ").
inline QString timeName(int event, const QString& time)
{
    const QString shown = time.trimmed();
    const bool none = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return EntryEvents::name(event) + QStringLiteral(" タイム ") + (none ? QStringLiteral("なし") : shown);
}

} // namespace EntryMarks
