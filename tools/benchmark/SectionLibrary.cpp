// The exchange library's functions on their own (sections open, teams, file, keys,
// transfer): the database's opening, the organisation load, the athlete file,
// the selection and stamp by keys, the transfer import's functions.
#include "BenchSections.h"

namespace BenchSections {

namespace {

// The values DBMSaveChanged stores for a record, for the plain INSERTs.
QList<QVariantList> storedValues(QList<SwimmerRecord> list, const QString& team, QStringList& columns)
{
    const QStringList& names = ExchangeLayout::SwimmerColumns();
    const QString table = QStringLiteral("競技者情報");
    QList<QVariantList> rows;
    for (SwimmerRecord& r : list) {
        const auto fields = ExchangeFields::swimmer(r);
        QVariantList row;
        columns.clear();
        for (int i = 0; i < 51; ++i) {
            if (!fields[i] || i == 48 || i == 49)
                continue;
            columns << names[i];
            row << ColumnKinds::toDatabase(*fields[i], ColumnKinds::of(table, names[i]), names[i]);
        }
        columns << QStringLiteral("団体番号") << QStringLiteral("選手種目") << QStringLiteral("長水TIME")
                << QStringLiteral("短水TIME") << QStringLiteral("申請ステータス");
        row << team << joinValues(r.選手種目).toText() << joinValues(r.長水TIME).toText()
            << joinValues(r.短水TIME).toText() << 0;
        rows << row;
    }
    return rows;
}

void dropSwimmerIndexes()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '競技者情報' "
                               "AND name <> '競技者情報_氏名性別生年月日' AND sql IS NOT NULL"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("name"));
    for (const QString& n : names)
        db.execute(QStringLiteral("DROP INDEX \"%1\"").arg(n));
}

} // namespace

void openSection(Context& c)
{
    dropSwimmerIndexes();
    c.table->add(QStringLiteral("first open of a database without the athlete indexes"), timed([] { Db db(DbFile::Main); }));
    if (swimmerCount() != c.n)
        throw std::runtime_error("rows lost while the indexes were added");
    c.table->add(QStringLiteral("open of the main database"), c.median([] { return timed([] { Db db(DbFile::Main); }); }));
}

void teamsSection(Context& c)
{
    const auto [own, plain] = c.table->inTurnWork(
        [] {
            QList<TeamRecord> teams;
            MDBManager::DBMLoadTeams(teams, {});
        },
        [] { Plain::select(QStringLiteral("SELECT * FROM 登録団体情報 ORDER BY 団体番号")); });
    c.table->add(QStringLiteral("organisation load, all (DBMLoadTeams)"), own, plain, QStringLiteral("plain: SELECT"));
}

