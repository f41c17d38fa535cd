#include "TextEntry.h"

#include "Sjis.h"
#include "Text.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

// Cleans every change of the box's text before the box keeps it: typing, pasting,
// an input method's commit and a text set by the program alike.
class OneLineText : public QValidator {
public:
    OneLineText(QLineEdit* box, const QValidator* inner) : QValidator(box), inner_(inner) {}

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

private:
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
