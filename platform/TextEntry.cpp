#include "TextEntry.h"

#include "Sjis.h"
#include "Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

// Cleans every change of the box's text before the box keeps it: typing, pasting,
// an input method's commit and a text set by the program alike.
class OneLineText : public QValidator {
public:
    OneLineText(QLineEdit* box, const QValidator* inner) : QValidator(box), box_(box), inner_(inner)
    {
        box->installEventFilter(this);
    }

    State validate(QString& input, int& pos) const override
    {
        const QString kept = TextEntry::cleaned(input);
        if (kept != input) {
            // The caret stays after the same character it followed.
            pos -= static_cast<int>(input.left(pos).size() - TextEntry::cleaned(input.left(pos)).size());
            input = kept;
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

protected:
    // A paste by the keyboard inserts the cleaned text, so that the box's length
    // limit counts only the characters it keeps. (Other ways of pasting go through
    // validate.)
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == box_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) &&
            !box_->isReadOnly()) {
            box_->insert(TextEntry::cleaned(QGuiApplication::clipboard()->text()));
            return true;
        }
        return QValidator::eventFilter(watched, e);
    }

private:
    QLineEdit* box_;
    QPointer<const QValidator> inner_;
};

} // namespace

namespace TextEntry {

QString cleaned(const QString& text) { return Sjis::withCp932Twins(Text::withoutControls(text)); }

void install(QLineEdit* box)
{
    if (installed(box))
        return;
    box->setValidator(new OneLineText(box, box->validator()));
}

bool installed(const QLineEdit* box) { return dynamic_cast<const OneLineText*>(box->validator()) != nullptr; }

} // namespace TextEntry
