#include <QApplication>
#include <QLabel>

// Start-up until the main window lands: a window that says the editor is not
// there yet, so scripts/run shows that the build works.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora2012");
    QLabel window("Velmora2012: the editor's main window is not built yet.");
    window.setMargin(24);
    window.setWindowTitle("Velmora2012");
    window.show();
    return app.exec();
}
