/*
 * Creates the application object, then returns AppStartup's result as exit code.
 */
#include "AppStartup.h"
#include "VelmoraApplication.h"

// arguments() starts with the program's name, which mid(1) drops.
int main(int argc, char** argv)
{
    VelmoraApplication app(argc, argv);
    return AppStartup::Run(app.arguments().mid(1));
}
