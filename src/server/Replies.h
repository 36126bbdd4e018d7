#pragma once

#include "engine/json/Json.h"

#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Server {

enum class Status {
    Ok = 200,
    NoContent = 204,
    BadRequest = 400,
    NotFound = 404,
    TooLarge = 413,
    InternalError = 500,
    Unavailable = 503,
    StorageFull = 507
};

void ReplyJson(httplib::Response& response, const Engine::Json& body, Status status = Status::Ok);
void ReplyError(httplib::Response& response, Status status, std::string_view message);

} // namespace Server
