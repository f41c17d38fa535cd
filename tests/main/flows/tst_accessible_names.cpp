// Every input, button, value box and progress bar of every screen of the three
// programs has a name a screen reader can say, the name of what it holds as a
// sighted user reads it from the screen, and Tab reaches every control: walked
// over the accessibility interface, as a screen reader walks it, every tab page
// and both pages of the registration screen included.
#include "TestSupport.h"

#include "AccessibleNames.h"
#include "DataHdlFrm.h"
#include "Form初画面.h"
#include "FormEntry3.h"
#include "HelpWindows.h"
#include "InfoDialogs.h"
#include "FormDSelect.h"
#include "FormEntry2.h"
#include "FormEntry4.h"
#include "Grid.h"
#include "ReaderView.h"
#include "Text.h"
#include "FormExt01.h"
#include "FormJOB02.h"
#include "FormKIHON.h"
#include "FormKRNTIM1.h"
#include "FormKRNTIM2.h"
#include "FormKRNTIM3.h"
#include "FormKRNTIM4.h"
#include "FormMAIN1.h"
#include "FormPRINT.h"
#include "FormPSLST.h"
#include "FormRENRK.h"
#include "FormSYUBT.h"
#include "FormSortSelect.h"
#include "FormTIME.h"
#include "FormTIMFIRST.h"
#include "FormTIMHELP.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "MainForm.h"
#include "MsgBox.h"
#include "State.h"
#include "ScreenProbe.h"
#include "UCTIMEORG1.h"
#include "formSprint.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <algorithm>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

namespace {

const QString kTeam = QStringLiteral("13001");

// The roles of the controls a user types into, chooses in or ticks.
bool isInputRole(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        return true;
    default:
        return false;
    }
}

// Where a control stands in its screen, for the report: its names up to the screen.
QString pathOf(const QObject* o)
{
    QStringList names;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    return names.join(QLatin1Char('/'));
}

// A page of the screen shown in turn with others in one place: a tab page, or
// one of two tab controls standing on the same spot (the registration screen's
// organisation and athlete pages).
bool isPage(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow())
        return false;
    if (qobject_cast<const QStackedWidget*>(parent))
        return true;
    if (!qobject_cast<const QTabWidget*>(w))
        return false;
    for (const QTabWidget* other : parent->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
        if (other != w && other->geometry() == w->geometry())
            return true;
    return false;
}

struct Seen {
    QString path;
    QString name;
    bool input;   // an input, not a button
    bool frame;   // a frame with a caption, said as the user enters it
    const QObject* object;
    // The pages it stands on: (the place, the page shown there).
    QList<QPair<const QWidget*, const QWidget*>> pages;
};

// Two controls a user can meet together: on no place do they stand on two
// different pages.
bool together(const Seen& a, const Seen& b)
{
    for (const auto& p : a.pages)
        for (const auto& q : b.pages)
            if (p.first == q.first && p.second != q.second)
                return false;
    return true;
}

// A control within a frame whose caption is the control's own (a box alone in its
// frame), or the edit line of a drop-down list: the two are one.
bool oneControl(const Seen& a, const Seen& b)
{
    const auto within = [](const Seen& outer, const Seen& inner) {
        const auto* frame = qobject_cast<const QWidget*>(outer.object);
        const auto* control = qobject_cast<const QWidget*>(inner.object);
        if (!frame || !control)
            return false;
        if (qobject_cast<const QComboBox*>(frame) && frame->isAncestorOf(control))
            return true;
        const QRect at(control->mapTo(control->window(), QPoint()), control->size());
        return outer.frame && !inner.frame &&
               QRect(frame->mapTo(frame->window(), QPoint()), frame->size()).contains(at);
    };
    return within(a, b) || within(b, a);
}

