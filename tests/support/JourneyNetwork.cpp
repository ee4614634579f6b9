#include "JourneyNetwork.h"

#include "BuildPaths.h"

#include <QByteArray>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace testsupport {
namespace {

constexpr const char* kScreenSize = "1600x1200x24";
constexpr const char* kLogName = "journey.log";

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Starts argv with the environment additions, in its own process group,
// from the folder, its output into the file; the child's pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& folder,
            const fs::path& output)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    for (const std::string& e : env)
        putenv(strdup(e.c_str()));
    std::vector<char*> words;
    for (const std::string& a : argv)
        words.push_back(const_cast<char*>(a.c_str()));
    words.push_back(nullptr);
    execvp(words[0], words.data());
    _exit(127);
}

bool Exited(pid_t pid, int* pStatus)
{
    return waitpid(pid, pStatus, WNOHANG) == pid;
}

// Xvfb's frame buffer file: an X window dump of the screen, kept current.
quint32 BigEndian(const QByteArray& bytes, int nField)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + nField * 4;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

QImage ImageFromWindowDump(const QByteArray& dump)
{
    enum { kHeaderSize = 0, kWidth = 4, kHeight = 5, kByteOrder = 7, kBitsPerPixel = 11, kBytesPerLine = 12,
           kColours = 19, kFields = 25 };
    if (dump.size() < kFields * 4 || BigEndian(dump, kBitsPerPixel) != 32)
        return {};
    const int width = int(BigEndian(dump, kWidth));
    const int height = int(BigEndian(dump, kHeight));
    const int stride = int(BigEndian(dump, kBytesPerLine));
    const qsizetype start = qsizetype(BigEndian(dump, kHeaderSize)) + qsizetype(BigEndian(dump, kColours)) * 12;
    if (start + qsizetype(stride) * height > dump.size())
        return {};
    const bool lsbFirst = BigEndian(dump, kByteOrder) == 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(dump.constData() + start + qsizetype(stride) * y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + x * 4;
            const quint32 v = lsbFirst ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16
                                       : quint32(p[3]) | quint32(p[2]) << 8 | quint32(p[1]) << 16;
            image.setPixel(x, y, 0xff000000u | v);
        }
    }
    return image;
}

// The scenario of the copy with a log file named on its root element.
void NameLogFile(const fs::path& scenario)
{
    std::string text = ReadWhole(scenario);
    const size_t open = text.find('<', text.find("?>") + 2);
    size_t nameEnd = open + 1;
    while (nameEnd < text.size() && std::isalnum(static_cast<unsigned char>(text[nameEnd])))
        ++nameEnd;
    text.insert(nameEnd, std::string(" Logfile=\"") + kLogName + "\"");
    WriteWhole(scenario, text);
}

} // namespace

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

