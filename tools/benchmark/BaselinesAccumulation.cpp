// The plain program of the section accumulation: TOKEI's accumulation of results.
#include "BaselinesKit.h"

namespace Plain {

// Reads the athletes of one sex and turns each one's time string into up to four (event, time)
// slots. It then inserts or updates that athlete's row in the course-and-sex table for the
// competition, touching only rows that differ from what is stored. It returns how many rows it
// wrote. A sex of 0 selects "1" and any other value selects "2".
int accumulate(const QString& competitionNo, int sex, int course)
{
    // A slot that holds no value (NULL), told apart from the empty text.
    const std::string kNoValue("\0", 1);
    // The fields are copied into owned strings because the views from q.text stay valid only until
    // the next step.
    struct Swimmer {
        std::string regNo, times, height, weight;
    };
    std::vector<Swimmer> swimmers;
    {
        Connection main(mainFile());
        // A course of 0 reads the long-course time column and any other value reads the
        // short-course one.
        Statement q(main, QStringLiteral("SELECT 登録番号, %1, 選手身長, 選手体重 FROM 競技者情報 "
                                         "WHERE 男女性別 = ? ORDER BY rowid")
                              .arg(course == 0 ? QStringLiteral("長水TIME") : QStringLiteral("短水TIME")));
        q.bind(1, std::string_view(sex == 0 ? "1" : "2"));
        while (q.step())
            swimmers.push_back({std::string(q.text(0)), std::string(q.text(1)), std::string(q.text(2)),
                                std::string(q.text(3))});
    }
    // A result row: height, weight, then code and time of the four slots.
    using Values = std::array<std::string, 10>;
    struct Stored {
        qint64 key;
        Values values;
    };
    // The table name is built as course * 2 + sex, so course 1 with sex 0 names TIMEMST2.
    const QString table = QStringLiteral("TIMEMST%1").arg(course * 2 + sex);
    const std::string comp = competitionNo.toStdString();
    Connection times(timesFile());
    times.exec("BEGIN");
    int written = 0;
    {
        // Maps each stored registration number to its row key and its ten values. The rows come
        // ordered by KeyNo, and emplace keeps the first, so a number stored twice keeps its lowest
        // KeyNo.
        std::unordered_map<std::string, Stored> stored;
        {
            Statement q(times, QStringLiteral("SELECT KeyNo, 登録ＮＯ, 選手身長, 選手体重, 種目１, 記録１, 種目２, 記録２, "
                                              "種目３, 記録３, 種目４, 記録４ FROM %1 WHERE 大会ＮＯ = ? "
                                              "ORDER BY 登録ＮＯ, KeyNo")
                                  .arg(table));
            q.bind(1, std::string_view(comp));
            while (q.step()) {
                Stored s{sqlite3_column_int64(q.handle(), 0), {}};
                for (int i = 0; i < 10; ++i)
                    s.values[size_t(i)] = q.isNull(i + 2) ? kNoValue : std::string(q.text(i + 2));
                stored.emplace(std::string(q.text(1)), std::move(s));
            }
        }
        Statement ins(times, QStringLiteral("INSERT INTO %1 (選手身長, 選手体重, 種目１, 記録１, 種目２, 記録２, 種目３, "
                                            "記録３, 種目４, 記録４, 大会ＮＯ, 登録ＮＯ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(table));
        Statement upd(times, QStringLiteral("UPDATE %1 SET 選手身長 = ?, 選手体重 = ?, 種目１ = ?, 記録１ = ?, 種目２ = ?, "
                                            "記録２ = ?, 種目３ = ?, 記録３ = ?, 種目４ = ?, 記録４ = ?, 大会ＮＯ = ? "
                                            "WHERE KeyNo = ?")
                                .arg(table));
        for (const Swimmer& a : swimmers) {
            // Numbers that are not exactly seven bytes, or that are seven blanks, get no row.
            if (a.regNo.size() != 7 || a.regNo == "       ")
                continue;
            // Slots left unfilled keep the code "  " and an empty time.
            Values v{a.height, a.weight, "  ", "", "  ", "", "  ", "", "  ", ""};
            size_t placed = 0;
            // The time string holds 8 bytes per event, so event n starts at (n - 1) * 8; event 3
            // reads bytes 16 to 23. The loop stops after 22 events, four placed slots, or the end
            // of the string.
            for (int event = 1; event <= 22 && placed < 4; ++event) {
                const size_t at = size_t(event - 1) * 8;
                if (at >= a.times.size())
                    break;
                const std::string_view slot = std::string_view(a.times).substr(at, 8);
                // Near the end of the string, substr can return fewer than 8 bytes. Such a short
                // slot is kept unless it is empty.
                if (slot == "        " || slot == "  :  .  " || slot.empty())
                    continue;
                v[2 + placed * 2] = std::to_string(event);
                v[3 + placed * 2] = std::string(slot);
                ++placed;
            }
            // An athlete without a time gets a row whose slots hold nothing.
            if (placed == 0)
                for (size_t i = 2; i < 10; ++i)
                    v[i] = kNoValue;
            const auto it = stored.find(a.regNo);
            // An unchanged row is neither written nor counted.
            if (it != stored.end() && it->second.values == v)
                continue;
            // Insert and update share parameters 1 to 11. Parameter 12 is the registration number
            // for an insert and the stored KeyNo for an update.
            Statement& s = it == stored.end() ? ins : upd;
            for (int i = 0; i < 10; ++i) {
                if (v[size_t(i)] == kNoValue)
                    s.bindNull(i + 1);
                else
                    s.bind(i + 1, std::string_view(v[size_t(i)]));
            }
            s.bind(11, std::string_view(comp));
            if (it == stored.end())
                s.bind(12, std::string_view(a.regNo));
            else
                s.bind(12, it->second.key);
            s.run();
            ++written;
            // The map is refreshed so that a later athlete with the same number updates this row
            // instead of inserting again. A new row's key is the rowid the insert produced.
            stored[a.regNo] = Stored{it == stored.end() ? sqlite3_last_insert_rowid(times.handle()) : it->second.key, v};
        }
    }
    // All inserts and updates are committed together.
    times.exec("COMMIT");
    return written;
}

} // namespace Plain
