#pragma once

#include <QString>

// The address form accepted before a verification code is requested:
// ^[\w.-]+@[\w.-]+\.\w+$ over the whole trimmed text, where a word character
// is an ASCII letter, digit or underscore. The cloud service has the last word;
// this only spares a request that cannot succeed.
class EmailPattern {
public:
    static bool matches(const QString &text);
};
