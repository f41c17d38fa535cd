#pragma once
#include <QElapsedTimer>

#include <functional>
#include <thread>
#include <vector>

class Db;
struct sqlite3;

// How far work done in a few long statements has come (the check of a whole
// database file, its copy), told from SQLite's own count of the steps its engine
// makes on the connection (the progress handler): such work cannot count its rows
// as it goes. The work is laid out in stages; a stage is expected to take a number
// of steps per part and to end at a percent of the whole. The listener gets the
// whole's percent a few times a second, also when it has not moved, so that it can
// keep the windows painted.
//
// The engine calls the listener from inside a statement: it must not use this
// connection (painting the windows, dropping the user's input is what it is for).
class EngineProgress {
public:
    using Listener = std::function<void(int percent)>;

    // Listens to the handle's connection until the object goes; nothing at all with
    // an empty listener.
    EngineProgress(Db& db, Listener listener);
    ~EngineProgress();
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;

    // A part of a stage: the engine steps it is expected to take and the percent of
    // the whole reached when they are taken.
    struct Part {
        double steps;
        int endPercent;
    };
    // The next stage: its parts in order. Steps beyond a part's expectation count
    // toward the next part; the percent stays below the stage's end until the next
    // stage begins or tell() is called.
    void stage(const std::vector<Part>& parts);
    // Tells `percent` now: the end of a stage, or work the engine does not count (a
    // flush to the disk, a rename).
    void tell(int percent);

    // The engine steps between two calls of the handler.
    static constexpr int kStepsPerCall = 1000;

private:
    static int onSteps(void* self);
    int percentNow() const;

    sqlite3* connection_ = nullptr;
    Listener listener_;
    // The thread that listens: the engine's steps on another thread (a commit run
    // apart while the windows are painted) are not told.
    std::thread::id owner_;
    std::vector<Part> parts_;
    int stageStart_ = 0;
    double steps_ = 0;   // taken in this stage
    int told_ = 0;
    QElapsedTimer sinceTold_;
};
