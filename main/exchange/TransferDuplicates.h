#pragma once
#include "Database.h"
#include "FieldValue.h"
#include "Refusal.h"
#include "SamePerson.h"

#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

namespace TransferImport {

// The duplicate athletes of a transfer import, each named with the athlete it
// repeats: an earlier line of the file or an athlete stored before. Whether two
// athletes are one person is the rule of every import (SamePerson), which the
// append applies before it adds a line's athlete.
class TransferDuplicates {
public:
    explicit TransferDuplicates(Db& db);

    // The line's athlete was appended under `key`.
    void appended(qint64 key, int line) { lines_.emplace_back(key, line); }

    // The line's athlete repeats one of the database (or of an earlier line).
    void add(int line, const QList<FieldValue>& read);

    bool any() const { return !named_.isEmpty(); }

    // The closing box naming every duplicate.
    Notice notice() const;

private:
    qint64 earlierKeys_;                        // the keys up to it were stored before
    std::vector<std::pair<qint64, int>> lines_; // key and line of each athlete appended, keys rising
    SamePerson::Finder stored_;
    QStringList named_;
};

} // namespace TransferImport