// The athlete file's own functions, which the exchange work is built of; no
// screen calls them as they stand here, so their rows carry no goal (the screens'
// paths through them are timed with their buttons in the system menu's rows).
void fileSection(Context& c)
{
    BenchTable& table = *c.table;
    c.loadAll();
    const QString plainSelect = QStringLiteral("SELECT * FROM 競技者情報 ORDER BY 団体番号, SeqNo");
    // Each load fills an emptied list: the previous sample's list is freed before
    // the sample, not inside it.
    const auto load = [&] { MDBManager::DBMLoadSwimmers(c.all, {}, true); };
    const auto [loaded, plainLoaded] = table.inTurn([&] { return freshSample(c.all, load); },
                                                    [&] { return BenchTable::measure([&] { Plain::select(plainSelect); }); });
    table.add(QStringLiteral("athlete load, all, private data (DBMLoadSwimmers)"), loaded, plainLoaded,
              QStringLiteral("plain: SELECT"));
    const QString mainDb = Plain::mainFile();
    const auto [coldLoad, plainColdLoad] = table.inTurn(
        [&] {
            dropFromCache(mainDb);
            return freshSample(c.all, load);
        },
        [&] {
            dropFromCache(mainDb);
            return BenchTable::measure([&] { Plain::select(plainSelect); });
        });
    table.add(QStringLiteral("athlete load, cold cache"), coldLoad, plainColdLoad,
              QStringLiteral("the database file's pages dropped from the disk cache before each run"));
    const QString file = c.out("Krnmerdt.csv");
    const QString plainFile = c.out("plain.csv");
    table.add(QStringLiteral("athlete file write (FMWriteCSV_Swimmer)"),
              table.sample([&] { MFileManager::FMWriteCSV_Swimmer(c.all, file); }));
    // The export as one piece of work: the list loaded and written, its memory the
    // peak of both (the list is held while it is written).
    const auto [exported, plainExported] = table.inTurn(
        [&] {
            return freshSample(c.all, [&] {
                load();
                MFileManager::FMWriteCSV_Swimmer(c.all, file);
            });
        },
        [&] { return BenchTable::measure([&] { Plain::exportSwimmers(plainFile, true); }); });
    table.add(QStringLiteral("athlete file export: load + write"), exported, plainExported,
              QStringLiteral("plain: SELECT, quote, one iconv to code page 932, write; the same bytes, checked"));
    // Both wrote every athlete: the same bytes.
    if (readText(file) != readText(plainFile))
        throw std::runtime_error("the plain athlete file export wrote other bytes than the system's");
    QList<SwimmerRecord> read;
    const auto readBack = [&] { MFileManager::FMReadCSV_Swimmer(read, file); };
    const auto [readOwn, readPlain] = table.inTurn([&] { return freshSample(read, readBack); },
                                                   [&] { return BenchTable::measure([&] { Plain::readAndSplit(file); }); });
    table.add(QStringLiteral("athlete file read (FMReadCSV_Swimmer)"), readOwn, readPlain,
              QStringLiteral("plain: read, one iconv pass, split into views"));
    const auto [coldRead, plainColdRead] = table.inTurn(
        [&] {
            dropFromCache(file);
            return freshSample(read, readBack);
        },
        [&] {
            dropFromCache(file);
            return BenchTable::measure([&] { Plain::readAndSplit(file); });
        });
    table.add(QStringLiteral("athlete file read, cold cache"), coldRead, plainColdRead,
              QStringLiteral("the file's pages dropped from the disk cache before each run"));
    if (read.size() != c.all.size())
        throw std::runtime_error("the file read back does not hold every athlete");
}

// One key per athlete, as the submission selects and stamps.
void keysSection(Context& c)
{
    c.loadAll();
    SwimmerCriteria keyed;
    QList<QPair<QString, qint64>> keys;
    for (const SwimmerRecord& r : c.all) {
        keyed.Keys.append({r.団体番号, r.SeqNo});
        keys.append({r.団体番号, r.SeqNo});
    }
    QList<SwimmerRecord> selected;
    const auto [chosen, plainChosen] = c.table->inTurn(
        [&] { return freshSample(selected, [&] { MDBManager::DBMLoadSwimmers(selected, keyed, true); }); },
        [&] {
            return BenchTable::measure([&] {
                if (Plain::selectByKeys(keys) != keys.size())
                    throw std::runtime_error("the plain selection by keys missed athletes");
            });
        });
    c.table->add(QStringLiteral("selection by keys, one per athlete (DBMLoadSwimmers)"), chosen, plainChosen,
                 QStringLiteral("plain: one prepared SELECT per key"));
    if (selected.size() != c.all.size())
        throw std::runtime_error("the selection by keys missed athletes");
    const QString stamp = QStringLiteral("2025/06/01 10:00:00");
    // Both sides stamp athletes not stamped yet: the stamps are taken off before
    // each sample (not timed), so that every sample writes every row.
    const auto unstamp = [] {
        Db db(DbFile::Main);
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 0, エクスポート日付 = NULL"));
    };
    // The stamps each side left, value for value.
    const QString stamps = QStringLiteral("SELECT SeqNo, 申請ステータス, エクスポート日付 FROM 競技者情報");
    quint64 ownStamps = 0, plainStamps = 0;
    const auto [stamped, plainStamped] = c.table->inTurn(
        [&] {
            unstamp();
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSetAppStatus_Swimmer(keyed, 1, stamp, 0);
                tx.commit();
            });
            ownStamps = Plain::rowsDigest(Plain::mainFile(), stamps);
            return s;
        },
        [&] {
            unstamp();
            const Sample s =
                BenchTable::measure([&] { Plain::stampByKeys(keys, 1, QStringLiteral("2025-06-01 10:00:00")); });
            plainStamps = Plain::rowsDigest(Plain::mainFile(), stamps);
            return s;
        });
    if (ownStamps != plainStamps)
        throw std::runtime_error("the plain stamp by keys left other stamps than the system's");
    c.table->add(QStringLiteral("status stamp by keys, committed (DBMSetAppStatus_Swimmer)"), stamped, plainStamped,
                 QStringLiteral("plain: one prepared UPDATE per key by the primary key, one committed transaction; "
                                "the stamps taken off before each sample; the stamps left compared"));
}