// The inputs and buttons under `a` with their names. A list's rows are parts of
// the input, named through it; the edit line of a drop-down list one types into
// takes the focus and needs a name of its own (the list's); a control the program
// hides (not a page shown in turn with others) is not there for the user.
void collect(QAccessibleInterface* a, QList<QPair<const QWidget*, const QWidget*>> pages, QList<Seen>& out)
{
    if (!a)
        return;
    if (const auto* w = qobject_cast<const QWidget*>(a->object())) {
        // The tab bar's own scroll buttons, shown only when its tabs do not fit.
        if (qobject_cast<const QTabBar*>(w->parentWidget()))
            return;
        if (isPage(w))
            pages.append({w->parentWidget(), w});
        else if (w->isHidden() && !w->isWindow())
            return;
    }
    const QAccessible::Role role = a->role();
    // A drop-down list is said by its caption (what it is labelled by), its name
    // being the item chosen.
    const QString name =
        (role == QAccessible::ComboBox ? readerview::captionOf(a) : a->text(QAccessible::Name)).trimmed();
    // A box that shows a value is said by its caption, never by the value alone.
    if (const auto* box = dynamic_cast<const DisplayBox*>(a->object())) {
        out.append({pathOf(box), box->accessibleName().trimmed(), false, false, box, pages});
        return;
    }
    // A frame with a caption is said as the user enters it: its controls follow.
    if (role == QAccessible::Grouping && !name.isEmpty())
        out.append({pathOf(a->object()), name, false, true, a->object(), pages});
    if (role == QAccessible::Button || role == QAccessible::ProgressBar) {
        out.append({pathOf(a->object()), name, false, false, a->object(), pages});
        return;
    }
    if (isInputRole(role)) {
        out.append({pathOf(a->object()), name, true, false, a->object(), pages});
        if (role == QAccessible::ComboBox) {
            for (int i = 0; i < a->childCount(); ++i)
                if (QAccessibleInterface* line = a->child(i); line && line->role() == QAccessible::EditableText)
                    out.append({pathOf(a->object()) + QStringLiteral(">edit line"), line->text(QAccessible::Name).trimmed(),
                                false, false, line->object(), pages});
            return;
        }
        if (role != QAccessible::EditableText)
            return;
    }
    for (int i = 0; i < a->childCount(); ++i)
        collect(a->child(i), pages, out);
}

// A name of symbols alone ("◀", "|<", "…"): a listener cannot tell what it does.
bool symbolsOnly(const QString& name)
{
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A name as a listener hears it: blanks of either width are not heard.
QString spoken(QString name)
{
    name.removeIf([](QChar c) { return c.isSpace(); });
    return name;
}

// What is wrong with the names of the screen's controls: an input, a button, a
// value box or a progress bar without a name or named by symbols alone, two
// controls or frames a user meets together under one name, a value shown in a
// plain label.
QStringList faultsOf(QWidget& screen)
{
    QList<Seen> seen;
    collect(QAccessible::queryAccessibleInterface(&screen), {}, seen);
    QStringList faults;
    for (int i = 0; i < seen.size(); ++i) {
        if (seen[i].name.isEmpty()) {
            faults << QStringLiteral("unnamed ") + seen[i].path;
            continue;
        }
        if (symbolsOnly(seen[i].name)) {
            faults << QStringLiteral("%1 named by symbols alone \"%2\"").arg(seen[i].path, seen[i].name);
            continue;
        }
        for (int j = i + 1; j < seen.size(); ++j)
            if (spoken(seen[i].name) == spoken(seen[j].name) && together(seen[i], seen[j]) &&
                !oneControl(seen[i], seen[j]))
                faults << QStringLiteral("%1 and %2 both \"%3\"").arg(seen[i].path, seen[j].path, seen[i].name);
    }
    // A list or table is named apart from the tab of its page: a reader says the
    // tab as the page is entered, then the table by its own name.
    for (const QAbstractItemView* view : screen.findChildren<QAbstractItemView*>()) {
        const QString name = QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView*>(view))->text(QAccessible::Name);
        for (const QWidget* w = view; w && !w->isWindow(); w = w->parentWidget())
            if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
                if (auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget()))
                    if (const int at = tabs->indexOf(const_cast<QWidget*>(w)); at >= 0 && !name.isEmpty() &&
                        spoken(tabs->tabText(at).remove(QLatin1Char('&'))) == spoken(name))
                        faults << QStringLiteral("%1 named as its tab \"%2\"").arg(pathOf(view), name);
    }
    // A sunken box that shows a value is a display box; a sunken caption is the
    // heading of the control it names.
    QSet<QString> names;
    for (const Seen& s : seen)
        names.insert(s.name);
    for (const QLabel* l : screen.findChildren<QLabel*>())
        if (l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken && !dynamic_cast<const DisplayBox*>(l) &&
            !l->text().isEmpty() && !names.contains(l->text().simplified()))
            faults << QStringLiteral("%1 shows a value as a plain label").arg(pathOf(l));
    return faults;
}

