#pragma once
#include "Forms.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QWidget>

// The registration screen's information windows: fixed text explaining a field,
// shown modeless in front of the screen and closed with their one button (no
// control box). One class per window.
class InfoDialog : public QWidget {
public:
    struct Line {
        const char16_t* text;
        bool centred = false;
        bool bold = false;
        bool twoLines = false;   // one label whose text wraps onto a second line
        unsigned background = 0; // 0xRRGGBB, 0 for none
        unsigned colour = 0;     // text colour, 0 for the default
        bool ruleBelow = false;
    };

    // Places the window at the centre of its owner.
    void centreOver(const QWidget* owner);

    QList<QLabel*> lines;
    QPushButton* Command1;  // the close button

protected:
    InfoDialog(const QString& caption, const QString& closeCaption, int widthTwips, const QList<Line>& lines);
    virtual void Command1_Click();
};

// "登録団体情報": the organisation page's fields.
class FormHELP3 : public InfoDialog {
public:
    FormHELP3();
};

// "登録番号情報": the athlete's registration number.
class FormHELP1 : public InfoDialog {
public:
    FormHELP1();
};

// "旧登録番号情報": the old registration number.
class FormHELP4 : public InfoDialog {
public:
    FormHELP4();
};

// "生年月日入力情報": typing the birth date.
class FormHELP5 : public InfoDialog {
public:
    FormHELP5();
};

// "入力必須項目": the athlete page's required fields.
class FormIHELP : public InfoDialog {
public:
    FormIHELP();
};

// "主副登録説明": main and sub registration. Closing it puts the caret into the
// athlete page's family-name box when that box can take it.
class FormSYUFK : public InfoDialog {
public:
    FormSYUFK();

protected:
    void Command1_Click() override;
};

// Shows an information window modeless in front of its owner: centred on the owner
// when it is loaded, where it was left when it is already open.
template <class Dialog>
void showInfoDialog(const QWidget* owner)
{
    const bool wasLoaded = Forms::isLoaded<Dialog>();
    Dialog& d = Forms::load<Dialog>();
    if (!wasLoaded)
        d.centreOver(owner);
    Forms::show(d);
}
