#pragma once

#include <QByteArray>

// Damaged-file fixtures: the same bytes on every run, from the classic 15-bit generator.
inline QByteArray RandomBytes(int n)
{
    QByteArray b(n, '\0');
    unsigned state = 1;
    for (char& c : b) {
        state = state * 1103515245u + 12345u;
        c = (char)((state >> 16) & 0xFF);
    }
    return b;
}