// Brings `tabs` to the front: the pages holding it chosen, a tab control shown in
// turn with another shown in its place. Returns what it hid.
QList<QWidget*> bringForward(QTabWidget* tabs)
{
    QList<QWidget*> hidden;
    for (QWidget* w = tabs; w && !w->isWindow(); w = w->parentWidget()) {
        auto* tab = qobject_cast<QTabWidget*>(w);
        if (tab && isPage(tab) && tab->isHidden()) {
            for (QTabWidget* other : tab->parentWidget()->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
                if (other != tab && other->isVisible()) {
                    other->hide();
                    hidden << other;
                }
            tab->show();
        }
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* outer = qobject_cast<QTabWidget*>(stack->parentWidget()))
                outer->setCurrentWidget(w);
    }
    QCoreApplication::processEvents();
    return hidden;
}

// Pictures of the screen with each page of each tab control in front, for a
// reader who checks the names against what the screen shows (KAIRON_GRAB_DIR).
void grabPages(QWidget& screen, const QString& name)
{
    if (qEnvironmentVariable("KAIRON_GRAB_DIR").isEmpty())
        return;
    Forms::show(screen);
    grabScreen(screen, name);
    for (QTabWidget* tabs : screen.findChildren<QTabWidget*>()) {
        const QList<QWidget*> hidden = bringForward(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            grabScreen(screen, QStringLiteral("%1-%2-%3").arg(name, tabs->objectName()).arg(i));
        }
        for (QWidget* w : hidden)
            w->show();
    }
}

// A part of another control (a drop-down list's or spin box's line, a list's
// viewport or cell editor): reached through that control.
bool isPart(const QWidget* w, const QWidget* screen)
{
    for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// The controls of the screen a user can put the focus on with the keyboard as
// the screen stands now.
QList<QWidget*> tabStops(QWidget& screen)
{
    QList<QWidget*> stops;
    for (QWidget* w : screen.findChildren<QWidget*>())
        if (w->window() == &screen && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !isPart(w, &screen))
            stops << w;
    return stops;
}

// Whether the focus on `focused` is on `stop`: the stop itself, its focus proxy
// or a control inside it; for an option button, any option of its group, which
// Tab enters as one (the arrow keys move among them).
bool isOn(const QWidget* focused, const QWidget* stop)
{
    if (!focused)
        return false;
    if (const auto* option = qobject_cast<const QRadioButton*>(stop);
        option && option->autoExclusive() && qobject_cast<const QRadioButton*>(focused) &&
        focused->parentWidget() == stop->parentWidget())
        return true;
    return focused == stop || focused == stop->focusProxy() || stop->isAncestorOf(focused);
}

// The controls Tab does not reach, pressed from the first control of the screen
// round to it again (Ctrl+Tab where a control keeps Tab for itself, as a
// multi-line box does).
QStringList missedByTab(QWidget& screen, const QString& where)
{
    const QList<QWidget*> stops = tabStops(screen);
    if (stops.isEmpty())
        return {};
    QWidget* first = nullptr;
    for (QWidget* w = screen.nextInFocusChain(); w != &screen && !first; w = w->nextInFocusChain())
        if (stops.contains(w))
            first = w;
    if (!first)
        first = stops.first();
    first->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QList<const QWidget*> reached;
    for (int press = 0; press < 2 * stops.size() + 4; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != &screen)
            return {where + QStringLiteral(": the focus left the window")};
        reached << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() == focused) {
            QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
    }
    QStringList missed;
    for (const QWidget* stop : stops)
        if (std::none_of(reached.begin(), reached.end(), [stop](const QWidget* f) { return isOn(f, stop); }))
            missed << QStringLiteral("%1: Tab never reaches %2").arg(where, pathOf(stop));
    return missed;
}

