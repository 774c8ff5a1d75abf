// The JSON of the local server's HTTP paths: a request body read as an object, and the
// answers every server gives ({"code": 1, "msg": "ok", "result": ...}, or a refusal's
// code and "msg"), written on one line.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALJSON_H
#define TESMO_TOOLS_LOCALSERVER_LOCALJSON_H

#include <json/json.h>

#include <string>

#include "fakes/FakeReply.h"

namespace LocalJson {

// False when body is no JSON object.
bool ParseObject(const std::string& body, Json::Value* root);
// A member's text; "" when it is missing or no string.
std::string Str(const Json::Value& root, const char* key);
FakeReply Refuse(int code, const std::string& msg);
FakeReply Result(const Json::Value& result);

}  // namespace LocalJson

#endif
