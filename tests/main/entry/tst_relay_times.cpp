// The relay time as typed in the relay grid: normalised or refused, then checked
// against the limit of the team's row, as the grid does when a time cell changes.
#include "RelayTimes.h"

#include <QtTest>

// Each row of typedTime_data runs once through typedTime. The limit columns are read only when the
// typed time is accepted and not blank, so rows that are refused or blank carry placeholder values
// there.
class TestRelayTimes : public QObject {
    Q_OBJECT
private slots:
    // Each newRow must stream its values in the same order and types as the addColumn calls below,
    // because QFETCH reads them by name and type.
    void typedTime_data()
    {
        QTest::addColumn<QString>("typed");
        // This is the expected return of NormalizeRelayTime. True means the time was refused and
        // the text is emptied.
        QTest::addColumn<bool>("refused");
        // This is the expected text after normalising. It is eight characters wide with the time
        // right-aligned: for example "45.8" becomes "   45.80", three blanks and then two
        // decimals.
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("distance");
        // tooFast and limit are the expected refused flag and limit text from CheckRelayLimitTime.
        // The limit is empty when no limit applies to the row.
        QTest::addColumn<bool>("tooFast");
        QTest::addColumn<QString>("limit");

        const QString men = QStringLiteral("男子"), women = QStringLiteral("女子"), mixed = QStringLiteral("混合");
        const QString free = QStringLiteral("フリー"), medley = QStringLiteral("メドレー");
        // noSex is a full-width blank and noKind is three ASCII blanks, so both stand for blank
        // grid cells. The rows below expect them to be handled as women and as medley.
        const QString noSex = QStringLiteral("　"), noKind = QStringLiteral("   ");
        // The rows use "1" as long course and "2" as short course.
        const QString L = QStringLiteral("1"), S = QStringLiteral("2");

        // The forms of a typed time (no distance: no limit applies).
        QTest::newRow("seconds, one decimal") << "45.8" << false << "   45.80" << men << L << free << "" << false << "";
        // With no colon, the digits before the point are split into minutes and then two seconds
        // digits, so 1 and 05 give " 1:05.30".
        QTest::newRow("minute typed without colon") << "105.3" << false << " 1:05.30" << men << L << free << "" << false << "";
        QTest::newRow("minute typed with colon") << "1:05.3" << false << " 1:05.30" << men << L << free << "" << false << "";
        // Two minute digits fill all eight characters, so there is no leading blank.
        QTest::newRow("two-digit minutes") << "1234.5" << false << "12:34.50" << men << L << free << "" << false << "";
        QTest::newRow("under ten seconds") << "5.85" << false << "    5.85" << men << L << free << "" << false << "";
        QTest::newRow("point last") << "45." << false << "   45.00" << men << L << free << "" << false << "";
        QTest::newRow("one digit, point last") << "1." << false << "    1.00" << men << L << free << "" << false << "";
        QTest::newRow("ten minutes") << "10:00.00" << false << "10:00.00" << men << L << free << "" << false << "";
        // A blank cell comes back unchanged and is not refused. typedTime then stops before the
        // limit check.
        QTest::newRow("blank stays as typed") << "   " << false << "   " << men << L << free << "" << false << "";
        QTest::newRow("empty stays empty") << "" << false << "" << men << L << free << "" << false << "";

        // Refused: the time is emptied.
        QTest::newRow("no point") << "4585" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("three decimals") << "45.855" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("point first") << ".85" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("point at seven") << "123456.00" << true << "" << men << L << free << "" << false << "";
        // "65.00" is refused and not read as 1:05.00, because seconds of 60 or more are never
        // carried into minutes.
        QTest::newRow("seconds 65") << "65.00" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("seconds 60 after a minute") << "1:60.00" << true << "" << men << L << free << "" << false << "";

        // Only digits (and one colon) go through: anything else would reach the organiser's file.
        QTest::newRow("letter before the point") << "4A.85" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("letter after the point") << "45.8x" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("blank inside") << "4 5.85" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("full-width digits") << "４５.８５" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("two points") << "1.05.3" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("minus sign") << "-45.85" << true << "" << men << L << free << "" << false << "";
        // After a typed colon exactly two seconds digits (1:5.30 is refused, not read as 15.30 seconds).
        QTest::newRow("one seconds digit after colon") << "1:5.30" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("three digits after colon") << "1:055.30" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("two colons") << "1:2:34.00" << true << "" << men << L << free << "" << false << "";
        QTest::newRow("colon after the point") << "45.8:5" << true << "" << men << L << free << "" << false << "";
        // The text is trimmed before its characters are counted.
        QTest::newRow("trailing blank after two decimals") << "45.85 " << false << "   45.85" << men << L << free << "" << false << "";
        QTest::newRow("blanks around") << "  1:05.3  " << false << " 1:05.30" << men << L << free << "" << false << "";

        // The limit of the row: sex, course, kind, distance.
        QTest::newRow("men long free 200 faster") << "44.00" << false << "   44.00" << men << L << free << "200" << true << "   45.85";
        QTest::newRow("men long free 200 equal") << "45.85" << false << "   45.85" << men << L << free << "200" << false << "   45.85";
        QTest::newRow("men long free 200 slower") << "59.99" << false << "   59.99" << men << L << free << "200" << false << "   45.85";
        // A minutes time that is slower than a seconds limit passes.
        QTest::newRow("men long free 200 minutes") << "1:00.00" << false << " 1:00.00" << men << L << free << "200" << false << "   45.85";
        QTest::newRow("men long free 100") << "19.99" << false << "   19.99" << men << L << free << "100" << true << "   20.00";
        QTest::newRow("men long medley 400") << "1:49.43" << false << " 1:49.43" << men << L << medley << "400" << true << " 1:49.44";
        QTest::newRow("men short free 800") << "2:59.99" << false << " 2:59.99" << men << S << free << "800" << true << " 3:00.00";
        QTest::newRow("men short medley 200") << "48.92" << false << "   48.92" << men << S << medley << "200" << false << "   48.92";
        QTest::newRow("women long free 1500") << "7:59.99" << false << " 7:59.99" << women << L << free << "1500" << true << " 8:00.00";
        QTest::newRow("women long medley 400") << "2:02.08" << false << " 2:02.08" << women << L << medley << "400" << false << " 2:02.08";
        QTest::newRow("women short free 400") << "1:49.99" << false << " 1:49.99" << women << S << free << "400" << true << " 1:50.00";
        QTest::newRow("women short medley 1500") << "6:19.99" << false << " 6:19.99" << women << S << medley << "1500" << true << " 6:20.00";
        // An empty course gives the same limit as "2" (short course) in the row above.
        QTest::newRow("course neither 1 nor 2 is short") << "6:19.99" << false << " 6:19.99" << women << "" << medley << "1500" << true << " 6:20.00";
        // Mixed and a full-width blank sex both give the women's 200 free limit "   52.18".
        QTest::newRow("mixed as women") << "52.17" << false << "   52.17" << mixed << L << free << "200" << true << "   52.18";
        QTest::newRow("blank sex as women") << "52.17" << false << "   52.17" << noSex << L << free << "200" << true << "   52.18";
        QTest::newRow("blank kind as medley") << "51.79" << false << "   51.79" << men << L << noKind << "200" << true << "   51.80";
        // A blank distance, or one the check does not know such as 250, gives refused false and an
        // empty limit.
        QTest::newRow("blank distance: no limit") << "1.00" << false << "    1.00" << men << L << free << "   " << false << "";
        QTest::newRow("other distance: no limit") << "1.00" << false << "    1.00" << men << L << free << "250" << false << "";
        // "9.87" normalises to a single-digit seconds form that must still count as faster than
        // the 20.00 limit.
        QTest::newRow("one-digit seconds below every limit") << "9.87" << false << "    9.87" << men << L << free << "100" << true << "   20.00";

        // A leading zero of the minutes is read as the number it is, not above every limit.
        QTest::newRow("leading zero minutes, colon") << "01:30.00" << false << " 1:30.00" << men << L << free << "400" << true << " 1:41.00";
        QTest::newRow("leading zero minutes, no colon") << "0130.00" << false << " 1:30.00" << men << L << free << "400" << true << " 1:41.00";
        // Zero minutes are dropped from the output, so "0:40.00" becomes "   40.00" and is
        // compared against 45.85 seconds.
        QTest::newRow("zero minutes") << "0:40.00" << false << "   40.00" << men << L << free << "200" << true << "   45.85";
        QTest::newRow("double zero minutes") << "00:45.85" << false << "   45.85" << men << L << free << "200" << false << "   45.85";
        // Zero minutes followed by seconds under ten give "    9.50", the same form as a bare
        // single-digit seconds time.
        QTest::newRow("zero minutes, seconds under ten") << "0:09.50" << false << "    9.50" << men << L << free << "100" << true << "   20.00";
    }

    // The test normalises a copy of the typed text, checks both the return value and the new text,
    // and then runs the limit check only on a time that the grid would keep.
    void typedTime()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, normalised);
        // NormalizeRelayTime rewrites its argument in place, so the test works on a copy and
        // compares that copy against the expected text.
        QString time = typed;
        QCOMPARE(NormalizeRelayTime(time), refused);
        QCOMPARE(time, normalised);
        // This mirrors the grid, so the limit columns of refused and blank rows are never fetched.
        if (refused || time.trimmed().isEmpty())
            return;   // the grid checks only an accepted, non-empty time

        QFETCH(QString, sex);
        QFETCH(QString, course);
        QFETCH(QString, kind);
        QFETCH(QString, distance);
        QFETCH(bool, tooFast);
        QFETCH(QString, limit);
        // The normalised text is passed, not the typed one. The argument order is kind, sex,
        // course, distance, which differs from the column order.
        const RelayLimitCheck check = CheckRelayLimitTime(time, kind, sex, course, distance);
        QCOMPARE(check.refused, tooFast);
        QCOMPARE(check.limit, limit);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application object. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRelayTimes)
#include "tst_relay_times.moc"
