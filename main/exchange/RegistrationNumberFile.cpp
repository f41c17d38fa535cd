#include "RegistrationNumberFile.h"

#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "FieldLimits.h"
#include "RegularFile.h"
#include "Sjis.h"
#include "Text.h"

#include <QDir>

namespace RegistrationNumberFile {

namespace {

constexpr int RecordBytes = 45;
constexpr int DataBytes = 43; // the five fields; the line end after them is never read
// The largest file read: 64 MiB, about 1.5 million records, more numbers than the
// federation issues in all.
constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

QString field(const QByteArray& record, int offset, int width, int recordNo, const QString& path)
{
    auto text = Sjis::decode(record.mid(offset, width));
    if (!text)
        throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目にシフトJISでない文字があります")
                                      .arg(QDir::toNativeSeparators(path))
                                      .arg(recordNo));
    // No field holds a control character: a key with one matches no athlete's.
    if (const qsizetype at = FieldLimits::firstControl(*text); at >= 0)
        throw ExchangeError::refusal(ExchangeError::TypeMismatch, QStringLiteral("%1 の %2 行目に%3 があります")
                                                                   .arg(QDir::toNativeSeparators(path))
                                                                   .arg(recordNo)
                                                                   .arg(FieldLimits::controlName(text->at(at))));
    return *text;
}

} // namespace

QList<RegistrationNumberRecord> Read(const QString& path)
{
    try {
        const QString found = ExchangeFile::find(path);
        const RegularFile::Contents file = RegularFile::read(found, MaxFileBytes);
        if (file.fault != RegularFile::Fault::None) {
            const RegularFile::Refused why =
                RegularFile::refused(file, QDir::toNativeSeparators(found), QStringLiteral("登録番号ファイル"), MaxFileBytes);
            throw AppError(why.number, why.text);
        }
        const QByteArray& data = file.data;

        const qsizetype count = (data.size() + RecordBytes / 2) / RecordBytes;
        QList<RegistrationNumberRecord> records;
        for (qsizetype k = 0; k < count; ++k) {
            QByteArray record = data.mid(k * RecordBytes, RecordBytes);
            // Every record but the last ends in CR LF: one that does not (a file whose
            // lines end in LF alone, a record of another length) would put the fields
            // of the records after it out of place.
            if (k + 1 < count && !record.endsWith("\r\n"))
                throw AppError(ExchangeError::BadRecordLength,
                               QStringLiteral("%1 の %2 行目が改行（CR LF）で終わっていません。"
                                              "登録番号ファイルの 1 行は、改行を含めて 45 バイトです。")
                                   .arg(QDir::toNativeSeparators(found))
                                   .arg(k + 1));
            RegistrationNumberRecord r;
            // A last record without its line end still holds all its fields; one cut
            // shorter is filled with blanks and marked, so that it is never applied.
            if (record.size() < DataBytes)
                r.complete = false;
            if (record.size() < RecordBytes)
                record.append(QByteArray(RecordBytes - record.size(), ' '));
            r.key = field(record, 5, 25, int(k + 1), path);
            r.number = Text::trimHalf(field(record, 36, 7, int(k + 1), path));
            records.append(r);
        }
        return records;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("RegistrationNumberFile::Read"));
    }
}

} // namespace RegistrationNumberFile
