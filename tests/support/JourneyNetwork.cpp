#include "support/JourneyNetwork.h"

#include <fstream>
#include <unistd.h>

namespace testsupport {

std::vector<JourneyHost> MakeJourneyHosts(const std::vector<std::string>& names)
{
    // 127.0.0.x is the machine's own loopback, 127.0.1.1 Debian's stand-in
    // for the host name: blocks from 20 on are free of both.
    const int block = int(getpid() % 200) + 20;
    std::vector<JourneyHost> hosts;
    for (size_t i = 0; i < names.size(); ++i)
        hosts.push_back({names[i], "127.0." + std::to_string(block) + "." + std::to_string(i + 2)});
    return hosts;
}

std::string HostsFileText(const std::vector<JourneyHost>& hosts)
{
    std::string text = "127.0.0.1\tlocalhost\n";
    for (const JourneyHost& h : hosts)
        text += h.strAddress + "\t" + h.strName + "\n";
    return text;
}

std::vector<std::string> HostCommandPrefix(const JourneyHost& self, const std::string& hostsFile)
{
    // The mount is private to the new namespace (unshare's default), so
    // the machine's own /etc/hosts is never touched.
    return {"unshare", "--uts", "--mount", "--", "sh", "-c",
            "hostname \"$0\" && mount --bind \"$1\" /etc/hosts && shift && exec \"$@\"", self.strName,
            hostsFile};
}

JourneyRace::JourneyRace(const std::vector<std::string>& names) : m_hosts(MakeJourneyHosts(names))
{
    std::ofstream(m_folder.File("hosts"), std::ios::binary | std::ios::trunc) << HostsFileText(m_hosts);
}

JourneyOptions JourneyRace::HostOptions(size_t n) const
{
    JourneyOptions options;
    options.wrapper = HostCommandPrefix(m_hosts.at(n), m_folder.File("hosts"));
    // No sound device is shared between the two programs.
    options.environment = {"ALSOFT_DRIVERS=null"};
    return options;
}

} // namespace testsupport
