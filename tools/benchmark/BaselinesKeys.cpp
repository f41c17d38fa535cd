// The plain programs of the section keys: athletes read and stamped by their keys.
#include "BaselinesKit.h"

namespace Plain {

int selectByKeys(const QList<QPair<QString, qint64>>& keys)
{
    Connection db(mainFile());
    Statement q(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE 団体番号 = ? AND SeqNo = ?"));
    const int columns = sqlite3_column_count(q.handle());
    int rows = 0;
    size_t bytes = 0;
    for (const auto& [team, seqNo] : keys) {
        q.bind(1, std::string_view(team.toStdString()));
        q.bind(2, seqNo);
        while (q.step()) {
            for (int c = 0; c < columns; ++c)
                bytes += q.text(c).size();
            ++rows;
        }
        sqlite3_reset(q.handle());
    }
    g_sink = bytes;
    return rows;
}

void stampByKeys(const QList<QPair<QString, qint64>>& keys, int status, const QString& stamp)
{
    Connection db(mainFile());
    db.exec("BEGIN");
    {
        // By the primary key; the organisation number is tested on the row found
        // (the unary + keeps the engine from choosing the index that holds both).
        Statement u(db, QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = ?, エクスポート日付 = ? "
                                       "WHERE SeqNo = ?4 AND +団体番号 = ?3"));
        const std::string stampText = stamp.toStdString();
        for (const auto& [team, seqNo] : keys) {
            u.bind(1, qint64(status));
            u.bind(2, std::string_view(stampText));
            u.bind(3, std::string_view(team.toStdString()));
            u.bind(4, seqNo);
            u.run();
        }
    }
    db.exec("COMMIT");
}

} // namespace Plain
