#pragma once
#include "PostalCode.h"

#include <QLineEdit>
#include <QWidget>

// The postal-code control: one masked box "###-####" with the prompt "_". A stored
// value that does not fit the pattern is shown as free text instead (the mask is
// then dropped for the life of the control).
class UCzip : public QWidget {
    Q_OBJECT
public:
    // The text of an empty masked box; hosts store it for a postal code left empty.
    static QString emptyMask() { return PostalCode::emptyMask(); }

    explicit UCzip(QWidget* parent = nullptr);
    // A control placed on a screen: its name, its place in twips, its box's font.
    static UCzip* place(QWidget* parent, const QString& name, const QRect& twips, const QFont& font);

    // Puts a postal code into the box: a code of eight characters with its first "-"
    // as the fourth goes into the masked box; anything else, and a code of that shape
    // whose other places are not digits, is shown unchanged as free text.
    void setzp(const QString& zipStr);
    // The text of the box, with "-" and the "_" of every digit place not typed.
    QString zp() const;

    QLineEdit* box() const { return mskZip; }
    bool masked() const { return !mskZip->inputMask().isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropMask();
    static bool fitsMask(const QString& zipStr);

    QLineEdit* mskZip;
};
