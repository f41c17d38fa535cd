#pragma once
#include <QString>
#include <functional>

// The accumulation of the athletes' registered times (main database, read only)
// into the times tables of the times database.
namespace TimeAccumulation {

// The organisation's competition settings the screen starts from: of the
// installation's own organisation row, the competition number and the course
// (0 long, 1 short, -1 when the stored value is neither).
struct Settings {
    bool hasTeam = false;
    QString competitionNo;
    int course = -1;
};
// The settings, the row taken by ownTeamQuery. Throws AppError when the main database cannot be read.
Settings loadSettings();

struct Request {
    QString competitionNo;
    int sex = -1;       // 0 men ("1"), 1 women ("2"), -1 not chosen
    int course = -1;    // 0 long, 1 short, -1 not chosen
    int event = 0;      // 1 to 22; 0 for every event
};

// The message of the first check the request fails, empty when it passes.
QString checkRequest(const Request& r);

// Progress as the screen shows it: the whole part of done ÷ total × 100.
int progressPercent(int done, int total);

struct Result {
    bool noSwimmers = false;   // the athlete table holds no row: nothing was done
    int swimmerRows = 0;       // rows of the athlete table read
    int men = 0;               // athletes accumulated, by sex
    int women = 0;
    int rowsAdded = 0;         // result rows added
    int rowsChanged = 0;       // existing result rows changed
};

// Runs the accumulation of a request that passed checkRequest. The athletes of
// the chosen sex are read first, so that the main database is held only while
// they are read; the result rows are then written in one transaction of the
// times database. `progress` gets the percentage after every athlete row, of
// either sex, in stored order. Throws AppError (source
// "TimeAccumulation::run") when a database, a table or a row fails; the times
// table is then left as it was, and a run repeated does it all.
Result run(const Request& r, const std::function<void(int percent)>& progress = {});

} // namespace TimeAccumulation
