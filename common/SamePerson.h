#pragma once
#include "Database.h"
#include "DirectQuery.h"
#include "AppError.h"

#include <QString>

#include <optional>
#include <vector>

// When two athletes are one person: the one rule of every path that stores an
// athlete (the athlete page, the transfer file, the old edition's tables). The
// same kanji name without its blanks (half-width and full-width, wherever they
// stand: the same name laid out in other cells, or typed as two parts, is the
// same name), the same sex (the blanks around it left out) and the same birth
// date as every path reads it (SwimmerValues::birthDate: "2012-09-09",
// "  12/09/09", "２０１２/９/９" and "2012年9月9日" are 2012/09/09), its "/" then left out; a text that reads as no date
// ("080515") is compared as it stands, trimmed and without its "/". A sex or birth
// date that holds nothing (no value, the empty text, blanks only) is the same as
// another that holds nothing. So an athlete whose file lacks a birth date is found again
// when the file is imported a second time. An athlete without a kanji name is
// nobody the rule compares: athletes lacking a name are each kept.
// Where the rule looks differs by path: the imports and the page's save look at
// every athlete of the database, the page's own question at the athletes of the
// current organisation (Finder). The athletes' table keeps its unique index on the
// three values besides, which takes no value for a value of its own; the imports
// therefore store a value that holds nothing as no value (storedValue).
namespace SamePerson {

struct Person {
    QString kanjiName, sex, birthDate; // as stored; no value as the empty text
};

// Whether the rule compares the athlete: it has a kanji name.
bool isPerson(const Person& p);
// Whether two athletes are one person by the rule (both with a kanji name).
bool same(const Person& a, const Person& b);
// A value of the three as the imports store it: none (a null QString, stored as
// no value) when it holds nothing but blanks; the value as it stands otherwise.
QString storedValue(const QString& value);

// A stored athlete that is the same person as another.
struct Stored {
    QString teamNo;
    qint64 seqNo = 0;
};

// The failure an import raises for an athlete the rule finds stored: the
// table's own duplicate-key failure (DbError::DuplicateKey), as its unique index
// raises it.
AppError duplicateError();

// The stored athletes, searched by the rule inside the caller's transaction (so
// that the athletes an import has added already are found too).
class Finder {
public:
    // Every athlete of the database.
    explicit Finder(Db& db);
    // The athletes of one organisation, its number compared exactly as stored;
    // every athlete when the number is empty.
    Finder(Db& db, const QString& teamNo);
    // The first stored athlete, in stored order, that is the same person as `p`,
    // leaving out the athlete whose SeqNo is `except` (the one being overwritten;
    // 0: none); none for an athlete without a kanji name.
    std::optional<Stored> find(const Person& p, qint64 except = 0);

private:
    std::optional<DirectQuery> q_;
    bool scoped_ = false;
    QString teamNo_;
};

// The same search for an import that adds many athletes and tells each one it
// adds (added): once it has looked for many, the persons stored are read in one
// pass into a filter of a fixed size (a bit for each of three places their key,
// the kanji name, the sex and the birth date as the rule compares them, is hashed
// to), and a person whose places are not all set is nobody stored, found so
// without a search; the others are searched through the index. It finds what
// Finder finds, and its memory is the same whatever the number of athletes
// stored or added.
class ManyFinder {
public:
    explicit ManyFinder(Db& db);
    std::optional<Stored> find(const Person& p);
    // An athlete the caller has just stored, its three values as stored (no value
    // as the empty text; no kanji name: nobody the rule finds).
    void added(const Person& p);

private:
    class Keys {
    public:
        Keys();
        void insert(quint64 key);
        bool contains(quint64 key) const;

    private:
        static constexpr size_t kBits = size_t(1) << 23; // 1 MiB
        static size_t place(quint64 key, int k);
        std::vector<quint64> bits_;
    };
    static quint64 keyOf(const Person& p);
    void readKeys();

    Db& db_;
    Finder finder_;
    qint64 storedAtMost_ = 0;
    qint64 searches_ = 0;
    bool keyed_ = false;
    std::optional<Keys> keys_;
};

} // namespace SamePerson
