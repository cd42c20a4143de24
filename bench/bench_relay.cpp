// The delaying TCP relay on its own, for the shop floor run at a network's distance:
//   bench_relay --to HOST:PORT --delay-ms 0.25 [--listen PORT]
// prints the port it listens on, then relays until it is stopped.
#include "DelayRelay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    std::string host;
    int port = 0, listen = 0;
    double delay = 0.25;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--to" && v.find(':') != std::string::npos) {
            host = v.substr(0, v.rfind(':'));
            port = std::atoi(v.substr(v.rfind(':') + 1).c_str());
        } else if (a == "--delay-ms") {
            delay = std::atof(v.c_str());
        } else if (a == "--listen") {
            listen = std::atoi(v.c_str());
        }
    }
    if (host.empty() || port <= 0 || delay < 0) {
        std::fprintf(stderr, "usage: bench_relay --to HOST:PORT --delay-ms MS [--listen PORT]\n");
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // The relay's threads leave the signals to the wait below.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    bench::DelayRelay relay(host, port, delay, listen);
    std::printf("%d\n", relay.port());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stop, &sig);
    std::_Exit(0);
}
