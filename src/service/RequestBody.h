#pragma once

#include <httplib.h>

#include <cstddef>
#include <optional>

// The form fields of a request whose handler reads the body itself: its bytes are counted as they
// arrive, so a body past the limit is refused before it is held, whether its length was announced
// or it came chunked. (cpp-httplib's own form reading refuses any form body over 8 KiB.)
class RequestBody
{
public:
    struct Form
    {
        std::optional<httplib::Params> fields; // the query's fields and the form body's
        int status = 200;                      // without fields: 413 past the limit, 400 otherwise
    };

    static Form readForm(const httplib::Request &request, const httplib::ContentReader &reader,
                         std::size_t limit);
};
