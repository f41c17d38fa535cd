#pragma once
#include <QLabel>
#include <QPushButton>

#include "TimesScreen.h"

// The help pages of TOKEI's screens: a title, the explanation and an end button.
// Unlike the working screens they can be moved.
class HelpPage : public TimesScreen {
protected:
    HelpPage(QSize sizeTwips, const QString& title, const QString& body, Qt::TextFormat format = Qt::PlainText);

private:
    void Command1_Click();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
};

// The look-up and add screen.
class FormTIMHELP1 : public HelpPage {
public:
    FormTIMHELP1();
};

// The accumulation.
class FormTIMHELP2 : public HelpPage {
public:
    FormTIMHELP2();
};

// The competition master: adding and checking competitions.
class FormTIMHELP3 : public HelpPage {
public:
    FormTIMHELP3();
};

// The row of the times tables, the event numbers and the time format.
class FormTIMHELP4 : public HelpPage {
public:
    FormTIMHELP4();
};
