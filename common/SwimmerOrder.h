#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

// The order in which the screens list an organisation's athletes: by sex code
// (a Null first, then by character), then kana name in dictionary order as
// KanaOrder::compare() orders it (a Null first, then the empty name), then SeqNo.
// For many athletes at once: each distinct stored sex code and kana name is made
// into text and given its place once, and the athletes are sorted by those places,
// so that sorting takes one comparison of numbers where a comparison of names
// would be.
class SwimmerOrder {
public:
    // Adds the next athlete: its sex code and kana name as stored (UTF-8 bytes; a
    // Null passed as such when the list keeps a Null apart from the empty text)
    // and its SeqNo.
    void add(QByteArrayView sex, bool sexNull, QByteArrayView kana, bool kanaNull, qint64 seqNo);
    qsizetype size() const { return qsizetype(rows_.size()); }

    // The athletes' numbers in the order they were added (0, 1, ...), in list order.
    std::vector<qsizetype> sorted() const;

    // The text of the i-th athlete's sex code and kana name (a Null: a null
    // QString), made once and shared by every athlete with the same.
    const QString& sex(qsizetype i) const { return sexes_.text(rows_[size_t(i)].sex); }
    const QString& kana(qsizetype i) const { return kanas_.text(rows_[size_t(i)].kana); }
    qint64 seqNo(qsizetype i) const { return rows_[size_t(i)].seqNo; }

private:
    // Distinct stored texts by number; number 0 stands for a Null.
    class Texts {
    public:
        Texts() : bytes_{QByteArray()}, texts_{QString()} {}
        quint32 number(QByteArrayView utf8, bool null);
        const QString& text(quint32 n) const { return texts_[n]; }
        quint32 count() const { return quint32(texts_.size()); }

    private:
        quint32 append(QByteArrayView utf8);
        // The stored bytes by number; the numbers by bytes once there are more
        // than a few (a sex code has a few, a kana name many).
        std::vector<QByteArray> bytes_;
        QHash<QByteArray, quint32> numbers_;
        std::vector<QString> texts_;
    };
    // The place of each distinct text (by number) in its order.
    std::vector<quint32> sexPlaces() const;
    std::vector<quint32> kanaPlaces() const;

    struct Row {
        quint32 sex, kana;
        qint64 seqNo;
    };
    std::vector<Row> rows_;
    Texts sexes_, kanas_;
};
