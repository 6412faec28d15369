#pragma once

#include "FaultPlan.h"
#include "LoginGuard.h"
#include "RequestLog.h"

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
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
    // The second origin of the redirect switch, on another port: it hands out, by GET, the files
    // that video file requests were redirected to.
    void attachFileOrigin(httplib::Server &files, int port);

private:
    using Handler = std::function<Answer(const httplib::Params &)>;

    void serve(const std::string &handlerName, const Handler &handler, const httplib::Request &request,
               const httplib::Params &fields, httplib::Response &response);
    void play(const std::optional<FaultPlan::Rule> &fault, const Handler &handler,
              const httplib::Request &request, const httplib::Params &fields, httplib::Response &response);
    // For the request log, where no handler checked the password.
    bool passwordMatches(const httplib::Params &fields);
    void attachTestControl(httplib::Server &server);
    // A video file answered as the switches say: with its length, without one (the connection
    // closed at the end or halfway), or as a redirect to the file origin.
    void sendVideoFile(const Answer &answer, const httplib::Request &request, httplib::Response &response);

    Answer getUserAccounts(const httplib::Params &fields);
    Answer createUserDevice(const httplib::Params &fields);
    Answer pushVideoAttemptData(const httplib::Params &fields);
    Answer pullVideoAttemptData(const httplib::Params &fields);
    Answer getVideoFile(const httplib::Params &fields);

    ServiceStore &m_store;
    const VideoCatalogue &m_catalogue;
    Settings m_settings;
    FaultPlan m_faults;
    RequestLog m_requests;
    int m_fileOriginPort = 0;
    std::mutex m_redirectedMutex;
    // The files handed out at the file origin, by the token in their address.
    std::map<std::string, Answer> m_redirected;
    LoginGuard m_logins;
};
