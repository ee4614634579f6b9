// The networking dialog: one modeless window whose form follows the network
// role. Standalone, 881 "Networking" starts a server or connects to one;
// as a client, 889 "Network client dialog" disconnects; as a server, 890
// "Network server dialog" shuts the server down, takes the local driver out
// of the race or back in, or follows another player's vehicle. At most one
// exists; opening it again replaces it by the current role's form. A failed
// start keeps 881 open and opens the console, where the errors stand; the
// choices are written to the registry only after a successful start. A join
// keeps 881 open, saying it is joining, until the server has answered; so
// does a start while the names it needs are being looked up.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class QWidget;

class CNetworkingDialog {
public:
    static constexpr int kNetworkingDialog = 881;
    static constexpr int kStartServer = 882;
    static constexpr int kConnect = 883;
    static constexpr int kHostName = 884;
    static constexpr int kMaxPlayersLabel = 885;
    static constexpr int kMaxPlayersText = 886;
    static constexpr int kMaxPlayersStepper = 887;
    static constexpr int kFillWithBots = 888;
    static constexpr int kClientDialog = 889;
    static constexpr int kServerDialog = 890;
    static constexpr int kServerAddress = 891;
    static constexpr int kShutdown = 892;
    static constexpr int kQuitRacing = 893;
    static constexpr int kRejoin = 894;
    static constexpr int kSpectate = 895;
    static constexpr int kPlayerList = 896;
    static constexpr int kJoinStatus = 897;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // Destroys an open dialog and opens the current role's.
    static QWidget* Open(HWND hParent);
    static QWidget* GetDialog() { return s_pDialog; }
    static void Close();
    // 884 enabled when off; 885..888 when on.
    static void EnableServerControls(QWidget* pDialog, bool bOn);

private:
    static QWidget* CreateNetworkingForm(QWidget* pParent);
    static QWidget* CreateClientForm(QWidget* pParent);
    static QWidget* CreateServerForm(QWidget* pParent);
    static void OnNetworkingOk(QWidget* pDialog);
    // Finding the own address or the server's name may wait long on a name
    // server: meanwhile the form says it is joining (or starting the
    // server) and the program runs on; the start follows once they are known.
    static void WaitForNames(QWidget* pDialog, bool bServer, const std::string& host);
    static void Start(QWidget* pDialog, bool bServer, const std::string& host);
    // Keeps the form open while the join request waits for the server's
    // answer, saying so; closes it once joined, says so when refused.
    static void WatchJoin(QWidget* pDialog, const std::string& host);
    static void OnServerOk(QWidget* pDialog);

    static QWidget* s_pDialog;
};

// The "Networking..." command (Ctrl+N) and the message loop's way in.
inline QWidget* OpenNetworkingDialog(HWND hParent) { return CNetworkingDialog::Open(hParent); }
inline QWidget* GetNetworkingDialog() { return CNetworkingDialog::GetDialog(); }
