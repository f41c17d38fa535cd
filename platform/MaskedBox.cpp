/*
 * Gives a line edit with an input mask whose said() text is what the user typed, or nothing at all
 * when no letter or digit is present. A screen reader's interface is built over it that reports
 * said() as the value and text, and keeps selection and cursor offsets clamped within that text.
 * MaskedBoxes::interfaceFor hands out this interface for MaskedBox objects and null for any other
 * object.
 */
#include "MaskedBox.h"

#include "AccessibleNames.h"
#include "TextEntry.h"

#include <QAccessibleWidget>
#include <algorithm>

MaskedBox::MaskedBox(QWidget* parent, const QString& mask) : QLineEdit(parent)
{
    AccessibleNames::install();
    setInputMask(mask);
    TextEntry::install(this);
}

QString MaskedBox::said() const
{
    // The pattern's signs stand in the text whatever is typed: a text of nothing
    // but them (and blanks) holds nothing typed.
    const QString typed = text();
    // With a mask such as 000-0000 and nothing typed, text() is "-": it holds no letter or digit,
    // so said() is empty. Once one digit is typed, the whole text, signs included, is returned.
    const bool anyTyped = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return anyTyped ? typed : QString();
}

namespace {

// A masked box as a screen reader meets it: an editable text named by its
// caption, whose value and text are what the box holds as told (`said`).
class MaskedBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MaskedBoxAccessible(MaskedBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Both flags follow the box's read-only state, so a locked box is reported as not
        // editable.
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // The value reads said(), so an untouched box is told as empty rather than as its mask
        // signs; the name and other texts come from the widget.
        if (t == QAccessible::Value)
            return box()->said();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // A screen reader reaches the text methods below only through this cast.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // There is at most one selection. Its offsets are clamped to said(), which can be shorter
        // than text() (it is empty when nothing is typed).
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = clamped(box()->selectionStart());
            *endOffset = clamped(box()->selectionStart() + int(box()->selectedText().size()));
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return clamped(box()->cursorPosition()); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = box()->said();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        // A negative end means the end of the text. For example, with said() "12-34", a start of 3
        // and an end of -1 give "34".
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    using QAccessibleWidget::text;
    int characterCount() const override { return int(box()->said().size()); }
    // Every character is placed at the whole box's rectangle, and no point maps to an offset.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    MaskedBox* box() const { return static_cast<MaskedBox*>(object()); }
    int clamped(int offset) const { return std::clamp(offset, 0, int(box()->said().size())); }
};

} // namespace

namespace MaskedBoxes {
QAccessibleInterface* interfaceFor(QObject* object)
{
    // For any other object the dynamic_cast gives null, so no interface is made.
    auto* box = dynamic_cast<MaskedBox*>(object);
    return box ? new MaskedBoxAccessible(box) : nullptr;
}
} // namespace MaskedBoxes
