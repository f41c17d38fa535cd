#pragma once
#include <QString>
#include <QStringList>

// The main program's command-line argument text: the whole text after the
// program name, as one text (an organisation number or "xxxxx").
namespace CommandLine {

// Qt splits the command line into arguments; the argument text is their join
// with single blanks (the program name left out).
QString fromArguments(const QStringList& arguments);

void setText(const QString& text);
QString text();

} // namespace CommandLine
