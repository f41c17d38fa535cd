/*
 * Reads the old edition's MASTERBK and TEAMBK tables and turns their values into the rows of this
 * system's athlete and organisation records. openSwimmers and readTeam find the files and require
 * every column named by swimmerColumns or teamColumns, so a missing column fails before any row is
 * read. SwimmerRows finds each athlete column's place once; each read then fills an
 * OldSwimmerRow::Values from the record the reader holds, through OldRecordRules. The organisation
 * functions read only TEAMBK's first row, and teamFields lists every field the organisation row is
 * written with, filling those the old table lacks with blanks, zeros or empty texts.
 */
#include "OldTables.h"

#include "Clock.h"
#include "ExchangeFile.h"
#include "KanjiName.h"
#include "OldRecordRules.h"
#include "Settings.h"
#include "Text.h"

#include <QDir>

#include <limits>

namespace OldTables {

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

// Pads to two digits, so 7 gives "07" and the column names come out as 長水07, 短水07.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The order here is what the Column enum counts on: 23 named columns, the six 種別 marks, then 44
// time columns. Any change here needs the same change in Column.
QStringList swimmerColumns()
{
    QStringList c;
    for (const char16_t* n : {u"登録番号", u"加盟団体", u"主登録", u"副登録", u"旧登録番号", u"氏名カナ", u"氏名漢字",
                              u"性別", u"生年月日", u"学種", u"学年", u"郵便01", u"自住所上", u"自住所下", u"郵便02",
                              u"勤住所上", u"勤住所下", u"電話自宅", u"電話勤務", u"保護区分", u"反映キー",
                              u"状態管理", u"状態管理W"})
        c << u(n);
    for (int k = 1; k <= 6; ++k)
        c << u(u"種別") + QString::number(k);
    // Long and short course alternate: 長水01 sits at CTimes, 短水01 at CTimes + 1, 長水02 at CTimes +
    // 2.
    for (int k = 1; k <= 22; ++k)
        c << u(u"長水") + twoDigits(k) << u(u"短水") + twoDigits(k);
    return c;
}

// These columns are only checked for presence; the organisation's values are read by name from the
// first row.
QStringList teamColumns()
{
    QStringList c;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        c << u(n);
    for (int k = 1; k <= 6; ++k)
        c << u(u"種別") + QString::number(k);
    return c;
}

// The value of a column of one old row, by the column's name.
using OldRow = std::function<QString(const QString& column)>;

// The names of the six discipline columns, made once.
const std::array<QString, 6>& markColumns()
{
    static const std::array<QString, 6> names = [] {
        std::array<QString, 6> n;
        for (int k = 0; k < 6; ++k)
            n[static_cast<size_t>(k)] = u(u"種別") + QString::number(k + 1);
        return n;
    }();
    return names;
}

std::array<QString, 6> disciplineMarks(const OldRow& row)
{
    std::array<QString, 6> marks;
    for (size_t k = 0; k < 6; ++k)
        marks[k] = row(markColumns()[k]);
    return marks;
}

// The places of MASTERBK's columns in swimmerColumns(): the named ones, the six
// discipline marks, then the times, long and short course by turns.
enum Column : int {
    // Each enumerator is the place of the name at the same position in swimmerColumns: CPassword
    // is 保護区分 at place 19, CMarks is 23 and CTimes is 29.
    CRegNo, CTeam, CMain, CSub, COldNo, CKana, CKanji, CSex, CBirth, CCategory, CGrade, CHomePostal,
    CHomeAddress1, CHomeAddress2, CWorkPostal, CWorkAddress1, CWorkAddress2, CHomePhone, CWorkPhone,
    CPassword, CMatchKey, CStatus, CStatusW, CMarks, CTimes = CMarks + 6
};

// The time of the call as 登録日付 holds it, the text made again only when the
// second has changed: every athlete's row carries it. The second is read without
// the local time's conversion, which costs more than the rest of a row.
QString registrationTime()
{
    // The lowest qint64 never matches a real second, so the first call always builds the text.
    static qint64 second = std::numeric_limits<qint64>::min();
    static QString text;
    // Integer division drops the milliseconds: 1234567 ms gives second 1234, and every row read
    // within that second shares one text.
    const qint64 s = Clock::msecsSinceEpoch() / 1000;
    if (s != second || text.isNull()) {
        second = s;
        text = Sql::dateTimeText(Clock::now());
    }
    return text;
}

// Texts of blanks every row carries, made once.
const QString& blanks(int n)
{
    // Any n other than 5 or 24 gets the 176-blank text.
    static const QString five = Text::spaces(5), twentyFour = Text::spaces(24), long176 = Text::spaces(176);
    return n == 5 ? five : n == 24 ? twentyFour : long176;
}

OldRow firstRow(const DbaseTable& t)
{
    // The table is captured by reference, so the returned function must not outlive the table it
    // reads.
    return [&t](const QString& column) { return t.value(0, column); };
}

} // namespace

