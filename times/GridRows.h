#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

class Db;

// The rows a grid of TOKEI shows, read whole so that the database is let go before
// the grid shows them: the statement's field names and each row's values as stored.
struct GridRows {
    QStringList fields;
    std::vector<QVariantList> rows;
};

// Runs a statement and reads every row of it. Throws AppError.
GridRows readGridRows(Db& db, const QString& sql);
