/*
 * Runs a node script as a child process and learns its port from the first line it prints to a
 * pipe. haveNode() tells beforehand whether node and the socket.io package are present; start()
 * then forks and waits, and stop() or the destructor kills and reaps the child.
 */
#pragma once
// Starts tests/socketio_server.js in a node process for tests that talk to a real Socket.IO server.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mk::testing {

inline const std::string kTestsDir = MAKEOVER_TESTS_DIR;

inline bool haveNode() {
    return std::system("node --version >/dev/null 2>&1") == 0 &&
           std::filesystem::exists(kTestsDir + "/node_modules/socket.io/package.json");
}

class NodeServer {
  public:
    ~NodeServer() { stop(); }

    // Starts the server; returns its port or 0 on failure.
    int start(std::vector<std::string> args) {
        using namespace std::chrono_literals;
        int fds[2];
        if (pipe(fds) != 0) return 0;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            std::vector<std::string> all = {"node", kTestsDir + "/socketio_server.js"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("node", argv.data());
            // Reached only if execvp fails. _exit skips the exit handlers copied from the parent;
            // the pipe then closes and start() returns 0.
            _exit(127);
        }
        // While the parent held this end open, read() would not report end of file after the child
        // died.
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + 10s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            // Waits at most 100 ms at a time, so the 10 s limit is checked even when nothing
            // arrives.
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[64];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        return line.find('\n') == std::string::npos ? 0 : std::atoi(line.c_str());
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

} // namespace mk::testing
