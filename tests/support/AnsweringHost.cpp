/*
 * Serves canned replies over loopback HTTP. One catch-all handler takes GET and POST and looks the
 * path up in a table that the test fills and the server's threads read, both under `_lock`.
 */
#include "tests/support/AnsweringHost.h"

namespace Engine {

AnsweringHost::AnsweringHost() {
    const auto reply = [this](const httplib::Request& request, httplib::Response& response) {
        Reply(request, response);
    };
    _host.Get(".*", reply);
    _host.Post(".*", reply);
    _url = "http://127.0.0.1:" + std::to_string(_host.bind_to_any_port("127.0.0.1"));
    _listener = std::jthread([this] { _host.listen_after_bind(); });
    // `stop` has no effect on a server that is not yet running, so a host destroyed at once would
    // wait forever for `_listener`.
    while (!_host.is_running())
        std::this_thread::yield();
}

AnsweringHost::~AnsweringHost() {
    // Ends the listening loop, so that the join in `_listener`'s destructor can return.
    _host.stop();
}

void AnsweringHost::Set(const std::string& path, Answer answer) {
    const std::scoped_lock hold(_lock);
    _answers[path] = std::move(answer);
}

void AnsweringHost::Reply(const httplib::Request& request, httplib::Response& response) {
    const std::scoped_lock hold(_lock);
    const auto found = _answers.find(request.path);
    if (found == _answers.end()) {
        response.status = 404;
        return;
    }
    response.status = found->second.status;
    response.set_content(found->second.body, "application/json");
}

} // namespace Engine
