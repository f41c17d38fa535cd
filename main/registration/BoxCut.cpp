#include "BoxCut.h"

#include "FieldChecks.h"
#include "Sjis.h"
#include "Text.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

int keptBytes(const QString& text) { return Sjis::byteLength(Text::trim(text)); }

// Holds a box's edits to the display bytes its field keeps: an edit that makes
// the text longer than the field holds keeps, of the characters it inserted, only
// those that fit (none, when the text held before was as long or longer: a stored
// value longer than the field may be shortened, never lengthened). A text the
// program sets is left as it is.
class ByteLimit : public QObject {
public:
    ByteLimit(QLineEdit* box, int limit) : QObject(box), box_(box), limit_(limit), last_(box->text())
    {
        // An edit is told (textEdited) before the change of text that makes it
        // (textChanged); a text the program sets only by the change.
        connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { changed(text); });
    }

private:
    void changed(const QString& text)
    {
        const QString before = std::exchange(last_, text);
        if (!std::exchange(edited_, false))
            return;
        const int bytes = keptBytes(text);
        if (bytes <= limit_ || bytes <= keptBytes(before))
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
        const QString start = text.left(head), end = text.right(tail);
        QString inserted = text.mid(head, text.size() - head - tail);
        const int room = std::max(limit_, keptBytes(before));
        while (!inserted.isEmpty() && keptBytes(start + inserted + end) > room)
            inserted.chop(inserted.size() >= 2 && inserted.back().isLowSurrogate() ? 2 : 1);
        box_->setText(start + inserted + end);
        // Still the user's edit, held to the field.
        box_->setModified(true);
        box_->setCursorPosition(int(head + inserted.size()));
    }

    QLineEdit* box_;
    int limit_;
    QString last_;
    bool edited_ = false;
};

} // namespace

void CutBoxToFit(QLineEdit* box, int mode)
{
    // What the program put in the box (a stored value, a copied contact) is left as
    // it is: passing through a box changes nothing, only what the user typed is cut.
    if (!box->isModified())
        return;
    QString t = box->text();
    const int n = FitByteLength(t, mode);
    if (n != 0)
        box->setText(t.left(n));
}

void LimitBoxToFit(QLineEdit* box, int mode) { new ByteLimit(box, FieldByteLimit(mode)); }
