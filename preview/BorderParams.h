#pragma once

#include <QByteArray>
#include <QtGlobal>

// The border settings of the program header that the display thread hands
// to the border player, with the screen it plays on.
struct BorderParams
{
    static constexpr int RingBorder = 1;
    static constexpr int PatternBorder = 2;

    bool dualColor = false;
    int borderMode = 0; // 1 plain ring, 2 pattern border, anything else none
    int borderWidth = 0;
    int patternLength = 0;
    int patternEffect = 0;
    int patternSpeed = 0;
    int borderDataLength = 0;
    quint8 ringEffect = 201;
    int ringSpeed = 0;
    int ringDirection = 0;
    int ringColor = 0; // 0 red, 1 green, 2 both; always 0 on single-colour screens
    int screenWidth = 0;
    int screenHeight = 0;
    QByteArray patternData; // pattern border only: the border data
};
