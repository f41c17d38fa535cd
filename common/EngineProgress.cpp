#include "EngineProgress.h"

#include "Database.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// How often the listener is told, at most.
constexpr int kTellEveryMs = 50;

} // namespace

EngineProgress::EngineProgress(Db& db, Listener listener) : listener_(std::move(listener))
{
    if (!listener_)
        return;
    connection_ = Sql::handleOf(db);
    owner_ = std::this_thread::get_id();
    sqlite3_progress_handler(connection_, kStepsPerCall, &EngineProgress::onSteps, this);
    sinceTold_.start();
}

EngineProgress::~EngineProgress()
{
    if (connection_)
        sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
}

void EngineProgress::stage(const std::vector<Part>& parts)
{
    stageStart_ = parts_.empty() ? told_ : std::max(told_, parts_.back().endPercent);
    parts_ = parts;
    steps_ = 0;
    tell(stageStart_);
}

void EngineProgress::tell(int percent)
{
    told_ = std::max(told_, percent);
    if (listener_) {
        sinceTold_.restart();
        listener_(told_);
    }
}

int EngineProgress::percentNow() const
{
    double left = steps_;
    double start = stageStart_;
    for (const Part& p : parts_) {
        if (left < p.steps)
            return int(start + (p.endPercent - start) * left / p.steps);
        left -= p.steps;
        start = p.endPercent;
    }
    // More steps than expected: short of the stage's end until it is over.
    return std::max(stageStart_, int(start) - 1);
}

int EngineProgress::onSteps(void* self)
{
    auto* p = static_cast<EngineProgress*>(self);
    if (std::this_thread::get_id() != p->owner_)
        return 0;
    p->steps_ += kStepsPerCall;
    if (p->sinceTold_.elapsed() >= kTellEveryMs) {
        // Nothing may leave the engine's call by an exception: a failing listener
        // stops the statement, which then fails as interrupted.
        try {
            p->tell(p->percentNow());
        } catch (...) {
            return 1;
        }
    }
    return 0;
}
