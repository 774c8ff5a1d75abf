/*
 * Serves the IM send paths for tests. Each request body is strictly parsed into a Message and then
 * answered. The answer comes from the next queued Script, else from the Check callback, else it
 * defaults to acceptance. A per-object counter hands out msgids, and every request is recorded for
 * later inspection. One mutex guards all state. The Check and accept-hook callbacks run with it
 * released, so they may call back into this object.
 */
#include "fakes/FakeImHttpPaths.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Member names in the order they appear in the text: jsoncpp keeps them sorted.
std::vector<std::string> KeysInOrder(const std::string& body, const Json::Value& root) {
  std::vector<std::pair<size_t, std::string>> found;
  for (const std::string& key : root.getMemberNames()) {
    size_t at = body.find("\"" + key + "\"");
    found.emplace_back(at, key);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> keys;
  for (auto& f : found) keys.push_back(f.second);
  return keys;
}

// Yields an empty string when the member is absent or not a string, so a wrong type reads the same
// as a missing field.
std::string Text(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  return v.isString() ? v.asString() : std::string();
}

// Returns -1 when the member is absent or not integral, the same value as Message's defaults.
int64_t Number(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  return v.isIntegral() ? v.asInt64() : -1;
}

}  // namespace

// Both paths share one handler capturing this, so this object must stay alive for as long as the
// server can route requests to them.
FakeImHttpPaths::FakeImHttpPaths(FakeHttpServer& server) {
  auto handler = [this](const FakeRequest& request) { return Serve(request); };
  server.Handle(kUserPath, handler);
  server.Handle(kGroupPath, handler);
}

void FakeImHttpPaths::ScriptNext(const Script& script) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scripts.push_back(script);
}

void FakeImHttpPaths::SetTime(const std::string& time) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_time = time;
}

void FakeImHttpPaths::SetFirstMsgid(int64_t first) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nextMsgid = first;
}

void FakeImHttpPaths::SetCheck(Check check) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_check = std::move(check);
}

void FakeImHttpPaths::SetAcceptHook(Accepted hook) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_acceptHook = std::move(hook);
}

void FakeImHttpPaths::SetClock(std::function<std::string()> clock) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clock = std::move(clock);
}

void FakeImHttpPaths::SetRecordLimit(size_t limit) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_recordLimit = limit;
}

// Shares m_nextMsgid with Serve, so server-made pushes and accepted sends never receive the same
// id.
int64_t FakeImHttpPaths::TakeMsgid() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nextMsgid++;
}

std::vector<FakeImHttpPaths::Message> FakeImHttpPaths::Messages() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messages;
}

// Counts recorded messages, which a record limit trims. If the limit is below count, this can only
// time out.
bool FakeImHttpPaths::WaitForMessages(size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_messages.size() >= count; });
}

// Parsing runs before the lock is taken, so a slow body does not block other connections.
FakeReply FakeImHttpPaths::Serve(const FakeRequest& request) {
  Message m;
  m.path = request.path;
  m.body = request.body;
  Json::Value root;
  {
    Json::CharReaderBuilder builder;
    // Strict mode rejects comments and trailing junk. A body counts as a send request only if it
    // is a JSON object.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    m.json = reader->parse(m.body.data(), m.body.data() + m.body.size(), &root, &errors) &&
             root.isObject();
  }
  if (m.json) {
    m.name = Text(root, "name");
    m.device = Number(root, "device");
    m.fromver = Number(root, "fromver");
    m.type = Text(root, "type");
    m.touser = Text(root, "touser");
    m.content = Text(root, "content");
    m.remark = Text(root, "remark");
    m.finger = Text(root, "finger");
    m.hasTransid = root.isMember("transid");
    m.keys = KeysInOrder(m.body, root);
  }

  // A default Script means kAccept.
  Script script;
  std::unique_lock<std::mutex> lock(m_mutex);
  // Queued scripts win over the Check, which is consulted only for JSON bodies. The Check is
  // copied and called unlocked, so it may call ScriptNext or TakeMsgid without deadlocking.
  if (!m_scripts.empty()) {
    script = m_scripts.front();
    m_scripts.pop_front();
  } else if (m_check && m.json) {
    const Check check = m_check;
    lock.unlock();
    script = check(m, request);
    lock.lock();
  }
  // A body that is not a send request is refused, as the server would.
  if (!m.json && script.answer == Answer::kAccept) script = {Answer::kCode, -1};

  Json::Value reply(Json::objectValue);
  Json::Value result(Json::objectValue);
  FakeReply wire;
  switch (script.answer) {
    // These four share the code-1 reply and differ only in dropping or spoiling msgid or time. The
    // counter advances only when a numeric msgid is actually given.
    case Answer::kAccept:
    case Answer::kNoMsgid:
    case Answer::kNoTime:
    case Answer::kTextMsgid:
      reply["code"] = 1;
      reply["msg"] = "ok";
      if (script.answer != Answer::kNoMsgid) {
        if (script.answer == Answer::kTextMsgid) {
          result["msgid"] = "not-a-number";
        } else {
          m.answeredMsgid = m_nextMsgid++;
          result["msgid"] = static_cast<Json::Int64>(m.answeredMsgid);
        }
      }
      if (script.answer != Answer::kNoTime) {
        m.answeredTime = m_clock ? m_clock() : m_time;
        result["time"] = m.answeredTime;
      }
      // A real reply carries more than the engine reads.
      result["touser"] = m.touser;
      reply["result"] = result;
      wire = FakeReply::Json(Json::writeString(Json::StreamWriterBuilder(), reply));
      break;
    // Echoes the scripted earlier msgid and time and leaves m_nextMsgid untouched.
    case Answer::kAcceptedBefore:
      reply["code"] = 1;
      reply["msg"] = "ok";
      m.answeredMsgid = script.msgid;
      m.answeredTime = script.time;
      result["msgid"] = static_cast<Json::Int64>(script.msgid);
      result["time"] = script.time;
      result["touser"] = m.touser;
      reply["result"] = result;
      wire = FakeReply::Json(Json::writeString(Json::StreamWriterBuilder(), reply));
      break;
    case Answer::kNoResult:
      wire = FakeReply::Json("{\"code\": 1, \"msg\": \"ok\"}");
      break;
    case Answer::kCode:
      reply["code"] = script.code;
      reply["msg"] = script.msg;
      wire = FakeReply::Json(Json::writeString(Json::StreamWriterBuilder(), reply));
      break;
    case Answer::kNotJson:
      wire = FakeReply::Text(200, "<html><body>maintenance</body></html>", "text/html");
      break;
    case Answer::kHttpStatus:
      wire = FakeReply::Json("{\"code\": 1}", script.code);
      break;
    // closeAfter 0 makes the server cut the connection instead of sending the "{}" body.
    case Answer::kCloseAtOnce:
      wire = FakeReply::Json("{}");
      wire.closeAfter = 0;
      break;
  }
  // Every request is recorded, including refusals and non-JSON bodies. With limit 3 and 4 stored,
  // the oldest one is erased.
  m_messages.push_back(m);
  if (m_recordLimit > 0 && m_messages.size() > m_recordLimit)
    m_messages.erase(m_messages.begin(), m_messages.end() - static_cast<long>(m_recordLimit));
  // The hook is copied under the lock and fires only for kAccept. It runs after waiters are
  // notified and outside the lock.
  const Accepted hook = script.answer == Answer::kAccept ? m_acceptHook : Accepted();
  lock.unlock();
  m_arrived.notify_all();
  if (hook) hook(m, request);
  return wire;
}
