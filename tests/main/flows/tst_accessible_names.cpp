// Every input of every screen of the three programs has a name a screen reader
// can say: walked over the accessibility interface, as a screen reader walks it.
#include "TestSupport.h"

#include "DataHdlFrm.h"
#include "FormDSelect.h"
#include "FormEntry2.h"
#include "FormEntry4.h"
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
#include "UCTIMEORG1.h"
#include "formSprint.h"

#include <QAccessible>
#include <QLineEdit>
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

// The inputs without a name under `a`. A list's rows and a drop-down list's line
// are parts of the input, named through it; a control hidden by the program (not
// only on a page not shown) is not there for the user.
void collectUnnamed(QAccessibleInterface* a, QStringList& unnamed)
{
    if (!a)
        return;
    const auto* w = qobject_cast<const QWidget*>(a->object());
    if (w && w->isHidden() && !w->isWindow())
        return;
    const QAccessible::Role role = a->role();
    if (isInputRole(role)) {
        if (a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << pathOf(a->object());
        if (role != QAccessible::EditableText)
            return;
    }
    for (int i = 0; i < a->childCount(); ++i)
        collectUnnamed(a->child(i), unnamed);
}

template <class T>
QStringList unnamedInputsOf()
{
    QStringList unnamed;
    T& screen = Forms::load<T>();
    collectUnnamed(QAccessible::queryAccessibleInterface(&screen), unnamed);
    Forms::unloadAll();
    return unnamed;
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

    void everyInputHasItsCaptionAsName_data()
    {
        QTest::addColumn<int>("screen");
        const char* names[] = {"FormTIME", "FormJOB02", "FormPSLST", "FormMAIN1", "FormKIHON", "FormSYUBT",
                               "FormRENRK", "FormEntry2", "FormEntry4", "FormExt01", "FormPRINT",
                               "FormSortSelect", "formSprint", "FormTMENU", "FormDSelect", "FormTIMFIRST",
                               "FormKRNTIM1", "FormKRNTIM2", "FormKRNTIM3", "FormKRNTIM4", "FormTIMHELP1",
                               "MainForm", "DataHdlFrm"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void everyInputHasItsCaptionAsName()
    {
        QFETCH(int, screen);
        TestFolder folder;
        addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), kTeam},
                                                {QStringLiteral("種別"), QStringLiteral("1 1   ")},
                                                {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                                                {QStringLiteral("機密保護"), QStringLiteral("QRTP")},
                                                {QStringLiteral("使用日付"), QStringLiteral("2019/04/09")}});
        state().CurrentTeamNo = kTeam;
        MsgBox::expectAny();
        MsgBox::expectAny();
        const std::function<QStringList()> screens[] = {
            unnamedInputsOf<FormTIME>,     unnamedInputsOf<FormJOB02>,    unnamedInputsOf<FormPSLST>,
            unnamedInputsOf<FormMAIN1>,    unnamedInputsOf<FormKIHON>,    unnamedInputsOf<FormSYUBT>,
            unnamedInputsOf<FormRENRK>,    unnamedInputsOf<FormEntry2>,   unnamedInputsOf<FormEntry4>,
            unnamedInputsOf<FormExt01>,    unnamedInputsOf<FormPRINT>,    unnamedInputsOf<FormSortSelect>,
            unnamedInputsOf<formSprint>,   unnamedInputsOf<FormTMENU>,    unnamedInputsOf<FormDSelect>,
            unnamedInputsOf<FormTIMFIRST>, unnamedInputsOf<FormKRNTIM1>,  unnamedInputsOf<FormKRNTIM2>,
            unnamedInputsOf<FormKRNTIM3>,  unnamedInputsOf<FormKRNTIM4>,  unnamedInputsOf<FormTIMHELP1>,
            unnamedInputsOf<MainForm>,     unnamedInputsOf<DataHdlFrm>};
        const QStringList unnamed = screens[screen]();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // The name is the caption beside the box: left of it on its line, above it,
    // or the one the screen gives where the line holds another control first.
    void namesAreTheCaptions()
    {
        TestFolder folder;
        const auto nameOf = [](QWidget& screen, const char* control) {
            QWidget* w = screen.findChild<QWidget*>(QString::fromUtf8(control));
            return w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) : QStringLiteral("<none>");
        };
        FormKRNTIM1& lookup = Forms::load<FormKRNTIM1>();
        QCOMPARE(nameOf(lookup, "Text1"), QStringLiteral("登録番号"));
        QCOMPARE(nameOf(lookup, "MaskEdBox1(1)"), QStringLiteral("記録-２"));
        QCOMPARE(nameOf(lookup, "Text4"), QStringLiteral("体 重"));
        Forms::unloadAll();
        FormMAIN1& main1 = Forms::load<FormMAIN1>();
        QCOMPARE(nameOf(main1, "団体名称"), QStringLiteral("登録団体名称"));
        QCOMPARE(nameOf(main1, "所在地2"), QStringLiteral("団体 所 在 地"));
        QCOMPARE(nameOf(main1, "広報TEL"), QStringLiteral("電話番号"));
        Forms::unloadAll();
        FormEntry2& entry = Forms::load<FormEntry2>();
        QCOMPARE(nameOf(entry, "chkEnt(2)"), QStringLiteral("100m"));
        QCOMPARE(QAccessible::queryAccessibleInterface(entry.ucTimeEnt[2]->findChild<QLineEdit*>())->text(QAccessible::Name),
                 QStringLiteral("100m"));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
