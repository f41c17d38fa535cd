/*
 * Gives a shown-text widget a read-only state and a text interface whose offsets read slices of
 * the text from shown.
 */
#include "ShownText.h"

#include <algorithm>

QAccessible::State ShownTextAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

void* ShownTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ShownTextAccessible::text(int startOffset, int endOffset) const
{
    const QString all = shown();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // For "abcde", start 2 and end -1 give "cde"; a start of 7 is clamped to 5 and gives "".
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QString ShownTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}
