#include "FieldBox.h"

#include "Fonts.h"

#include "Sjis.h"
#include "Text.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

// Follows a box's edits (see HoldBoxToField). An edit is told (textEdited) before
// the change of text that makes it (textChanged); a text the program sets only by
// the change.
class FieldHold : public QObject {
public:
    FieldHold(QLineEdit* box, BoxLimit limit)
        : QObject(box), box_(box), limit_(limit), last_(box->text()), programs_(box->text())
    {
        // The hold keeps the field's limit; the box's own would cut what the
        // program puts in it.
        box->setMaxLength(32767);
        connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { changed(text); });
    }

    void cutOnLeave()
    {
        if (limit_.unit != BoxLimit::Unit::DisplayBytes || !box_->isModified() || box_->text() == programs_)
            return;
        QString t = box_->text();
        const int n = FitByteLength(t, limit_.byteField);
        if (n != 0)
            setOwnText(t.left(n));
    }

private:
    int measure(const QString& text) const
    {
        return limit_.unit == BoxLimit::Unit::Characters ? int(text.size()) : Sjis::byteLength(Text::trim(text));
    }

    // The box's text set by the hold itself: still the user's edit.
    void setOwnText(const QString& text)
    {
        holding_ = true;
        box_->setText(text);
        holding_ = false;
        box_->setModified(true);
    }

    void changed(const QString& text)
    {
        const QString before = std::exchange(last_, text);
        if (holding_)
            return;
        if (!std::exchange(edited_, false)) {
            programs_ = text;
            return;
        }
        // The value the program put there, back whole (an undo).
        if (text == programs_)
            return;
        if (measure(text) <= limit_.size)
            return;
        // What the edit inserted: the text between the part it shares with the text
        // before at its start and the part it shares at its end.
        qsizetype head = 0;
        while (head < text.size() && head < before.size() && text[head] == before[head])
            ++head;
        qsizetype tail = 0;
        while (tail < text.size() - head && tail < before.size() - head &&
               text[text.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
        // A surrogate pair stays whole at the start of the inserted part.
        if (head > 0 && head < text.size() && text[head].isLowSurrogate())
            --head;
        // What the user inserts never takes the text past the field, but for what
        // was there already: a longer stored value may be shortened, never
        // lengthened, and a text that replaces it is held to the field.
        const QString start = text.left(head), end = text.right(tail);
        const int room = std::max(limit_.size, measure(start + end));
        if (measure(text) <= room)
            return;
        QString inserted = text.mid(head, text.size() - head - tail);
        while (!inserted.isEmpty() && measure(start + inserted + end) > room)
            inserted.chop(inserted.size() >= 2 && inserted.back().isLowSurrogate() ? 2 : 1);
        // A half-width kana is not taken without its voiced mark.
        if (inserted.size() < text.size() - head - tail && Text::isHalfWidthMark(text[head + inserted.size()]))
            inserted.truncate(Text::cutKeepingMarks(text.mid(head), inserted.size()));
        setOwnText(start + inserted + end);
        box_->setCursorPosition(int(head + inserted.size()));
    }

    QLineEdit* box_;
    BoxLimit limit_;
    QString last_;
    // The text the program last put in the box.
    QString programs_;
    bool edited_ = false;
    bool holding_ = false;
};

} // namespace

void HoldBoxToField(QLineEdit* box, BoxLimit limit) { new FieldHold(box, limit); }

void CutBoxOnLeave(QLineEdit* box)
{
    for (QObject* child : box->children())
        if (auto* hold = dynamic_cast<FieldHold*>(child))
            hold->cutOnLeave();
}

Ctl<QLineEdit> PageBox(FormBuilder& f, const QString& name, const QRect& r, BoxLimit limit)
{
    Ctl<QLineEdit> b = f.text(name, r).font(Fonts::Gothic, 9);
    HoldBoxToField(b, limit);
    return b;
}

Ctl<QLineEdit> PageBox(FormBuilder& f, const QString& name, const QRect& r, int characters)
{
    return PageBox(f, name, r, BoxLimit::characters(characters));
}
