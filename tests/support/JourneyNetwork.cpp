#include "support/JourneyNetwork.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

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

std::vector<std::string> HostCommandPrefix(const JourneyHost& self, const JourneyHostFiles& files)
{
    // The mounts are private to the new namespace (unshare's default), so
    // the machine's own files are never touched.
    // Set through the kernel's own file: the hostname tool refuses a name
    // beyond ASCII ("J\xC3\xBCrgen"), which the kernel and a machine's
    // users take.
    std::string script = "printf %s \"$0\" > /proc/sys/kernel/hostname && mount --bind \"$1\" /etc/hosts";
    std::vector<std::string> arguments = {self.strName, files.strHosts};
    const std::pair<const std::string*, const char*> optional[] = {{&files.strResolvConf, "/etc/resolv.conf"},
                                                                   {&files.strNsswitch, "/etc/nsswitch.conf"}};
    for (const auto& [file, system] : optional) {
        if (file->empty())
            continue;
        arguments.push_back(*file);
        script += " && mount --bind \"$" + std::to_string(arguments.size() - 1) + "\" " + system;
    }
    script += " && shift " + std::to_string(arguments.size() - 1) + " && exec \"$@\"";
    std::vector<std::string> words = {"unshare", "--uts", "--mount", "--", "sh", "-c", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

SilentNameServer::SilentNameServer(const std::string& address)
{
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    if (m_fd >= 0 && (inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1
                      || bind(m_fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)) {
        close(m_fd);
        m_fd = -1;
    }
}

SilentNameServer::~SilentNameServer()
{
    if (m_fd >= 0)
        close(m_fd);
}

JourneyRace::JourneyRace(const std::vector<std::string>& names, NameServer nameServer)
    : m_hosts(MakeJourneyHosts(names))
{
    m_files.strHosts = m_folder.File("hosts");
    std::ofstream(m_files.strHosts, std::ios::binary | std::ios::trunc) << HostsFileText(m_hosts);
    if (nameServer != NameServer::kUnreachable)
        return;
    // In the race's own block, beside its hosts: an address no other test
    // run uses, where only this silent socket listens.
    const std::string& first = m_hosts.front().strAddress;
    const std::string address = first.substr(0, first.rfind('.')) + ".53";
    m_pSilent = std::make_unique<SilentNameServer>(address);
    m_files.strResolvConf = m_folder.File("resolv.conf");
    m_files.strNsswitch = m_folder.File("nsswitch.conf");
    // The longest wait the resolver allows, 30 s five times over, outlasts
    // any wait of a journey: whatever a journey sees in its time did not
    // wait for the name server, however fast or slow the machine.
    std::ofstream(m_files.strResolvConf, std::ios::binary | std::ios::trunc)
        << "nameserver " << address << "\noptions timeout:30 attempts:5\n";
    std::ofstream(m_files.strNsswitch, std::ios::binary | std::ios::trunc) << "hosts: dns files\n";
}

JourneyOptions JourneyRace::HostOptions(size_t n) const
{
    JourneyOptions options;
    options.wrapper = HostCommandPrefix(m_hosts.at(n), m_files);
    // No sound device is shared between the two programs.
    options.environment = {"ALSOFT_DRIVERS=null"};
    return options;
}

} // namespace testsupport
