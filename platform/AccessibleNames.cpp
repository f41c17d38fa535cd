#include "AccessibleNames.h"

#include "MaskedBox.h"
#include "RowsInView.h"
#include "ShownText.h"
#include "Text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <limits>

namespace AccessibleNames {
namespace {

// A drop-down list's caption as a screen reader meets it: the label the list is
// "labelled by". It stands beside the list's own parts, not among them (the
// screen's labels are there already); the list makes it and lets it go.
class ListCaption : public QAccessibleInterface {
public:
    explicit ListCaption(QComboBox* c) : combo_(c) {}

    bool isValid() const override { return combo_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return combo_ ? combo_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        QWidget* around = combo_ ? combo_->parentWidget() : nullptr;
        return around ? QAccessible::queryAccessibleInterface(around) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && combo_ ? combo_->accessibleName() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = true;
        return s;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        if (!combo_ || !(match & QAccessible::Labelled))
            return {};
        return {{QAccessible::queryAccessibleInterface(combo_), QAccessible::Labelled}};
    }

private:
    QPointer<QComboBox> combo_;
};

// A drop-down list as a screen reader meets it: as the platform's bridge reads a
// list, its name is the item chosen (what the bridge reads again and sends when
// the choice moves) and its caption the label it is labelled by; its list and its
// edit line are its parts (a long list tells the item chosen as selected in it).
// An item's key kept out of sight is not told; with nothing chosen, the name is
// the caption.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* c) : QAccessibleWidget(c, QAccessible::ComboBox) {}
    ~NamedComboBox() override
    {
        if (caption_)
            QAccessible::deleteAccessibleInterface(caption_);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString chosen = Text::inSight(combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText());
            if (!chosen.isEmpty() || t == QAccessible::Value)
                return chosen;
        }
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && !combo()->accessibleName().isEmpty()) {
            if (!caption_)
                caption_ = QAccessible::registerAccessibleInterface(new ListCaption(combo()));
            out.append({QAccessible::accessibleInterface(caption_), QAccessible::Label});
        }
        return out;
    }
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int i) const override
    {
        if (i == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (i == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        if (!c)
            return -1;
        if (c->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && c->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(object()); }

    mutable QAccessible::Id caption_ = 0;
};

const char* const kCurrentSection = "currentSection";

// A button of a menu's sections as a screen reader meets it: a push button whose
// checked state says whether its section is the one shown.
class SectionButton : public QAccessibleWidget {
public:
    explicit SectionButton(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().simplified().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->property(kCurrentSection).toBool();
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(object()); }
};

// A display box as a screen reader meets it: a read-only static text named by its
// caption, the text shown its value and the text of its text interface.
class ShownValue : public ShownTextAccessible {
public:
    explicit ShownValue(DisplayBox* box) : ShownTextAccessible(box) {}

    QString shown() const override { return static_cast<const QLabel*>(widget())->text(); }

    QString text(QAccessible::Text t) const override
    {
        const bool named = !widget()->accessibleName().isEmpty();
        if (t == QAccessible::Name && !named)
            return shown();
        if (t == QAccessible::Value)
            return named ? shown() : QString();
        return ShownTextAccessible::text(t);
    }
    using ShownTextAccessible::text;
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    if (auto* b = qobject_cast<QAbstractButton*>(object); b && b->property(kCurrentSection).isValid())
        return new SectionButton(b);
    if (auto* c = qobject_cast<QComboBox*>(object))
        return new NamedComboBox(c);
    if (auto* box = dynamic_cast<DisplayBox*>(object))
        return new ShownValue(box);
    if (QAccessibleInterface* masked = MaskedBoxes::interfaceFor(object))
        return masked;
    return RowsInView::interfaceFor(object);
}

// A box that is a part of another input (a drop-down list's or spin box's line,
// a grid's cell editor) is named through that input.
bool isPartOfInput(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

QString captionOf(const QLabel* l)
{
    return l->text().simplified().remove(QLatin1Char('&'));
}

// The caption for `placed` among the labels that share its parent: the nearest
// label ending left of it on its line, else (unless `leftOnly`) the nearest one
// ending above it across its width (at most three of its heights above).
QString captionBeside(const QWidget* placed, bool leftOnly = false)
{
    const QWidget* parent = placed->parentWidget();
    if (!parent)
        return {};
    const QRect at = placed->geometry();
    const QLabel* left = nullptr;
    int leftGap = std::numeric_limits<int>::max();
    const QLabel* above = nullptr;
    int aboveGap = std::numeric_limits<int>::max();
    for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->isHidden() || captionOf(l).isEmpty() || !l->pixmap().isNull())
            continue;
        const QRect g = l->geometry();
        const bool sameLine = g.center().y() >= at.top() && g.center().y() <= at.bottom();
        if (sameLine && g.right() <= at.left() + 2 && at.left() - g.right() < leftGap) {
            leftGap = at.left() - g.right();
            left = l;
        }
        const bool acrossWidth = g.left() < at.right() && g.right() > at.left();
        const int gap = at.top() - g.bottom();
        if (acrossWidth && gap >= -2 && gap <= 3 * at.height() && gap < aboveGap) {
            aboveGap = gap;
            above = l;
        }
    }
    // A label with another control between it and this one captions that control.
    if (left) {
        const QRect l = left->geometry();
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A tick box beside a box shares its caption (an event's tick and time).
            const auto* tick = qobject_cast<const QAbstractButton*>(other);
            if (other == placed || qobject_cast<const QLabel*>(other) || other->isHidden() ||
                (tick && tick->isCheckable()))
                continue;
            const QRect g = other->geometry();
            if (g.left() >= l.right() - 2 && g.right() <= at.left() + 2 && g.center().y() >= at.top() &&
                g.center().y() <= at.bottom()) {
                left = nullptr;
                break;
            }
        }
    }
    if (left)
        return captionOf(left);
    return above && !leftOnly ? captionOf(above) : QString();
}

} // namespace

