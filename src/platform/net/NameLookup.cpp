// Host-name resolution: dotted quads and the hosts file at once, other names
// by the resolver, on a thread of their own when the main thread asks.
#include "platform/net/NameLookup.h"

#include "platform/fs/ReadFile.h"
#include "platform/fs/TextLines.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <netinet/in.h>
#include <sstream>
#include <strings.h>
#include <thread>

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

// A finished lookup is trusted this long; after it the name is asked again.
constexpr auto kAnswerKept = std::chrono::seconds(60);
constexpr const char* kHostsFile = "/etc/hosts";

struct Answer {
    bool bDone = false;
    uint32_t nAddress = 0;
    int nResult = 0;  // the resolver's result code
    int nErrno = 0;   // for EAI_SYSTEM
    Clock::time_point when;
};

// Shared with lookup threads that may outlive everything else: never
// destroyed, so a lookup finishing while the program ends finds it whole.
struct Lookups {
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::string strHostsFile = kHostsFile;
    NameServer nameServer;
    // Raised when a test changes the name server: a lookup started before
    // keeps nothing.
    int nGeneration = 0;
};

Lookups& State()
{
    static Lookups* state = new Lookups;
    return *state;
}

bool ReadDottedQuad(const char* pszHost, uint32_t* pAddress)
{
    in_addr a{};
    if (inet_pton(AF_INET, pszHost, &a) != 1)
        return false;
    *pAddress = a.s_addr;
    return true;
}

// The first IPv4 line of the hosts file that names the host, as the
// system's own resolver reads it: "address name alias..." with "#" comments.
bool ReadHostsFile(const std::string& path, const char* pszHost, uint32_t* pAddress)
{
    std::string text;
    fs::ReadNativeFile(path, &text, fs::FileKind::kOther);
    std::istringstream file(fs::WithPlainLineEnds(text));
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string address, name;
        if (!(words >> address))
            continue;
        in_addr a{};
        if (inet_pton(AF_INET, address.c_str(), &a) != 1)
            continue;
        while (words >> name) {
            if (strcasecmp(name.c_str(), pszHost) == 0) {
                *pAddress = a.s_addr;
                return true;
            }
        }
    }
    return false;
}

// Asks the name server (or its stand-in); may take many seconds.
Answer AskNameServer(const std::string& name, const NameServer& nameServer)
{
    Answer answer;
    answer.bDone = true;
    if (nameServer) {
        answer.nAddress = nameServer(name, &answer.nResult);
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* result = nullptr;
        answer.nResult = getaddrinfo(name.c_str(), nullptr, &hints, &result);
        answer.nErrno = errno;
        if (answer.nResult == 0 && result)
            answer.nAddress = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
        else if (answer.nResult == 0)
            answer.nResult = EAI_NODATA;
        if (result)
            freeaddrinfo(result);
    }
    answer.when = Clock::now();
    return answer;
}

// The answer without asking the name server, when it is known so.
std::optional<Answer> AnswerAtOnce(const std::string& name)
{
    Answer answer;
    answer.bDone = true;
    if (ReadDottedQuad(name.c_str(), &answer.nAddress))
        return answer;
    Lookups& s = State();
    std::string hostsFile;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        hostsFile = s.strHostsFile;
    }
    if (ReadHostsFile(hostsFile, name.c_str(), &answer.nAddress))
        return answer;
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.answers.find(name);
    if (it == s.answers.end() || !it->second.bDone || Clock::now() - it->second.when > kAnswerKept)
        return std::nullopt;
    return it->second;
}

void Keep(const std::string& name, const Answer& answer, int nGeneration)
{
    Lookups& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (nGeneration == s.nGeneration)
        s.answers[name] = answer;
}

uint32_t Reported(const Answer& answer)
{
    if (answer.nAddress)
        return answer.nAddress;
    errno = answer.nErrno;
    SetLastErrorFromResolver(answer.nResult != 0 ? answer.nResult : EAI_NODATA);
    return 0;
}

} // namespace

uint32_t ResolveHostName(const char* pszHost)
{
    const std::string name = pszHost ? pszHost : "";
    if (const std::optional<Answer> known = AnswerAtOnce(name))
        return Reported(*known);
    NameServer nameServer;
    int generation = 0;
    {
        Lookups& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        nameServer = s.nameServer;
        generation = s.nGeneration;
    }
    const Answer answer = AskNameServer(name, nameServer);
    Keep(name, answer, generation);
    return Reported(answer);
}

bool IsNameAnswered(const char* pszHost)
{
    const std::string name = pszHost ? pszHost : "";
    if (AnswerAtOnce(name))
        return true;
    Lookups& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    Answer& pending = s.answers[name];
    // Running already: its thread keeps the answer when it comes.
    if (!pending.bDone && pending.when != Clock::time_point())
        return false;
    pending = Answer();
    pending.when = Clock::now();
    std::thread([name, nameServer = s.nameServer, generation = s.nGeneration] {
        Keep(name, AskNameServer(name, nameServer), generation);
    }).detach();
    return false;
}

void SetHostsFileForTests(const char* pszPath)
{
    Lookups& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.strHostsFile = pszPath ? pszPath : kHostsFile;
}

void SetNameServerForTests(NameServer nameServer)
{
    Lookups& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.nameServer = std::move(nameServer);
    s.answers.clear();
    ++s.nGeneration;
}

} // namespace platform::net
