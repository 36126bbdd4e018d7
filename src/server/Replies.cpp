#include "server/Replies.h"

#include <httplib.h>

namespace Server {

void ReplyJson(httplib::Response& response, const Engine::Json& body, Status status) {
    response.status = static_cast<int>(status);
    response.set_content(Engine::DumpJson(body), "application/json");
}

void ReplyError(httplib::Response& response, Status status, std::string_view message) {
    ReplyJson(response, {{"error", message}}, status);
}

} // namespace Server
