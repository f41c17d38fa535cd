/*
 * Holds an athlete line's items to the athlete page's rules in place, writing back only the values
 * fitToPage reports as changed, and builds the note for a two-digit birth year read with a
 * century. The column lists are looked up once from the athlete file's layout and kept for every
 * later call.
 */
#include "SwimmerLineFit.h"

#include "ExchangeLayouts.h"
#include "SwimmerAppender.h"
#include "Text.h"

namespace MDBManager {

const std::vector<int>& fitColumns()
{
    static const std::vector<int> columns = [] {
        std::vector<int> out;
        for (const QString& field : SwimmerPageFit::fieldsRead())
            out.push_back(int(ExchangeLayout::SwimmerColumns().indexOf(field)));
        return out;
    }();
    return columns;
}

int birthDateColumn()
{
    static const int column = int(ExchangeLayout::SwimmerColumns().indexOf(QStringLiteral("生年月日")));
    return column;
}

QString centuryNote(const FieldValue& birthDate)
{
    if (!birthDate.isText())
        return {};
    // Most dates come with four digits: looked at without a copy.
    const QString& text = birthDate.textValue();
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\u3000'))
        ++at;
    const auto digit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    // After any leading half-width or ideographic blanks, exactly two digits must be followed by
    // some further character: "15/04/01" passes, "1915/04/01" fails at the third digit, and a bare
    // "15" fails.
    if (!digit(at) || !digit(at + 1) || digit(at + 2) || at + 2 >= text.size())
        return {};
    const FieldValue stored = StoredBirthDate(birthDate);
    // A note is made only when the stored form differs from the given text and is a full
    // ten-character date.
    if (!stored.isText() || stored.textValue() == birthDate.textValue() || stored.textValue().size() != 10)
        return {};
    return QStringLiteral("生年月日「%1」を「%2」としました (2 桁の年を %3 年と読みました)")
        .arg(Text::trim(text), stored.textValue(), stored.textValue().left(4));
}

SwimmerPageHold FitSwimmerItems(QList<FieldValue>& items)
{
    std::vector<std::pair<int, FieldValue>> changed;
    // Read without a write: a list shared with the reader's is copied only where a
    // value changes.
    const SwimmerPageHold held = fitToPage([&](int i) -> const FieldValue& { return std::as_const(items)[i]; }, changed);
    for (const auto& [i, v] : changed)
        items[i] = v;
    return held;
}

} // namespace MDBManager
