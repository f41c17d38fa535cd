/*
 * Reads, checks and edits the competition rows of the CONTEST table in the times database. Each
 * function opens its own Db for the length of the call. rowFaults turns one Contest into Japanese
 * fault messages. dataCheck applies rowFaults to every stored row, offers each message to a
 * caller's callback that may delete the row, and then looks for repeated competition codes. search
 * validates a typed seven-digit number before looking it up. Most functions rethrow database
 * errors with their own name attached through withSource, so reports show where the failure arose.
 */
#include "ContestMaster.h"

#include "Database.h"
#include "Text.h"

#include <cmath>

using TimesDb::Contest;
using TimesDb::withSource;

namespace ContestMaster {
namespace {

// Only ASCII '0' to '9' count, so full-width digits such as '１' are reported as faults.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One message per character of `value` that is not a digit.
void nonDigits(const QString& value, const QString& message, QStringList& faults)
{
    // "12a4b67" yields the message twice, once per non-digit.
    for (QChar c : value)
        if (!isDigit(c))
            faults << message;
}

} // namespace

int rowCount()
{
    try {
        Db db(DbFile::Times);
        Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM CONTEST"));
        q.exec();
        q.next();
        // The count is read through its alias n.
        return q.integer(QStringLiteral("n"));
    } catch (const AppError& e) {
        throw withSource(e, "ContestMaster::rowCount");
    }
}

// Rows come back ordered by KeyNo; errors pass through without a source being added.
GridRows gridRows()
{
    Db db(DbFile::Times);
    return readGridRows(db, QStringLiteral("SELECT * FROM CONTEST ORDER BY KeyNo"));
}

void setField(const QVariant& key, const QString& field, const QVariant& value)
{
    Db db(DbFile::Times);
    updateRows(db, QStringLiteral("CONTEST"), {{field, value}}, QStringLiteral("KeyNo = :key"), {{QStringLiteral(":key"), key}});
}

// Any database error is answered as "stored" (true), not as absent.
bool isStored(const QVariant& key)
{
    try {
        Db db(DbFile::Times);
        Query q(db, QStringLiteral("SELECT 1 FROM CONTEST WHERE KeyNo = :k"));
        return q.bind(QStringLiteral(":k"), key).exec().next();
    } catch (const AppError&) {
        return true;
    }
}

// Returns nullopt on success and the error's description when the insert ends with
// DbError::Unconfirmed; any other error is rethrown with its source.
std::optional<QString> addTemplateRow()
{
    try {
        Db db(DbFile::Times);
        db.execute(QStringLiteral("INSERT INTO CONTEST (大会ＣＤ, 競技種別, 開催年度, 大会名称, 大会略称, 大開催日, "
                                  "大会期間, 長短水路, 種目制限, 個人種目, リレ種目) "
                                  "VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :k)"),
                   {{QStringLiteral(":a"), QStringLiteral("1234567")},
                    {QStringLiteral(":b"), QStringLiteral("1")},
                    {QStringLiteral(":c"), QStringLiteral("2001")},
                    {QStringLiteral(":d"), QStringLiteral("ナギサ選手権競技大会")},
                    {QStringLiteral(":e"), QStringLiteral("ナギサ選手権7")},
                    {QStringLiteral(":f"), QStringLiteral("2001/04/20")},
                    {QStringLiteral(":g"), QStringLiteral("04")},
                    {QStringLiteral(":h"), QStringLiteral("1")},
                    {QStringLiteral(":i"), QStringLiteral("04")},
                    {QStringLiteral(":j"), QStringLiteral("--")},
                    {QStringLiteral(":k"), QStringLiteral("--")}});
        return std::nullopt;
    } catch (const AppError& e) {
        if (e.number() == DbError::Unconfirmed)
            return e.description();
        throw withSource(e, "ContestMaster::addTemplateRow");
    }
}

// The checks accumulate rather than stop at the first fault, so one field can give several
// messages. A code of seven spaces gives blankCode plus seven digit messages (8 in all); an empty
// code gives blankCode plus the seven-digit message.
QStringList rowFaults(const Contest& row)
{
    QStringList f;
    // Competition code: seven digits.
    const QString blankCode = QStringLiteral(" 大会コードの内容で、空白のデータが存在します。内容を確認して下さい。");
    if (row.code == Text::spaces(7))
        f << blankCode;
    if (row.code.isEmpty())
        f << blankCode;
    if (row.code.size() > 7)
        f << QStringLiteral(" 大会コードの入力(数字７桁）に誤りがあります。内容を確認して下さい。");
    if (row.code.size() == 7)
        nonDigits(row.code, QStringLiteral(" 大会コードの入力(数字７桁）に誤りがあります。　"), f);
    if (row.code.size() != 7)
        f << QStringLiteral(" 大会コードは、７桁で入力して下さい。内容（空白等有り）を確認して下さい。");

    // Kind: a number 1 to 7.
    if (row.kind == QLatin1String(" "))
        f << QStringLiteral(" 競技種別の内容に誤りがあります。空白は許されていません。");
    if (row.kind.isEmpty())
        f << QStringLiteral(" 競技種別の内容に誤りがあります。ＨＥＬＰで、内容を確認して下さい。");
    // Text::wholeVal with bounds 1 and 7 decides whether the kind is accepted.
    if (!Text::wholeVal(row.kind, 1, 7))
        f << QStringLiteral(" 競技種別を（財）ナギサ連合規定の番号(１～７）で入力して下さい。");

    // Year: four digits.
    const QString blankYear = QStringLiteral(" 開催年度欄が空白の状態です。内容を確認して下さい。");
    const QString badYear = QStringLiteral(" 開催年度欄は、数字４桁の西暦で入力して下さい。内容を確認して下さい。");
    if (row.year == Text::spaces(4))
        f << blankYear;
    if (row.year.isEmpty())
        f << blankYear;
    if (row.year.size() > 4)
        f << badYear;
    if (row.year.size() == 4)
        nonDigits(row.year, badYear, f);

    // Names.
    const QString blankName = QStringLiteral(" 大会名称を入力して下さい。空白の状態です。");
    if (row.shortName == Text::spaces(16))
        f << QStringLiteral(" 大会名略称を入力して下さい。空白の状態です。");
    if (row.name == Text::spaces(36))
        f << blankName;
    // blankName is added here only when both the short and the full name are empty.
    if (row.shortName.isEmpty() && row.name.isEmpty())
        f << blankName;

    // Date.
    if (row.date.isEmpty())
        f << QStringLiteral(" 大会開催日が空白の状態です。内容を確認して下さい。");
    if (row.date.size() > 10)
        f << QStringLiteral(" 大会開催日を　YYYY/MM/DD のフォーマットで入力して下さい。");

    // Number of days and limit of events: two digits.
    const QString badDays = QStringLiteral(" 大会期間を　数字２桁（例：２文字=02 :2日間）で入力して下さい。");
    if (row.days.size() > 2)
        f << badDays;
    if (row.days.size() == 2)
        nonDigits(row.days, badDays, f);
    const QString badLimit = QStringLiteral(" 種目制限を　数字２桁（例：２文字=03 :３種目）で入力して下さい。");
    if (row.limit.size() > 2)
        f << badLimit;
    if (row.limit.size() == 2)
        nonDigits(row.limit, badLimit, f);
    return f;
}

// At most one row is deleted per call: the first time onFault returns true, that row is removed
// and the function returns Deleted at once.
CheckResult dataCheck(const std::function<bool(const QString&)>& onFault)
{
    try {
        CheckResult result;
        QList<Contest> rows;
        {
            // The rows are read inside their own scope, so this Db is released before any callback
            // runs or any deletion opens another.
            Db db(DbFile::Times);
            rows = TimesDb::readContests(db);
        }
        if (rows.isEmpty())
            return result;
        for (const Contest& row : rows) {
            const QStringList faults = rowFaults(row);
            if (!faults.isEmpty())
                ++result.keptRows;
            for (const QString& fault : faults) {
                if (onFault(fault)) {
                    Db db(DbFile::Times);
                    db.execute(QStringLiteral("DELETE FROM CONTEST WHERE KeyNo = :k"), {{QStringLiteral(":k"), row.key}});
                    result.outcome = CheckResult::Deleted;
                    return result;
                }
            }
        }
        // Compares every pair once. Codes A, B, A stop at i = 0, j = 2 and report A as the
        // duplicate.
        for (int i = 0; i < rows.size(); ++i) {
            for (int j = i + 1; j < rows.size(); ++j) {
                if (rows[i].code == rows[j].code) {
                    result.outcome = CheckResult::Duplicate;
                    result.duplicateCode = rows[i].code;
                    return result;
                }
            }
        }
        // Kept when faulty rows remained undeleted; Clean when none had faults.
        result.outcome = result.keptRows > 0 ? CheckResult::Kept : CheckResult::Clean;
        return result;
    } catch (const AppError& e) {
        throw withSource(e, "ContestMaster::dataCheck");
    }
}

QString duplicateMessage(const QString& code)
{
    // QChar(13), a carriage return, splits the message into two lines, the second naming the code.
    return QStringLiteral(" 大会コードに重複したコードが存在します。内容を確認して下さい。") + QChar(13) +
           QStringLiteral(" 大会コード　： ") + code + QStringLiteral("  が対象です。");
}

QString keptMessage(int rows)
{
    return QStringLiteral(" 誤りのある大会データが %1 件、削除されずに残っています。内容を確認して下さい。").arg(rows);
}

// A length under 7 is refused first; longer input then goes to the digit check, and only input
// that passes both is trimmed and looked up.
SearchResult search(const QString& typed)
{
    SearchResult r;
    if (typed.size() < 7) {
        r.message = QStringLiteral(" 検索しようとした大会番号に誤り（桁数）があります。");
        r.refused = true;
        return r;
    }
    if (!Text::isDigits(typed)) {
        r.message = QStringLiteral(" 大会番号の入力(数字７桁）に誤りがあります。　");
        r.refused = true;
        return r;
    }
    try {
        r.row = TimesDb::findContest(Text::trim(typed));
        // A missing competition sets a message but leaves refused false, so callers can tell a
        // not-found result from a refused one.
        if (!r.row)
            r.message = QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。");
        return r;
    } catch (const AppError& e) {
        throw withSource(e, "ContestMaster::search");
    }
}

} // namespace ContestMaster
