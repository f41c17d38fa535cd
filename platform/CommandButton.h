#pragma once
#include <QPushButton>

// A command button as the desktop had it: Enter (or Return) on the focused button
// presses it, like Space, without making it the window's default button.
class CommandButton : public QPushButton {
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