std::unique_ptr<DbaseReader> openSwimmers(const QString& folder)
{
    // Every column is required before any record is read, so a table lacking one fails at once
    // rather than partway through the athletes.
    auto reader = std::make_unique<DbaseReader>(ExchangeFile::find(QDir(folder).filePath(QStringLiteral("MASTERBK.DBF"))));
    for (const QString& c : swimmerColumns())
        reader->requireField(c);
    return reader;
}

DbaseTable readTeam(const QString& folder)
{
    DbaseTable t = DbaseTable::read(ExchangeFile::find(QDir(folder).filePath(QStringLiteral("TEAMBK.DBF"))));
    for (const QString& c : teamColumns())
        t.requireField(c);
    return t;
}

SwimmerRows::SwimmerRows(const DbaseReader& swimmers, const QDateTime& stamp)
    : swimmers_(swimmers), stamp_(Sql::dateTimeText(stamp))
{
    // places_ follows swimmerColumns' order, so places_[Column] is that column's place in the
    // reader's values.
    for (const QString& c : swimmerColumns())
        places_.push_back(swimmers.requireField(c));
}

SwimmerRows::OldName SwimmerRows::read(OldSwimmerRow::Values& row, bool& registered) const
{
    using namespace OldSwimmerRow;
    const QStringList& values = swimmers_.values();
    // Returns a reference into the current record's values, so no column text is copied.
    const auto v = [&](int column) -> const QString& { return values[places_[size_t(column)]]; };
    OldName old{v(CKanji), OldRecordRules::layoutKanjiName(v(CKanji))};
    std::array<QString, 6> marks;
    for (size_t k = 0; k < 6; ++k)
        marks[k] = v(CMarks + int(k));
    // The views point into the reader's current record, so timeSlots must consume them before the
    // reader moves on. Column CTimes + 2k + course: k 0 with course 1 is place 30, 短水01.
    std::array<std::array<QStringView, 22>, 2> times;
    for (int k = 0; k < 22; ++k)
        for (int course = 0; course < 2; ++course)
            times[size_t(course)][size_t(k)] = v(CTimes + 2 * k + course);

    row[RegNo] = v(CRegNo);
    row[TeamNo] = v(CTeam);
    row[MainSub] = OldRecordRules::mainSubCode(v(CMain), v(CSub));
    row[Disciplines] = OldRecordRules::disciplineFlags(marks);
    row[OldNo] = v(COldNo);
    row[Kana] = v(CKana);
    // An athlete without a name is stored without one (Null): the table's unique
    // index on name, sex and birth date then never takes two such athletes for one
    // person, as it would their empty texts.
    row[Kanji] = old.layout.name.isEmpty() ? QString() : old.layout.name;
    // Copies the same value, so 氏名編集 is Null exactly when 氏名漢字 is.
    row[KanjiEdit] = row[Kanji];
    row[Boundary] = old.layout.boundary;
    row[Sex] = v(CSex);
    row[Birth] = OldRecordRules::fourDigitBirthDate(v(CBirth));
    row[Category] = v(CCategory);
    row[Grade] = v(CGrade);
    row[HomePostal] = v(CHomePostal);
    row[HomeAddress1] = v(CHomeAddress1);
    row[HomeAddress2] = v(CHomeAddress2);
    row[WorkPostal] = v(CWorkPostal);
    row[WorkAddress1] = v(CWorkAddress1);
    row[WorkAddress2] = v(CWorkAddress2);
    row[HomePhone] = v(CHomePhone);
    row[WorkPhone] = v(CWorkPhone);
    row[MeetTimes] = blanks(176);
    row[LongTimes] = OldRecordRules::timeSlots(times[0]);
    row[ShortTimes] = OldRecordRules::timeSlots(times[1]);
    row[MeetEntries] = blanks(24);
    row[Password] = v(CPassword);
    row[Status] = v(CStatus);
    // registered is only ever set true here, never reset, so once any athlete reads "3" the
    // caller's flag stays true across later calls.
    if (v(CStatus) == QLatin1String("3")) {
        row[ExportDate] = stamp_;
        registered = true;
    } else {
        // A null text, so the stored export date is Null rather than an empty text.
        row[ExportDate] = QString();
    }
    row[StatusW] = v(CStatusW);
    row[MatchKey] = ComparableMatchKey(v(CMatchKey));
    // Within one second every row gets the same text; the next second's first row builds a new
    // one.
    row[RegisteredAt] = registrationTime();
    row[Height] = blanks(5);
    row[Weight] = blanks(5);
    row[Blood] = QStringLiteral("*");
    row[Foot] = blanks(5);
    row[Spare20] = blanks(5);
    return old;
}

