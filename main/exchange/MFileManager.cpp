/*
 * Converts organisation and athlete records to and from their exchange lines (85 and 51 items) and
 * writes or reads the files made of them. On writing, each record becomes a list of items through
 * TeamItems or SwimmerItems and goes out as one line through an ExchangeWriter, which either
 * commits to the path or streams its bytes to a sink. SwimmerFileWriter streams the same way but
 * takes the athletes one by one, and finish must follow the last add. Reading consumes the header,
 * then turns each fixed-width run of items into a record through TeamFromItems or
 * SwimmerFromItems. Every public entry raises a failure again under its own source.
 */
#include "MFileManager.h"

#include "AppError.h"

#include "Clock.h"
#include "ExchangeFields.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "ExportRuns.h"
#include "StagedFiles.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QDir>

namespace MFileManager {

// A replaceable function, called each time the version file is written, so the caption it returns
// is read at that moment and not when the program starts.
std::function<QString()> VersionCaption = [] { return QStringLiteral("2002/04/23"); };

namespace {

// Only the readers use these counts; the writers take their width from the header lists they are
// given.
constexpr int TeamColumnCount = 85;
constexpr int SwimmerColumnCount = 51;

// The organisation and the athlete as a refused value's message names them: the
// number and name the user knows, and the row's keys.
QString teamLabel(const TeamRecord& r)
{
    return QStringLiteral("団体番号 %1「%2」").arg(r.団体番号, Text::trim(r.団体名.toText()));
}

QString swimmerLabel(const SwimmerRecord& r)
{
    return QStringLiteral("団体番号 %1 の競技者「%2」(SeqNo %3)")
        .arg(r.団体番号, Text::trim(r.氏名漢字.toText()))
        .arg(r.SeqNo);
}

// The items of the columns whose field goes to the file as it stands; the others
// stay unset for the caller to fill.
template <std::size_t N>
QList<FieldValue> fieldItems(const std::array<const FieldValue*, N>& fields)
{
    // Every slot starts as a default FieldValue. TeamItems and SwimmerItems then fill the columns
    // with no plain field, so no slot is left unset in the line.
    QList<FieldValue> items(static_cast<qsizetype>(N), FieldValue());
    for (std::size_t i = 0; i < N; ++i)
        if (fields[i])
            items[qsizetype(i)] = *fields[i];
    return items;
}

// The reverse: each such field takes its column's item unchanged.
template <std::size_t N>
void fillFields(const std::array<FieldValue*, N>& fields, const QList<FieldValue>& items)
{
    // The items must hold at least N entries. Columns with no field (null pointer) are skipped and
    // are set by the caller afterwards.
    for (std::size_t i = 0; i < N; ++i)
        if (fields[i])
            *fields[i] = items[qsizetype(i)];
}

} // namespace

QList<FieldValue> TeamItems(const TeamRecord& r)
{
    QList<FieldValue> items = fieldItems(ExchangeFields::team(r));
    items[0] = FieldValue::text(r.団体番号);
    // The flags are joined with no separator, so {"1","0"} goes out as "10". TeamFromItems splits
    // that text back through ExchangeFields::flagTexts.
    QString flags;
    for (const QString& flag : r.種別)
        flags += flag;
    items[2] = FieldValue::text(flags);
    items[82] = FieldValue::integer(r.申請ステータス);
    items[83] = FieldValue::text(r.登録日付);
    items[84] = FieldValue::text(r.エクスポート日付);
    return items;
}

QList<FieldValue> SwimmerItems(const SwimmerRecord& r)
{
    // Columns 1, 2, 13, 26, 27, 28 and 47 are set by hand. The discipline and time lists are
    // packed into one item each, and SwimmerFromItems unpacks them with splitValue<6> and
    // splitValue<22>.
    QList<FieldValue> items = fieldItems(ExchangeFields::swimmer(r));
    items[1] = FieldValue::text(r.団体番号);
    items[2] = FieldValue::integer(r.SeqNo);
    items[13] = joinValues(r.選手種目);
    items[26] = joinValues(r.長水TIME);
    items[27] = joinValues(r.短水TIME);
    items[28] = FieldValue::text(QString()); // competition entries never travel
    items[47] = FieldValue::integer(r.申請ステータス);
    return items;
}

TeamRecord TeamFromItems(const QList<FieldValue>& items)
{
    TeamRecord r;
    fillFields(ExchangeFields::team(r), items);
    r.団体番号 = items[0].toText();
    r.種別 = ExchangeFields::flagTexts(items[2].toText());
    // The status is narrowed to 16 bits through toWhole(16), matching the qint16 field.
    r.申請ステータス = qint16(items[82].toWhole(16));
    r.登録日付 = items[83].toText();
    r.エクスポート日付 = items[84].toText();
    return r;
}

namespace {

// The two items of an athlete line that a record takes as numbers.
qint32 swimmerSeqNo(const QList<FieldValue>& items) { return items[2].isNull() ? 0 : qint32(items[2].toWhole(32)); }
qint16 swimmerStatus(const QList<FieldValue>& items) { return qint16(items[47].toWhole(16)); }

} // namespace

SwimmerRecord SwimmerFromItems(const QList<FieldValue>& items)
{
    SwimmerRecord r;
    fillFields(ExchangeFields::swimmer(r), items);
    r.団体番号 = items[1].toText();
    r.SeqNo = swimmerSeqNo(items);
    r.選手種目 = splitValue<6>(items[13], 1);
    r.長水TIME = splitValue<22>(items[26], 8);
    r.短水TIME = splitValue<22>(items[27], 8);
    r.申請ステータス = swimmerStatus(items);
    return r;
}

// The two conversions run only so that they fail as they would inside SwimmerFromItems. Their
// values are dropped.
void CheckSwimmerItems(const QList<FieldValue>& items)
{
    swimmerSeqNo(items);
    swimmerStatus(items);
}

namespace {

template <class Record, class ItemsOf, class LabelOf>
qint32 writeFile(const QList<Record>& records, const QString& path, const QStringList& header, ItemsOf itemsOf,
                 LabelOf labelOf)
{
    // The writer is never constructed for an empty list, so nothing at the path is created or
    // touched.
    if (records.isEmpty())
        return 0;
    ExchangeWriter file(path);
    file.setColumns(header);
    WriteExchangeLine(file, ExchangeLayout::HeaderItems(header));
    for (const Record& r : records) {
        file.setRecord(labelOf(r));
        WriteExchangeLine(file, itemsOf(r));
    }
    // The lines reach the path only here, after every record has become its items, so a record
    // that fails leaves the file as it was.
    file.commit();
    return qint32(records.size());
}

template <class Record, class FromItems>
qint32 readFile(QList<Record>& records, const QString& path, int columns, FromItems fromItems)
{
    ExchangeReader file(path);
    // The header is read with the same item count and then discarded; its names are not compared
    // with the layout.
    ReadExchangeItems(file, columns); // the header line
    qint32 count = 0;
    while (!file.atEnd()) {
        Record r = fromItems(ReadExchangeItems(file, columns));
        // The records read stand at 0 to count - 1, and what the list held past
        // them is gone: the first record read replaces the list's old content.
        if (count == 0) {
            records.clear();
            // Room for every line the file can still hold, so that the records are
            // not moved again and again as the list grows.
            records.reserve(file.linesLeftAtMost(columns) + 1);
        }
        records.append(std::move(r));
        // The total passed is 0 because the number of records is not known while the file is being
        // read.
        WorkProgress::report(++count, 0);
    }
    // When this is 0 the list was never cleared, which is why a file holding only its header
    // leaves the caller's list unchanged.
    return count;
}

} // namespace

qint32 FMWriteCSV_Team(const QList<TeamRecord>& records, const QString& path)
{
    try {
        return writeFile(records, path, ExchangeLayout::TeamColumns(), TeamItems, teamLabel);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Team"));
    }
}

qint32 FMWriteCSV_Swimmer(const QList<SwimmerRecord>& records, const QString& path)
{
    try {
        return writeFile(records, path, ExchangeLayout::SwimmerHeader(), SwimmerItems, swimmerLabel);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Swimmer"));
    }
}

qint32 FMWriteCSV_Team(const QList<TeamRecord>& records, const QString& path,
                       const std::function<void(const QByteArray&)>& sink)
{
    try {
        if (records.isEmpty())
            return 0;
        ExchangeWriter file(path);
        // The sink is attached before any line is written, so the header goes to the sink as well
        // and nothing is written at the path.
        file.streamTo(sink);
        file.setColumns(ExchangeLayout::TeamColumns());
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(ExchangeLayout::TeamColumns()));
        for (const TeamRecord& r : records) {
            file.setRecord(teamLabel(r));
            WriteExchangeLine(file, TeamItems(r));
        }
        // Flushing, not committing, hands the buffered remainder to the sink. Without it the last
        // lines would never reach the sink.
        file.flush();
        return qint32(records.size());
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Team"));
    }
}

