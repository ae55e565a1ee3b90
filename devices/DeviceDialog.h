#pragma once

#include "DeviceDialogContext.h"
#include "Netrova.h"
#include "WinColor.h"

#include <QByteArray>
#include <QDialog>

#include <cstdint>

class NqzFile;

// The common ground of the dialogs that talk to the current screen's
// controller: the serial box's dialog status sink while the dialog wants its
// reports, and network replies arriving as events for the dialog's own
// window handle. Both end in WriteStatus.
class DeviceDialog : public QDialog
{
    Q_OBJECT
public:
    DeviceDialog(QWidget* owner, DeviceDialogContext context);
    ~DeviceDialog() override;

    // The handle under which network requests name this dialog.
    NetWindow NetHandle() const { return m_window; }

    // Shows a report of the serial line or of the network.
    virtual void WriteStatus(const QString& text, WinColor colour) = 0;

    // Every way of closing ends here: the dialog stops taking the serial
    // box's reports and its edits are kept in the screen.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    // Each showing starts from the current screen.
    void showEvent(QShowEvent* event) override;

    // Fills the dialog from the current screen.
    virtual void FormShow() {}
    // Writes the dialog's edits into the current screen.
    virtual void SaveScreen() {}

    // The serial box reports to this dialog and its progress sink is cleared.
    void InstallSinks();
    // Both dialog sinks of the serial box are cleared.
    void ClearSinks();

    QString Text(const char* key) const;
    NqzFile* CurrentScreen() const;
    // The model's ways of the screen (serial 1, USB 2, Ethernet 4).
    static bool HasSerial(const NqzFile& screen);
    static bool HasNetwork(const NqzFile& screen);
    // Posts a network request about `screen`; a host address that is no IPv4
    // address is reported as the library reports an unusable address.
    void PostToScreen(const NqzFile& screen, std::uint32_t command, const QByteArray& data = {},
                      std::uint16_t argA = 0);

    DeviceDialogContext m_context;

private:
    NetWindow m_window = 0;
    bool m_sinksInstalled = false;
};
