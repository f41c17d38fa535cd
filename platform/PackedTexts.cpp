/*
 * Packs a row's cells into one malloc'd block and reads them back from it. pack builds the block
 * from views, and at reads a cell through the ends table. set and truncate gather views of the
 * current cells and repack them into a fresh block. Copies duplicate the block whole, sized by
 * blockSize; a moved-from or textless object holds a null pointer.
 */
#include "PackedTexts.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

// The block: a 32-bit header (the number of cells, times two, plus one when the
// ends are 32-bit), the ends of the cells (each the characters up to and with the
// cell), the characters.
namespace {

quint32 header(const unsigned char* d)
{
    quint32 h;
    std::memcpy(&h, d, sizeof h);
    return h;
}

// The last end equals the row's total characters, so header, ends and characters give the size;
// e.g. three narrow cells holding 5 characters take 4 + 6 + 10 = 20 bytes.
size_t blockSize(const unsigned char* d)
{
    const quint32 h = header(d);
    const size_t count = h >> 1, endSize = h & 1 ? 4 : 2;
    size_t chars;
    if (h & 1) {
        quint32 e;
        std::memcpy(&e, d + 4 + (count - 1) * 4, 4);
        chars = e;
    } else {
        quint16 e;
        std::memcpy(&e, d + 4 + (count - 1) * 2, 2);
        chars = e;
    }
    return 4 + count * endSize + chars * sizeof(char16_t);
}

unsigned char* copyOf(const unsigned char* d)
{
    if (!d)
        return nullptr;
    const size_t size = blockSize(d);
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out)
        throw std::bad_alloc();
    std::memcpy(out, d, size);
    return out;
}

} // namespace

PackedTexts::PackedTexts(std::initializer_list<QStringView> cells) : PackedTexts(pack(cells.begin(), qsizetype(cells.size()), int(cells.size()))) {}

PackedTexts PackedTexts::of(const QStringList& cells, int count)
{
    QVarLengthArray<QStringView, 16> views(cells.begin(), cells.begin() + std::min<qsizetype>(cells.size(), std::max(0, count)));
    return pack(views.data(), views.size(), count);
}

PackedTexts PackedTexts::pack(const QStringView* cells, qsizetype given, int count)
{
    PackedTexts out;
    // Views past count are ignored; a negative count keeps none.
    given = std::min<qsizetype>(given, std::max(0, count));
    qsizetype total = 0;
    for (qsizetype i = 0; i < given; ++i)
        total += cells[i].size();
    // No characters means no block, so size() then reports 0 cells even when count was larger.
    if (total == 0)
        return out;
    if (total > std::numeric_limits<quint32>::max() || count > std::numeric_limits<qint32>::max() / 2)
        throw std::length_error("a row's texts are too long");
    // Ends switch to 32 bits once the total passes 65535, the most a 16-bit end holds.
    const bool wide = total > std::numeric_limits<quint16>::max();
    const size_t endSize = wide ? 4 : 2, size = 4 + size_t(count) * endSize + size_t(total) * sizeof(char16_t);
    auto* d = static_cast<unsigned char*>(std::malloc(size));
    if (!d)
        throw std::bad_alloc();
    // The low bit marks 32-bit ends and the count sits above it, which is why count is capped at
    // half of qint32's maximum.
    const quint32 h = quint32(count) << 1 | (wide ? 1 : 0);
    std::memcpy(d, &h, 4);
    unsigned char* ends = d + 4;
    unsigned char* at = ends + size_t(count) * endSize;
    qsizetype upTo = 0;
    // Each end is the running total, so a missing or empty cell repeats the previous end; e.g.
    // cells "ab", "", "c" give ends 2, 2, 3.
    for (int i = 0; i < count; ++i) {
        if (i < given && !cells[i].isEmpty()) { // an empty cell may have no characters to point at
            std::memcpy(at, cells[i].utf16(), size_t(cells[i].size()) * sizeof(char16_t));
            at += size_t(cells[i].size()) * sizeof(char16_t);
            upTo += cells[i].size();
        }
        if (wide) {
            const quint32 e = quint32(upTo);
            std::memcpy(ends + size_t(i) * 4, &e, 4);
        } else {
            const quint16 e = quint16(upTo);
            std::memcpy(ends + size_t(i) * 2, &e, 2);
        }
    }
    out.d_ = d;
    return out;
}

PackedTexts::PackedTexts(const PackedTexts& other) : d_(copyOf(other.d_)) {}

PackedTexts& PackedTexts::operator=(const PackedTexts& other)
{
    // The copy is made before the old block is freed, so a throwing copy leaves this object
    // unchanged.
    if (this != &other) {
        unsigned char* d = copyOf(other.d_);
        std::free(d_);
        d_ = d;
    }
    return *this;
}

PackedTexts& PackedTexts::operator=(PackedTexts&& other) noexcept
{
    if (this != &other) {
        std::free(d_);
        d_ = other.d_;
        other.d_ = nullptr;
    }
    return *this;
}

PackedTexts::~PackedTexts() { std::free(d_); }

int PackedTexts::size() const noexcept { return d_ ? int(header(d_) >> 1) : 0; }

// Reads the header, so it needs a block; at() reaches it only after checking c against size(),
// which is 0 without one.
bool PackedTexts::wide() const noexcept { return header(d_) & 1; }

qsizetype PackedTexts::end(int c) const noexcept
{
    // end(-1) is 0, so cell 0 starts at the first character.
    if (c < 0)
        return 0;
    if (wide()) {
        quint32 e;
        std::memcpy(&e, d_ + 4 + size_t(c) * 4, 4);
        return e;
    }
    quint16 e;
    std::memcpy(&e, d_ + 4 + size_t(c) * 2, 2);
    return e;
}

const char16_t* PackedTexts::chars() const noexcept
{
    return reinterpret_cast<const char16_t*>(d_ + 4 + size_t(size()) * (wide() ? 4 : 2));
}

QStringView PackedTexts::at(int c) const noexcept
{
    if (c < 0 || c >= size())
        return {};
    // Cell c runs from the previous cell's end up to its own.
    const qsizetype from = end(c - 1);
    return QStringView(chars() + from, end(c) - from);
}

void PackedTexts::set(int c, QStringView text, int count)
{
    const int n = size();
    // A cell past those held is ignored when the text is empty (it reads empty anyway) or c is not
    // below count.
    if (c < 0 || (c >= n && (text.isEmpty() || c >= count)))
        return;
    // Grows to count cells when count exceeds those held; e.g. an empty row set at c = 2 with
    // count 4 becomes four cells with only the third filled. The views point into the current
    // block, which the assignment frees only after pack has copied them.
    std::vector<QStringView> cells(size_t(std::max(n, count)));
    for (int i = 0; i < n; ++i)
        cells[size_t(i)] = at(i);
    cells[size_t(c)] = text;
    *this = pack(cells.data(), qsizetype(cells.size()), int(cells.size()));
}

void PackedTexts::truncate(int count)
{
    const int n = size();
    if (n <= count)
        return;
    // Keeps the first count cells; if they hold no characters, the row drops its block entirely.
    std::vector<QStringView> cells(size_t(std::max(0, count)));
    for (int i = 0; i < int(cells.size()); ++i)
        cells[size_t(i)] = at(i);
    *this = pack(cells.data(), qsizetype(cells.size()), int(cells.size()));
}

QStringList PackedTexts::toList() const
{
    QStringList out;
    const int n = size();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(at(i).toString());
    return out;
}
