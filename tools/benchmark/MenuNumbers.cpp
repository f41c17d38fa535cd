#include "MenuKit.h"

#include "Baselines.h"
#include "BenchTable.h"

#include "Database.h"
#include "FieldChecks.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "MsgBox.h"
#include "NumberImportPage.h"
#include "Sjis.h"
#include "State.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <optional>

namespace MenuBench {

// The registration-number import (登録番号取込) by its button: the federation's
// numbers for as many as 25,000 athletes of the largest organisation (those whose
// key carries no blank), every one new to its athlete. Two runs: the athletes
// holding no number (the numbers taken off before each sample, not timed), and
// the athletes holding the numbers they were generated with, each asked about
// (its question answered Yes) before its new number is written (those numbers put
// back before each sample, not timed).
void numberImportPage(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    const QString team = s.largestTeam;
    QByteArray file;
    int records = 0;
    QSet<qint64> inFile;   // the athletes the file gives a number
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT rowid AS r, trim(反映キー) AS k FROM 競技者情報 WHERE 団体番号 = :t ORDER BY SeqNo"));
        q.bind(QStringLiteral(":t"), team).exec();
        while (q.next() && records < 25000) {
            const QString key = q.text(QStringLiteral("k"));
            const std::optional<QByteArray> k = Sjis::encode(Sjis::padBytes(key, 25));
            if (key.isEmpty() || key.contains(QLatin1Char(' ')) || key.contains(QChar(0x3000)) || key.contains(QLatin1Char('/')) ||
                !k || k->size() != 25)
                continue;
            // A number the federation could issue (its check digit right) that no
            // athlete of the benchmark's data holds, so that every one is written
            // and the run ends without a box.
            const QString six = QString::number(900000 + records);
            file += QByteArray("00001") + *k + QByteArray("XXXXXX") + six.toLatin1() +
                    QByteArray::number(RegistrationCheckDigit(six)) + QByteArray("\r\n");
            inFile.insert(q.integer(QStringLiteral("r")));
            ++records;
        }
    }
    const QString path = QDir(FolderChooser::defaultFolder()).filePath(QStringLiteral("Kaironno.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            throw std::runtime_error("cannot write the registration-number file");
    }
    // The numbers the organisation's athletes were generated with, put back for the
    // run with numbers held.
    std::vector<std::pair<qint64, QVariant>> generated;
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT rowid AS r, 登録番号 AS n FROM 競技者情報 WHERE 団体番号 = :t"));
        q.bind(QStringLiteral(":t"), team).exec();
        while (q.next())
            generated.emplace_back(q.integer(QStringLiteral("r")), q.value(QStringLiteral("n")));
    }
    bool held = false;
    int asked = 0;
    const auto clear = [&] {
        Db db(DbFile::Main);
        Transaction tx(db);
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 登録番号 = NULL WHERE 団体番号 = :t"), {{QStringLiteral(":t"), team}});
        asked = 0;
        if (held) {
            for (const auto& [rowid, number] : generated) {
                db.execute(QStringLiteral("UPDATE 競技者情報 SET 登録番号 = :n WHERE rowid = :r"),
                           {{QStringLiteral(":n"), number}, {QStringLiteral(":r"), rowid}});
                asked += inFile.contains(rowid) && !Text::trim(number.toString()).isEmpty() ? 1 : 0;
            }
        }
        tx.commit();
    };
    const auto numbered = [&] {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 団体番号 = :t AND 登録番号 IS NOT NULL"));
        q.bind(QStringLiteral(":t"), team).exec();
        return q.next() ? q.integer(QStringLiteral("n")) : 0;
    };
    state().CurrentTeamNo = team;
    FormTMENU& menu = openMenu();
    menu.showPage(3, 0);
    NumberImportPage* page = menu.page<NumberImportPage>();
    if (!page)
        throw std::runtime_error("no registration-number page");
    for (const bool withNumbers : {false, true}) {
        held = withNumbers;
        int ownWrote = 0, plainWrote = 0;
        // Every athlete's number after each side's run, value for value.
        const QString numbers = QStringLiteral("SELECT rowid, 登録番号 FROM 競技者情報 WHERE 団体番号 = ?1");
        quint64 ownNumbers = 0, plainNumbers = 0;
        std::vector<double> paints, gaps, unanswered;
        const auto [byButton, plain] = inTurn(
            runs,
            [&] {
                clear();
                // Every question (an athlete holding another number) answered Yes.
                for (int k = 0; k < asked; ++k)
                    MsgBox::expectAny(MsgBox::AnsYes);
                const Opened c = clickPainted(control(*page, "Command5"));
                const QStringList problems = MsgBox::scriptProblems();
                MsgBox::scriptBegin();
                if (!problems.isEmpty())
                    throw std::runtime_error("the number import: " + problems.first().toStdString());
                paints.push_back(c.firstPaint);
                gaps.push_back(c.gap);
                unanswered.push_back(c.unanswered);
                ownWrote = numbered();
                ownNumbers = ::Plain::rowsDigest(::Plain::mainFile(), numbers, team);
                return c.m;
            },
            [&] {
                clear();
                const Measured m = measure([&] { ::Plain::importNumbers(path, team); });
                plainWrote = numbered();
                plainNumbers = ::Plain::rowsDigest(::Plain::mainFile(), numbers, team);
                return m;
            });
        if (ownWrote != plainWrote || ownWrote < records || ownNumbers != plainNumbers)
            throw std::runtime_error("the number imports wrote " + std::to_string(ownWrote) + " and " +
                                     std::to_string(plainWrote) + " numbers of " + std::to_string(records) +
                                     (ownNumbers != plainNumbers ? ", not the same values" : ""));
        const QString run = withNumbers ? QStringLiteral(", the athletes holding other numbers (each asked, Yes)") : QString();
        table.addRatio(QStringLiteral("registration-number import by its button, 実 行 of 登録番号取込, from the click to the "
                                      "result painted (%1 numbers%2)")
                           .arg(records)
                           .arg(run),
                       sample(byButton), sample(plain), 1.5,
                       QStringLiteral("plain: the file read and its keys converted, the athletes' keys read, the holder of "
                                      "each number asked through its index, an UPDATE by rowid each in rowid order, one "
                                      "commit; every athlete's number compared"));
        addFirstPaint(table, QStringLiteral("registration-number import%1: the menu first painted after 実 行, from the click").arg(run),
                      medianFirstPaint(paints), byButton.ms);
        addLongestGap(table,
                      QStringLiteral("registration-number import%1: the longest the menu went without a paint, from the click "
                                     "to the result painted")
                          .arg(run),
                      longest(gaps), longest(unanswered));
    }
    closeMenu();
    QFile::remove(path);
}

} // namespace MenuBench
