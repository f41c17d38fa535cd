/*
 * Sorts the added athletes by giving each distinct sex code and kana name a number through Texts
 * (0 for a Null) and ranking those numbers once. add() turns an athlete's bytes into the two
 * numbers and stores them with its SeqNo. sorted() builds the rank tables with sexPlaces and
 * kanaPlaces, packs the two ranks into one 64-bit key and sorts the athletes' indices by it, then
 * by SeqNo, then by adding order. Texts searches its entries one by one until it holds more than
 * kFew, then looks them up in a hash.
 */
#include "SwimmerOrder.h"

#include "KanaOrder.h"

#include <algorithm>
#include <numeric>

namespace {
// Up to this many numbers, the Null included, are searched one by one; past it the hash is used.
constexpr quint32 kFew = 8;
} // namespace

quint32 SwimmerOrder::Texts::number(QByteArrayView utf8, bool null)
{
    if (null)
        return 0;
    if (count() <= kFew) {
        for (quint32 n = 1; n < count(); ++n)
            if (bytes_[n] == utf8)
                return n;
        return append(utf8);
    }
    const auto found = numbers_.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
    return found != numbers_.constEnd() ? *found : append(utf8);
}

quint32 SwimmerOrder::Texts::append(QByteArrayView utf8)
{
    const quint32 n = count();
    bytes_.push_back(utf8.toByteArray());
    // Not null, even when empty: the empty text goes after a Null.
    texts_.push_back(utf8.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(utf8));
    // The ninth text (number 8) fills the hash with every non-Null number at once; later ones add
    // just themselves.
    if (n == kFew)
        for (quint32 i = 1; i <= n; ++i)
            numbers_.insert(bytes_[i], i);
    else if (n > kFew)
        numbers_.insert(bytes_[n], n);
    return n;
}

void SwimmerOrder::add(QByteArrayView sex, bool sexNull, QByteArrayView kana, bool kanaNull, qint64 seqNo)
{
    rows_.push_back({sexes_.number(sex, sexNull), kanas_.number(kana, kanaNull), seqNo});
}

namespace {

// Places from an order of the numbers: place[number] = its position.
std::vector<quint32> placesOf(const std::vector<quint32>& order)
{
    std::vector<quint32> places(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        places[order[i]] = quint32(i);
    return places;
}

} // namespace

std::vector<quint32> SwimmerOrder::sexPlaces() const
{
    // The codes' characters as the database compares them: a Null first.
    std::vector<quint32> order(sexes_.count());
    std::iota(order.begin(), order.end(), 0u);
    // Number 0, the Null, stays first; only the rest are sorted by their text.
    std::sort(order.begin() + 1, order.end(),
              [&](quint32 a, quint32 b) { return sexes_.text(a) < sexes_.text(b); });
    return placesOf(order);
}

std::vector<quint32> SwimmerOrder::kanaPlaces() const
{
    // A Null, the empty name, then the names by one sort key each (the key orders
    // non-empty names as the comparison does), names alike by their characters.
    const quint32 n = kanas_.count();
    std::vector<KanaOrder::SortKey> keys;
    keys.reserve(n);
    for (quint32 i = 0; i < n; ++i)
        keys.push_back(KanaOrder::sortKey(kanas_.text(i)));
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin() + 1, order.end(), [&](quint32 a, quint32 b) {
        const QString& x = kanas_.text(a);
        const QString& y = kanas_.text(b);
        // The empty name goes before any non-empty one; two empty names compare equal.
        if (x.isEmpty() || y.isEmpty())
            return x.isEmpty() && !y.isEmpty();
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return x < y;
    });
    return placesOf(order);
}

std::vector<qsizetype> SwimmerOrder::sorted() const
{
    const std::vector<quint32> sex = sexPlaces();
    const std::vector<quint32> kana = kanaPlaces();
    struct Key {
        quint64 places;
        qint64 seqNo;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        // The sex place goes in the high 32 bits and the kana place in the low, so one number
        // comparison orders by sex, then kana.
        keys.push_back({quint64(sex[r.sex]) << 32 | kana[r.kana], r.seqNo, qsizetype(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        // Ties fall to SeqNo, then to adding order, so the result does not depend on the unstable
        // sort.
        return a.places != b.places ? a.places < b.places : a.seqNo != b.seqNo ? a.seqNo < b.seqNo : a.index < b.index;
    });
    std::vector<qsizetype> out;
    out.reserve(keys.size());
    for (const Key& k : keys)
        out.push_back(k.index);
    return out;
}