bool isInput(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return true;
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() && b->text().trimmed().isEmpty();
    return false;
}

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void tellCurrentSection(QAbstractButton* button, bool current)
{
    install();
    const QVariant was = button->property(kCurrentSection);
    button->setProperty(kCurrentSection, current);
    // The toolkit may have made the button's interface already (a change of its
    // text asks for it): that one goes, so that the next one asked is a section's.
    if (!was.isValid())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button); made && !dynamic_cast<SectionButton*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    if (was.isValid() && was.toBool() != current && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(button, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void nameInputsByLabels(QWidget* root)
{
    install();
    // A tick or option caption found in two frames of the screen (the same choices
    // offered for each of several keys) is said with its frame's caption.
    QHash<QString, int> framesHolding;
    const auto captionOfButton = [](const QAbstractButton* b) { return b->text().simplified().remove(QLatin1Char('&')); };
    for (QGroupBox* frame : root->findChildren<QGroupBox*>()) {
        QSet<QString> own;
        for (const QAbstractButton* b : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->isCheckable() && !captionOfButton(b).isEmpty())
                own.insert(captionOfButton(b));
        for (const QString& c : own)
            ++framesHolding[c];
    }
    for (QGroupBox* frame : root->findChildren<QGroupBox*>())
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->isCheckable() && b->accessibleName().isEmpty() && framesHolding.value(captionOfButton(b)) > 1)
                b->setAccessibleName(frame->title().simplified() + QLatin1Char(' ') + captionOfButton(b));
    // A frame is said by its own caption (left to itself, one inside another frame
    // would take the outer frame's); one whose caption recurs in the screen, blanks
    // aside (the "選 択" of several choices), with the caption placed left of it.
    QHash<QString, int> frameTitles;
    const auto titleKey = [](const QGroupBox* g) { return g->title().simplified().remove(QLatin1Char(' ')); };
    for (const QGroupBox* frame : root->findChildren<QGroupBox*>())
        if (!titleKey(frame).isEmpty())
            ++frameTitles[titleKey(frame)];
    for (QGroupBox* frame : root->findChildren<QGroupBox*>()) {
        if (!frame->accessibleName().isEmpty() || titleKey(frame).isEmpty())
            continue;
        const QString title = frame->title().simplified().remove(QLatin1Char('&'));
        const QString caption = frameTitles.value(titleKey(frame)) > 1 ? captionBeside(frame, /*leftOnly*/ true) : QString();
        frame->setAccessibleName(caption.isEmpty() ? title : caption + QLatin1Char(' ') + title);
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if ((!isInput(w) && !dynamic_cast<DisplayBox*>(w)) || !w->accessibleName().isEmpty() || isPartOfInput(w))
            continue;
        // The box itself, or the control of the kit that holds it.
        QString caption;
        for (const QWidget* placed = w; placed && placed != root && caption.isEmpty(); placed = placed->parentWidget())
            caption = captionBeside(placed);
        if (!caption.isEmpty())
            w->setAccessibleName(caption);
    }
    // The edit line of a drop-down list one can type into holds the focus while
    // the user types: it is said by the list's name.
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (QLineEdit* line = c->lineEdit(); line && line->accessibleName().isEmpty())
            line->setAccessibleName(c->accessibleName());
}

} // namespace AccessibleNames

// Made without a text, so that its interface, asked for as soon as it has one, is
// already the display box's.
DisplayBox::DisplayBox(QWidget* parent) : QLabel(parent)
{
    AccessibleNames::install();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}
