#include "Baselines.h"

#include "Database.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <stdexcept>
#include <vector>

namespace Plain {
namespace {

// One iconv pass over the whole text.
QByteArray convert(const char* to, const char* from, const QByteArray& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::vector<char> out(static_cast<size_t>(in.size()) * 2 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

QSqlQuery run(Db& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw Sql::toAppError(q.lastError());
    return q;
}

} // namespace

int select(const QString& sql)
{
    Db db(DbFile::Main);
    QSqlQuery q = run(db, sql);
    const int columns = q.record().count();
    int rows = 0;
    qsizetype chars = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            chars += q.value(c).toString().size();
        ++rows;
    }
    return chars >= 0 ? rows : 0;
}

void exportAthletes(const QString& path, bool writeThrough)
{
    // The file's 51 columns: T a text (quoted, or #NULL#), N a number, D a date,
    // C6 / C176 a text cut to its width, Z always the empty text, E never written.
    static const char* const kinds[51] = {
        "T", "T", "N", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "C6", "T", "T", "T",
        "T", "T", "T", "T", "T", "T", "T", "T", "T", "C176", "C176", "Z", "T", "T", "T", "T",
        "T", "T", "T", "T", "T", "D", "T", "T", "T", "T", "T", "T", "T", "T", "N", "E", "E", "T"};
    static const char* const header =
        "\"登録番号\",\"団体番号\",\"SeqNo\",\"副団番号\",\"主副登録\",\"旧登番号\",\"氏名漢字\",\"氏名カナ\","
        "\"電光カナ\",\"男女性別\",\"生年月日\",\"選手学年\",\"選手学種\",\"選手種目\",\"選手EMID\",\"選手携帯\","
        "\"予備１０\",\"自宅郵便\",\"自宅住前\",\"自宅住後\",\"自宅電話\",\"勤務郵便\",\"勤務住前\",\"勤務住後\","
        "\"勤務電話\",\"大会TIME\",\"長水TIME\",\"短水TIME\",\"大会申込\",\"大会時間\",\"反映キー\",\"状態管理\","
        "\"状管理W\",\"発行依頼\",\"依頼指示\",\"CD版数\",\"次発年度\",\"期中異動\",\"登録日付\",\"選手身長\","
        "\"選手体重\",\"選手血液\",\"選手足長\",\"機密保護\",\"氏名編集\",\"氏名境界\",\"選手国籍\","
        "\"申請ステータス\",\"エクスポート日付\",\"異動済み\",\"予備２０\"\r\n";
    Db db(DbFile::Main);
    QSqlQuery q = run(db, QStringLiteral(
        "SELECT 登録番号, 団体番号, SeqNo, 副団番号, 主副登録, 旧登番号, 氏名漢字, 氏名カナ, 電光カナ, 男女性別, "
        "生年月日, 選手学年, 選手学種, 選手種目, 選手EMID, 選手携帯, 予備１０, 自宅郵便, 自宅住前, 自宅住後, "
        "自宅電話, 勤務郵便, 勤務住前, 勤務住後, 勤務電話, 大会TIME, 長水TIME, 短水TIME, 大会申込, 大会時間, "
        "反映キー, 状態管理, 状管理Ｗ, 発行依頼, 依頼指示, CD版数, 次発年度, 期中異動, 登録日付, 選手身長, "
        "選手体重, 選手血液, 選手足長, 機密保護, 氏名編集, 氏名境界, 選手国籍, 申請ステータス, エクスポート日付, "
        "異動済み, 予備２０ FROM 競技者情報 ORDER BY 団体番号, SeqNo"));
    // Line by line: each line converted in one pass through one converter.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    QByteArray bytes;
    std::vector<char> out;
    const auto append = [&](const QString& line) {
        const QByteArray in = line.toUtf8();
        out.resize(static_cast<size_t>(in.size()) + 16);
        char* inPtr = const_cast<char*>(in.constData());
        size_t inLeft = static_cast<size_t>(in.size());
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            throw std::runtime_error("iconv");
        bytes.append(out.data(), static_cast<qsizetype>(out.size() - outLeft));
    };
    append(QString::fromUtf8(header));
    QString text;
    while (q.next()) {
        text.clear();
        for (int c = 0; c < 51; ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            const char* kind = kinds[c];
            if (kind[0] == 'E')
                continue;
            if (kind[0] == 'Z') {
                text += QLatin1String("\"\"");
                continue;
            }
            const QVariant v = q.value(c);
            if (v.isNull()) {
                text += QLatin1String("#NULL#");
            } else if (kind[0] == 'N') {
                text += QString::number(v.toLongLong());
            } else if (kind[0] == 'D') {
                QString d = v.toString();
                if (d.endsWith(QLatin1String(" 00:00:00")))
                    d.chop(9);
                text += QLatin1Char('#') + d + QLatin1Char('#');
            } else {
                QString s = v.toString();
                if (kind[0] == 'C')
                    s.truncate(QByteArray(kind + 1).toInt());
                text += QLatin1Char('"') + s + QLatin1Char('"');
            }
        }
        text += QLatin1String("\r\n");
        append(text);
    }
    iconv_close(cd);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size() ||
        (writeThrough && ::fsync(fd) != 0) || ::close(fd) != 0)
        throw std::runtime_error("write");
}

qint64 readAndSplit(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("open");
    const QString text = QString::fromUtf8(convert("UTF-8", "CP932", f.readAll()));
    // One pass: a comma or a line end closes an item; quotes hold commas.
    QList<QStringList> lines;
    QStringList fields;
    fields.reserve(64);
    qint64 items = 0;
    const QStringView all(text);
    qsizetype i = 0;
    while (i < all.size()) {
        qsizetype end;
        if (all[i] == QLatin1Char('"')) {
            const qsizetype close = all.indexOf(QLatin1Char('"'), i + 1);
            fields.append(all.mid(i + 1, close - i - 1).toString());
            end = close + 1;
        } else {
            end = i;
            while (end < all.size() && all[end] != QLatin1Char(',') && all[end] != QLatin1Char('\r'))
                ++end;
            fields.append(all.mid(i, end - i).toString());
        }
        if (end < all.size() && all[end] == QLatin1Char('\r')) {
            items += fields.size();
            lines.append(std::exchange(fields, QStringList()));
            fields.reserve(64);
            end += 2;
        } else {
            ++end;
        }
        i = end;
    }
    return items;
}

void insertOneRow(int i)
{
    Db db(DbFile::Main);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日) VALUES ('99999', ?, '1', '1900/01/01')"));
    q.addBindValue(QStringLiteral("基準%1").arg(i));
    if (!q.exec())
        throw Sql::toAppError(q.lastError());
}

void insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    Db db(DbFile::Main);
    Transaction tx(db);
    QStringList names, holders;
    for (const QString& c : columns) {
        names << QLatin1Char('"') + c + QLatin1Char('"');
        holders << QStringLiteral("?");
    }
    QSqlQuery q(db.connection());
    if (!q.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(table, names.join(QLatin1Char(',')), holders.join(QLatin1Char(',')))))
        throw Sql::toAppError(q.lastError());
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        if (!q.exec())
            throw Sql::toAppError(q.lastError());
    }
    // Not committed: the transaction is rolled back when it ends.
}

int accumulate(const QString& competitionNo)
{
    struct Athlete {
        QString regNo, times, height, weight;
    };
    std::vector<Athlete> men;
    {
        Db main(DbFile::Main);
        QSqlQuery q = run(main, QStringLiteral("SELECT 登録番号, 長水TIME, 選手身長, 選手体重 FROM 競技者情報 "
                                               "WHERE 男女性別 = '1' ORDER BY rowid"));
        while (q.next())
            men.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    Db times(DbFile::Times);
    Transaction tx(times);
    run(times, QStringLiteral("DELETE FROM TIMEMST0"));
    QSqlQuery ins(times.connection());
    if (!ins.prepare(QStringLiteral("INSERT INTO TIMEMST0 (登録ＮＯ, 大会ＮＯ, 種目１, 記録１, 種目２, 記録２, 種目３, "
                                    "記録３, 種目４, 記録４, 選手身長, 選手体重) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")))
        throw Sql::toAppError(ins.lastError());
    int rows = 0;
    for (const Athlete& a : men) {
        if (a.regNo.size() != 7)
            continue;
        QVariantList values{a.regNo, competitionNo};
        for (int event = 1; event <= 22 && values.size() < 10; ++event) {
            const QString slot = a.times.mid((event - 1) * 8, 8);
            if (!slot.trimmed().isEmpty())
                values << QString::number(event) << slot;
        }
        while (values.size() < 10)
            values << QVariant();
        values << a.height << a.weight;
        for (int i = 0; i < values.size(); ++i)
            ins.bindValue(i, values[i]);
        if (!ins.exec())
            throw Sql::toAppError(ins.lastError());
        ++rows;
    }
    tx.commit();
    return rows;
}

int listToPdf(const QString& path, const QString& teamNo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                      QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("cannot write " + path.toStdString());
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(9);
    painter.setFont(font);
    const double line = printer.logicalDpiY() / 6.0;
    Db db(DbFile::Main);
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 登録番号, 氏名漢字, 男女性別, 生年月日, 選手学種, 選手学年, 主副登録 FROM 競技者情報") +
              (teamNo.isEmpty() ? QString() : QStringLiteral(" WHERE 団体番号 = ?")) + QStringLiteral(" ORDER BY rowid"));
    if (!teamNo.isEmpty())
        q.addBindValue(teamNo);
    if (!q.exec())
        throw Sql::toAppError(q.lastError());
    int number = 0;
    int pages = 0;
    while (q.next()) {
        const int onPage = number % 53;
        if (onPage == 0) {
            if (pages > 0)
                printer.newPage();
            ++pages;
            painter.drawText(QPointF(line, line * 4), QStringLiteral("競技者登録情報一覧表  PAGE = %1").arg(pages));
        }
        ++number;
        QString text = QString::number(number).rightJustified(5);
        for (int c = 0; c < 7; ++c)
            text += QLatin1Char(' ') + q.value(c).toString();
        painter.drawText(QPointF(line, line * (9 + onPage)), text);
    }
    painter.end();
    return pages;
}

} // namespace Plain
