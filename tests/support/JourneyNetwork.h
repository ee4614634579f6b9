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
// Everything else (the program's own Xvfb, demo copy, settings folder, log,
// X events and screenshots) is the JourneyProgram's; this file only gives
// the options that make a JourneyProgram one host of the race.
#pragma once

#include "support/Journey.h"
#include "support/TempFolder.h"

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
// namespaces, the host name set, hostsFile bound over /etc/hosts, then the
// program (the words that follow) in place of the shell, so it keeps the
// shell's process id.
std::vector<std::string> HostCommandPrefix(const JourneyHost& self, const std::string& hostsFile);

// The hosts of one race and their hosts file, which lives as long as this.
class JourneyRace {
public:
    explicit JourneyRace(const std::vector<std::string>& names);

    const std::vector<JourneyHost>& Hosts() const { return m_hosts; }
    // Options that run a JourneyProgram as the n-th host.
    JourneyOptions HostOptions(size_t n) const;

private:
    TempFolder m_folder;
    std::vector<JourneyHost> m_hosts;
};

} // namespace testsupport
