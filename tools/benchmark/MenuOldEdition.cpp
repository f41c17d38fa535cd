#include "MenuKit.h"

#include "BenchData.h"
#include "BenchTable.h"

#include "Database.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "MsgBox.h"
#include "Sjis.h"
#include "State.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>

#include <deque>
#include <malloc.h>

namespace MenuBench {

namespace {

// A dBASE IV table of character fields (code page 932), as the old edition kept
// its tables: the header, one descriptor a field, the records (blank-padded), the
// end mark.
QByteArray dbaseTable(const std::vector<std::pair<QString, int>>& fields, const std::vector<QByteArray>& records)
{
    const auto put = [](QByteArray& b, int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    int recordLength = 1;
    for (const auto& f : fields)
        recordLength += f.second;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = 102;
    out[2] = 4;
    out[3] = 23;
    put(out, 4, quint32(records.size()), 4);
    put(out, 8, quint32(32 + 32 * int(fields.size()) + 1), 2);
    put(out, 10, quint32(recordLength), 2);
    out[29] = 0x13; // code page 932
    for (const auto& [name, length] : fields) {
        QByteArray d(32, '\0');
        const QByteArray n = Sjis::encode(name).value_or(QByteArray());
        d.replace(0, n.size(), n);
        d[11] = 'C';
        d[16] = char(length);
        out += d;
    }
    out += '\r';
    out.reserve(out.size() + qsizetype(records.size()) * recordLength + 1);
    for (const QByteArray& r : records)
        out += r;
    out += '\x1A';
    return out;
}

// The old edition's athlete table MASTERBK with the athletes of the installation
// (their names, sexes, school categories and grades, addresses and phones), born
// in years the two-digit years of the old edition give and no athlete stored has
// (1915 to 1959), so that none of them is stored yet, with registration numbers
// nobody holds (for the first 100,000); and an empty organisation table TEAMBK.
// The number of athletes written.
int writeOldEdition(const QString& folder)
{
    std::vector<std::pair<QString, int>> fields;
    for (const auto& [name, length] :
         std::initializer_list<std::pair<const char16_t*, int>>{
             {u"登録番号", 10}, {u"加盟団体", 5}, {u"主登録", 1}, {u"副登録", 1}, {u"旧登録番号", 12}, {u"氏名カナ", 20},
             {u"氏名漢字", 20}, {u"性別", 1}, {u"生年月日", 8}, {u"学種", 1}, {u"学年", 1}, {u"郵便01", 8},
             {u"自住所上", 30}, {u"自住所下", 30}, {u"郵便02", 8}, {u"勤住所上", 30}, {u"勤住所下", 30},
             {u"電話自宅", 15}, {u"電話勤務", 15}, {u"保護区分", 4}, {u"反映キー", 30}, {u"状態管理", 2},
             {u"状態管理W", 2}})
        fields.push_back({QString::fromUtf16(name), length});
    for (int k = 1; k <= 6; ++k)
        fields.push_back({QStringLiteral("種別%1").arg(k), 1});
    for (int k = 1; k <= 22; ++k) {
        fields.push_back({QStringLiteral("長水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
        fields.push_back({QStringLiteral("短水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
    }
    std::vector<QByteArray> records;
    QSet<QString> taken; // the unique index: kanji name, sex, birth date
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT 氏名カナ, 氏名漢字, 男女性別, 生年月日, 選手学種, 選手学年, 自宅郵便, 自宅住前, "
                                   "自宅電話 FROM 競技者情報 ORDER BY rowid"));
        q.exec();
        while (q.next()) {
            const QDate born = QDate::fromString(q.text(QStringLiteral("生年月日")), QStringLiteral("yyyy/MM/dd"));
            if (!born.isValid())
                continue;
            const QDate old(1915 + (born.year() - 1960 + 45) % 45, born.month(), born.day());
            const QString kanji = q.text(QStringLiteral("氏名漢字")), sex = q.text(QStringLiteral("男女性別"));
            if (taken.contains(kanji + sex + old.toString(Qt::ISODate)))
                continue;
            QStringList values(int(fields.size()));
            values[5] = q.text(QStringLiteral("氏名カナ"));
            values[6] = kanji;
            values[7] = sex;
            values[8] = old.toString(QStringLiteral("yy/MM/dd"));
            values[11] = q.text(QStringLiteral("自宅郵便"));
            values[9] = q.text(QStringLiteral("選手学種"));
            values[10] = q.text(QStringLiteral("選手学年"));
            values[12] = q.text(QStringLiteral("自宅住前"));
            values[17] = q.text(QStringLiteral("自宅電話"));
            values[0] = BenchData::oldEditionNumber(int(records.size()));
            values[2] = QStringLiteral("1");
            values[23] = QStringLiteral("1");
            QByteArray record(1, ' ');
            bool fits = true;
            for (size_t f = 0; f < fields.size() && fits; ++f) {
                const QByteArray b = Sjis::encode(values[qsizetype(f)]).value_or(QByteArray());
                fits = b.size() <= fields[f].second;
                record += b + QByteArray(fields[f].second - b.size(), ' ');
            }
            if (!fits)
                continue;
            taken.insert(kanji + sex + old.toString(Qt::ISODate));
            records.push_back(record);
        }
    }
    std::vector<std::pair<QString, int>> teamFields;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        teamFields.push_back({QString::fromUtf16(n), 30});
    for (int k = 1; k <= 6; ++k)
        teamFields.push_back({QStringLiteral("種別%1").arg(k), 1});
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("MASTERBK.DBF"), dbaseTable(fields, records)},
                                      std::pair{QStringLiteral("TEAMBK.DBF"), dbaseTable(teamFields, {})}}) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the old edition's tables");
    }
    return int(records.size());
}


} // namespace

// The old edition's import by its button, 実 行 of 旧ﾃﾞｰﾀ取込, with several
// organisations kept (the organisation number given at the start): the old
// edition's athletes added to the largest organisation, from the click (the
// question answered Yes) to the lists refilled and painted, the menu's painting
// watched. Each sample's athletes are taken out again and the lists refilled
// (not timed).
void oldEditionImport(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    const QString folder = FolderChooser::defaultFolder();
    const int athletes = writeOldEdition(folder);
    malloc_trim(0);
    state().StartedWithTeamArg = true;
    state().CurrentTeamNo = s.largestTeam;
    const qint64 before = maxRowid();
    FormTMENU& menu = openMenu();
    menu.showPage(3, 1); // the page of its button and its status, as the user sees it
    std::vector<Measured> samples;
    std::vector<double> paints, gaps, unanswered;
    for (int i = 0; i < runs; ++i) {
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        const Opened c = clickPainted(menu, "旧DATA取込");
        const std::deque<MsgBox::Shown> boxes = MsgBox::shownBoxes();
        const QStringList problems = MsgBox::scriptProblems();
        MsgBox::scriptBegin();
        const qint64 stored = rowsAfter(before);
        dropRowsAfter(before);
        menu.LoadSubmissionLists();
        if (!problems.isEmpty() || stored != athletes)
            throw std::runtime_error("the old edition's import by its button stored " + std::to_string(stored) + " of " +
                                     std::to_string(athletes) + " athletes: " +
                                     (boxes.empty() ? std::string() : boxes.back().text.toStdString()) +
                                     problems.join(QLatin1Char('\n')).toStdString());
        samples.push_back(c.m);
        paints.push_back(c.firstPaint);
        gaps.push_back(c.gap);
        unanswered.push_back(c.unanswered);
    }
    closeMenu();
    state().StartedWithTeamArg = false;
    const Measured byButton = medianOf(samples);
    table.add(QStringLiteral("old edition's import by its button, 実 行 of 旧ﾃﾞｰﾀ取込, from the click to the lists "
                             "refilled and painted (%1 athletes of MASTERBK added to one organisation)")
                  .arg(athletes),
              sample(byButton));
    addFirstPaint(table, QStringLiteral("old edition's import: the menu first painted after 実 行, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("old edition's import: the longest the menu went without a paint, from the click to "
                                 "the lists refilled and painted"),
                  longest(gaps), longest(unanswered));
    for (const char* name : {"MASTERBK.DBF", "TEAMBK.DBF"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace MenuBench
