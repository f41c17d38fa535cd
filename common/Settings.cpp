#include "Settings.h"

#include "ProgramFolder.h"
#include "RegularFile.h"
#include "Text.h"

#include <QDir>

#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace Settings {

QString filePath() { return ProgramFolder::file(QStringLiteral("Data/KAIRON.ini")); }

namespace {

// Whether the file can be given to QSettings: absent, or a regular file. Anything
// else (a named pipe would keep the reader waiting for good) is never opened.
bool readable() { return RegularFile::status(filePath()) != RegularFile::Fault::NotRegular; }

} // namespace

QString unreadable()
{
    // Opened as it would be read (never waiting on a named pipe): a file the user
    // may not read would give every setting its shipped value without a word.
    const RegularFile::Opened f = RegularFile::open(filePath(), O_RDONLY);
    if (f.fd >= 0)
        ::close(f.fd);
    if (f.fd >= 0 || f.contents.fault == RegularFile::Fault::Missing)
        return {};
    return QStringLiteral("設定ファイル %1 を読み込めません。%2")
        .arg(QDir::toNativeSeparators(filePath()), RegularFile::refused(f.contents, {}, {}, 0).text);
}

QString value(const QString& key, const QString& defaultValue)
{
    if (!readable())
        return defaultValue;
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue).toString();
}

QStringList exportFoldersListedBefore()
{
    if (!readable())
        return {};
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("ExportFolders"));
    QStringList folders;
    for (const QString& key : s.childKeys())
        folders << s.value(key).toString();
    folders.sort();
    return folders;
}

namespace {

// A text of exactly n half-width upper-case letters.
bool upperLetters(const QString& s, int n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}

// A setting that must have the shape of n upper-case letters: any other value
// (an empty or mistyped entry) gives the shipped value. An empty default password
// would let an empty password box in; a short code table would make short or
// empty codes that match an empty stored password.
QString upperLettersSetting(const QString& key, const QString& shipped)
{
    const QString v = value(key, shipped);
    return upperLetters(v, static_cast<int>(shipped.size())) ? v : shipped;
}

} // namespace

QString defaultSystemPassword()
{
    return upperLettersSetting(QStringLiteral("DefaultSystemPassword"), QStringLiteral("QRTP"));
}

QString passwordCodeTable()
{
    return upperLettersSetting(QStringLiteral("PasswordCodeTable"),
                               QStringLiteral("KMQTWAZDGJNPSVYBEHLORUXCFIMQTKWZADGJNPSVBEHL"));
}

QString swimmerPasswordOrder()
{
    // The four positions 1 to 4, each once: any other order could not be undone.
    const QString shipped = QStringLiteral("3142");
    const QString v = value(QStringLiteral("SwimmerPasswordOrder"), shipped);
    if (!Text::isDigits(v, 4))
        return shipped;
    for (QChar position : QStringLiteral("1234"))
        if (v.count(position) != 1)
            return shipped;
    return v;
}

QString swimmerPasswordShift()
{
    const QString shipped = QStringLiteral("7395");
    const QString v = value(QStringLiteral("SwimmerPasswordShift"), shipped);
    return Text::isDigits(v, 4) ? v : shipped;
}

QString floppyFolder() { return value(QStringLiteral("FloppyFolder"), ProgramFolder::file(QStringLiteral("FD"))); }
QString printTarget() { return value(QStringLiteral("PrintTarget"), QStringLiteral("printer")); }
QString reportsFolder() { return value(QStringLiteral("ReportsFolder"), ProgramFolder::file(QStringLiteral("Reports"))); }
QString installedCalculator()
{
    // The calculators of the common desktops, the desktop's own first.
    static const char* const calculators[] = {"gnome-calculator", "kcalc",        "kalk",        "mate-calc",
                                              "galculator",       "qalculate-gtk", "qalculate-qt", "speedcrunch",
                                              "xcalc"};
    for (const char* name : calculators)
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return QString::fromLatin1(name);
    return {};
}

QString calculatorCommand() { return value(QStringLiteral("CalculatorCommand"), installedCalculator()); }

} // namespace Settings
