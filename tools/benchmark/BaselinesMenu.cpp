// The plain programs of the system menu's sections: the registration submission and the registration-number import.
#include "BaselinesKit.h"

namespace Plain {

// Writes the version, organisation and athlete files into the folder, then stamps the rows it
// wrote. An empty team number selects every organisation and athlete.
void registrationSubmission(const QString& folder, const QString& teamNo, const QString& today, const QString& stamp)
{
    // Positions 62 to 65 hold counts, position 82 holds a number, and positions 83 and 84 hold
    // dates. The writing loop depends on these positions.
    static const char* const teamColumns[85] = {
        "団体番号", "所属区分", "種別", "団体名", "団体名カナ", "略称", "カナ名", "代表者", "代表郵便", "代表住所上",
        "代表住所下", "代表電話", "広報者", "広報郵便", "広報住所上", "広報住所下", "広報電話", "競連絡者",
        "競連絡郵便", "競連絡住所上", "競連絡住所下", "競連絡電話", "競連絡EMID", "水連絡者", "水連絡郵便",
        "水連絡住所上", "水連絡住所下", "水連絡電話", "水連絡EMID", "飛連絡者", "飛連絡郵便", "飛連絡住所上",
        "飛連絡住所下", "飛連絡電話", "飛連絡EMID", "シ連絡者", "シ連絡郵便", "シ連絡住所上", "シ連絡住所下",
        "シ連絡電話", "シ連絡EMID", "日連絡者", "日連絡郵便", "日連絡住所上", "日連絡住所下", "日連絡電話",
        "日連絡EMID", "オ連絡者", "オ連絡郵便", "オ連絡住所上", "オ連絡住所下", "オ連絡電話", "オ連絡EMID",
        "所有者名", "団体費用", "学登録費", "中登録費", "高登録費", "専登録費", "大登録費", "般登録費", "登録年度",
        "男登録数", "女登録数", "男副登録", "女副登録", "大会番号", "大参加費", "個参加費", "Ｒ参加費", "エ制限数",
        "エ長短種", "エ使用種", "機密保護", "基本動作", "登録回数", "登録管理", "使用日付", "使用回数", "連絡責任",
        "公認コーチ氏名", "登録番号", "申請ステータス", "登録日付", "エクスポート日付"};
    const std::string team = teamNo.toStdString();
    const QDir dir(folder);
    // The version file.
    const std::string version = "\"システム名\",\"Version\",\"年月日\"\r\n\"Kairon/Win\",\"2002/04/23版\",#" +
                                today.toStdString() + "#\r\n";
    std::string teams, swimmers = kSwimmerHeader;
    {
        Connection db(mainFile());
        // The organisation file: its row (every row for the empty number).
        std::string select = "SELECT ";
        for (int c = 0; c < 85; ++c) {
            if (c > 0) {
                select += ", ";
                teams += ',';
            }
            // The four registration counts as its athletes give them.
            if (c >= 62 && c <= 65) {
                const char* const kind = c <= 63 ? "'1'" : "'2'";
                const char* const sex = c % 2 == 0 ? "男女性別 = '1'" : "男女性別 IS NOT '1'";
                select += std::string("(SELECT CAST(count(*) AS TEXT) FROM 競技者情報 s WHERE s.団体番号 = 登録団体情報.団体番号 "
                                      "AND s.異動済み IS NOT NULL AND s.異動済み IS NOT '1' AND s.主副登録 = ") +
                          kind + " AND s." + sex + ")";
            } else {
                select += teamColumns[c];
            }
            teams += '"';
            teams += teamColumns[c];
            teams += '"';
        }
        teams += "\r\n";
        // The test ?1 = '' makes the empty number match every row.
        select += " FROM 登録団体情報 WHERE 団体番号 = ?1 OR ?1 = '' ORDER BY rowid";
        Statement t(db, QString::fromStdString(select));
        t.bind(1, std::string_view(team));
        while (t.step()) {
            for (int c = 0; c < 85; ++c) {
                if (c > 0)
                    teams += ',';
                // Column 82 is written as a bare integer. A NULL there gives 0, because
                // sqlite3_column_int64 reads NULL as 0.
                if (c == 82) {
                    teams += std::to_string(sqlite3_column_int64(t.handle(), c));
                } else if (c >= 83) {
                    teams += '"';
                    if (!t.isNull(c))
                        teams += shownDateTime(t.text(c));
                    teams += '"';
                } else if (t.isNull(c)) {
                    teams += "#NULL#";
                } else {
                    teams += '"';
                    teams += t.text(c);
                    teams += '"';
                }
            }
            teams += "\r\n";
        }
        // The athlete file: the organisation's athletes not transferred out.
        Statement q(db, QString::fromUtf8(kSwimmerSelect) +
                            QStringLiteral("WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1' ORDER BY 団体番号, SeqNo"));
        q.bind(1, std::string_view(team));
        appendSwimmerLines(swimmers, q);
    }
    // Each file under a temporary name, flushed; renamed into place; the folder flushed.
    const std::pair<const char*, const std::string*> files[] = {
        {"KrnVerDat.txt", &version}, {"Teamdt.csv", &teams}, {"Krnmerdt.csv", &swimmers}};
    // No final file is replaced until all three temporaries are written and flushed.
    for (const auto& [name, text] : files)
        writeBytes(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".plain")), convert("CP932", "UTF-8", *text, 1), true);
    for (const auto& [name, text] : files)
        if (std::rename(QFile::encodeName(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".plain"))).constData(),
                        QFile::encodeName(dir.filePath(QString::fromUtf8(name))).constData()) != 0)
            throw std::runtime_error("plain submission: cannot rename");
    // Flushing the folder makes the three renames durable.
    const int d = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (d < 0 || ::fsync(d) != 0 || ::close(d) != 0)
        throw std::runtime_error("plain submission: cannot flush the folder");
    // The rows written, stamped in one committed transaction.
    Connection db(mainFile());
    db.exec("BEGIN");
    Statement teamStamp(db, QStringLiteral("UPDATE 登録団体情報 SET 申請ステータス = 1, エクスポート日付 = ?2 "
                                           "WHERE 団体番号 = ?1 OR ?1 = ''"));
    teamStamp.bind(1, std::string_view(team));
    teamStamp.bind(2, std::string_view(stamp.toStdString()));
    teamStamp.run();
    Statement swimmerStamp(db, QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 1, エクスポート日付 = ?2 "
                                              "WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1'"));
    swimmerStamp.bind(1, std::string_view(team));
    swimmerStamp.bind(2, std::string_view(stamp.toStdString()));
    swimmerStamp.run();
    db.exec("COMMIT");
}

