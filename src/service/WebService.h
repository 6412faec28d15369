#pragma once

#include "FaultPlan.h"
#include "RequestLog.h"

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class ServiceStore;
class VideoCatalogue;

// The service's handlers on an HTTPS server: accounts, device records, attempt push and pull, and
// video files. In test-fault mode it also records every request's fields and plays queued faults.
class WebService
{
public:
    struct Settings
    {
        std::filesystem::path videosFolder; // the folder the metadata's file addresses are relative to
        bool testFaults = false;
    };

    // What a handler answers: a text body, or a file streamed from disk when file is set.
    struct Answer
    {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
        std::filesystem::path file;
        std::uintmax_t fileSize = 0;
    };

    WebService(ServiceStore &store, const VideoCatalogue &catalogue, Settings settings);

    void attach(httplib::Server &server);

private:
    using Handler = std::function<Answer(const httplib::Request &)>;

    void serve(const std::string &handlerName, const Handler &handler, const httplib::Request &request,
               httplib::Response &response);
    void attachTestControl(httplib::Server &server);

    Answer getUserAccounts(const httplib::Request &request);
    Answer createUserDevice(const httplib::Request &request);
    Answer pushVideoAttemptData(const httplib::Request &request);
    Answer pullVideoAttemptData(const httplib::Request &request);
    Answer getVideoFile(const httplib::Request &request);

    ServiceStore &m_store;
    const VideoCatalogue &m_catalogue;
    Settings m_settings;
    FaultPlan m_faults;
    RequestLog m_requests;
};
