#pragma once
#include <QString>
#include <QStringList>

// Installation settings, kept in one INI file beside the databases
// (Data/KAIRON.ini in the program folder), written by the user: the program only
// reads it and never makes it. Every value has its shipped default; the file only
// needs to hold what an installation changes.
namespace Settings {

QString filePath();
// Why the settings file cannot be read (it is there but no regular file: a named
// pipe, a folder; or the user may not read it), in the program's words naming it;
// empty when it can (or is absent). A file that is no regular file is never
// opened: every setting then has its shipped value, and KAIRON tells it at its
// start and ends.
QString unreadable();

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

// The folders that earlier versions listed in the group [ExportFolders] as the
// folders exports had written to (ExportFolders keeps its own list now): read, so
// that none is lost, and never written.
QStringList exportFoldersListedBefore();

// Reads any key with its default (for settings of later screens).
QString value(const QString& key, const QString& defaultValue);

} // namespace Settings
