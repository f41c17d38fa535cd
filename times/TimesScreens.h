#pragma once
#include <QString>

// TOKEI's screens in the navigation table: each registered once under its
// identifier (its class name) with its opener. Every screen opens modeless as a
// single instance: one open already comes to the front unchanged.
namespace TimesScreenId {
inline const QString Lookup = QStringLiteral("FormKRNTIM1");
inline const QString Accumulation = QStringLiteral("FormKRNTIM2");
inline const QString Contests = QStringLiteral("FormKRNTIM3");
inline const QString Extracted = QStringLiteral("FormKRNTIM4");
inline const QString LookupHelp = QStringLiteral("FormTIMHELP1");
inline const QString AccumulationHelp = QStringLiteral("FormTIMHELP2");
inline const QString ContestsHelp = QStringLiteral("FormTIMHELP3");
inline const QString ContestFormat = QStringLiteral("FormTIMHELP4");
} // namespace TimesScreenId

namespace TimesScreens {

// Registers every screen the menu and the screens open. The contest screen opens
// centred on the menu when it is loaded by that opening.
void registerAll();

} // namespace TimesScreens
