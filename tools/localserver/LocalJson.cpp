/*
 * Builds the JSON replies of the local server's handlers, written without indentation: a refusal
 * with its own code and message, or code 1 with "ok" and a result; it also parses request bodies,
 * which must be JSON objects.
 */
#include "LocalJson.h"

#include <memory>

namespace {

FakeReply Answer(const Json::Value& root) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return FakeReply::Json(Json::writeString(w, root));
}

}  // namespace

namespace LocalJson {

bool ParseObject(const std::string& body, Json::Value* root) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // Valid JSON that is not an object, such as "[1]", still gives false.
  return reader->parse(body.data(), body.data() + body.size(), root, &errors) && root->isObject();
}

std::string Str(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  // A missing or non-string value gives "".
  return v.isString() ? v.asString() : std::string();
}

FakeReply Refuse(int code, const std::string& msg) {
  Json::Value root;
  root["code"] = code;
  root["msg"] = msg;
  return Answer(root);
}

FakeReply Result(const Json::Value& result) {
  Json::Value root;
  root["code"] = 1;
  root["msg"] = "ok";
  root["result"] = result;
  return Answer(root);
}

}  // namespace LocalJson