// Athletes of another installation, born 60 years earlier and with numbers nobody
// holds, so none is stored yet.
// Each import is committed, then taken out again (not timed).
void transferSection(Context& c)
{
    c.loadAll();
    QList<SwimmerRecord> incoming = c.all;
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        SwimmerRecord& r = incoming[i];
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
        r.登録番号 = FieldValue::text(BenchData::transferNumber(int(i)));
    }
    const QString transferFile = c.out("transfer.csv");
    MFileManager::FMWriteCSV_Swimmer(incoming, transferFile);
    const QString team = c.inst.teams.value(1);
    const QString table = QStringLiteral("競技者情報");
    const qint64 last = maxRowid(table);
    // The rows each side added, value for value (their keys, which go on rising from
    // run to run, left out); checked before they are taken out again.
    const QString added = QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid > %1").arg(last);
    quint64 ownAdded = 0, plainAdded = 0;
    const auto takeOut = [&](quint64& rows) {
        rows = Plain::rowsDigest(Plain::mainFile(), added, {}, "SeqNo");
        Plain::removeRowsFrom(table, last + 1);
    };
    const auto sameRows = [&](const char* which) {
        if (ownAdded != plainAdded)
            throw std::runtime_error(std::string("the plain ") + which + " stored other values than the system's");
    };
    QStringList columns;
    const QList<QVariantList> plainRows = storedValues(incoming, team, columns);
    // The values the file holds (it carries no competition entries), made
    // beforehand from the file read once (not timed).
    QList<SwimmerRecord> fromFile;
    MFileManager::FMReadCSV_Swimmer(fromFile, transferFile);
    const QList<QVariantList> plainFileRows = storedValues(fromFile, team, columns);
    fromFile.clear();
    // The exchange library's functions on their own (the transfer import's button
    // is timed in the system menu's rows): no goal.
    const auto [imported, plainImported] = c.table->inTurn(
        [&] {
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                QList<SwimmerRecord> list;
                MFileManager::FMReadCSV_Swimmer(list, transferFile);
                MDBManager::DBMSaveChanged(list, team);
                tx.commit();
            });
            takeOut(ownAdded);
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] {
                Plain::readAndSplit(transferFile);
                Plain::insertRows(table, columns, plainFileRows);
            });
            takeOut(plainAdded);
            return s;
        });
    sameRows("transfer import");
    c.table->add(QStringLiteral("transfer import: file read + append, committed (FMReadCSV_Swimmer, DBMSaveChanged)"),
                 imported, plainImported,
                 QStringLiteral("plain: read and split, prepared INSERTs of values made beforehand, one commit; the rows "
                                "stored compared value for value"));
    const auto [appended, plainAppended] = c.table->inTurn(
        [&] {
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSaveChanged(incoming, team);
                tx.commit();
            });
            takeOut(ownAdded);
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] { Plain::insertRows(table, columns, plainRows); });
            takeOut(plainAdded);
            return s;
        });
    sameRows("append");
    c.table->add(QStringLiteral("append, committed (DBMSaveChanged)"), appended, plainAppended,
                 QStringLiteral("plain: prepared INSERTs in one committed transaction; the rows stored compared value for "
                                "value"));
    if (swimmerCount() != c.n)
        throw std::runtime_error("an import taken out again left rows");
}

} // namespace BenchSections
