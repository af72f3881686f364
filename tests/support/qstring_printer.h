#pragma once
// Lets GoogleTest print QString values in failure messages as text.

#include <ostream>

#include <QString>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