SwimmerFileWriter::SwimmerFileWriter(const QString& path, std::function<void(const QByteArray&)> sink) : file_(path)
{
    try {
        file_.streamTo(std::move(sink));
        file_.setColumns(ExchangeLayout::SwimmerHeader());
        // The header is written as soon as the writer is built, before any add.
        WriteExchangeLine(file_, ExchangeLayout::HeaderItems(ExchangeLayout::SwimmerHeader()));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Swimmer"));
    }
}

void SwimmerFileWriter::add(const SwimmerRecord& r)
{
    try {
        file_.setRecord(swimmerLabel(r));
        WriteExchangeLine(file_, SwimmerItems(r));
        // Counted only after the line is written, so an athlete whose line fails is not included
        // in finish's number.
        ++lines_;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Swimmer"));
    }
}

qint32 SwimmerFileWriter::finish()
{
    try {
        // This must come after the last add; otherwise the lines still buffered never reach the
        // sink.
        file_.flush();
        return lines_;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMWriteCSV_Swimmer"));
    }
}

qint32 FMReadCSV_Team(QList<TeamRecord>& records, const QString& path)
{
    try {
        return readFile(records, path, TeamColumnCount, TeamFromItems);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMReadCSV_Team"));
    }
}

qint32 FMReadCSV_Swimmer(QList<SwimmerRecord>& records, const QString& path)
{
    try {
        return readFile(records, path, SwimmerColumnCount, SwimmerFromItems);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMReadCSV_Swimmer"));
    }
}