template <class T>
QWidget& loaded()
{
    return Forms::load<T>();
}

using Load = QWidget& (*)();
struct Screen {
    const char* name;
    Load load;
};
const Screen kScreens[] = {
    {"Form初画面", loaded<Form初画面>},       {"FormTIME", loaded<FormTIME>},
    {"FormJOB02", loaded<FormJOB02>},         {"FormPSLST", loaded<FormPSLST>},
    {"FormMAIN1", loaded<FormMAIN1>},         {"FormKIHON", loaded<FormKIHON>},
    {"FormSYUBT", loaded<FormSYUBT>},         {"FormRENRK", loaded<FormRENRK>},
    {"FormHELP1", loaded<FormHELP1>},         {"FormHELP3", loaded<FormHELP3>},
    {"FormHELP4", loaded<FormHELP4>},         {"FormHELP5", loaded<FormHELP5>},
    {"FormIHELP", loaded<FormIHELP>},         {"FormSYUFK", loaded<FormSYUFK>},
    {"FormEntry2", loaded<FormEntry2>},       {"FormEntry3", loaded<FormEntry3>},
    {"FormEntry4", loaded<FormEntry4>},       {"FormExt01", loaded<FormExt01>},
    {"FormHELP2", loaded<FormHELP2>},         {"FormHELP6", loaded<FormHELP6>},
    {"FormPRINT", loaded<FormPRINT>},         {"FormSortSelect", loaded<FormSortSelect>},
    {"formSprint", loaded<formSprint>},       {"FormTMENU", loaded<FormTMENU>},
    {"FormDSelect", loaded<FormDSelect>},     {"FormTIMFIRST", loaded<FormTIMFIRST>},
    {"FormKRNTIM1", loaded<FormKRNTIM1>},     {"FormKRNTIM2", loaded<FormKRNTIM2>},
    {"FormKRNTIM3", loaded<FormKRNTIM3>},     {"FormKRNTIM4", loaded<FormKRNTIM4>},
    {"FormTIMHELP1", loaded<FormTIMHELP1>},   {"FormTIMHELP2", loaded<FormTIMHELP2>},
    {"FormTIMHELP3", loaded<FormTIMHELP3>},   {"FormTIMHELP4", loaded<FormTIMHELP4>},
    {"MainForm", loaded<MainForm>},           {"DataHdlFrm", loaded<DataHdlFrm>},
};

// The organisation every screen is loaded for.
void oneTeam()
{
    addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), kTeam},
                                            {QStringLiteral("種別"), QStringLiteral("1 1   ")},
                                            {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                                            {QStringLiteral("機密保護"), QStringLiteral("QRTP")},
                                            {QStringLiteral("使用日付"), QStringLiteral("2019/04/09")}});
    state().CurrentTeamNo = kTeam;
}

// The screen of that name, loaded.
QWidget& loadScreen(const QString& screen)
{
    if (screen == QStringLiteral("Form初画面"))
        return Forms::load<Form初画面>();
    if (screen == QStringLiteral("FormMAIN1"))
        return Forms::load<FormMAIN1>();
    if (screen == QStringLiteral("FormTMENU"))
        return Forms::load<FormTMENU>();
    if (screen == QStringLiteral("FormKRNTIM2"))
        return Forms::load<FormKRNTIM2>();
    if (screen == QStringLiteral("FormKRNTIM3"))
        return Forms::load<FormKRNTIM3>();
    if (screen == QStringLiteral("FormKRNTIM4"))
        return Forms::load<FormKRNTIM4>();
    if (screen == QStringLiteral("FormKRNTIM1"))
        return Forms::load<FormKRNTIM1>();
    qFatal("no screen %s", qPrintable(screen));
}

