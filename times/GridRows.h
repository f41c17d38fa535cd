#pragma once
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "AppError.h"

class Db;

// The rows a grid of TOKEI shows, read whole so that the database is let go before
// the grid shows them: the statement's field names and each row's values as stored.
struct GridRows {
    QStringList fields;
    std::vector<QVariantList> rows;
};

// Runs a statement and reads every row of it. Throws AppError.
GridRows readGridRows(Db& db, const QString& sql);

// The four times tables TIMEMST0 to TIMEMST3 as the viewer shows them (the fields
// from 登録ＮＯ to 選手体重, in key order, the key itself left out), read under one
// handle: a table that cannot be read stays empty and its error is kept, so that
// it is reported after the database is let go. Throws AppError when the database
// cannot be opened.
struct TimesTables {
    std::array<std::optional<GridRows>, 4> tables;
    std::vector<AppError> failed;
};
TimesTables readTimesTables();
