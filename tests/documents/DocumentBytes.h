#pragma once

#include "NqzFile.h"
#include "NqzProgram.h"

#include <QByteArray>

#include <initializer_list>

// Expected byte layouts are written as lists of byte values.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A QZ-T8 screen (five regions per program) with one program.
struct OneProgram
{
    NqzFile screen;
    NqzProgram* program;
    OneProgram()
    {
        screen.type = 1;
        program = screen.AddProgram();
    }
};