// Returns how many athletes of the team received a new number.
int importNumbers(const QString& path, const QString& teamNo)
{
    // The file's records: 45 bytes, the key in bytes 6 to 30, the number in 37 to 43.
    const std::string bytes = readFile(path);
    std::unordered_map<std::string, std::string> numberOfKey;
    // The test at + 43 lets the last record lack its final two bytes. A 133-byte file reads
    // records at 0, 45 and 90.
    for (size_t at = 0; at + 43 <= bytes.size(); at += 45) {
        // Spaces and slashes are removed from the converted key before it is used for matching.
        std::string key = convert("UTF-8", "CP932", std::string_view(bytes).substr(at + 5, 25), 2);
        std::string cleaned;
        for (char ch : key)
            if (ch != ' ' && ch != '/')
                cleaned += ch;
        std::string number = bytes.substr(at + 36, 7);
        // A blank number is ignored, and for a repeated key the first record wins.
        if (number.find_first_not_of(' ') != std::string::npos)
            numberOfKey.emplace(std::move(cleaned), std::move(number));
    }
    Connection db(mainFile());
    db.exec("BEGIN");
    int written = 0;
    {
        Statement athletes(db, QStringLiteral("SELECT rowid, trim(反映キー), 登録番号 FROM 競技者情報 WHERE 団体番号 = ?1"));
        athletes.bind(1, std::string_view(teamNo.toStdString()));
        Statement write(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = ?1 WHERE rowid = ?2"));
        // One number for one athlete: the holder of each number asked through the
        // index of numbers as they are compared (trimmed, digits of either width).
        Statement holder(db, QString::fromStdString("SELECT rowid FROM 競技者情報 WHERE " + kHeldNumber +
                                                    " = ?1 AND rowid <> ?2 LIMIT 1"));
        std::vector<std::pair<qint64, const std::string*>> changes;
        while (athletes.step()) {
            // The file key has no spaces at all, while the stored key is trimmed only at its ends.
            const auto found = numberOfKey.find(std::string(athletes.text(1)));
            if (found != numberOfKey.end() && athletes.text(2) != found->second)
                changes.push_back({sqlite3_column_int64(athletes.handle(), 0), &found->second});
        }
        // Written in the file's own order (rowid), as a careful program writes a
        // table's pages: each page once.
        std::sort(changes.begin(), changes.end());
        for (const auto& [rowid, number] : changes) {
            // The holder query ignores the athlete's own row. Writes earlier in the same
            // transaction are visible to it, so when two athletes would get one number, only the
            // lower rowid gets it.
            holder.bind(1, std::string_view(*number));
            holder.bind(2, rowid);
            const bool held = holder.step();
            sqlite3_reset(holder.handle());
            if (held)
                continue;
            write.bind(1, std::string_view(*number));
            write.bind(2, rowid);
            write.run();
            ++written;
        }
    }
    db.exec("COMMIT");
    return written;
}

} // namespace Plain
