// acre-echo-server: answers every client message with a server frame of the same type and
// body, on 127.0.0.1. Usage: acre-echo-server [--port N] [--no-counter]
//   --port N       listen on port N (default 0: a free port)
//   --no-counter   clients run with MESSAGECRYPTO set: no check byte and no counter
// The first line on standard output is "listening on 127.0.0.1:<port>". SIGINT or SIGTERM end it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acre-echo-server/EchoPeer.h"

namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) {
    stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    acre::EchoPeer::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-counter") == 0) {
            options.counter = false;
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--no-counter]\n", argv[0]);
            return 2;
        }
    }
    acre::EchoPeer peer(options);
    if (!peer.valid()) return 1;
    std::printf("listening on 127.0.0.1:%d\n", peer.port());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stop) {
        if (!peer.poll()) ::usleep(500);  // idle: do not spin a core
    }
    return 0;
}
