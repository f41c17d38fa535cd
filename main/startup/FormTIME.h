#pragma once
#include "Forms.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

// The large date and clock screen, opened from the opening screen's date box.
class FormTIME : public QWidget, public FormEvents {
public:
    explicit FormTIME(QWidget* parent = nullptr);

private:
    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();

    std::array<QLabel*, 12> Label2{};
    QLabel* Picture1;
    QLabel* Picture2;
    QPushButton* Command1;
    QTimer* Timer1;
};
