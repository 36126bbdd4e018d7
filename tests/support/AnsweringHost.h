#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

/// A web host on loopback that answers as a test tells it: any status and any body, as a broken or hostile server
/// would. A path it was told nothing of answers 404.
class AnsweringHost {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    AnsweringHost();
    ~AnsweringHost();
    AnsweringHost(const AnsweringHost&) = delete;
    AnsweringHost& operator=(const AnsweringHost&) = delete;

    /// "http://127.0.0.1:PORT", without a closing slash.
    const std::string& Url() const { return _url; }
    /// The answer to every later request for `path`, of any method.
    void Set(const std::string& path, Answer answer);

private:
    void Reply(const httplib::Request& request, httplib::Response& response);

    std::mutex _lock;
    std::map<std::string, Answer> _answers;
    httplib::Server _host;
    std::string _url;
    std::jthread _listener;
};

} // namespace Engine
