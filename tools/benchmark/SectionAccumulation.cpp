// TOKEI's accumulation by its button (section accumulation).
#include "BenchSections.h"

namespace BenchSections {

// TOKEI's accumulation screen (記録抽出処理) driven through its button: 実 行 once
// for each sex and course, each click timed until the screen is painted with its
// counts, its progress bar watched: the first run of a competition (every result
// row new) and a run repeated over the same competition (the usual update).
void accumulationSection(Context& c)
{
    const QString competition = QStringLiteral("2025001");
    const auto emptyTimes = [] {
        Db times(DbFile::Times);
        for (int t = 0; t < 4; ++t)
            times.execute(QStringLiteral("DELETE FROM TIMEMST%1").arg(t));
    };
    // What the four result tables hold after a side's run, value for value (the
    // row numbers, which follow the order of writing, left out): both sides must do
    // the same work.
    const auto results = [] {
        quint64 h = 0;
        for (int t = 0; t < 4; ++t)
            h = h * 31 + Plain::rowsDigest(Plain::timesFile(),
                                           QStringLiteral("SELECT 登録ＮＯ, 大会ＮＯ, 種目１, 記録１, 種目２, 記録２, 種目３, 記録３, "
                                                          "種目４, 記録４, 選手身長, 選手体重 FROM TIMEMST%1")
                                               .arg(t));
        return h;
    };
    FormKRNTIM2& form = Forms::load<FormKRNTIM2>();
    Forms::show(form);
    QCoreApplication::processEvents();
    const auto child = [&form](const char* name) {
        QWidget* w = form.findChild<QWidget*>(QString::fromUtf8(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name + " on the accumulation screen");
        return w;
    };
    auto* number = static_cast<QLineEdit*>(child("Text2"));
    auto* sexes = static_cast<QComboBox*>(child("Combo1"));
    auto* courses = static_cast<QComboBox*>(child("Combo2"));
    auto* events = static_cast<QComboBox*>(child("Combo3"));
    auto* run = static_cast<QPushButton*>(child("Command2"));
    auto* status = static_cast<QLabel*>(child("Label3"));
    std::vector<double> firstPaints;
    double gap = 0;
    quint64 systemWrote = 0, plainWrote = 0;
    const auto system = [&] {
        PaintWatch watch([&form](QWidget* w) { return w == &form; });
        const Sample s = BenchTable::measure([&] {
            for (int course = 0; course < 2; ++course)
                for (int sex = 0; sex < 2; ++sex) {
                    number->setText(competition);
                    sexes->setCurrentIndex(sex);
                    courses->setCurrentIndex(course);
                    events->setCurrentIndex(-1);
                    const int before = watch.paints();
                    run->click();
                    // Until the screen shows its counts.
                    QCoreApplication::processEvents();
                    if (watch.paints() == before) {
                        form.update();
                        QCoreApplication::processEvents();
                    }
                    if (!status->text().contains(QStringLiteral("終了しました")))
                        throw std::runtime_error("the accumulation did not run: " + status->text().toStdString());
                }
        });
        watch.end();
        firstPaints.push_back(watch.firstPaintMs());
        gap = std::max(gap, watch.longestGapMs());
        systemWrote = results();
        return s;
    };
    const auto plain = [&] {
        const Sample s = BenchTable::measure([&] {
            for (int course = 0; course < 2; ++course)
                for (int sex = 0; sex < 2; ++sex)
                    Plain::accumulate(competition, sex, course);
        });
        plainWrote = results();
        return s;
    };
    const auto sameWork = [&](const char* which) {
        if (systemWrote != plainWrote)
            throw std::runtime_error(std::string("the accumulation's ") + which +
                                     " run stored other result rows than its plain program");
    };
    // First run: every result row new. Repeated run: over the rows the same side
    // wrote in a run just before (not timed).
    const auto [firstRun, firstPlain] = c.table->inTurn(
        [&] {
            emptyTimes();
            return system();
        },
        [&] {
            emptyTimes();
            return plain();
        });
    sameWork("first");
    c.table->addRatio(QStringLiteral("accumulation by its button, 実 行 for both sexes and courses, each click until the "
                                     "screen is painted with its counts, first run"),
                      firstRun, firstPlain, 1.5,
                      QStringLiteral("plain: one SELECT per sex, prepared INSERTs, one commit each; the result rows compared "
                                     "value for value"));
    const auto [repeatedRun, repeatedPlain] = c.table->inTurn(
        [&] {
            emptyTimes();
            system();
            return system();
        },
        [&] {
            emptyTimes();
            plain();
            return plain();
        });
    sameWork("repeated");
    c.table->addRatio(QStringLiteral("accumulation by its button, repeated run"), repeatedRun, repeatedPlain, 1.5,
                      QStringLiteral("plain: stored rows read, changed rows updated, one commit each"));
    std::sort(firstPaints.begin(), firstPaints.end());
    c.table->addGoal(QStringLiteral("accumulation: the screen first painted after 実 行, from the click"),
                     Sample{firstPaints[firstPaints.size() / 2], -1}, QStringLiteral("< 0.5 s where the work takes longer"),
                     firstRun.ms / 4 < 500 || (firstPaints[firstPaints.size() / 2] >= 0 && firstPaints[firstPaints.size() / 2] < 500),
                     QStringLiteral("first paint"));
    c.table->addLimit(QStringLiteral("accumulation: the longest the screen went without a paint"), gap, 500,
                      QStringLiteral("< 0.5 s"));
    c.table->addLimit(QStringLiteral("accumulation per 10,000 athletes, one sex and course, first run, by its button"),
                      firstRun.ms / 4 / c.n * 10000 * 2, 1000, QStringLiteral("< 1 s"));
    Forms::unload(form);
}

} // namespace BenchSections
