#pragma once
#include "MsgBoxTypes.h"
#include "Prompter.h"
#include "Refusal.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class QMessageBox;
class QWidget;

// Modal message boxes with the answer codes the screens test (6 Yes, 7 No, 1 OK,
// 2 Cancel), and a test seam: a script of expected boxes and their answers.
namespace MsgBox {

// The application title shown when a box has no title of its own.
void setApplicationTitle(const QString& title);

// Shows a box and returns the answer code. An empty title shows the application title.
int show(const QString& text, Buttons buttons, Icon icon, const QString& title = {});

inline int information(const QString& text, const QString& title = {}) { return show(text, OK, Information, title); }
inline int exclamation(const QString& text, const QString& title = {}) { return show(text, OK, Exclamation, title); }
inline int critical(const QString& text, const QString& title = {}) { return show(text, OK, Critical, title); }
inline int question(const QString& text, Buttons buttons = YesNo, const QString& title = {})
{ return show(text, buttons, Question, title); }

// Shows a refusal or notice a module handed back: its text, icon and title, OK.
inline int show(const Refusal& r) { return show(r.text, OK, r.icon, r.title); }
inline int show(const Notice& n) { return show(n.text, OK, n.icon, n.title); }
// Asks a module's question in a box: its text, buttons, icon and title; the answer
// code. The Prompter the screens hand to modules.
inline int ask(const ::Question& q) { return show(q.text, q.buttons, q.icon, q.title); }

// A text with carriage returns alone turned into line breaks, as the box shows it.
QString displayText(const QString& text);

// Sizes a box (its text set) to its text before it is shown: each line of the text
// stays one line as long as the box fits on the screen, instead of breaking at half
// the screen's width (in the middle of a Japanese word); only a longer line wraps,
// at the widest a box takes on the screen.
void fitToText(QMessageBox& box);

// A one-line input box; std::nullopt when cancelled.
std::optional<QString> input(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// ---- test seam ----------------------------------------------------------------
struct Expected {
    QString text;               // exact text; an empty text matches any
    Icon icon = Information;
    QString title;              // exact title as shown; empty matches any
    int answer = AnsOK;
    bool anyText = false;
    bool anyIcon = false;
};
struct Shown {
    QString text;
    Icon icon;
    QString title;
    Buttons buttons;
};

// Starts scripting: from now on no box is shown; each box is matched against the
// next expectation. An unexpected or mismatching box is recorded as a failure.
void scriptBegin();
void expect(const Expected& e);
inline void expect(const QString& text, Icon icon, int answer = AnsOK, const QString& title = {})
{ expect(Expected{text, icon, title, answer, false, false}); }
// Expect any box, answered with the given code.
void expectAny(int answer = AnsOK);
// Input boxes: the next input box is answered with this text (or cancelled).
void expectInput(std::optional<QString> answer);
// Failures so far plus every expectation left unused; empty when all matched.
QStringList scriptProblems();
// Boxes shown since scriptBegin().
const std::deque<Shown>& shownBoxes();
// Ends scripting (real boxes again).
void scriptEnd();
bool scripted();

} // namespace MsgBox