void WriteKrnVerDat(const QString& folder, bool startedWithTeamArg, StagedFiles& files)
{
    const QString source = QStringLiteral("MFileManager::WriteKrnVerDat");
    try {
        // With the default caption this gives "2002/04/23版", or "2002/04/23版 (PRF)" when the
        // program was started with an organisation argument.
        QString version = VersionCaption() + QStringLiteral("版");
        if (startedWithTeamArg)
            version += QStringLiteral(" (PRF)");
        ExchangeWriter file(QDir(folder).filePath(ExchangeLayout::VersionFile()));
        file.setColumns({QStringLiteral("システム名"), QStringLiteral("Version"), QStringLiteral("年月日")});
        WriteExchangeLine(file, {FieldValue::text(QStringLiteral("システム名")), FieldValue::text(QStringLiteral("Version")),
                                 FieldValue::text(QStringLiteral("年月日"))});
        file.setRecord(QStringLiteral("版情報"));
        WriteExchangeLine(file, {FieldValue::text(QStringLiteral("Kairon/Win")), FieldValue::text(version),
                                 FieldValue::dateTime(Clock::today())});
        // The whole file is built in memory and handed to the set. It takes its name only when the
        // set is put in place.
        files.stageWhole(file.path(), source, file.bytes());
    } catch (const AppError& e) {
        throw e.withSource(source);
    }
}

void WriteKrnVerDat(const QString& folder, bool startedWithTeamArg)
{
    StagedFiles files(ExportRuns::RunQuestion());
    // A failure here carries the file's source already, and leaves the name as it was.
    files.writeSet([&] { WriteKrnVerDat(folder, startedWithTeamArg, files); }, {},
                   [](const AppError& e, const QString&) { return e; });
}

} // namespace MFileManager