QString teamNumber(const DbaseTable& t) { return t.value(0, u(u"団体番号")); }
QString boardNameNote(const DbaseTable& t) { return OldRecordRules::boardNameNote(t.value(0, u(u"カナ名"))); }
QString teamName(const DbaseTable& t) { return t.value(0, u(u"団体名")); }
int responsibleDiscipline(const DbaseTable& t) { return OldRecordRules::responsibleDiscipline(disciplineMarks(firstRow(t))); }

FieldValues teamFields(const DbaseTable& t, int teamType, bool registered, const QDateTime& stamp)
{
    auto v = [&](const char16_t* column) { return t.value(0, u(column)); };
    // An empty text, not a null one.
    const QString empty = QString(QLatin1String(""));
    const QString zero = QStringLiteral("0");
    FieldValues f = {
        {u(u"団体番号"), v(u"団体番号")},
        {u(u"所属区分"), QString::number(teamType)},
        {u(u"連絡責任"), QString::number(responsibleDiscipline(t) - 1)},
        {u(u"種別"), OldRecordRules::disciplineFlags(disciplineMarks(firstRow(t)))},
        {u(u"団体名"), v(u"団体名")},
        {u(u"団体名カナ"), v(u"カナ名")},
        {u(u"略称"), v(u"略称")},
        {u(u"カナ名"), OldRecordRules::boardName(v(u"カナ名"))},
        {u(u"代表者"), v(u"代表者")},
        {u(u"代表郵便"), v(u"郵便番号1")},
        {u(u"代表住所上"), v(u"代表住所上")},
        {u(u"代表住所下"), v(u"代表住所下")},
        {u(u"代表電話"), v(u"代表電話")},
        {u(u"広報者"), v(u"広報者")},
        {u(u"広報郵便"), v(u"郵便番号3")},
        {u(u"広報住所上"), v(u"広報住所上")},
        {u(u"広報住所下"), v(u"広報住所下")},
        {u(u"広報電話"), v(u"広報電話")},
        {u(u"公認コーチ氏名"), empty},
        {u(u"登録番号"), empty},
        // The old table has one contact person: always the 競泳 group's.
        {u(u"競連絡者"), v(u"連絡者")},
        {u(u"競連絡郵便"), v(u"郵便番号2")},
        {u(u"競連絡住所上"), v(u"連絡住所上")},
        {u(u"競連絡住所下"), v(u"連絡住所下")},
        {u(u"競連絡電話"), v(u"連絡電話")},
        {u(u"競連絡EMID"), empty},
    };
    // Thirty fields, five groups of six parts each (水連絡者 up to オ連絡EMID), all empty: only the 競
    // group takes the old contact.
    for (const char16_t* g : {u"水", u"飛", u"シ", u"日", u"オ"})
        for (const char16_t* part : {u"連絡者", u"連絡郵便", u"連絡住所上", u"連絡住所下", u"連絡電話", u"連絡EMID"})
            f.emplace_back(u(g) + u(part), empty);
    f.emplace_back(u(u"所有者名"), empty);
    for (const char16_t* fee : {u"団体費用", u"学登録費", u"中登録費", u"高登録費", u"専登録費", u"大登録費", u"般登録費"})
        f.emplace_back(u(fee), zero);
    f.emplace_back(u(u"登録年度"), Text::spaces(4));
    for (const char16_t* count : {u"男登録数", u"女登録数", u"男副登録", u"女副登録"})
        f.emplace_back(u(count), Text::spaces(5));
    f.insert(f.end(), {
        {u(u"大会番号"), QStringLiteral("0000000")},
        {u(u"大参加費"), zero},
        {u(u"エ長短種"), Text::spaces(1)},
        {u(u"エ使用種"), Text::spaces(1)},
        {u(u"機密保護"), Settings::defaultSystemPassword()},
        {u(u"基本動作"), Text::spaces(1)},
        {u(u"登録管理"), registered ? QStringLiteral("1") : zero},
    });
    // When not registered the field is left out of the list, so the organisation row's export date
    // is not written.
    if (registered)
        f.emplace_back(u(u"エクスポート日付"), Sql::dateTimeText(stamp));
    // 登録日付 is the time of this call, while the export date above is the import's own stamp.
    const QDateTime now = Clock::now();
    f.insert(f.end(), {
        {u(u"エ制限数"), QStringLiteral("2")},
        // In the form of every other record's use date (the password code reads it).
        {u(u"使用日付"), Clock::todayText()},
        {u(u"登録日付"), Sql::dateTimeText(now)},
        {u(u"使用回数"), zero},
    });
    return f;
}

} // namespace OldTables
