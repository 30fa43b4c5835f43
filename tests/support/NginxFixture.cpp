/*
 * Runs a private nginx as a child process, with its configuration, logs and store in one temp
 * folder. The constructor checks the options, lays out the folder and then tries to start: pick a
 * port, write the configuration, fork and exec, and poll until the server answers with this
 * fixture's own id. The process id is the shared state: it is positive while the master has not
 * been reaped and -1 otherwise, and both the start and the stop decide by it. Tests put files into
 * the store directly and reach them over HTTP under /store/.
 */
#include "NginxFixture.h"

#include <httplib.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zel::test {
namespace {

constexpr int kStartAttempts = 5;
constexpr const char* kReadyPath = "/.fixture-id";
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::size_t kWriteBlock = 1 << 20;

// A port the kernel just handed out on 127.0.0.1. Another process may take it before nginx
// binds it; starting retries on "Address already in use".
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("nginx fixture: cannot open a socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    // Closing frees the port for nginx. The socket never listened or connected, so nothing lingers
    // on it.
    close(fd);
    if (!ok) {
        throw std::runtime_error("nginx fixture: cannot find a free loopback port");
    }
    return ntohs(address.sin_port);
}

// nginx takes the folder inside double quotes; a quote or backslash would end that early.
std::string Quoted(const std::filesystem::path& path) {
    const std::string text = path.string();
    // A dollar sign is refused as well, because nginx expands variables in paths such as root.
    if (text.find_first_of("\"\\$") != std::string::npos) {
        throw std::runtime_error("nginx fixture: unusable temp path " + text);
    }
    return "\"" + text + "\"";
}

bool IsContentTypeText(const std::string& text) {
    // The text goes into the configuration unquoted, so a space or semicolon would change its
    // syntax. The unsigned char parameter matters because isalnum is undefined for negative
    // values.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '/' || c == '.' || c == '+' || c == '-';
    });
}

bool IsSignatureText(const std::string& text) {
    // all_of is true for an empty text, which is wanted here: an empty signature means that none
    // is required.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

// A file that cannot be opened gives an empty string and no error, so ErrorLog also works before
// the logs exist.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

unsigned char PatternByte(std::uintmax_t position) {
    // The product alone repeats every 256 bytes; the shifted terms change the run from one KiB and
    // one MiB to the next. Byte 0 is 0, while byte 1024 is 0 ^ 1 ^ 0 = 1.
    return static_cast<unsigned char>((position * 131u) ^ (position >> 10) ^ (position >> 20));
}

}  // namespace

bool NginxFixture::Available() {
    return access(kBinary, X_OK) == 0;
}

NginxFixture::NginxFixture() : NginxFixture(NginxOptions()) {}

NginxFixture::NginxFixture(NginxOptions options)
    : options_(std::move(options)), folder_("zel-nginx") {
    if (!IsSignatureText(options_.requiredSignature)) {
        throw std::invalid_argument("nginx fixture: the signature must be letters, digits, - or _");
    }
    if (!IsContentTypeText(options_.contentType)) {
        throw std::invalid_argument("nginx fixture: unusable content type");
    }
    // The temp folder's name doubles as the id that nginx returns on kReadyPath, which is how
    // Answers recognizes its own server.
    instanceId_ = folder_.Path().filename().string();
    storeDir_ = folder_.Path() / "store";
    for (const char* sub : {"store", "logs", "temp"}) {
        std::filesystem::create_directories(folder_.Path() / sub);
    }
    // mkdtemp makes the folder owner-only; workers running as another user could not enter it.
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0755));
    Start();
}

NginxFixture::~NginxFixture() {
    Stop();
}

std::string NginxFixture::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string NginxFixture::Url(const std::string& rawName) const {
    // rawName is inserted as it stands, so a caller whose name needs percent-encoding does that
    // first.
    const std::string url = Origin() + "/store/" + rawName;
    return options_.requiredSignature.empty() ? url : url + "?sig=" + options_.requiredSignature;
}

