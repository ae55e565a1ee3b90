#pragma once

#include <QString>

// The folder "beside the program" that holds config.xml, ProjFile/, temp/,
// language/, Advert and Images/. $VELMORA_HOME wins; else the program's own
// folder when it is writable (a build tree or an unpacked copy); else the
// user's data folder.
class AppFolder
{
public:
    static QString path();
    // `relative` inside the application folder.
    static QString file(const QString& relative);
    // A read-only resource (language files, model pictures): the application
    // folder first, then beside the program. Empty when neither has it.
    static QString resource(const QString& relative);
};
