// The athlete page and the competition-entry screen (sections page and entry).
#include "BenchSections.h"

namespace BenchSections {

// The athlete page, last: its saves add athletes.
void pageSection(Context& c)
{
    int next = 0;
    const auto page = [&](const QString& label, const QString& teamNo) {
        PageBench::open(teamNo);
        // With no organisation current the page stores no athlete (there is no
        // organisation record to file it under): its saves are measured for an
        // organisation only.
        const bool saves = !teamNo.isEmpty();
        // The plain saves keep their connection from one save to the next, as the
        // page keeps its screen; each side's saves taken in turn with the other's.
        Plain::Saver saver(c.inst.teams.first());
        const auto plainSave = [&] { return BenchTable::measure([&] { saver.save(next++); }); };
        if (saves) {
            std::vector<PageBench::SaveTimes> saved;
            const auto [save, plainSaved] = c.table->inTurn(
                [&] {
                    // The save's time; the peak memory of its check and write.
                    const Sample whole = BenchTable::measure([&] { saved.push_back(PageBench::saveSwimmer(next++)); });
                    return Sample{saved.back().write, whole.peakMb};
                },
                plainSave);
            int k = 0;
            c.table->add(QStringLiteral("athlete check (ValidateSwimmerInput, %1)").arg(label),
                         c.median([&] { return saved[size_t(k++)].check; }));
            c.table->addLimit(QStringLiteral("athlete save (SaveSwimmerRecord, %1)").arg(label), save, plainSaved, 20,
                              QStringLiteral("< 20 ms"),
                              QStringLiteral("plain: the athlete's row inserted, the organisation's counts counted afresh "
                                             "by its groups and written, one commit, on a connection kept open"));
        }
        c.table->addLimit(QStringLiteral("athlete page shown, picker filled (%1)").arg(label),
                          c.median([] { return PageBench::showSwimmerPage(); }), 500, QStringLiteral("< 0.5 s"));
        // A reader's wait is the longest of the runs, as the user meets the worst.
        double unanswered = 0, walk = 0;
        c.median([&] {
            const PageBench::ReaderWait w = PageBench::showSwimmerPageToReader();
            unanswered = std::max(unanswered, w.unanswered);
            walk = std::max(walk, w.longestWalk);
            return w.unanswered;
        });
        c.table->addLimit(QStringLiteral("athlete page shown, picker filled, a screen reader at work (%1): the longest its "
                                         "events went unhandled (a screen reader unanswered)")
                              .arg(label),
                          unanswered, 500, QStringLiteral("< 0.5 s"));
        c.table->addLimit(QStringLiteral("athlete page shown (%1): a screen reader's walk of the window, every part asked "
                                         "its name, role, states and table")
                              .arg(label),
                          walk, 500, QStringLiteral("< 0.5 s"));
        c.table->addLimit(QStringLiteral("athlete picker drop-down opened (%1)").arg(label),
                          c.median([] { return PageBench::openPicker(); }), 100, QStringLiteral("< 100 ms"));
        if (saves) {
            // The page commits once (the athlete with the organisation's counts).
            const auto [usable, plainUsable] = c.table->inTurn(
                [&] {
                    double ms = 0;
                    const Sample whole = BenchTable::measure([&] { ms = PageBench::registerNewSwimmer(next++); });
                    return Sample{ms, whole.peakMb};
                },
                plainSave);
            c.table->addLimit(QStringLiteral("athlete page after a save, usable again (%1)").arg(label), usable, plainUsable, 100,
                              QStringLiteral("< 100 ms"),
                              QStringLiteral("plain: the athlete's row inserted, the organisation's counts counted afresh "
                                             "by its groups and written, one commit, on a connection kept open"));
        }
        const int count = PageBench::pickerCount();
        int step = 0;
        c.table->add(QStringLiteral("next athlete ▶ (%1)").arg(label), c.median([&] {
                         return PageBench::stepSwimmer(true, (count / 2 + 7 * step++) % (count - 1));
                     }));
        c.table->add(QStringLiteral("previous athlete ◀ (%1)").arg(label), c.median([&] {
                         return PageBench::stepSwimmer(false, 1 + (count / 3 + 7 * step++) % (count - 1));
                     }));
        PageBench::close();
    };
    page(QStringLiteral("%1 athletes of one organisation").arg(c.inst.largestTeamSize), c.inst.teams.first());
    page(QStringLiteral("all %1 athletes, no organisation current").arg(c.n), QString());
}

// The individual competition-entry screen opened on the largest organisation:
// every athlete of it listed; once as the data stands, once with half of them
// entered (times in their entries), the windows' painting watched.
void entrySection(Context& c)
{
    const auto opened = [&](const QString& which) {
        int listed = 0;
        double gap = 0, unanswered = 0;
        const double ms = c.median([&] {
            const EntryBench::Opened o = EntryBench::open(c.inst.teams.first(), listed);
            gap = std::max(gap, o.gap);
            unanswered = std::max(unanswered, o.unanswered);
            return o.ms;
        });
        const QString what = QStringLiteral("the competition-entry screen opened (KRN 1200, %1 athletes of one organisation%2, "
                                            "%3 listed)")
                                 .arg(c.inst.largestTeamSize)
                                 .arg(which)
                                 .arg(listed);
        c.table->addLimit(what, ms, 500, QStringLiteral("< 0.5 s"));
        c.table->addLimit(what + QStringLiteral(": the longest no window was painted, from the click"), gap, 500,
                          QStringLiteral("< 0.5 s"));
        c.table->addLimit(what + QStringLiteral(": the longest its events went unhandled (a screen reader unanswered)"),
                          unanswered, 500, QStringLiteral("< 0.5 s"));
    };
    opened(QString());
    const EntryBench::HalfEntered entered(c.inst.teams.first());
    opened(QStringLiteral(", half of them entered"));
}

} // namespace BenchSections
