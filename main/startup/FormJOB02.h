/*
 * Declares the password-change screen, a widget that also takes form events. Its three password
 * boxes, three buttons and captions are pointers that the constructor sets once and the click
 * handlers use.
 */
#pragma once
#include "Forms.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The system password change screen.
class FormJOB02 : public QWidget, public FormEvents {
public:
    explicit FormJOB02(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Form_Activate();
    void Command1_Click();   // end
    void Command2_Click();   // the change
    void Command3_Click();   // forgotten password

    QLabel* Label4;
    QLabel* Label7;
    // The current-password box, which is also read by the forgotten-password button as proof of
    // the installation's own password.
    QLineEdit* Text1;
    QLabel* Label6_0;
    QLabel* Label6_3;
    QLabel* Label6_4;
    QPushButton* Command3;
    QLabel* Label1_0;
    QLineEdit* Text2;
    QLabel* Label6_1;
    QLabel* Label1_1;
    QLabel* Label1_2;
    QLineEdit* Text3;
    QLabel* Label6_2;
    QPushButton* Command2;
    QLabel* Label2_0;
    QPushButton* Command1;
    QLabel* Label3;
};
