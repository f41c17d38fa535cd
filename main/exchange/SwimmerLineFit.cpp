#include "SwimmerLineFit.h"

#include "ExchangeLayouts.h"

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
