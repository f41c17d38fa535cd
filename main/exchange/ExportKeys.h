#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// One athlete picked for a submission.
struct ExportKey {
    QString 団体番号;
    qint32 SeqNo = 0;
};

// The athletes picked for a submission, held in eight bytes a key: each key keeps
// its SeqNo and the place of its organisation number among teams(), every number
// held once. Copies share their keys. The keys keep the order they were appended
// in; sort() puts them in SeqNo order, in which the export matches the rows
// against them without a copy of its own.
class ExportKeys {
public:
    ExportKeys() = default;
    ExportKeys(std::initializer_list<ExportKey> keys);

    void reserve(qsizetype n) { keys_.reserve(n); }
    void append(const ExportKey& key);
    void clear() { *this = ExportKeys(); }
    void sort();

    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }
    // Whether every key's SeqNo is at least the one before it.
    bool inSeqNoOrder() const { return ordered_; }

    qint32 seqNo(qsizetype i) const { return keys_[i].seqNo; }
    int teamOf(qsizetype i) const { return keys_[i].team; }   // a place in teams()
    const QStringList& teams() const { return teams_; }
    ExportKey at(qsizetype i) const { return {teams_[keys_[i].team], keys_[i].seqNo}; }

    // The keys one by one, as ExportKey values.
    class const_iterator {
    public:
        const_iterator(const ExportKeys* keys, qsizetype i) : keys_(keys), i_(i) {}
        ExportKey operator*() const { return keys_->at(i_); }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const ExportKeys* keys_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Key {
        qint32 seqNo;
        qint32 team;
    };
    QList<Key> keys_;
    QStringList teams_;
    QHash<QString, qint32> teamPlace_;
    bool ordered_ = true;
};
