#include "Settings.h"

#include "ProgramFolder.h"

#include <QSettings>

namespace Settings {

QString filePath() { return ProgramFolder::file(QStringLiteral("Data/KAIRON.ini")); }

QString value(const QString& key, const QString& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue).toString();
}

void setValue(const QString& key, const QString& v)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, v);
    s.sync();
}

QString databasePassword() { return value(QStringLiteral("DatabasePassword"), QStringLiteral("tavo")); }
QString defaultSystemPassword() { return value(QStringLiteral("DefaultSystemPassword"), QStringLiteral("QRTP")); }

QString passwordCodeTable()
{
    QString t = value(QStringLiteral("PasswordCodeTable"),
                      QStringLiteral("KMQTWAZDGJNPSVYBEHLORUXCFIMQTKWZADGJNPSVBEHL"));
    return t;
}

QString swimmerPasswordOrder() { return value(QStringLiteral("SwimmerPasswordOrder"), QStringLiteral("3142")); }
QString swimmerPasswordShift() { return value(QStringLiteral("SwimmerPasswordShift"), QStringLiteral("7395")); }

QString floppyFolder() { return value(QStringLiteral("FloppyFolder"), ProgramFolder::file(QStringLiteral("FD"))); }
QString printTarget() { return value(QStringLiteral("PrintTarget"), QStringLiteral("printer")); }
QString reportsFolder() { return value(QStringLiteral("ReportsFolder"), ProgramFolder::file(QStringLiteral("Reports"))); }
QString calculatorCommand() { return value(QStringLiteral("CalculatorCommand"), QStringLiteral("gnome-calculator")); }

} // namespace Settings
