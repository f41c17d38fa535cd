#pragma once
#include "Database.h"

#include <QString>

// The organisation filter almost every query applies: the rows whose 団体番号
// equals the organisation number, compared exactly as stored and handed over as a
// bound value; every row of the table when the number is empty.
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
// teamQuery with that order: the one row, executed.
Query ownTeamQuery(Db& db, const QString& head, const QString& teamNo);
