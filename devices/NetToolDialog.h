#pragma once

#include "NetToolContext.h"
#include "ScreenRequest.h"
#include "WinColor.h"

#include <QByteArray>
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class NqzFile;
class QIODevice;
class QLabel;
class QTreeWidget;

// The common ground of the two network address tools: replies of the
// network library arrive as events for the dialog's own window handle and
// end in OnNetLog; requests go out by UDP broadcast or by TCP to a host.
class NetToolDialog : public QDialog
{
    Q_OBJECT
public:
    // Columns of the controller lists.
    enum Column { ColAssociated, ColMac, ColIp, ColMask, ColGateway };

    NetToolDialog(QWidget* owner, NetToolContext context);

    NetWindow NetHandle() const { return m_window; }

    // A reply text; `data` holds a scan answer's record, valid during the call.
    virtual void OnNetLog(const QString& text, WinColor colour, QIODevice* data) = 0;

protected:
    bool event(QEvent* event) override;

    QString Text(const char* key) const;
    // A message box; `error` picks the error icon.
    void ShowMessage(const QString& text, bool error);
    // The three typed addresses in network order, or a box "ERROR : " and
    // the caption of the first that is no address.
    std::optional<std::array<std::uint32_t, 3>> ParseAddresses(const QString& ip, const QString& mask,
                                                                const QString& gateway);

    // The library's broadcast (it sends to its stand-in for 255.255.255.255).
    static ScreenRequest::Route Broadcast();
    // Posts one request; without a route (a host address that is no
    // address) the failure is reported as the library reports one.
    void Post(const std::optional<ScreenRequest::Route>& route, std::uint32_t command, std::uint16_t argA,
              std::uint16_t argB, const QByteArray& data = {});

    // The name of the last open screen, accepted by `eligible`, whose
    // addresses are exactly these texts; empty when none is.
    QString MatchingScreen(const QString& ip, const QString& mask, const QString& gateway,
                           const std::function<bool(const NqzFile&)>& eligible) const;
    // Adds the controller of a scan answer to `list`, naming the open screen,
    // accepted by `eligible`, that has its addresses; a short answer is
    // reported on `feedback` instead.
    void AddScanRow(QTreeWidget* list, QLabel* feedback, QIODevice* data,
                    const std::function<bool(const NqzFile&)>& eligible);

    NetToolContext m_context;

private:
    NetWindow m_window = 0;
};
