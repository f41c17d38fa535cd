/*
 * Joins the arguments into one text and keeps it in a file-wide value for later reading.
 */
#include "CommandLine.h"

namespace CommandLine {
namespace {
QString g_text;
}

QString fromArguments(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

void setText(const QString& text) { g_text = text; }
QString text() { return g_text; }

} // namespace CommandLine
