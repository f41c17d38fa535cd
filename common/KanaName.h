#pragma once
#include <QString>

// How the athlete record keeps the kana name (氏名カナ): the family name, one
// half-width blank and the given name, sixteen characters at most, as the
// exchange files carry it.

constexpr int KanaNameLength = 16;

// The stored kana name split into its two parts as the athlete page shows them:
// the family name before the first half-width blank (as stored), the given name
// after it, trimmed; a name without a blank is the given name alone.
struct KanaNameParts {
    QString family, given;
};
KanaNameParts SplitKanaName(const QString& stored);

// The kana name as the athlete record keeps it: both parts trimmed, one
// half-width blank between them. It may be longer than KanaNameLength: the
// caller tells the user instead of cutting it.
QString ComposeKanaName(const QString& family, const QString& given);

// Whether the kana name stands as ComposeKanaName writes its own two parts
// (SplitKanaName): no blank at either end, and a half-width blank with a
// character that is no blank on each side. Such a name needs no laying out.
bool IsComposedKanaName(const QString& name);
