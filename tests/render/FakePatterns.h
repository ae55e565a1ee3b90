/*
 * Answers pattern queries from an in-memory table that a test fills before rendering. Table
 * queries go through one lookup by kind and index, while the picture queries return the same
 * preset answer for whatever non-empty bytes they get.
 */
#pragma once

#include "BorderPatternSource.h"

#include <QByteArray>

#include <map>
#include <utility>

// A pattern table standing in for the library: purity patterns are one
// plane, motley patterns two.
class FakePatterns : public BorderPatternSource
{
public:
    struct Pattern
    {
        int width, length;
        QByteArray data;
    };
    std::map<std::pair<int, int>, Pattern> patterns;
    QByteArray customData = QByteArray::fromHex("a0a0a0a00505");
    int customWidth = 3;
    int customLength = 8;

    int Width(int kind, int index) override { return find(kind, index).width; }
    int Length(int kind, int index) override { return find(kind, index).length; }
    QByteArray Data(int kind, int index) override { return find(kind, index).data; }
    QByteArray DataFromBmp(const QByteArray& picture) override { return picture.isEmpty() ? QByteArray() : customData; }
    int WidthFromBmp(const QByteArray& picture) override { return picture.isEmpty() ? 0 : customWidth; }
    int LengthFromBmp(const QByteArray& picture) override { return picture.isEmpty() ? 0 : customLength; }

private:
    // Uses find rather than operator[], so asking for an unknown pattern yields a 0 by 0 one
    // without adding it to the table.
    Pattern find(int kind, int index)
    {
        const auto it = patterns.find({kind, index});
        return it == patterns.end() ? Pattern{0, 0, {}} : it->second;
    }
};
