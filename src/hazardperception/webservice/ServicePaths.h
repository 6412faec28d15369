#pragma once

// Where the web service and the video service answer below their hosts. The app, the stand-in
// service and the tests all take them from here, so that they cannot drift apart. Plain character
// strings, since the stand-in service routes them through cpp-httplib.
namespace ServicePaths {
inline constexpr char WEB_SERVICE[] = "/Remoting/";
inline constexpr char VIDEO_SERVICE[] = "/Learning/Flash/API/1.0/";

// The handlers: the first four below the web service, the last below the video service.
inline constexpr char GET_USER_ACCOUNTS[] = "GetUserAccounts.ashx";
inline constexpr char CREATE_USER_DEVICE[] = "CreateUserDevice.ashx";
inline constexpr char PUSH_VIDEO_ATTEMPT_DATA[] = "PushVideoAttemptData.ashx";
inline constexpr char PULL_VIDEO_ATTEMPT_DATA[] = "PullVideoAttemptData.ashx";
inline constexpr char GET_VIDEO_FILE[] = "GetVideoFile.ashx";

// The stand-in service's test control (faults, recorded requests, stored attempts, login counters,
// switches), opened by --test-faults.
inline constexpr char TEST_CONTROL[] = "/_test/";
inline constexpr char TEST_FAULTS[] = "faults";
inline constexpr char TEST_REQUESTS[] = "requests";
inline constexpr char TEST_ATTEMPTS[] = "attempts";
inline constexpr char TEST_SWITCHES[] = "switches";
inline constexpr char TEST_LOGINS[] = "logins";
} // namespace ServicePaths
