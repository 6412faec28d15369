/*
 * Reads a request's body piece by piece under a byte limit and turns it into form fields, or into
 * the status to answer with.
 */
#include "RequestBody.h"

#include <string>

RequestBody::Form RequestBody::readForm(const httplib::Request &request, const httplib::ContentReader &reader,
                                        std::size_t limit)
{
    if (request.is_multipart_form_data())
        return Form{std::nullopt, 400};
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&body, &tooLarge, limit](const char *data, std::size_t length) {
        // The body never holds more than the limit, so the subtraction cannot wrap: with a limit
        // of 100 and 90 bytes held, 10 more fit and 11 stop the reading.
        tooLarge = length > limit - body.size();
        if (!tooLarge)
            body.append(data, length);
        return !tooLarge;
    });
    // An announced length past the server's payload limit is read and dropped by the library.
    if (!read)
        return Form{std::nullopt,
                    tooLarge || request.get_header_value<std::uint64_t>("Content-Length") > limit ? 413
                                                                                                  : 400};
    httplib::Params fields = request.params;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(body, fields);
    return Form{std::move(fields), 200};
}
