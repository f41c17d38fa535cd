#pragma once
#include <QString>

// The individual competition-entry screen (KRN 1200), driven offscreen as the
// user opens it.
namespace EntryBench {

// One opening of the screen: its time, and the windows' painting meanwhile.
struct Opened {
    double ms = 0;
    double gap = 0;          // the longest no window of the program was painted
    double unanswered = 0;   // the longest its events went unhandled
};

// Opens the screen on the organisation from a window the user comes from (shown
// and active, as the screen that opens it is): loaded, its athletes listed, shown
// and painted. `listed` is the number of athletes its list then holds. The screen
// is unloaded again afterwards, untimed.
Opened open(const QString& teamNo, int& listed);

// Half of the organisation's athletes entered for two events and the relay with a
// time in every slot of their entries; undone by the object going (not timed).
class HalfEntered {
public:
    explicit HalfEntered(const QString& teamNo);
    ~HalfEntered();
    HalfEntered(const HalfEntered&) = delete;
    HalfEntered& operator=(const HalfEntered&) = delete;

private:
    QString teamNo_;
};

} // namespace EntryBench
