#include "UCzip.h"

#include "FormBuilder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QValidator>

namespace {
const QString kMask = QStringLiteral("999-9999;_");
constexpr int kLength = 8;

// The digit places take the digits 0 to 9 only. The mask alone lets in every
// character that counts as a digit, full-width ones from the input method among
// them, which no postal code holds (and which the box itself would not take back
// from a stored value).
class HalfWidthDigits : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override
    {
        for (QChar c : text)
            if (c.isDigit() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return Invalid;
        return Acceptable;
    }
};
} // namespace

UCzip::UCzip(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mskZip = new QLineEdit(this);
    mskZip->setObjectName(QStringLiteral("mskZip"));
    mskZip->setInputMask(kMask);
    mskZip->setValidator(new HalfWidthDigits(mskZip));
    layout->addWidget(mskZip);
    setFocusProxy(mskZip);
    mskZip->installEventFilter(this);
}

UCzip* UCzip::place(QWidget* parent, const QString& name, const QRect& twips, const QFont& font)
{
    auto* z = new UCzip(parent);
    z->setObjectName(name);
    z->setGeometry(twipsRect(twips));
    z->mskZip->setFont(font);
    return z;
}

bool UCzip::fitsMask(const QString& zipStr)
{
    for (int i = 0; i < kLength; ++i) {
        if (i == 3)
            continue;
        const QChar c = zipStr[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

void UCzip::dropMask()
{
    mskZip->setInputMask(QString());
    mskZip->setValidator(nullptr);
    mskZip->setMaxLength(kLength);
}

void UCzip::setzp(const QString& zipStr)
{
    const bool wellFormed = zipStr.size() == kLength && zipStr.indexOf(QLatin1Char('-')) == 3;
    if (wellFormed && masked()) {
        if (fitsMask(zipStr)) {
            // Each digit into its own place; an untyped place keeps its prompt.
            mskZip->clear();
            for (int i = 0; i < kLength; ++i) {
                if (i != 3 && zipStr[i] != QLatin1Char('_')) {
                    mskZip->setSelection(i, 1);
                    mskZip->insert(QString(zipStr[i]));
                }
            }
            mskZip->setCursorPosition(0);
            return;
        }
        // The masked box would drop what does not fit: show the text as it is.
    }
    if (masked())
        dropMask();
    mskZip->setText(zipStr);
    mskZip->setCursorPosition(0);
}

QString UCzip::zp() const { return mskZip->displayText(); }

bool UCzip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mskZip) {
        if (event->type() == QEvent::FocusIn) {
            // After the click that brought the focus has placed the caret.
            QTimer::singleShot(0, mskZip, [box = mskZip] { box->setCursorPosition(0); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
