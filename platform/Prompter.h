#pragma once
#include "MsgBoxTypes.h"
#include "Refusal.h"

#include <QString>
#include <functional>

// A question a module asks, before or after its database work, never inside it.
struct Question {
    QString text{};
    MsgBox::Buttons buttons = MsgBox::YesNo;
    MsgBox::Icon icon = MsgBox::Question;
    QString title{};                       // empty: the application title
};

// Asks a question and returns the answer code (6/7/1/2). Screens pass one that
// shows a box; tests pass one that answers from a script.
using Prompter = std::function<int(const Question&)>;
// A notice a module hands back to show.
using Notifier = std::function<void(const Notice&)>;
