/*
 * Runs the calculator command from the settings as a separate program. When that command is blank,
 * it returns a warning refusal whose notice names the settings file.
 */
#include "Calculator.h"

#include "Messages.h"
#include "Process.h"
#include "Settings.h"
#include "Text.h"

#include <QDir>

QString noCalculatorText()
{
    return QStringLiteral("  電卓のプログラムが、このコンピュータにはインストールされていません。\r"
                          "  電卓をインストールするか、設定ファイル %1 の CalculatorCommand に、"
                          "使う電卓のコマンドを設定して下さい。")
        .arg(QDir::toNativeSeparators(Settings::filePath()));
}

Outcome StartCalculator()
{
    const QString command = Settings::calculatorCommand();
    // A command made only of blanks counts as no command.
    if (Text::trim(command).isEmpty())
        return warningRefusal(noCalculatorText());
    Process::startCommand(command);
    return std::nullopt;
}
