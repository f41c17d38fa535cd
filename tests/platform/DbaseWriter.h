#pragma once
// Writes small dBASE IV tables for the tests: code page 932 field names and
// values, character fields left-aligned and blank-padded, numeric fields
// right-aligned, deleted records marked "*". The bytes can be spoiled afterwards
// to make malformed tables.
#include "Sjis.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <vector>

struct DbaseField {
    QString name;
    int length = 10;
    char type = 'C';
};

class DbaseWriter {
public:
    explicit DbaseWriter(std::vector<DbaseField> fields) : fields_(std::move(fields)) {}

    // A record with the values in field order (missing ones blank); raw bytes go as they are.
    DbaseWriter& row(const QStringList& values, bool deleted = false)
    {
        QByteArray rec(1, deleted ? '*' : ' ');
        for (size_t i = 0; i < fields_.size(); ++i) {
            const DbaseField& f = fields_[i];
            const QString v = static_cast<qsizetype>(i) < values.size() ? values[static_cast<qsizetype>(i)] : QString();
            QByteArray b = Sjis::encode(v).value_or(QByteArray());
            if (b.size() > f.length)
                qFatal("DbaseWriter: value too long for %s", qPrintable(f.name));
            const QByteArray pad(f.length - b.size(), ' ');
            rec += f.type == 'N' ? pad + b : b + pad;
        }
        records_.push_back(rec);
        return *this;
    }
    // A record given as the bytes after the deletion mark (for bytes no text makes).
    DbaseWriter& rawRow(const QByteArray& bytes)
    {
        records_.push_back(' ' + bytes);
        return *this;
    }
    // A row given as column name → value pairs; the other fields stay blank.
    DbaseWriter& row(const std::vector<std::pair<QString, QString>>& values, bool deleted = false)
    {
        QStringList v;
        for (const DbaseField& f : fields_) {
            QString x;
            for (const auto& [name, value] : values)
                if (name == f.name)
                    x = value;
            v << x;
        }
        return row(v, deleted);
    }

    QByteArray bytes() const
    {
        const int headerLength = 32 + 32 * static_cast<int>(fields_.size()) + 1;
        int recordLength = 1;
        for (const DbaseField& f : fields_)
            recordLength += f.length;
        QByteArray h(32, '\0');
        h[0] = 0x03;
        h[1] = 102;   // 2002
        h[2] = 4;
        h[3] = 23;
        put32(h, 4, static_cast<quint32>(records_.size()));
        put16(h, 8, headerLength);
        put16(h, 10, recordLength);
        h[29] = 0x13; // code page 932
        for (const DbaseField& f : fields_) {
            QByteArray d(32, '\0');
            const QByteArray name = Sjis::encode(f.name).value_or(QByteArray());
            if (name.size() > 10)
                qFatal("DbaseWriter: field name too long: %s", qPrintable(f.name));
            d.replace(0, name.size(), name);
            d[11] = f.type;
            d[16] = static_cast<char>(f.length);
            h += d;
        }
        h += '\r';
        for (const QByteArray& r : records_)
            h += r;
        h += '\x1A';
        return h;
    }

    bool save(const QString& path) const { return saveBytes(path, bytes()); }

    static bool saveBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static void put16(QByteArray& b, int at, int v)
    {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    static void put32(QByteArray& b, int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

private:
    std::vector<DbaseField> fields_;
    std::vector<QByteArray> records_;
};
