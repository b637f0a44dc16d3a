// Asks a display whether its server answers before SDL opens it. The display client libraries
// wait without limit for a server that takes the connection and never answers (a server stopped
// with SIGSTOP, a socket that something listens on and never reads), and no close signal ends that
// wait; the probe waits a bounded time and looks at the close signal while it waits. Main thread.
#pragma once

#include <functional>
#include <string>

// What a display's server did when it was asked.
enum class DisplayAnswer {
    kAnswers,       // it answered (whatever it said: a client it refuses is answered too)
    kNoConnection,  // no connection was made (nothing listens there, or a name the probe does not
                    // read): the client library decides, as without the probe
    kSilent,        // it took the connection but said nothing within the bound
    kStopped,       // the caller's stop() held while it waited
};

// Where an X display's server listens, read from DISPLAY's form [protocol/][host]:number[.screen]
// as the X client library reads it ("[::1]:2" is the IPv6 host ::1).
struct XDisplayAddress {
    bool bLocal = false;   // the machine's own socket for the number, abstract or in /tmp/.X11-unix
    std::string host;      // the TCP host, brackets taken off
    std::string protocol;  // "", "tcp", "inet", "inet6" or "unix"
    int number = 0;        // the display number, 0 to 65535 - 6000 for TCP
};

// The address of the X display name; false for what the X client library cannot open whatever
// runs ("foo", ":1x", ":1.", "tcp/:1", "host::1" - the DECnet form, which it does not reach).
bool ReadXDisplayName(const std::string& name, XDisplayAddress& address);

// Connects to the X display name and sends the connection set-up with no authorisation; waits for
// the server's first byte (or its close of the connection) until boundMs milliseconds have passed
// since the call, or stop() holds (asked about every few tens of milliseconds).
DisplayAnswer ProbeXDisplay(const std::string& name, int boundMs, const std::function<bool()>& stop);

// The same for a Wayland display (WAYLAND_DISPLAY's form: a socket's name in runtimeFolder, or
// an absolute path), asked with the display's sync request, which every compositor answers.
DisplayAnswer ProbeWaylandDisplay(const std::string& name, const std::string& runtimeFolder, int boundMs,
                                  const std::function<bool()>& stop);
