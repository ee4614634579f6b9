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
// A race may also have a name server that never answers, as on a machine
// whose name server cannot be reached: each host's resolver then asks it
// before its hosts file, and waits the resolver's whole time-out on it,
// which is longer than any of a journey's waits.
//
// Everything else (the program's own Xvfb, demo copy, settings folder, log,
// X events and screenshots) is the JourneyProgram's; this file only gives
// the options that make a JourneyProgram one host of the race.
#pragma once

#include "support/Journey.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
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
// namespaces, the host name set, each file bound over its system file
// (hostsFile over /etc/hosts, and so on), then the program (the words that
// follow) in place of the shell, so it keeps the shell's process id.
struct JourneyHostFiles {
    std::string strHosts;
    // Empty for the machine's own.
    std::string strResolvConf;
    std::string strNsswitch;
};
std::vector<std::string> HostCommandPrefix(const JourneyHost& self, const JourneyHostFiles& files);

// A name server that never answers: a socket bound at port 53 of its
// address that reads nothing, while it lives.
class SilentNameServer {
public:
    explicit SilentNameServer(const std::string& address);
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool IsListening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The hosts of one race and their hosts file, which lives as long as this.
class JourneyRace {
public:
    enum class NameServer { kMachines, kUnreachable };
    explicit JourneyRace(const std::vector<std::string>& names, NameServer nameServer = NameServer::kMachines);

    const std::vector<JourneyHost>& Hosts() const { return m_hosts; }
    // Options that run a JourneyProgram as the n-th host.
    JourneyOptions HostOptions(size_t n) const;
    // False when the unreachable name server asked for could not be set up.
    bool IsReady() const { return !m_pSilent || m_pSilent->IsListening(); }

private:
    TempFolder m_folder;
    std::vector<JourneyHost> m_hosts;
    JourneyHostFiles m_files;
    std::unique_ptr<SilentNameServer> m_pSilent;
};

} // namespace testsupport
