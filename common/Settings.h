#pragma once
#include <QString>
#include <QStringList>

// Installation settings, kept in one INI file beside the databases
// (Data/KAIRON.ini in the program folder). Every value has its shipped default;
// the file only needs to hold what an installation changes.
namespace Settings {

QString filePath();

// The setting DatabasePassword (shipped "tavo") is the installation's database
// password; SQLite keeps no password, so nothing here reads it.
// The installation's default initial system password ("QRTP"): four half-width
// upper-case letters; a setting of any other shape gives the shipped value.
QString defaultSystemPassword();
// The 44 half-width upper-case letters from which the system-password code is
// taken; a setting of any other shape gives the shipped table.
QString passwordCodeTable();
// The athlete-password conversion: the source position (1-4) of each stored digit
// ("3142": the four positions, each once) and the amount each stored digit is
// advanced by (modulo 10; "7395": four half-width digits). A setting of any other
// shape gives the shipped value.
QString swimmerPasswordOrder();
QString swimmerPasswordShift();
// The folder that stands for the floppy drive.
QString floppyFolder();
// Where reports go: "printer" (the system's default printer when one is set up,
// otherwise a PDF) or "pdf" (always a PDF in the reports folder).
QString printTarget();
QString reportsFolder();
// The calculator command (program and arguments, no shell). Not set: the first of
// the common desktop calculators found on the machine (installedCalculator); the
// empty text when there is none.
QString calculatorCommand();
QString installedCalculator();

// The folders other than the floppy folder that exports have written to, each
// kept until the start of KAIRON has found it clear (one entry a folder, so that
// two programs adding folders at once keep both). Adding or removing returns false
// when the settings file could not be written.
QStringList exportFolders();
bool addExportFolder(const QString& folder);
bool removeExportFolder(const QString& folder);

// Reads any key with its default (for settings of later screens).
QString value(const QString& key, const QString& defaultValue);
void setValue(const QString& key, const QString& value);

} // namespace Settings
