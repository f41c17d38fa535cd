#pragma once
// A widget that only shows a text, as a screen reader meets it: a read-only static
// text whose whole text the text interface gives (a reader can take it line by
// line or word by word); nothing selected, no caret. A subclass says what the
// text is (`shown`) and how it is named.
#include <QAccessibleWidget>

class ShownTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ShownTextAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    virtual QString shown() const = 0;

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override { return int(shown().size()); }
    // The text is not laid out character by character: the widget stands for it all.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};