// The control a path names inside `screen`: object names from the screen down,
// separated by "/", and after a ">" the box inside a control of the kit (">…":
// its button).
QWidget* controlAt(QWidget& screen, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('>'));
    QWidget* w = &screen;
    for (const QString& name : parts[0].split(QLatin1Char('/')))
        if (w)
            w = w->findChild<QWidget*>(name);
    if (w && parts.size() > 1)
        w = parts[1] == QStringLiteral("…") ? static_cast<QWidget*>(w->findChild<QAbstractButton*>())
                                             : static_cast<QWidget*>(w->findChild<QLineEdit*>());
    return w;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    // The screens' own boxes (an organisation without athletes...) are answered
    // and left aside: this test looks at the controls alone.
    void init() { MsgBox::scriptBegin(); }
    void cleanup()
    {
        Forms::unloadAll();
        MsgBox::scriptEnd();
    }

    void everyInputNamedOnce_data()
    {
        QTest::addColumn<int>("screen");
        for (int i = 0; i < int(std::size(kScreens)); ++i)
            QTest::newRow(kScreens[i].name) << i;
    }
    void everyInputNamedOnce()
    {
        QFETCH(int, screen);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        QWidget& shown = kScreens[screen].load();
        const QStringList faults = faultsOf(shown);
        grabPages(shown, QString::fromUtf8(kScreens[screen].name));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The opening screen's coloured panel behind its launch buttons is no box to
    // type into for a reader: the boxes met are the password and the clock.
    void openingScreenPanelIsNoBox()
    {
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        QWidget& shown = loadScreen(QStringLiteral("Form初画面"));
        QStringList boxes;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            if (!a)
                return;
            if (a->role() == QAccessible::EditableText)
                boxes << a->object()->objectName() + (a->state().disabled ? QStringLiteral(" (disabled)") : QString());
            for (int i = 0; i < a->childCount(); ++i)
                walk(a->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(&shown));
        boxes.sort();
        QCOMPARE(boxes, (QStringList{QStringLiteral("Text2"), QStringLiteral("Text9")}));
    }

    // Every drop-down list of every screen tells a reader its caption (what it is
    // labelled by) and, as its name, the item chosen, a new choice as it is made.
    void everyDropDownTellsItsChoice_data() { everyInputNamedOnce_data(); }
    void everyDropDownTellsItsChoice()
    {
        QFETCH(int, screen);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 8; ++i)
            MsgBox::expectAny();
        QWidget& shown = kScreens[screen].load();
        QStringList faults;
        for (QComboBox* list : shown.findChildren<QComboBox*>()) {
            if (list->count() == 0 || !list->isEnabled())
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
            const QString caption = readerview::captionOf(a);
            if (caption.trimmed().isEmpty())
                faults << pathOf(list) + QStringLiteral(": no caption");
            const int other = list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1;
            list->setCurrentIndex(other);
            const QString item = Text::inSight(list->lineEdit() ? list->lineEdit()->text() : list->currentText());
            if (!item.isEmpty() && readerview::nameOf(a) != item)
                faults << QStringLiteral("%1: named \"%2\", chosen \"%3\"").arg(pathOf(list), readerview::nameOf(a), item);
            if (readerview::captionOf(a) != caption)
                faults << pathOf(list) + QStringLiteral(": caption changed with the choice");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Tab goes round every control of every screen, each page of its tab
    // controls in front in turn.
    void tabReachesEveryControl_data() { everyInputNamedOnce_data(); }
    void tabReachesEveryControl()
    {
        QFETCH(int, screen);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        QWidget& shown = kScreens[screen].load();
        Forms::show(shown);
        shown.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        const QString name = QString::fromUtf8(kScreens[screen].name);
        QStringList faults = missedByTab(shown, name);
        for (QTabWidget* tabs : shown.findChildren<QTabWidget*>()) {
            const QList<QWidget*> hidden = bringForward(tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                faults << missedByTab(shown, QStringLiteral("%1 %2 %3").arg(name, tabs->objectName(), tabs->tabText(i)));
            }
            for (QWidget* w : hidden)
                w->show();
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The name is what a sighted user reads for the box: its caption or frame,
    // with the part where one caption serves several boxes.
    void namesAreWhatTheScreenShows_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* screen, const char* control, const char* name) {
            QTest::addRow("%s %s", screen, control)
                << QString::fromUtf8(screen) << QString::fromUtf8(control) << QString::fromUtf8(name);
        };
        // The opening screen.
        row("Form初画面", "Text9", "パスワード");
        row("Form初画面", "Text2", "日/時");
        // The registration screen: the organisation page's two tabs, the header, the
        // athlete page's four tabs.
        row("FormMAIN1", "団体番号", "団 体 番 号");
        row("FormMAIN1", "種別", "団体種別");
        row("FormMAIN1", "団体名称", "登録団体名称");
        row("FormMAIN1", "代表者名", "代 表 者");
        row("FormMAIN1", "代表TEL", "代表者 電話番号");
        row("FormMAIN1", "代表郵便>", "団体所在地 〒");
        row("FormMAIN1", "所在地1", "団体所在地 1行目");
        row("FormMAIN1", "所在地2", "団体所在地 2行目");
        row("FormMAIN1", "広報TEL", "広報者 電話番号");
        row("FormMAIN1", "広報郵便>", "広報者住所 〒");
        row("FormMAIN1", "広報住所1", "広報者住所 1行目");
        row("FormMAIN1", "広報住所2", "広報者住所 2行目");
        row("FormMAIN1", "Check7(0)", "団体種目 競泳");
        row("FormMAIN1", "Check7(5)", "団体種目 OWS");
        row("FormMAIN1", "txtSbtName", "連 絡 者 名");
        row("FormMAIN1", "ucSbtZip>", "住所 〒");
        row("FormMAIN1", "txtSbtAdress1", "住所 1行目");
        row("FormMAIN1", "txtSbtAdress2", "住所 2行目");
        row("FormMAIN1", "txtSbtTel", "電話番号");
        row("FormMAIN1", "FM1TRNO", "登録番号");
        row("FormMAIN1", "Text11", "旧番号");
        row("FormMAIN1", "氏名漢字1", "漢字氏名 姓");
        row("FormMAIN1", "氏名漢字2", "漢字氏名 名");
        row("FormMAIN1", "氏名カナ1", "カナ氏名 姓");
        row("FormMAIN1", "氏名カナ2", "カナ氏名 名");
        row("FormMAIN1", "FM1YYYY", "生年月日 年");
        row("FormMAIN1", "FM1MMMM", "生年月日 月");
        row("FormMAIN1", "FM1DDDD", "生年月日 日");
        row("FormMAIN1", "Combo4", "学 種");
        row("FormMAIN1", "Label12", "学年");
        row("FormMAIN1", "Text6", "他 団 体");
        row("FormMAIN1", "Text3", "Password入力");
        row("FormMAIN1", "xZip2>", "勤務先住所 〒");
        row("FormMAIN1", "Text7", "勤務先住所 1行目");
        row("FormMAIN1", "Text8", "勤務先住所 2行目");
        row("FormMAIN1", "xTel2", "勤務先 電話番号");
        row("FormMAIN1", "xZip3>", "自宅住所 〒");
        row("FormMAIN1", "Text9", "自宅住所 1行目");
        row("FormMAIN1", "Text10", "自宅住所 2行目");
        row("FormMAIN1", "xTel3", "自宅 電話番号");
        row("FormMAIN1", "UCTIMEORG1(0)>", "エントリータイム 25m");
        row("FormMAIN1", "UCTIMEORG1(9)>", "長水路タイム 100m");
        row("FormMAIN1", "UCTIMEORG1(20)>", "短水路タイム 1500m");
        row("FormMAIN1", "Text2", "E-Mailアドレス");
        row("FormMAIN1", "Text4", "携帯電話番号");
        row("FormMAIN1", "Text5", "身長");
        row("FormMAIN1", "Text13", "体重");
        row("FormMAIN1", "Combo3", "足ｻｲｽﾞ");
        // TOKEI's look-up and add screen.
        row("FormKRNTIM1", "Text1", "登録番号");
        row("FormKRNTIM1", "Combo1(4)", "抽出種目");
        row("FormKRNTIM1", "Combo2", "長・短水路");
        row("FormKRNTIM1", "Text2", "大会番号");
        row("FormKRNTIM1", "Combo1(0)", "種目-１");
        row("FormKRNTIM1", "MaskEdBox1(1)", "記録-２");
        row("FormKRNTIM1", "Text3", "身 長");
        row("FormKRNTIM1", "Text4", "体 重");
        row("FormKRNTIM1", "List1", "対象記録");
        // Buttons of symbols, named for what they do; the edit line of the
        // submission page's drop-down list.
        row("FormMAIN1", "btnRe", "前の競技者");
        row("FormMAIN1", "btnNext", "次の競技者");
        row("FormTMENU", "cmdAdd", "選んだ選手を提出へ");
        row("FormTMENU", "btnAll", "全員を提出へ");
        row("FormTMENU", "cmdRe", "選んだ選手を一覧へ");
        row("FormTMENU", "btnReAll", "全員を一覧へ");
        row("FormTMENU", "cmbTouroku>", "条件");
        row("FormTMENU", "Drive1>…", "参照");
        row("FormTMENU", "Drive8>…", "参照");
        row("FormKRNTIM3", "Data1/First", "最初のレコード");
        row("FormKRNTIM3", "Data1/Previous", "前のレコード");
        row("FormKRNTIM3", "Data1/Next", "次のレコード");
        row("FormKRNTIM3", "Data1/Last", "最後のレコード");
        row("FormKRNTIM4", "Data1(0)/Last", "最後のレコード");
        // The progress bars, each said by its work.
        row("FormKRNTIM2", "ProgressBar1", "記録累積処理の進行状況");
        row("FormTMENU", "ProgressBar6", "学年一括更新の進行状況");
        row("FormTMENU", "ProgressBar7", "氏名一括編集の進行状況");
        row("FormTMENU", "ProgressBar5", "エントリー初期化の進行状況");
        row("FormTMENU", "ProgressBar3", "旧データ取込の進行状況");
        // Two frames captioned alike, each said with the caption beside it.
        row("FormMAIN1", "Frame4", "性 別 選 択");
        row("FormMAIN1", "Frame6", "主登録・副登録 選択");
    }
    void namesAreWhatTheScreenShows()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        QWidget* c = controlAt(loadScreen(screen), control);
        QVERIFY2(c, qPrintable(control));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        auto* list = qobject_cast<QComboBox*>(c);
        QCOMPARE(list ? readerview::captionOf(a) : a->text(QAccessible::Name), name);
        // A drop-down list keeps its caption whatever item it shows, and tells the
        // item chosen as its name.
        if (list && list->count() > 1) {
            list->setCurrentIndex(1);
            QCOMPARE(readerview::captionOf(a), name);
            QCOMPARE(readerview::nameOf(a), Text::inSight(list->currentText()));
            QVERIFY(!readerview::nameOf(a).isEmpty());
        }
    }

    // A box that shows a count, a date or a name is said by its caption (the
    // event and what it counts), the text it shows as its value.
    void displayBoxesSayTheirCaptionAndValue_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* screen, const char* control, const char* name) {
            QTest::addRow("%s %s", screen, control)
                << QString::fromUtf8(screen) << QString::fromUtf8(control) << QString::fromUtf8(name);
        };
        // The count panel of 競技会ﾃﾞｰﾀ作成: men, women and all, each event and the relay.
        row("FormTMENU", "Label90(0)", "男子参加数 自由形 25m");
        row("FormTMENU", "Label90(6)", "男子参加数 自由形 1500m");
        row("FormTMENU", "Label90(29)", "女子参加数 背泳ぎ 25m");
        row("FormTMENU", "Label90(65)", "合計参加数 個人メドレー 400m");
        row("FormTMENU", "Label90(66)", "男子参加数 リレー");
        row("FormTMENU", "Label90(68)", "合計参加数 リレー");
        row("FormTMENU", "Label14", "競技者登録件数");
        row("FormTMENU", "Label7", "書き出した件数");
        // TOKEI's counts, and the competition shown beside the found times.
        row("FormKRNTIM2", "RowCount", "登録ﾃﾞｰﾀ件数");
        row("FormKRNTIM2", "MenCount", "抽出登録件数 男");
        row("FormKRNTIM2", "WomenCount", "抽出登録件数 女");
        row("FormKRNTIM2", "TotalCount", "抽出登録件数 合計");
        row("FormKRNTIM2", "Label6", "システム設定条件 長・短水路");
        row("FormKRNTIM1", "Label5(0)", "内容表示 大会番号");
        row("FormKRNTIM1", "Label5(1)", "内容表示 開催日");
        row("FormKRNTIM1", "Label5(2)", "内容表示 大会略称");
        row("FormKRNTIM1", "Label5(3)", "内容表示 大会名称");
        row("FormKRNTIM1", "Label5(4)", "内容表示 プール種");
        row("FormKRNTIM1", "Label5(5)", "内容表示 日数");
        // The registration screen's header: the short name before "(略称)", the
        // full name on the line below it.
        row("FormMAIN1", "Label14", "基本内容照会 団体番号");
        row("FormMAIN1", "Label15", "団体名称 (略称)");
        row("FormMAIN1", "Label16", "団体名称");
        row("FormMAIN1", "Label17", "競技者登録数");
        // The system menu's counts and status lines.
        row("FormTMENU", "Label57", "全登録件数");
        row("FormTMENU", "Label106(1)", "番号反映件数");
        row("FormTMENU", "Label99(7)", "女子 副登録");
        row("FormTMENU", "Label43(1)", "エントリー数は、");
        row("FormTMENU", "Label61", "処理状況");
        row("FormKRNTIM1", "Label3", "処理状況");
        row("FormKRNTIM2", "Label3", "処理状況");
        row("FormKRNTIM3", "Label4", "スケジュールデータ件数");
        row("FormKRNTIM3", "Label6(3)", "大会名称");
    }
    void displayBoxesSayTheirCaptionAndValue()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        auto* box = qobject_cast<QLabel*>(controlAt(loadScreen(screen), control));
        QVERIFY2(box, qPrintable(control));
        box->setText(QStringLiteral("1234"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(a->role(), QAccessible::StaticText);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("1234"));
        QVERIFY(a->state().readOnly);
        QVERIFY(a->textInterface());
        QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), QStringLiteral("1234"));
        // The name stays the caption whatever the box shows.
        box->setText(QStringLiteral("0"));
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("0"));
    }

    // A button of one character says what it does after its name.
    void oneCharacterButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("必") << "Command7" << "必" << "入力必須項目の説明を表示します";
        QTest::newRow("確") << "Command5" << "確" << "主登録・副登録の説明を表示します";
    }
    void oneCharacterButtonsSayWhatTheyDo()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        QWidget* b = controlAt(loadScreen(QStringLiteral("FormMAIN1")), control);
        QVERIFY(b);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Description), description);
    }

    // A drop-down cell of the relay grid, opened for editing, is said by its
    // column's heading, and its items are there to be read.
    void relayGridDropDownIsExposed()
    {
        TestFolder folder;
        oneTeam();
        for (int i = 0; i < 4; ++i)
            MsgBox::expectAny();
        FormEntry4& relay = Forms::load<FormEntry4>();
        Forms::show(relay);
        auto* grid = findControl<Grid>(relay, QStringLiteral("vaSpread1"));
        grid->setActiveCell(2, 1);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QComboBox*>();
        QVERIFY(editor);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(editor);
        QCOMPARE(readerview::captionOf(a), QStringLiteral("性別"));
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QAccessibleInterface* items = a->child(0);
        QVERIFY(items);
        QStringList said;
        for (int i = 0; i < items->childCount(); ++i)
            said << items->child(i)->text(QAccessible::Name);
        QVERIFY2(said.contains(QStringLiteral("混合")), qPrintable(said.join(u',')));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
