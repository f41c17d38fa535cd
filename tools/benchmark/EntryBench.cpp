#include "EntryBench.h"

#include "FormEntry2.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <stdexcept>

namespace EntryBench {

double open(const QString& teamNo, int& listed)
{
    state().CurrentTeamNo = teamNo;
    QElapsedTimer t;
    t.start();
    if (!Navigation::open(ScreenId::Entry))
        throw std::runtime_error("the competition-entry screen did not open");
    FormEntry2* f = Forms::find<FormEntry2>();
    if (!f)
        throw std::runtime_error("the competition-entry screen is not loaded");
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    listed = f->List1->model()->rowCount();
    const QStringList problems = MsgBox::scriptProblems();
    if (!problems.isEmpty())
        throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
    Forms::unload(*f);
    QCoreApplication::processEvents();
    return ms;
}

} // namespace EntryBench
