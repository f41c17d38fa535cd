#pragma once
#include "MsgBoxTypes.h"

#include <QString>
#include <optional>

// What a check or a module returns instead of showing a box: the box to show and
// where the focus goes once it is closed. The screen (or the kit) shows it.
// (Every member has a default, so that Refusal{text} or Refusal{text, icon} is
// complete.)
struct Refusal {
    QString text{};                        // the box text, as shown
    MsgBox::Icon icon = MsgBox::Exclamation;
    QString title{};                       // empty: the application title
    QString field{};                         // objectName of the control to focus; empty: the field the rule is on
    bool selectAll = true;                 // select the field's text when the focus is back
};

// What a module returns when its work has ended, whatever the end (done, nothing
// to do, stopped by a failure): the box that tells the user how it ended. Unlike a
// Refusal it sends the focus nowhere; the screen shows it and goes on.
struct Notice {
    QString text{};                        // the box text, as shown
    MsgBox::Icon icon = MsgBox::Information;
    QString title{};                       // empty: the application title
};

// std::nullopt = accepted.
using Outcome = std::optional<Refusal>;
