#pragma once
// What a screen reader receives of the program through the platform's bridge
// (AT-SPI on Linux), read by the calls the bridge makes on the program's side:
// an object's name is its interface's Name (the bridge never sends the Value text
// of a control without a value interface), its caption the names of what it is
// "labelled by" (the Label relations), its role and states as they are. When a
// drop-down list's choice moves, the toolkit tells the bridge of a value change,
// which the bridge sends as a change of the list's name: the reader then asks the
// name again, and hears what `nameOf` gives.
//
// The tests on the offscreen platform ask in the process itself: there no bridge
// is loaded (and the toolkit's accessibility cannot be switched on), and these
// are the calls the bridge makes. tst_reader_bus asks a drop-down from the
// accessibility bus itself, the bridge live.
#include <QAccessible>
#include <QStringList>

namespace readerview {

// The caption a reader says before an object: the names of the objects it is
// labelled by, else nothing.
inline QString captionOf(QAccessibleInterface* a)
{
    QStringList names;
    if (a)
        for (const auto& [target, relation] : a->relations(QAccessible::Label))
            if (target)
                names << target->text(QAccessible::Name);
    return names.join(QLatin1Char(' '));
}

// The name the bridge sends.
inline QString nameOf(QAccessibleInterface* a) { return a ? a->text(QAccessible::Name) : QString(); }

} // namespace readerview
