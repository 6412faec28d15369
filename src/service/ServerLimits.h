#pragma once

#include <httplib.h>

#include <cstddef>

// Bounds on what a client can make the server hold before a handler decides anything: the bytes of a
// request's head (cpp-httplib checks a header line's length only once the whole line is in memory, and
// counts no lines), the announced length of a body, and the connections taken on at once.
class ServerLimits
{
public:
    // The request line and the header lines of one request, with the TLS records that carry them.
    static constexpr std::size_t MAX_HEAD_BYTES = 64 * 1024;
    // The largest legitimate body: a push of many attempts.
    static constexpr std::size_t MAX_BODY_BYTES = 4 * 1024 * 1024;

    // Serves each connection on one of `workers` threads; once `waiting` more are queued the server stops
    // accepting, so that further clients wait in the kernel's backlog rather than in memory.
    static void apply(httplib::SSLServer &server, std::size_t workers, std::size_t waiting);
};
