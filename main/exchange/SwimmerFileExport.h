#pragma once
#include "ExchangeRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The athlete file of a submission made straight from the stored rows: each
// selected athlete's line is written from the row's own UTF-8 texts into code page
// 932, without a record or a QString per value, and the athletes written are then
// stamped by their numbers. The file's bytes are exactly those of
// MFileManager::SwimmerFileWriter given the records MDBManager::DBMLoadSwimmers
// loads: a row holding a value out of the ordinary (one that does not fit its
// field, a text the file cannot carry, a stored value of another kind) is written
// through them, so that it gives the same line or the same error.
namespace SwimmerFileExport {

// What one export writes.
struct Request {
    SwimmerCriteria criteria;  // the athletes selected, keys included
    bool withPrivate = true;   // the private columns written
    // A transfer's mark written in place of the stored 期中異動; none for a registration.
    std::optional<QString> transferMark;
    QString path;              // the file's name, for messages
    QString writeSource;       // the source of a failure to write a line or a block
};

// The athletes a Write has written, as Stamp takes them. With keys, a mark beside
// each key (the keys themselves are shared with the request, in SeqNo order);
// without, the SeqNos written.
class Written {
public:
    qsizetype size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void forEach(const std::function<void(qint64)>& each) const;

    // For Write: the keys chosen; the row of a key written (false when no key
    // matches it); a row written when there are no keys.
    void choose(const ExportKeys& keys);
    bool mark(qint64 seqNo, QByteArrayView teamUtf8);
    void add(qint64 seqNo);

private:
    ExportKeys keys_;
    std::vector<QByteArray> teams_;   // keys_.teams() in UTF-8, as the rows hold them
    std::vector<bool> marked_;
    std::vector<qint64> unkeyed_;
    qsizetype count_ = 0;
};

// Writes the header line and one line per selected athlete, in order of
// organisation number and SeqNo, handing the bytes to `sink` in blocks: the first
// call comes with the first athlete (so that no athlete means no call), the last
// before it returns. `written` receives the athletes written. Each athlete is
// reported to WorkProgress (of the number of keys). Returns the number of athlete
// lines. A value that does not fit its field fails with the source
// "SwimmerFileExport::Write", a text the file cannot carry or a failure of `sink`
// with the request's writeSource.
qint32 Write(const Request& request, const std::function<void(const QByteArray&)>& sink, Written& written);

// The selected athletes holding a value the athlete page refuses and, with
// `required`, those lacking a kanji name, a kana name, a sex, a birth date, a school
// category, a grade its category has, a discipline or a kind of registration
// (SwimmerValues::refusedByPage), one line naming
// each (SwimmerValues::missingLine), in the file's order. Only the rows that may
// be named are read (SwimmerValues::refusedByPageSql), so that the check costs no
// second pass over every athlete. The last count
QStringList Incomplete(const SwimmerCriteria& selected, bool required);

// The registration numbers that two selected athletes or more hold
// (NumberHolders, numbers compared as they are read), one line each naming the number
// and its athletes (NumberHolders::Shared), in order of number. Only the athletes
// of such numbers are read beyond one grouping of the selection by number. Fails
// with the source "SwimmerFileExport::SharedNumbers".
QStringList SharedNumbers(const SwimmerCriteria& selected);

// Stamps 申請ステータス and エクスポート日付 ("yyyy/mm/dd hh:mm:ss") of the athletes
// written, one prepared statement for all of them, in the caller's transaction; a
// transfer (transferKind 1 mid-year, 2 annual) also marks them 異動済み "1" and
// 主副登録 "3". The last count is told again at each athlete (WorkProgress::again).
// Fails with the source "MDBManager::DBMSetAppStatus_Swimmer".
void Stamp(const Written& written, int status, const QString& stamp, qint16 transferKind);

} // namespace SwimmerFileExport
