#pragma once
// Small folders of the floppy-check tests, written by the exchange library's
// writers: a registration submission (Teamdt.csv, Krnmerdt.csv) and a
// competition-entry folder (Teamdt.csv, RIZARUTO.csv, RELAYENT.csv).
#include "AppError.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "MFileManager.h"
#include "RecordingCanvas.h"
#include "Sjis.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTest>

namespace floppy {

inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// A folder (made when missing) inside the test folder.
inline QString folderAt(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

inline QString in(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// ---- the registration submission

inline void writeTeams(const QString& folder, const QStringList& numbers)
{
    QList<TeamRecord> teams;
    for (const QString& no : numbers) {
        TeamRecord t;
        t.団体番号 = no;
        t.団体名 = FieldValue::text(s("渚水泳クラブ") + no);
        t.略称 = FieldValue::text(s("渚ＳＣ") + no);
        t.登録日付 = s("2002/04/23");
        teams.append(t);
    }
    if (teams.isEmpty()) {   // the header line alone
        ExchangeWriter w(in(folder, ExchangeLayout::TeamFile()));
        w.writeLine(ExchangeLayout::HeaderItems(ExchangeLayout::TeamColumns()));
        w.commit();
        return;
    }
    MFileManager::FMWriteCSV_Team(teams, in(folder, ExchangeLayout::TeamFile()));
}

struct Swimmer {
    FieldValue mainSub = FieldValue::text(QStringLiteral("1"));
    FieldValue sex = FieldValue::text(QStringLiteral("1"));
    FieldValue birth = FieldValue::text(QStringLiteral("1990/05/12"));
    QString name = s("選手");
    FieldValue registration = FieldValue::text(QStringLiteral("1234567"));
    FieldValue school = FieldValue::text(QStringLiteral("5"));
    FieldValue grade = FieldValue::text(QStringLiteral("3"));
};

inline void writeSwimmers(const QString& folder, const QList<Swimmer>& swimmers)
{
    const QString path = in(folder, ExchangeLayout::SwimmerFile());
    if (swimmers.isEmpty()) {
        ExchangeWriter w(path);
        w.writeLine(ExchangeLayout::HeaderItems(ExchangeLayout::SwimmerHeader()));
        w.commit();
        return;
    }
    QList<SwimmerRecord> records;
    int seq = 0;
    for (const Swimmer& a : swimmers) {
        SwimmerRecord r;
        r.登録番号 = a.registration;
        r.団体番号 = QStringLiteral("13001");
        r.SeqNo = ++seq;
        r.主副登録 = a.mainSub;
        r.氏名漢字 = FieldValue::text(a.name);
        r.男女性別 = a.sex;
        r.生年月日 = a.birth;
        r.選手学種 = a.school;
        r.選手学年 = a.grade;
        records.append(r);
    }
    MFileManager::FMWriteCSV_Swimmer(records, path);
}

// ---- the competition-entry folder

// The flags of these events: "1" at their positions of 23 characters.
inline QString flagsFor(std::initializer_list<int> events, int length = 23)
{
    QString f(length, QLatin1Char(' '));
    for (int k : events)
        f[k - 1] = QLatin1Char('1');
    return f;
}

// 144 characters of entry times with these slots (event, six characters).
inline QString timesWith(std::initializer_list<std::pair<int, const char*>> given)
{
    QString t(144, QLatin1Char(' '));
    for (const auto& [k, slot] : given)
        t.replace(6 * k - 6, 6, QString::fromLatin1(slot));
    return t;
}

struct Entry {
    QString name;
    int seqNo = 1;
    FieldValue flags;
    FieldValue times = FieldValue::text(QString(144, QLatin1Char(' ')));
    FieldValue birth = FieldValue::text(QStringLiteral("1990/05/12"));
    FieldValue sex = FieldValue::text(QStringLiteral("1"));
    FieldValue school = FieldValue::text(QStringLiteral("5"));
};

inline void writeEntries(const QString& folder, const QList<Entry>& entries)
{
    ExchangeWriter w(in(folder, ExchangeLayout::EntryFile()));
    w.writeLine(ExchangeLayout::HeaderItems(ExchangeLayout::EntryColumns()));
    for (const Entry& e : entries)
        w.writeLine({FieldValue::text(QStringLiteral("1234567")), FieldValue::text(QStringLiteral("13001")),
                     FieldValue::integer(e.seqNo), FieldValue::text(QString()), FieldValue::text(e.name),
                     FieldValue::text(s("ｾﾝｼｭ")), FieldValue::null(), e.sex, e.birth, FieldValue::text(QStringLiteral("3")),
                     e.school, e.flags, e.times, FieldValue::text(QString())});
    w.commit();
}

// One relay team: 種目区分, 団体性別, クラスCD, 距離, チーム名, 電光, 記録1.
struct Relay {
    FieldValue kind, sex, klass, distance, name, board, time;
};

inline void writeRelays(const QString& folder, const QList<Relay>& relays)
{
    ExchangeWriter w(in(folder, ExchangeLayout::RelayFile()));
    w.writeLine(ExchangeLayout::HeaderItems(ExchangeLayout::RelayColumns()));
    int n = 0;
    for (const Relay& r : relays)
        w.writeLine({FieldValue::text(QStringLiteral("0000123")), FieldValue::text(QStringLiteral("13001")),
                     FieldValue::integer(++n), FieldValue::null(), r.kind, r.sex, r.time, FieldValue::null(),
                     FieldValue::null(), r.klass, r.distance, FieldValue::null(), r.name, FieldValue::null(),
                     FieldValue::null(), r.board});
    w.commit();
}

// ---- files spoiled on purpose

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// The defects a file may have: its second line one item short or one item long,
// a byte that is not code page 932 in its second line, or the file cut inside a
// quoted item of its last line.
enum class Defect { ShortLine, LongLine, BadBytes, Truncated, TabInItem };

inline void spoil(const QString& path, Defect d)
{
    QByteArray b = bytesOf(path);
    const qsizetype line2 = b.indexOf("\r\n") + 2;
    const qsizetype end2 = b.indexOf("\r\n", line2);
    switch (d) {
    case Defect::ShortLine: b.remove(b.lastIndexOf(',', end2), end2 - b.lastIndexOf(',', end2)); break;
    case Defect::LongLine: b.insert(end2, ",\"x\""); break;
    case Defect::BadBytes: b.insert(b.indexOf('"', line2) + 1, "\xFD"); break;
    case Defect::Truncated: b.truncate(b.lastIndexOf('"', b.size() - 3)); break;
    case Defect::TabInItem: b.insert(b.indexOf('"', line2) + 1, "\t"); break;
    }
    putBytes(path, b);
}

} // namespace floppy
