#pragma once
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>

// The texts of one row of a list (its cells, in column order) in one allocation:
// a short header, the end of each cell, then the cells' characters one after
// another. A row that holds no character holds no allocation at all, so that a
// list of many rows costs about one allocation and a pointer for each. The ends
// take 16 bits each while the row holds at most 65535 characters, 32 bits past
// that: a cell of any length is kept whole.
class PackedTexts {
public:
    PackedTexts() noexcept = default;
    // The cells given, in their order.
    explicit PackedTexts(std::initializer_list<QStringView> cells);
    // The first `count` of the cells given, those missing empty.
    static PackedTexts of(const QStringList& cells, int count);

    PackedTexts(const PackedTexts& other);
    PackedTexts(PackedTexts&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
    PackedTexts& operator=(const PackedTexts& other);
    PackedTexts& operator=(PackedTexts&& other) noexcept;
    ~PackedTexts();

    // The cells held: 0 when no cell holds a character.
    int size() const noexcept;
    // No cell holds a character.
    bool isEmpty() const noexcept { return d_ == nullptr; }
    // Cell c, empty past the cells held.
    QStringView at(int c) const noexcept;
    // Cell c set to `text`; a row that held no text takes `count` cells first (c
    // past them is ignored).
    void set(int c, QStringView text, int count);
    // The cells past the first `count` dropped.
    void truncate(int count);
    // The cells held, one text each.
    QStringList toList() const;

private:
    static PackedTexts pack(const QStringView* cells, qsizetype given, int count);
    bool wide() const noexcept;
    qsizetype end(int c) const noexcept;
    const char16_t* chars() const noexcept;

    unsigned char* d_ = nullptr;
};
