// Staged exports killed part-way (a crash, a power cut) at every file step, and
// the clearing of what ended runs left: the folder always holds a whole set.
// (The functions and the earlier sets of the killed runs are named in
// CMakeLists.txt, each run as a test of its own.)
#include "ExportTestKit.h"

class TestExportCrashes : public QObject {
    Q_OBJECT
private slots:

    // What a run killed at each of its steps left of a set of two files that
    // replaces an earlier one: the next run's clearing leaves the whole old set
    // while the run had not put every new file in place, the whole new set once
    // it had, and an old file whose name is free back under it. The files of a
    // run still at work, and names that are not the program's, stay.
    void leftoversOfEndedRuns_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList oldSet{QStringLiteral("Teamdt.csv=old T"), QStringLiteral("Krnmerdt.csv=old K")};
        const QStringList newSet{QStringLiteral("Teamdt.csv=new T"), QStringLiteral("Krnmerdt.csv=new K")};
        const QString newT = QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c3=new T");
        const QString newK = QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=new K");
        const QString oldT = QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=old T");
        const QString oldK = QStringLiteral(".Krnmerdt.csv.old-{ended}-j0K1l2=old K");
        QTest::newRow("while the new files were written") << (oldSet + QStringList{newT, newK}) << oldSet;
        QTest::newRow("while the old files were set aside")
            << QStringList{oldT, QStringLiteral("Krnmerdt.csv=old K"), newT, newK} << oldSet;
        // The stamp lists the files the run put in place (written before it set any
        // file aside): only those very files are taken away again.
        const QString placedT = QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0={placed Teamdt.csv}");
        QTest::newRow("while the new files were put in place")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), oldT, oldK, newK, placedT} << oldSet;
        QTest::newRow("while the new files were put in place, the old ones of another letter case")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".TEAMDT.CSV.old-{ended}-g7H8i9=old T"),
                           QStringLiteral(".KRNMERDT.CSV.old-{ended}-j0K1l2=old K"), newK, placedT}
            << QStringList{QStringLiteral("TEAMDT.CSV=old T"), QStringLiteral("KRNMERDT.CSV=old K")};
        QTest::newRow("new set in place, old files not yet removed") << (newSet + QStringList{oldT, oldK}) << newSet;
        QTest::newRow("old file of another letter case, new file in place")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".TEAMDT.CSV.old-{ended}-g7H8i9=old T")}
            << QStringList{QStringLiteral("Teamdt.csv=new T")};
        QTest::newRow("the only copy of an old file, its name free")
            << QStringList{QStringLiteral(".KrnVerDat.txt.old-{ended}-m3N4o5=old V")}
            << QStringList{QStringLiteral("KrnVerDat.txt=old V")};
        const QStringList atWork{QStringLiteral("Teamdt.csv=old T"), QStringLiteral(".Teamdt.csv.new-{self}-a1B2c3=new T"),
                                 QStringLiteral(".Teamdt.csv.old-{running}-g7H8i9=older T"),
                                 QStringLiteral(".Krnmerdt.csv.new-{running}-d4E5f6=new K")};
        QTest::newRow("files of runs still at work") << atWork << atWork;
        // Another machine's run may still be at work on the shared folder.
        const QStringList otherMachine{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{other}-g7H8i9=old T"),
                                       QStringLiteral(".Krnmerdt.csv.old-{other}-j0K1l2=old K"),
                                       QStringLiteral(".Krnmerdt.csv.new-{other}-d4E5f6=new K")};
        QTest::newRow("files of another machine") << otherMachine << otherMachine;
        // A machine of the same name (a clone) whose process has the same number and
        // start as this one's: only its identity tells it apart.
        const QStringList alike{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{alike}-g7H8i9=old T"),
                                QStringLiteral(".Krnmerdt.csv.new-{alike}-d4E5f6=new K"),
                                QStringLiteral(".KrnVerDat.txt.none-{alike}-m3N4o5=")};
        QTest::newRow("files of another machine of the same name") << alike << alike;
        // A copied system image keeps this machine's identity under its own name.
        const QStringList renamed{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{renamed}-g7H8i9=old T"),
                                  QStringLiteral(".Krnmerdt.csv.new-{renamed}-d4E5f6=new K"),
                                  QStringLiteral(".KrnVerDat.txt.none-{renamed}-m3N4o5=")};
        QTest::newRow("files of a machine of another name with this identity") << renamed << renamed;
        QTest::newRow("marks of the earliest form, this machine's name")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{earlier}-g7H8i9=old T"),
                           QStringLiteral(".Krnmerdt.csv.new-{earlier}-d4E5f6=new K"),
                           QStringLiteral(".Teamdt.csv.wait-{earlier}-b8C9d0={placed Teamdt.csv}")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        QTest::newRow("marks written with the identity itself, this machine's")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{raw}-g7H8i9=old T"),
                           QStringLiteral(".Krnmerdt.csv.new-{raw}-d4E5f6=new K"),
                           QStringLiteral(".Teamdt.csv.wait-{raw}-b8C9d0={placed Teamdt.csv}")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        // Names under which nothing stood before the run: the run's own file under
        // such a name goes while the run had not put every new file in place.
        const QString noneV = QStringLiteral(".KrnVerDat.txt.none-{ended}-p6Q7r8=");
        const QString noneT = QStringLiteral(".Teamdt.csv.none-{ended}-s9T0u1=");
        const QString noneK = QStringLiteral(".Krnmerdt.csv.none-{ended}-v2W3x4=");
        const QString newV = QStringLiteral(".KrnVerDat.txt.new-{ended}-y5Z6a7=new V");
        QTest::newRow("into an empty folder, marks made")
            << QStringList{noneV, noneT, noneK, newV, newT, newK} << QStringList{};
        const QString placedV = QStringLiteral(".KrnVerDat.txt.wait-{ended}-b8C9d0={placed KrnVerDat.txt}");
        QTest::newRow("into an empty folder, the first new file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), noneV, noneT, noneK, newT, newK, placedV} << QStringList{};
        QTest::newRow("into an empty folder, two new files in place, another letter case")
            << QStringList{QStringLiteral("KRNVERDAT.TXT=new V"), QStringLiteral("Teamdt.csv=new T"), noneV, noneT, noneK, newK,
                           QStringLiteral(".KrnVerDat.txt.wait-{ended}-b8C9d0={placed KRNVERDAT.TXT,Teamdt.csv}")}
            << QStringList{};
        QTest::newRow("into an empty folder, every new file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"),
                           QStringLiteral("Krnmerdt.csv=new K"), noneV, noneT, noneK}
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"),
                           QStringLiteral("Krnmerdt.csv=new K")};
        QTest::newRow("over a transfer set, the version file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), noneV, oldT, oldK, newT, newK, placedV} << oldSet;
        QTest::newRow("over a transfer set, two new files in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"), noneV, oldT, oldK, newK,
                           QStringLiteral(".KrnVerDat.txt.wait-{ended}-b8C9d0={placed KrnVerDat.txt,Teamdt.csv}")}
            << oldSet;
        // A mark whose new file had not taken the name: a file found under that
        // name is not the run's.
        QTest::newRow("a mark whose new file was not in place")
            << QStringList{QStringLiteral("Krnmerdt.csv=someone's"), noneT, noneK, newK, QStringLiteral("Teamdt.csv=new T"), placedT}
            << QStringList{QStringLiteral("Krnmerdt.csv=someone's")};
        // Another program (another computer sharing the folder) exported over the
        // run after it ended: its files stand, whatever their bytes; the run's old
        // files under those names go; a file the run placed and nobody replaced
        // goes, its old one back.
        const QString listedOther = QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=\n"
                                                   "5 1 %1 Teamdt.csv\n5 1 %1 Krnmerdt.csv\n").arg(QStringLiteral("%1"));
        QTest::newRow("another program's set over a run that had placed its own")
            << QStringList{QStringLiteral("Teamdt.csv=theirs T"), QStringLiteral("Krnmerdt.csv=theirs K"), oldT, oldK, newK,
                           QString(listedOther).arg(QString(64, QLatin1Char('0')))}
            << QStringList{QStringLiteral("Krnmerdt.csv=theirs K"), QStringLiteral("Teamdt.csv=theirs T")};
        QTest::newRow("another program's file of the same bytes, written at another moment")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), oldT, newK, QString(listedOther).arg(QStringLiteral("c3a1932e5908dd017a2561e0fcc20ea3d62a802320b2ad8228c9ca4de3264678"))}
            << QStringList{QStringLiteral("Teamdt.csv=new T")};
        QTest::newRow("another program's file beside the run's own")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral("Krnmerdt.csv=theirs K"), oldT, oldK, newK, placedT}
            << QStringList{QStringLiteral("Krnmerdt.csv=theirs K"), QStringLiteral("Teamdt.csv=old T")};
        // A run of an earlier version that put files in place without listing them:
        // nothing tells its files from another program's, and all of it stays.
        const QStringList unlisted{QStringLiteral("Teamdt.csv=new T"), oldT, oldK, newK,
                                   QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=")};
        QTest::newRow("a run that placed files without listing them") << unlisted << unlisted;
        const QStringList marksAtWork{QStringLiteral("KrnVerDat.txt=new V"),
                                      QStringLiteral(".KrnVerDat.txt.none-{running}-p6Q7r8="),
                                      QStringLiteral(".Teamdt.csv.new-{running}-a1B2c3=new T")};
        QTest::newRow("marks of a run still at work") << marksAtWork << marksAtWork;
        QTest::newRow("a process number given again since")
            << QStringList{QStringLiteral("Teamdt.csv=old T"), QStringLiteral(".Teamdt.csv.new-{reused}-a1B2c3=new T")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        const QStringList notOurs{QStringLiteral(".Teamdt.csv.new-a1-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c=x"),
                                  QStringLiteral("Teamdt.csv.new-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.tmp-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-{ended}-a1B2c3.bak=x"),
                                  QStringLiteral(".Teamdt.csv.new-0-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-999999-abcdef=x"),
                                  QStringLiteral("...old-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-{ended}-a1_2c3=x")};
        // The record of the work a run waited for once its files were in place: a
        // record whose set is settled goes, as does one of a run that had not put
        // every new file in place.
        const QString waitT = QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=2002/05/10 14:30:00");
        QTest::newRow("a record whose set is settled") << (newSet + QStringList{waitT}) << newSet;
        QTest::newRow("a record, new files not yet in place") << (oldSet + QStringList{waitT, newT, newK}) << oldSet;
        QTest::newRow("names that are not the program's") << notOurs << notOurs;
        // The user's own files of the same shape beside the program's names.
        const QStringList users{QStringLiteral("notes.txt=mine"), QStringLiteral(".notes.txt.old-{ended}-abcdef=earlier"),
                                QStringLiteral("report.pdf=mine"), QStringLiteral(".report.pdf.new-{ended}-abcdef=draft")};
        QTest::newRow("the user's files of the same shape") << users << users;
    }
    void leftoversOfEndedRuns()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const FolderEntries entries;
        QVERIFY(!entries.ended.isEmpty() && entries.running.id() > 0);
        entries.write(dir.path(), before);
        LeftoverClearing::clear(dir.path(), ExportRuns::RunQuestion());
        QCOMPARE(folderState(dir.path()), entries.named(after));
    }

    // Where the records cannot tell whether the work that a run with every new file
    // in place waited for committed (the database missing), that run's files stay
    // as they are and the folder is not clear; once they can, the old set is back.
    void aRunWhoseCommitCannotBeToldStays()
    {
        ExportFolder folder;
        const QString database = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        QVERIFY(QFile::rename(database, database + QStringLiteral(".away")));
        QTemporaryDir dir;
        const FolderEntries entries;
        const QStringList left{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=old T"),
                               QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=2002/05/10 14:30:00{placed Teamdt.csv}")};
        entries.write(dir.path(), left);
        const QStringList before = folderState(dir.path());
        QVERIFY(!LeftoverClearing::clear(dir.path(), ExportRuns::RunQuestion()).clear);
        QCOMPARE(folderState(dir.path()), before);
        QVERIFY(QFile::rename(database + QStringLiteral(".away"), database));
        QVERIFY(LeftoverClearing::clear(dir.path(), ExportRuns::RunQuestion()).clear);
        QCOMPARE(folderState(dir.path()), QStringList{QStringLiteral("Teamdt.csv=old T")});
    }

    // A run killed at any of its file steps (a crash, a power cut), and a clearing
    // of its leftovers killed at any of its own, leave after the next clearing the
    // whole earlier set or the whole new set, never an emptied or mixed one, also
    // where the folder held no earlier copy of a file of the set; the user's files
    // of a similar shape are never touched.
    void aKilledRunLeavesAWholeSet_data()
    {
        QTest::addColumn<QStringList>("earlier"); // the earlier set's files
        QTest::newRow("over a whole earlier set")
            << QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
        QTest::newRow("into an empty folder") << QStringList{};
        QTest::newRow("over a transfer set (no version file)")
            << QStringList{QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
        QTest::newRow("over a lone version file") << QStringList{QStringLiteral("KrnVerDat.txt")};
        QTest::newRow("over an athlete file of another letter case") << QStringList{QStringLiteral("KRNMERDT.CSV")};
    }
    void aKilledRunLeavesAWholeSet()
    {
        QFETCH(QStringList, earlier);
        const ExportFolder program; // the program folder whose list remembers the folder
        const QMap<QString, QByteArray> users{{QStringLiteral("notes.txt"), "mine"},
                                               {QStringLiteral(".notes.txt.old-") + Marks::ended() + QStringLiteral("-abcdef"), "earlier"},
                                               {QStringLiteral(".report.pdf.new-") + Marks::ended() + QStringLiteral("-abcdef"), "draft"}};
        QMap<QString, QByteArray> oldSet;
        for (const QString& name : earlier)
            oldSet.insert(name, "old " + name.toLatin1());
        QMap<QString, QByteArray> newSet;
        for (const char* name : {"KrnVerDat.txt", "Teamdt.csv", "Krnmerdt.csv"})
            newSet.insert(QString::fromLatin1(name), QByteArray("new ") + name);
        const auto write = [](const QString& dir, const QMap<QString, QByteArray>& files) {
            for (auto f = files.begin(); f != files.end(); ++f)
                writeBytes(QDir(dir).filePath(f.key()), f.value());
        };
        const auto whole = [&](const QString& dir, const QString& when) {
            LeftoverClearing::clear(dir, ExportRuns::RunQuestion());
            const QMap<QString, QByteArray> got = folderFiles(dir);
            QMap<QString, QByteArray> oldWanted = users, newWanted = users;
            oldWanted.insert(oldSet);
            newWanted.insert(newSet);
            QVERIFY2(got == oldWanted || got == newWanted,
                     qPrintable(when + QStringLiteral(": ") + QStringList(got.keys()).join(QLatin1Char(' ')) +
                                QStringLiteral(" / ") + QString::fromUtf8(got.value(QStringLiteral("Teamdt.csv")))));
        };
        // What a killed run left, its maker's mark and the random part of its
        // names set apart: runs killed at different steps often leave the same.
        const QRegularExpression madeBy(QStringLiteral("-%1-[A-Za-z0-9]{6}$").arg(Process::markPattern()));
        QSet<QString> clearedStates;
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 100);
            QTemporaryDir dir;
            write(dir.path(), users);
            write(dir.path(), oldSet);
            finished = runKilledAt(dir.path(), stop, false);
            const QMap<QString, QByteArray> left = folderFiles(dir.path());
            QStringList state;
            for (auto f = left.begin(); f != left.end(); ++f)
                state << QString(f.key()).replace(madeBy, QStringLiteral("-…")) + QLatin1Char('=') + QString::fromLatin1(f.value().toHex());
            state.sort();
            // The clearing stopped at each of its steps (as a kill stops it), then cleared again, once for
            // each state a run can leave.
            bool cleared = clearedStates.contains(state.join(QLatin1Char('/')));
            clearedStates.insert(state.join(QLatin1Char('/')));
            for (int clearStop = 1; !cleared; ++clearStop) {
                QVERIFY(clearStop < 100);
                QTemporaryDir again;
                copyFilesKeepingTimes(dir.path(), again.path());
                cleared = clearingStoppedAt(again.path(), clearStop);
                whole(again.path(), QStringLiteral("run killed at step %1, clearing at step %2").arg(stop).arg(clearStop));
                if (QTest::currentTestFailed())
                    return;
            }
            whole(dir.path(), QStringLiteral("run killed at step %1").arg(stop));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char** argv)
{
    // Before anything else: the killed runs are forked from a process this small.
    KilledRunForker::start();
    QApplication app(argc, argv);
    TestExportCrashes t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_export_crashes.moc"
