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
