#include "MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace MsgBox {
namespace {

QString g_appTitle = QStringLiteral("KAIRON");

struct Script {
    bool active = false;
    std::deque<Expected> expected;
    std::deque<std::optional<QString>> inputs;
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

int scriptedAnswer(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Script& s = script();
    s.shown.push_back({text, icon, title, buttons});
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

} // namespace

void setApplicationTitle(const QString& title) { g_appTitle = title; }
QString applicationTitle() { return g_appTitle; }

QString displayText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

int show(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? g_appTitle : title;
    if (script().active)
        return scriptedAnswer(text, buttons, icon, shownTitle);

    QMessageBox box(QApplication::activeWindow());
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
    const int r = box.exec();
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
        if (s.inputs.empty()) {
            s.problems << QStringLiteral("unexpected input box \"%1\"").arg(prompt);
            return std::nullopt;
        }
        // Taken apart rather than copied whole: g++ 12 at -O3 takes a copied
        // optional text for uninitialised (-Wmaybe-uninitialized).
        const bool answered = s.inputs.front().has_value();
        const QString text = answered ? *s.inputs.front() : QString();
        s.inputs.pop_front();
        if (!answered)
            return std::nullopt;
        return text;
    }
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), shownTitle, displayText(prompt),
                                      QLineEdit::Normal, defaultText, &ok);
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
void expectInput(std::optional<QString> answer) { script().inputs.push_back(std::move(answer)); }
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
