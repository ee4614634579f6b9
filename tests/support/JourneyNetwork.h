// Real programs racing each other over the network on this one machine.
//
// The game binds "its machine's own address" at the fixed port 8818, so two
// programs on one machine cannot both listen. Each program here runs as a
// host of its own: in new UTS and mount namespaces (unshare, as root) with
// its own host name, and a hosts file bind-mounted over /etc/hosts in its
// mount namespace that maps every host of the race to its own loopback
// address. The program then finds its address by its host name as on a real
// network, and every datagram stays on 127.0.0.0/8.
//
// Each program also has its own Xvfb (its own display number), its own copy
// of the built demo data, its own settings folder and a log file named in
// its scenario; the test drives it with X events through xdotool and reads
// what it shows (the screen, from Xvfb's frame buffer file) and what it logs.
#pragma once

#include <QImage>
#include <QRect>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// One host of the race: its name and its dotted-quad loopback address.
struct JourneyHost {
    std::string strName;
    std::string strAddress;
};

// The hosts of one race, named as given, on 127.0.<block>.2, .3, ...: a
// block chosen per test process, so races run side by side on one machine
// (other checkouts' test runs) never share an address and port.
std::vector<JourneyHost> MakeJourneyHosts(const std::vector<std::string>& names);

// The hosts file every host of the race sees: localhost, then each host.
std::string HostsFileText(const std::vector<JourneyHost>& hosts);

// The command words that run a program as `self`: new UTS and mount
// namespaces, the host name set, hostsFile bound over /etc/hosts, then the
// program (the words that follow) in place of the shell.
std::vector<std::string> HostCommandPrefix(const JourneyHost& self, const std::string& hostsFile);

// One real program on a host of its own, under its own Xvfb.
class NetworkJourneyProgram {
public:
    // Starts Xvfb on `display`, copies the demo data, and starts the program
    // on `scenario` (a file of the demo folder) as `self` of `hosts`.
    NetworkJourneyProgram(const JourneyHost& self, const std::vector<JourneyHost>& hosts, int display,
                          const std::string& scenario);
    ~NetworkJourneyProgram();
    NetworkJourneyProgram(const NetworkJourneyProgram&) = delete;
    NetworkJourneyProgram& operator=(const NetworkJourneyProgram&) = delete;

    const JourneyHost& Host() const { return m_self; }
    // True once a log line containing text was written; false after timeout.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::string Log() const;
    // How many log lines contain text.
    int CountLog(const std::string& text) const;

    // X events on this program's display (xdotool key names: "ctrl+n", "KP_8").
    void Key(const std::string& keys);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Type(const std::string& text);
    // A left click at a point of the screen.
    void Click(const QPoint& at);
    // The first window whose name matches exactly, waiting up to timeout; 0
    // when none appeared.
    unsigned long FindWindow(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Gives the window the keyboard focus (there is no window manager).
    void Focus(unsigned long window);
    // The window's place and size on the screen; empty when unknown.
    QRect WindowRect(unsigned long window) const;

    // The whole screen as it is now.
    QImage Screenshot() const;

    // Quits as the user does, with the Exit key (Escape) in the focused
    // main window, and waits for the program to end; its exit code, or -1.
    int Quit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool IsRunning();

private:
    void StartXvfb();
    void StartProgram(const std::string& scenario, const std::string& hostsFile);
    std::string RunXdotool(const std::vector<std::string>& args) const;
    void Stop(pid_t* pPid);

    JourneyHost m_self;
    int m_nDisplay;
    std::filesystem::path m_root;
    std::filesystem::path m_logFile;
    pid_t m_xvfb = -1;
    pid_t m_program = -1;
};

} // namespace testsupport