std::filesystem::path NginxFixture::StorePath(const std::string& name) const {
    const std::filesystem::path relative(name);
    // Compares whole path segments: "a..b" is accepted, while "a/../b" is refused even though it
    // would stay inside the store.
    const bool climbs = std::any_of(relative.begin(), relative.end(),
                                    [](const std::filesystem::path& part) { return part == ".."; });
    if (name.empty() || relative.is_absolute() || climbs) {
        throw std::invalid_argument("nginx fixture: not a name inside the store: " + name);
    }
    return storeDir_ / relative;
}

std::filesystem::path NginxFixture::CreateFile(const std::string& name,
                                               std::uintmax_t bytes) const {
    const auto path = StorePath(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes in blocks so that a big file is never held in memory whole. For 2.5 MiB the blocks
    // start at 0, 1 MiB and 2 MiB, the last being half size, and each continues the pattern at its
    // own offset. Zero bytes skip the loop and leave an empty file.
    for (std::uintmax_t written = 0; written < bytes;) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uintmax_t>(kWriteBlock, bytes - written));
        const std::string block = PatternBytes(written, count);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        written += count;
    }
    // Stream errors stick, so this one check after the flush covers the earlier writes too.
    if (!out.flush()) {
        throw std::runtime_error("nginx fixture: cannot write " + path.string());
    }
    return path;
}

std::filesystem::path NginxFixture::WriteFile(const std::string& name,
                                              const std::string& content) const {
    const auto path = StorePath(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(content.data(), static_cast<std::streamsize>(content.size())).flush()) {
        throw std::runtime_error("nginx fixture: cannot write " + path.string());
    }
    return path;
}

std::string NginxFixture::ReadFile(const std::string& name) const {
    return ReadWhole(StorePath(name));
}

std::string NginxFixture::ErrorLog() const {
    return ReadWhole(folder_.Path() / "logs" / "error.log") +
           ReadWhole(folder_.Path() / "logs" / "stderr.log");
}

std::string NginxFixture::PatternBytes(std::uintmax_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(PatternByte(offset + i));
    }
    return bytes;
}

void NginxFixture::Start() {
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (StartOnce()) {
            return;
        }
        const std::string log = ErrorLog();
        // Only a lost race for the port is worth another attempt, as StartOnce picks a new port
        // each time. Another cause, such as a rejected configuration, would just repeat.
        if (log.find("Address already in use") == std::string::npos) {
            throw std::runtime_error("nginx fixture: nginx did not start:\n" + log);
        }
    }
    throw std::runtime_error("nginx fixture: no free port after several attempts:\n" + ErrorLog());
}

// False when nginx exited before answering; throws when it neither answers nor exits in time.
bool NginxFixture::StartOnce() {
    port_ = FreeLoopbackPort();
    WriteConfig();
    Spawn();
    if (WaitReady()) {
        return true;
    }
    // WaitExit sets pid_ to -1 when nginx has exited, so a positive value here means it is still
    // running but silent.
    if (pid_ > 0) {
        // The throw leaves the constructor, so the destructor will not run; without this call
        // nginx would outlive the fixture.
        Stop();
        throw std::runtime_error("nginx fixture: nginx did not answer in time:\n" + ErrorLog());
    }
    return false;
}

void NginxFixture::WriteConfig() const {
    const auto& dir = folder_.Path();
    std::ostringstream conf;
    // With the daemon mode off, the forked child itself stays the master, so pid_ is the process
    // to signal and wait for.
    conf << "daemon off;\nmaster_process on;\nworker_processes 2;\n";
    if (geteuid() == 0) {
        conf << "user root;\n";  // workers would drop to nobody, who cannot write the store
    }
    conf << "pid " << Quoted(dir / "nginx.pid") << ";\n"
         << "error_log " << Quoted(dir / "logs" / "error.log") << " warn;\n"
         << "events { worker_connections 256; }\n"
         << "http {\n"
         << "  access_log off;\n  sendfile on;\n  tcp_nopush on;\n"
         << "  default_type " << options_.contentType << ";\n"
         << "  client_max_body_size 0;\n";
    // Keeps request bodies and other temporary files inside the fixture's folder instead of
    // nginx's built-in locations.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        conf << "  " << kind << "_temp_path " << Quoted(dir / "temp" / kind) << ";\n";
    }
    // root is the folder above the store, so /store/a maps to the file that StorePath("a") names.
    // The exact match on kReadyPath wins over the catch-all 404.
    conf << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << ";\n"
         << "    root " << Quoted(dir) << ";\n"
         << "    location = " << kReadyPath << " { default_type text/plain; return 200 \""
         << instanceId_ << "\"; }\n"
         << "    location /store/ {\n"
         << "      dav_methods PUT DELETE MKCOL;\n"
         << "      create_full_put_path on;\n"
         << "      dav_access user:rw group:r all:r;\n";
    // $arg_sig is the sig query argument that Url appends; a missing one compares as empty and
    // gets 403 too.
    if (!options_.requiredSignature.empty()) {
        conf << "      if ($arg_sig != \"" << options_.requiredSignature << "\") { return 403; }\n";
    }
    conf << "    }\n"
         << "    location / { return 404; }\n"
         << "  }\n"
         << "}\n";
    std::ofstream out(dir / "nginx.conf", std::ios::trunc);
    if (!(out << conf.str()).flush()) {
        throw std::runtime_error("nginx fixture: cannot write its configuration");
    }
}

