#include "MsgBox.h"

#include "OpenHandles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace MsgBox {
namespace {

QString g_appTitle = QStringLiteral("KAIRON");

// A scripted answer of an input box (a plain pair rather than an optional, which
// GCC's optimiser takes for possibly uninitialised when copied).
struct InputAnswer {
    bool cancelled = false;
    QString text;
};

struct Script {
    bool active = false;
    std::deque<Expected> expected;
    std::deque<InputAnswer> inputs;
    std::deque<Shown> shown;
    QStringList problems;
};
Script& script()
{
    static Script s;
    return s;
}

QString iconName(Icon i)
{
    switch (i) {
    case NoIcon: return QStringLiteral("none");
    case Information: return QStringLiteral("information");
    case Exclamation: return QStringLiteral("exclamation");
    case Critical: return QStringLiteral("critical");
    case Question: return QStringLiteral("question");
    }
    return {};
}

int defaultAnswer(Buttons b)
{
    switch (b) {
    case OK: case OKCancel: return AnsOK;
    case YesNo: case YesNoCancel: return AnsYes;
    }
    return AnsOK;
}

bool answerFits(int answer, Buttons b)
{
    switch (b) {
    case OK: return answer == AnsOK;
    case OKCancel: return answer == AnsOK || answer == AnsCancel;
    case YesNo: return answer == AnsYes || answer == AnsNo;
    case YesNoCancel: return answer == AnsYes || answer == AnsNo || answer == AnsCancel;
    }
    return false;
}

// No box may wait for an answer while a database file is held: the other program
// would find the file in use for as long as the box stays open.
void checkNoOpenDatabase(const QString& text)
{
    const QStringList open = OpenHandles::current();
    if (!open.isEmpty())
        script().problems << QStringLiteral("box shown while the database is open: %1: %2").arg(open.join(QStringLiteral(", ")), text);
}

int scriptedAnswer(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Script& s = script();
    s.shown.push_back({text, icon, title, buttons});
    checkNoOpenDatabase(text);
    if (s.expected.empty()) {
        s.problems << QStringLiteral("unexpected box [%1] \"%2\" (title \"%3\")").arg(iconName(icon), text, title);
        return defaultAnswer(buttons);
    }
    Expected e = s.expected.front();
    s.expected.pop_front();
    if (!e.anyText && e.text != text)
        s.problems << QStringLiteral("box text \"%1\", expected \"%2\"").arg(text, e.text);
    if (!e.anyIcon && e.icon != icon)
        s.problems << QStringLiteral("box \"%1\" icon %2, expected %3").arg(text, iconName(icon), iconName(e.icon));
    if (!e.title.isEmpty() && e.title != title)
        s.problems << QStringLiteral("box \"%1\" title \"%2\", expected \"%3\"").arg(text, title, e.title);
    if (!answerFits(e.answer, buttons)) {
        s.problems << QStringLiteral("box \"%1\" cannot answer %2").arg(text).arg(e.answer);
        return defaultAnswer(buttons);
    }
    return e.answer;
}

// The active window and its focus widget before a box, put back when it has
// closed: without a window manager (and on the offscreen platform) a closed box
// leaves no window active, and an inactive window gets no focus events, so the
// next field check would not run.
struct ActiveState {
    QPointer<QWidget> window = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();

    void restore() const
    {
        if (!window || !window->isVisible())
            return;
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
            if (QApplication::activeWindow() != window)
                QApplication::setActiveWindow(window);
#endif
        }
        if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled() && !focus->hasFocus())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
};

} // namespace

void setApplicationTitle(const QString& title) { g_appTitle = title; }

QString displayText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void fitToText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen || !box.layout())
        return;
    // The widest the message box lets itself become (beyond it, it breaks lines
    // anywhere): the screen's width on a small screen, else 480 pixels less, at most
    // 1000. The box itself would wrap at half the screen, 500 pixels at most.
    const int available = screen->availableGeometry().width();
    const int widest = available <= 1024 ? available : std::min(available - 480, 1000);
    label->setWordWrap(false);
    box.layout()->activate();
    const int text = label->sizeHint().width();
    const int around = box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    label->setMinimumWidth(std::max(0, std::min(text, widest - around)));
}

int show(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? g_appTitle : title;
    if (script().active)
        return scriptedAnswer(text, buttons, icon, shownTitle);

    const ActiveState before;
    QMessageBox box(before.window);
    box.setWindowTitle(shownTitle);
    // The system's own texts and error descriptions, never markup: a "<" in an
    // engine's message must show as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    switch (icon) {
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons sb;
    switch (buttons) {
    case OK: sb = QMessageBox::Ok; break;
    case OKCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
    case YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(sb);
    box.setDefaultButton(buttons == YesNo || buttons == YesNoCancel ? QMessageBox::Yes : QMessageBox::Ok);
    fitToText(box);
    const int r = box.exec();
    before.restore();
    switch (r) {
    case QMessageBox::Yes: return AnsYes;
    case QMessageBox::No: return AnsNo;
    case QMessageBox::Cancel: return AnsCancel;
    default: return buttons == OKCancel || buttons == YesNoCancel ? (r == QMessageBox::Ok ? AnsOK : AnsCancel) : AnsOK;
    }
}

std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString shownTitle = title.isEmpty() ? g_appTitle : title;
    Script& s = script();
    if (s.active) {
        s.shown.push_back({prompt, NoIcon, shownTitle, OKCancel});
        checkNoOpenDatabase(prompt);
        if (s.inputs.empty()) {
            s.problems << QStringLiteral("unexpected input box \"%1\"").arg(prompt);
            return std::nullopt;
        }
        const InputAnswer a = s.inputs.front();
        s.inputs.pop_front();
        if (a.cancelled)
            return std::nullopt;
        return a.text;
    }
    const ActiveState before;
    bool ok = false;
    QString t = QInputDialog::getText(before.window, shownTitle, displayText(prompt), QLineEdit::Normal,
                                      defaultText, &ok);
    before.restore();
    if (!ok)
        return std::nullopt;
    return t;
}

void scriptBegin()
{
    script() = Script{};
    script().active = true;
}
void expect(const Expected& e) { script().expected.push_back(e); }
void expectAny(int answer)
{
    Expected e;
    e.anyText = true;
    e.anyIcon = true;
    e.answer = answer;
    script().expected.push_back(e);
}
void expectInput(std::optional<QString> answer)
{
    script().inputs.push_back(answer ? InputAnswer{false, *answer} : InputAnswer{true, {}});
}
QStringList scriptProblems()
{
    QStringList p = script().problems;
    for (const auto& e : script().expected)
        p << QStringLiteral("expected box never shown: \"%1\"").arg(e.anyText ? QStringLiteral("(any)") : e.text);
    for (size_t i = 0; i < script().inputs.size(); ++i)
        p << QStringLiteral("expected input box never shown");
    return p;
}
const std::deque<Shown>& shownBoxes() { return script().shown; }
void scriptEnd() { script() = Script{}; }
bool scripted() { return script().active; }

} // namespace MsgBox
