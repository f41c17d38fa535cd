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

// std::nullopt = accepted.
using Outcome = std::optional<Refusal>;