void NginxFixture::Spawn() {
    const auto& dir = folder_.Path();
    const std::string prefix = dir.string() + "/";
    // -e names the error log before the configuration is read, so even a failure to parse it lands
    // where ErrorLog looks.
    const std::vector<std::string> args = {
        kBinary, "-e", (dir / "logs" / "error.log").string(), "-p",
        prefix,  "-c", (dir / "nginx.conf").string()};
    // Built before the fork, because allocating in the child is not async-signal-safe. The
    // pointers refer to the strings in args, which must stay alive and unchanged until execv.
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const std::string output = (dir / "logs" / "stderr.log").string();

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("nginx fixture: fork failed");
    }
    // The child leads a process group of its own, so Stop can kill the master and its workers
    // together without touching the test.
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        setpgid(0, 0);
        // The signal mask survives exec, so signals blocked in the calling thread would start out
        // blocked in nginx.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Opened for appending, so output of earlier attempts is kept for the final error message.
        const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // The test's own sockets (a listening scripted service) must not live on in nginx.
        close_range(3, ~0U, 0);
        execv(kBinary, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stream buffers
        // copied from the test process; the parent sees an early exit.
        _exit(127);
    }
    pid_ = pid;
}

bool NginxFixture::Answers() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(std::chrono::milliseconds(200));
    client.set_read_timeout(std::chrono::seconds(1));
    const auto result = client.Get(kReadyPath);
    // Another fixture's nginx may hold the port when ours failed to bind it.
    return result && result->status == 200 && result->body == instanceId_;
}

bool NginxFixture::WaitReady() {
    const auto deadline = std::chrono::steady_clock::now() + options_.startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // A zero timeout makes this a single check without a sleep. Testing for exit first lets a
        // failed start end at once instead of using up startTimeout.
        if (WaitExit(std::chrono::milliseconds(0))) {
            return false;
        }
        if (Answers()) {
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

// True when the master has exited (and was reaped) within the timeout.
bool NginxFixture::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as exited; otherwise
        // the loop would run to its deadline.
        if (done == pid_ || (done < 0 && errno == ECHILD)) {
            // Once reaped, the id may be given to another process, so it is forgotten here and
            // Stop will not signal it.
            pid_ = -1;
            return true;
        }
        // Checked after waitpid, so even a zero timeout looks at the child once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

void NginxFixture::Stop() {
    // Also keeps -1 away from kill, where it would address every process the test may signal.
    if (pid_ <= 0) {
        return;
    }
    const pid_t group = pid_;
    // Whole-second division: the default 10 s gives each signal 5 s, and 3 s would give each 1 s.
    const auto step = options_.stopTimeout / 2;
    for (const int signal : {SIGQUIT, SIGTERM}) {
        kill(pid_, signal);
        if (WaitExit(std::chrono::duration_cast<std::chrono::milliseconds>(step))) {
            return;  // the master exits only after its workers
        }
    }
    // The master is not reaped yet, so the group is still nginx's own.
    kill(-group, SIGKILL);
    // Reaps the killed master so that no zombie stays behind, and clears pid_.
    WaitExit(std::chrono::seconds(5));
}

}  // namespace zel::test
