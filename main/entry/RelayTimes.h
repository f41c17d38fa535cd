#pragma once
#include <QString>

// The relay times as the relay entry grid takes them: a typed time made into the
// system's 8-character right-aligned time text, and the relay limit times it is
// checked against. Text alone: no database, no screen.

// Normalises a typed relay time in place. Accepted (false returned): the time holds
// its 8-character form ("    9.87", "   45.85", " 1:41.00", "12:05.30"), or stays as
// it was when it is empty or blank. Refused (true returned): the time is emptied.
// Refused are a time without a point, a character other than a digit (a colon
// apart), a point first or past the fifth character, more than two digits after the
// point, a colon not followed by exactly two seconds digits before the point, and
// seconds above 59. A minutes part with a leading zero loses it (01:30.00 gives
// " 1:30.00"), and minutes of zero give the seconds form, so that the text compares
// with the limits as the time does.
bool NormalizeRelayTime(QString& time);

// The outcome of the limit check: refused when the time is faster than the limit,
// with the 8-character limit that was compared (empty when no limit applies).
struct RelayLimitCheck {
    bool refused = false;
    QString limit;
};

// Checks a normalised relay time against the limit for the team's sex ("男子" or any
// other text), the course ("1" long course, anything else short course), the relay
// kind ("フリー" or any other text) and the distance text ("100", "200", "400",
// "800", "1500"; any other text: no limit). A time equal to the limit is accepted.
RelayLimitCheck CheckRelayLimitTime(const QString& time, const QString& kind, const QString& sex,
                                    const QString& course, const QString& distance);
