#pragma once

#include <QString>
#include <QStringList>

// The Windows font names that documents and the drawn kinds ask for, mapped
// once per process to the Debian fonts that stand in for them (same cell
// metrics, so LED pages come out the same size), and SimSun's stand-in as
// the first font for Han characters in the Latin ones and in the windows.
class FontSubstitutes
{
public:
    // Registers the substitutions; safe to call more than once.
    static void install();
    // Makes the application font draw Han characters in SimSun's stand-in
    // first, as the Latin stand-ins do; safe to call more than once. Main
    // thread only.
    static void installInterfaceFont();

    // The Windows family names that have a stand-in.
    static QStringList windowsFamilies();
    // The stand-in family for a Windows family name; empty when it has none.
    static QString standInFor(const QString& windowsFamily);
};
