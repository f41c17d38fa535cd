#pragma once
#include "FieldValue.h"
#include "SwimmerPageFit.h"

#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

// An athlete line of the athlete file held to what the athlete page keeps, as the
// append stores it.
namespace MDBManager {

// What holding an athlete's values to the athlete page did: the values its rules
// emptied, adjusted or kept and named (SwimmerPageFit::holdToPage).
struct SwimmerPageHold {
    SwimmerPageFit::PageRuleNotes rules;
};

// An athlete line's 51 items held in place to what the athlete page keeps, as the
// append stores them: the page's rules (the kanji name laid out as the page
// saves it, SwimmerPageFit::holdKanjiNameAndRules; a registration number, an old
// number, a password it refuses named, the kana name in its saved form, a grade
// or foot size the page has not emptied), so that the page saves the athlete back
// unchanged; a value longer than its box is kept whole, as the page keeps it.
SwimmerPageHold FitSwimmerItems(QList<FieldValue>& items);

// The columns of the athlete file whose values the athlete page's rules read, in
// the order of SwimmerPageFit::fieldsRead().
const std::vector<int>& fitColumns();
// The athlete file's birth-date column.
int birthDateColumn();

// A birth date of the file whose year came in two digits, as the import stores it
// with a century (StoredBirthDate: "15/04/01" is 1915/04/01), named as the end of
// a line that names the place before it: the century was read, not given, and the
// user is to see it. Empty for any other value.
QString centuryNote(const FieldValue& birthDate);

// An athlete's values, read through `fieldOf(column)`, held to the athlete page's
// rules (SwimmerPageFit::holdKanjiNameAndRules): the values changed,
// by column, go into `changed`; what was done is returned.
template <class FieldOf>
SwimmerPageHold fitToPage(FieldOf fieldOf, std::vector<std::pair<int, FieldValue>>& changed)
{
    const std::vector<int>& columns = fitColumns();
    // Its room kept from athlete to athlete: a file's lines are held one after
    // another, never one inside another.
    thread_local SwimmerPageFit::PageValues values;
    for (size_t k = 0; k < columns.size(); ++k) {
        const FieldValue& v = fieldOf(columns[k]);
        SwimmerPageFit::PageValue& value = values[k];
        value.changed = false;
        if (v.isNull() || v.isUnset()) {
            value.state = SwimmerPageFit::PageValue::Null;
            value.text = QString();
        } else {
            value.state = SwimmerPageFit::PageValue::Text;
            // A text is looked at where it stands, for the length of this call: no
            // count of its holders is changed for it.
            if (v.isText())
                value.text = QString::fromRawData(v.textValue().constData(), v.textValue().size());
            else
                value.text = v.toText();
        }
    }
    SwimmerPageHold held;
    SwimmerPageFit::holdKanjiNameAndRules(values, held.rules);
    if (const QString note = centuryNote(fieldOf(birthDateColumn())); !note.isEmpty())
        held.rules.adjusted << note;
    changed.clear();
    for (size_t k = 0; k < columns.size(); ++k) {
        SwimmerPageFit::PageValue& after = values[k];
        if (after.changed && after.hasValue()) {
            const FieldValue& v = fieldOf(columns[k]);
            // A value changed is a text of its own: it may still stand in another
            // value's characters.
            if (v.isNull() || v.isUnset() || (v.isText() ? after.text != v.textValue() : after.text != v.toText()))
                changed.emplace_back(columns[k], FieldValue::text(QString(after.text.constData(), after.text.size())));
        }
        after.text = QString(); // nothing kept of the athlete's values
    }
    return held;
}


} // namespace MDBManager