NetworkJourneyProgram::NetworkJourneyProgram(const JourneyHost& self, const std::vector<JourneyHost>& hosts,
                                             int display, const std::string& scenario)
    : m_self(self), m_nDisplay(display)
{
    m_root = fs::temp_directory_path() / ("journey-" + self.strName + "-" + std::to_string(getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "config");
    fs::copy(fs::path(BRELMORA_SOURCE_DIR) / "data" / "demo", m_root / "data", fs::copy_options::recursive);
    NameLogFile(m_root / "data" / scenario);
    m_logFile = m_root / "data" / kLogName;
    const fs::path hostsFile = m_root / "hosts";
    WriteWhole(hostsFile, HostsFileText(hosts));
    StartXvfb();
    StartProgram(scenario, hostsFile.string());
}

NetworkJourneyProgram::~NetworkJourneyProgram()
{
    Stop(&m_program);
    Stop(&m_xvfb);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void NetworkJourneyProgram::StartXvfb()
{
    const std::string name = ":" + std::to_string(m_nDisplay);
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(m_nDisplay);
    m_xvfb = Spawn({"Xvfb", name, "-screen", "0", kScreenSize, "-fbdir", m_root.string(), "-nolisten", "tcp"}, {},
                   m_root, m_root / "xvfb.out");
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(10ms);
}

void NetworkJourneyProgram::StartProgram(const std::string& scenario, const std::string& hostsFile)
{
    std::vector<std::string> argv = HostCommandPrefix(m_self, hostsFile);
    argv.push_back(BRELMORA_PROGRAM);
    argv.push_back(scenario);
    const std::vector<std::string> env = {
        "DISPLAY=:" + std::to_string(m_nDisplay), "BRELMORA_CONFIG_DIR=" + (m_root / "config").string(),
        "QT_QPA_PLATFORM=xcb", "ALSOFT_DRIVERS=null", "HOME=" + m_root.string()};
    m_program = Spawn(argv, env, m_root / "data", m_root / "program.out");
}

void NetworkJourneyProgram::Stop(pid_t* pPid)
{
    if (*pPid <= 0)
        return;
    int status = 0;
    if (!Exited(*pPid, &status)) {
        kill(-*pPid, SIGTERM);
        for (int i = 0; i < 200 && !Exited(*pPid, &status); ++i)
            std::this_thread::sleep_for(10ms);
        if (kill(*pPid, 0) == 0) {
            kill(-*pPid, SIGKILL);
            waitpid(*pPid, &status, 0);
        }
    }
    *pPid = -1;
}

bool NetworkJourneyProgram::WaitForLog(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (Log().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string NetworkJourneyProgram::Log() const { return ReadWhole(m_logFile); }

int NetworkJourneyProgram::CountLog(const std::string& text) const
{
    std::istringstream lines(Log());
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string NetworkJourneyProgram::RunXdotool(const std::vector<std::string>& args) const
{
    std::string command = "DISPLAY=:" + std::to_string(m_nDisplay) + " xdotool";
    for (const std::string& a : args)
        command += " '" + a + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

void NetworkJourneyProgram::Key(const std::string& keys) { RunXdotool({"key", "--delay", "30", keys}); }
void NetworkJourneyProgram::KeyDown(const std::string& key) { RunXdotool({"keydown", key}); }
void NetworkJourneyProgram::KeyUp(const std::string& key) { RunXdotool({"keyup", key}); }
void NetworkJourneyProgram::Type(const std::string& text) { RunXdotool({"type", "--delay", "20", text}); }

void NetworkJourneyProgram::Click(const QPoint& at)
{
    RunXdotool({"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
}

unsigned long NetworkJourneyProgram::FindWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        const std::string found = RunXdotool({"search", "--onlyvisible", "--name", name});
        if (!found.empty())
            return std::strtoul(found.c_str(), nullptr, 10);
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

void NetworkJourneyProgram::Focus(unsigned long window)
{
    RunXdotool({"windowfocus", "--sync", std::to_string(window)});
}

QRect NetworkJourneyProgram::WindowRect(unsigned long window) const
{
    // "X=.. Y=.. WIDTH=.. HEIGHT=.." lines, as a shell would read them.
    std::istringstream lines(RunXdotool({"getwindowgeometry", "--shell", std::to_string(window)}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    if (values["WIDTH"] <= 0 || values["HEIGHT"] <= 0)
        return {};
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

QImage NetworkJourneyProgram::Screenshot() const
{
    return ImageFromWindowDump(QByteArray::fromStdString(ReadWhole(m_root / "Xvfb_screen0")));
}

bool NetworkJourneyProgram::IsRunning()
{
    int status = 0;
    if (m_program <= 0)
        return false;
    if (!Exited(m_program, &status))
        return true;
    m_program = -1;
    return false;
}

int NetworkJourneyProgram::Quit(std::chrono::milliseconds timeout)
{
    if (m_program <= 0)
        return -1;
    Key("Escape");
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (Exited(m_program, &status)) {
            m_program = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

} // namespace testsupport
