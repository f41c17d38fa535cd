#pragma once
#include "Database.h"
#include "FieldValue.h"
#include "Refusal.h"
#include "SamePerson.h"
#include "SwimmerPageFit.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace TransferImport {

// The file's line of each athlete a transfer import appended, by its key. The
// keys are given in turn to the lines appended, so that key and line step
// together except where a line was not appended (a duplicate): one run is kept
// for each such break, nothing for each line.
class AppendedLines {
public:
    // The line's athlete was appended under `key` (keys and lines rising).
    void appended(qint64 key, int line);
    // The line of the athlete appended under `key`; 0 for a key not appended.
    int lineOf(qint64 key) const;

private:
    struct Run {
        qint64 firstKey, lastKey;
        int firstLine;
    };
    std::vector<Run> runs_;
};

// The duplicate athletes of a transfer import, each named with the athlete it
// repeats: an earlier line of the file or an athlete stored before. Whether two
// athletes are one person is the rule of every import (SamePerson), which the
// append applies before it adds a line's athlete.
class TransferDuplicates {
public:
    // `lines`: the lines of the athletes appended, kept by the caller.
    TransferDuplicates(Db& db, const AppendedLines& lines);

    // The line's athlete repeats one of the database (or of an earlier line).
    void add(int line, const QList<FieldValue>& read);

    bool any() const { return !named_.isEmpty(); }

    // The closing box naming the duplicates: the first ten, and how many more.
    Notice notice() const;

private:
    // The line naming the duplicate and the athlete it repeats.
    QString named(int line, const QList<FieldValue>& read);

    qint64 earlierKeys_; // the keys up to it were stored before
    const AppendedLines& lines_;
    SamePerson::Finder stored_;
    SwimmerPageFit::ShownLines named_;
};

} // namespace TransferImport
