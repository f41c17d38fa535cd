#pragma once
#include <QString>

// The program folder: the folder holding KAIRON, TOKEI and TEBIKI0 side by side,
// with Data/ and the settings file. Tests point it at a temporary folder.
namespace ProgramFolder {
QString path();
// A path inside the program folder ("Data/MINAMODB.mdb").
QString file(const QString& relative);
void setPath(const QString& folder);
void reset();
} // namespace ProgramFolder
