#pragma once
#include "Database.h"
#include "Refusal.h"

#include <QString>
#include <optional>

// The organisation filter almost every query applies: the rows whose 団体番号
// equals the organisation number, compared exactly as stored and handed over as a
// bound value; every row of the table when the number is empty. The program works
// under the number as the organisation's record carries it (the log-in takes it
// from the record), so its athletes' rows are found by that text, through the
// index on 団体番号; the organisation records themselves are found by
// ownTeamQuery, which reads a number one way (teamNumberSql).
//
// `head` is the statement up to where its condition goes ("SELECT * FROM
// 登録団体情報"), `tail` what follows ("ORDER BY rowid LIMIT 1"). The statement
// comes back executed.
Query teamQuery(Db& db, const QString& head, const QString& teamNo, const QString& tail = {});

// Which organisation row is "the" organisation, wherever one row of 登録団体情報 is
// taken: the first row of the number (in stored order); with no number, the
// installation's own organisation, the first numbered row (the organisation the
// installation was set up for, whatever organisations were added after it; the one
// row of an installation of one organisation), else the first row, not numbered
// yet. The registration screen's load and save, the log-in and the password
// screens, the settings loaders, the fee screen, the recount, the reports, the
// entry files, the old-edition import and the times program all take it, so that
// they name one organisation.
//
// As the end of a statement of 登録団体情報 ("ORDER BY ... LIMIT 1").
QString ownTeamOrder();
// The one row of 登録団体情報, executed: the rows whose number reads as `teamNo`
// (teamNumberSql), in that order.
Query ownTeamQuery(Db& db, const QString& head, const QString& teamNo);

// One reading of an organisation record's number, wherever a record is found by
// its number or told numbered from not numbered: blanks of either width (half-width
// and full-width U+3000) at either end do not count, and a number of blanks alone
// (or none) is no number. The SQL expression for a field, and the key a number
// reads as (what the expression gives for it).
QString teamNumberSql(const QString& field);
QString teamNumberKey(const QString& teamNo);
// The organisation records whose number reads as `teamNo`.
int teamRecordCount(Db& db, const QString& teamNo);
// The refusal's text of a work that sends or changes the record of a number that
// two records carry (a mended database): which one is meant cannot be told.
QString sharedTeamNumberText(const QString& teamNo);

// The one question of every work that runs under the current organisation's
// record (the submission and entry exports, which send its record and stamp it;
// the imports, which store athletes under its number or give its athletes
// numbers; the screens that show or change that record): is there one? There is
// when the number is not blank and one organisation row carries it (read as
// teamNumberSql reads it). With
// none (no organisation registered yet, the current one's record deleted on its
// page, a start for an organisation not numbered yet) such a work would send or
// stamp another organisation's record or store athletes under no organisation:
// it is refused with the box that says why and what to do. A number that two
// records carry (teamNumberSql) is refused too, naming it: such a work would send
// or stamp both. The works that read an
// empty number as every organisation (the lists, the grade update) do not ask.
//
// std::nullopt: there is a current organisation record. The database is closed
// again when the answer comes back.
[[nodiscard]] std::optional<Refusal> noCurrentTeam(const QString& teamNo);
// The same inside an open database (a module's own transaction).
[[nodiscard]] std::optional<Refusal> noCurrentTeam(Db& db, const QString& teamNo);
// The refusal's text for a number (blank: no organisation is current).
QString noCurrentTeamText(const QString& teamNo);
// The refusal itself: that text in an exclamation box.
Refusal noCurrentTeamRefusal(const QString& teamNo);

// The current organisation as a work under its record found it: a number that
// carries an organisation record, asked exactly as noCurrentTeam asks. Only that
// question makes one, so the steps of a work that take it cannot run for a number
// nobody asked about. A work asks on the database it then holds through its
// steps: no other program can change the record between the answer and the work.
class TeamOnRecord {
public:
    // The organisation of `teamNo` on `db`; std::nullopt when it has no record
    // (refusal() says why). A number two records carry finds none.
    [[nodiscard]] static std::optional<TeamOnRecord> find(Db& db, const QString& teamNo);
    // Why find() found none: the number two records carry, or no record.
    static Refusal refusal(Db& db, const QString& teamNo);
    // The number as the caller gave it and as the record carries it.
    const QString& number() const { return number_; }

private:
    explicit TeamOnRecord(const QString& number) : number_(number) {}
    QString number_;
};
// The refusal as the closing box of a module that ends with a notice.
inline Notice asNotice(const Refusal& r) { return Notice{r.text, r.icon, r.title}; }
