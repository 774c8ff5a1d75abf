/*
 * Reads a JSON world description into accounts, groups, a message history and a map from remote
 * file paths to local files. It checks each field's type and the cross-references between entries,
 * and reports the first fault as "name:line: message". Load reads the file and sets m_baseDir,
 * which LoadText uses to resolve relative local file paths. LoadText can also be given text
 * directly. Checks throw WorldError carrying the JSON value at fault; LoadText catches it and maps
 * that value to a line through its parse offset. The Find lookups scan the loaded lists linearly
 * and return pointers into them.
 */
#include "LocalWorld.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// A fault in the file, at the value where it shows.
struct WorldError {
  // Points into the tree LoadText parsed, so it is read only inside LoadText's catch, while that
  // tree still lives.
  const Json::Value* at;
  std::string message;
};

[[noreturn]] void Fail(const Json::Value& at, const std::string& message) {
  throw WorldError{&at, message};
}

// An absent optional member yields a static null value, which iterates as empty and has no member
// names. That lets callers loop over it without a test. Types outside the five listed pass any
// value.
const Json::Value& Member(const Json::Value& object, const char* key, Json::ValueType type,
                          bool required) {
  static const Json::Value kNull;
  if (!object.isMember(key)) {
    // A missing key is reported at the enclosing object, so its line is where that object starts.
    if (required) Fail(object, std::string("missing \"") + key + "\"");
    return kNull;
  }
  const Json::Value& v = object[key];
  const bool ok = type == Json::stringValue    ? v.isString()
                  : type == Json::intValue     ? v.isInt()
                  : type == Json::booleanValue ? v.isBool()
                  : type == Json::arrayValue   ? v.isArray()
                  : type == Json::objectValue  ? v.isObject()
                                               : true;
  if (!ok) {
    const char* want = type == Json::stringValue    ? "a text"
                       : type == Json::intValue     ? "a whole number"
                       : type == Json::booleanValue ? "true or false"
                       : type == Json::arrayValue   ? "a list"
                                                    : "an object";
    Fail(v, std::string("\"") + key + "\" must be " + want);
  }
  return v;
}

// The fallback applies only when the key is absent. A present value of the wrong type fails
// instead of falling back.
std::string Text(const Json::Value& o, const char* key, bool required = false,
                 const std::string& fallback = std::string()) {
  const Json::Value& v = Member(o, key, Json::stringValue, required);
  return v.isString() ? v.asString() : fallback;
}

int Int(const Json::Value& o, const char* key, int fallback) {
  const Json::Value& v = Member(o, key, Json::intValue, false);
  // isInt also rejects fractions and numbers outside int's range, which fail in Member.
  return v.isInt() ? v.asInt() : fallback;
}

std::vector<std::string> Texts(const Json::Value& o, const char* key) {
  std::vector<std::string> out;
  const Json::Value& list = Member(o, key, Json::arrayValue, false);
  // Absent lists give an empty result. A non-text element is reported at the element itself.
  for (const Json::Value& v : list) {
    if (!v.isString()) Fail(v, std::string("\"") + key + "\" must list texts");
    out.push_back(v.asString());
  }
  return out;
}

// A remark given as an object is kept as its JSON text.
std::string RemarkText(const Json::Value& o) {
  if (!o.isMember("remark")) return std::string();
  const Json::Value& v = o["remark"];
  if (v.isString()) return v.asString();
  if (!v.isObject()) Fail(v, "\"remark\" must be a text or an object");
  // Empty indentation writes the object on one line, so a remark keeps a compact one-line form.
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v);
}

// "+86" and "86" name the same dialling code.
std::string DiallingDigits(const std::string& code) {
  // Only one leading "+" is removed.
  return !code.empty() && code[0] == '+' ? code.substr(1) : code;
}

int LineOf(const std::string& text, const Json::Value* at) {
  if (!at) return 1;
  const size_t offset = std::min(static_cast<size_t>(at->getOffsetStart()), text.size());
  int line = 1;
  for (size_t i = 0; i < offset; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

}  // namespace

// Reads the whole file in binary, then keeps the directory part for relative file paths. Example:
// "worlds/a.json" gives "worlds", and a path without "/" gives ".".
bool LocalWorld::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const size_t slash = path.rfind('/');
  m_baseDir = slash == std::string::npos ? "." : path.substr(0, slash);
  return LoadText(text.str(), path, error);
}

bool LocalWorld::LoadText(const std::string& text, const std::string& name, std::string* error) {
  Json::CharReaderBuilder builder;
  // jsoncpp's strict mode, with comments turned back on afterwards.
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["allowComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  Json::Value root;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
    // jsoncpp writes "* Line 3, Column 5\n  Syntax error: ..."; keep its first fault.
    std::string detail = errors;
    int line = 1;
    const size_t at = errors.find("Line ");
    if (at != std::string::npos) line = std::atoi(errors.c_str() + at + 5);
    const size_t nl = errors.find('\n');
    if (nl != std::string::npos) {
      detail = errors.substr(nl + 1);
      const size_t end = detail.find('\n');
      if (end != std::string::npos) detail = detail.substr(0, end);
      const size_t start = detail.find_first_not_of(' ');
      detail = start == std::string::npos ? detail : detail.substr(start);
    }
    *error = name + ":" + std::to_string(line) + ": " + detail;
    return false;
  }
  try {
    if (!root.isObject()) Fail(root, "the world must be a JSON object");
    m_root = root;
    m_accounts.clear();
    m_groups.clear();
    m_history.clear();
    m_files.clear();
    // known serves both the duplicate check and every later cross-reference. mobiles is keyed by
    // dialling digits, a space and the number, so "+86" and "86" with the same number collide.
    std::set<std::string> known;
    std::set<std::string> mobiles;
    for (const Json::Value& a : Member(root, "accounts", Json::arrayValue, true)) {
      if (!a.isObject()) Fail(a, "an account must be an object");
      LocalAccount acc;
      acc.account = Text(a, "account", true);
      if (acc.account.find('@') == std::string::npos)
        Fail(a["account"], "\"account\" must hold \"@\" and the domain");
      // A "to" holding "group." marks a group message in the history, so an account must never
      // look like one.
      if (acc.account.find("group.") != std::string::npos)
        Fail(a["account"], "an account must not hold \"group.\"");
      if (!known.insert(acc.account).second) Fail(a, "account " + acc.account + " twice");
      // Example: "ann@x" defaults userid to "ann" and ucuserid to "uc-ann". bigicon defaults to
      // icon.
      acc.userId = Text(a, "userid", false, acc.account.substr(0, acc.account.find('@')));
      acc.ucUserId = Text(a, "ucuserid", false, "uc-" + acc.userId);
      acc.mobile = Text(a, "mobile");
      acc.nationCode = Text(a, "nationcode", false, "+86");
      acc.verifyCode = Text(a, "verifycode");
      if (!acc.mobile.empty() && acc.verifyCode.empty())
        Fail(a, "an account with \"mobile\" needs \"verifycode\"");
      if (!acc.mobile.empty() &&
          !mobiles.insert(DiallingDigits(acc.nationCode) + " " + acc.mobile).second)
        Fail(a, "mobile " + acc.mobile + " twice");
      acc.name = Text(a, "name", true);
      acc.icon = Text(a, "icon");
      acc.bigIcon = Text(a, "bigicon", false, acc.icon);
      acc.summary = Text(a, "summary");
      acc.userType = Int(a, "usertype", 1);
      acc.userVersion = Int(a, "userversion", 1);
      acc.champFlag = Int(a, "champflag", 0);
      acc.friends = Texts(a, "friends");
      acc.blackList = Texts(a, "blacklist");
      const Json::Value& remarks = Member(a, "remarks", Json::objectValue, false);
      for (const std::string& key : remarks.getMemberNames()) {
        if (!remarks[key].isString()) Fail(remarks[key], "a remark must be a text");
        acc.remarks[key] = remarks[key].asString();
      }
      const Json::Value& script = Member(a, "script", Json::objectValue, false);
      // Any "script" object marks the account as scripted, with "{text}" as its reply unless one
      // is given.
      if (script.isObject()) {
        acc.scripted = true;
        acc.reply = Text(script, "reply", false, "{text}");
      }
      m_accounts.push_back(acc);
    }
    // At least one account is required, and the QR default below relies on it.
    if (m_accounts.empty()) Fail(root["accounts"], "the world needs at least one account");
    // Friends, remarks and black lists name accounts of the world.
    auto checkKnown = [&](const Json::Value& at, const std::string& who) {
      if (!known.count(who)) Fail(at, "unknown account " + who);
    };
    // A second pass, since a friend may be declared later in the list. Indices line up because
    // every element was either appended or failed. Faults point at the whole list or object rather
    // than the bad name.
    for (Json::ArrayIndex i = 0; i < root["accounts"].size(); ++i) {
      const Json::Value& a = root["accounts"][i];
      for (const std::string& f : m_accounts[i].friends) checkKnown(a["friends"], f);
      for (const std::string& b : m_accounts[i].blackList) checkKnown(a["blacklist"], b);
      for (const auto& r : m_accounts[i].remarks) checkKnown(a["remarks"], r.first);
    }

    std::set<std::string> groupIds;
    for (const Json::Value& g : Member(root, "groups", Json::arrayValue, false)) {
      if (!g.isObject()) Fail(g, "a group must be an object");
      LocalGroup group;
      group.groupId = Text(g, "groupid", true);
      if (group.groupId.find("group.") == std::string::npos)
        Fail(g["groupid"], "\"groupid\" must hold \"group.\"");
      if (!groupIds.insert(group.groupId).second) Fail(g, "group " + group.groupId + " twice");
      group.name = Text(g, "name", true);
      group.logo = Text(g, "logo");
      group.info = Text(g, "info");
      group.code = Text(g, "code");
      // An empty code is allowed, and otherwise it must be exactly four ASCII digits.
      if (!group.code.empty() && (group.code.size() != 4 ||
                                  group.code.find_first_not_of("0123456789") != std::string::npos))
        Fail(g["code"], "\"code\" must be four digits");
      group.type = Int(g, "type", 0);
      int owners = 0;
      for (const Json::Value& m : Member(g, "members", Json::arrayValue, true)) {
        if (!m.isObject()) Fail(m, "a member must be an object");
        LocalGroupMember member;
        member.account = Text(m, "account", true);
        checkKnown(m, member.account);
        // Roles default to 3. Exactly one member may have role 1, counted across the list.
        member.role = Int(m, "role", 3);
        if (member.role < 1 || member.role > 3) Fail(m, "\"role\" must be 1, 2 or 3");
        owners += member.role == 1 ? 1 : 0;
        group.members.push_back(member);
      }
      if (owners != 1) Fail(g, "a group needs exactly one owner (role 1)");
      m_groups.push_back(group);
    }

    int64_t nextId = 1000000001;
    for (const Json::Value& m : Member(root, "history", Json::arrayValue, false)) {
      if (!m.isObject()) Fail(m, "a message must be an object");
      LocalMessage msg;
      // Ids are assigned in file order, one apart, starting from this value, including recall
      // entries.
      msg.msgid = nextId++;
      msg.from = Text(m, "from", true);
      checkKnown(m, msg.from);
      msg.to = Text(m, "to", true);
      // Any "group." in "to" makes it a group message, which must name a declared group. Otherwise
      // "to" must be an account.
      if (msg.to.find("group.") != std::string::npos) {
        if (!groupIds.count(msg.to)) Fail(m, "unknown group " + msg.to);
        msg.fromGroup = msg.to;
      } else {
        checkKnown(m, msg.to);
      }
      msg.time = Text(m, "time", true);
      const std::string recalled = Text(m, "recalls");
      if (!recalled.empty()) {
        // Its sender takes back an earlier message of the same conversation, named by
        // its text: history serves the recall, and the message as recalled.
        auto taken = std::find_if(m_history.rbegin(), m_history.rend(), [&](const LocalMessage& h) {
          return h.from == msg.from && h.to == msg.to && h.type != "revoke" &&
                 h.content == recalled;
        });
        if (taken == m_history.rend())
          Fail(m["recalls"],
               "no earlier message of " + msg.from + " to " + msg.to + " reads " + recalled);
        msg.type = "revoke";
        msg.content = std::to_string(taken->msgid);
        m_history.push_back(msg);
        continue;
      }
      msg.type = Text(m, "type", false, "msg");
      static const std::set<std::string> kTypes = {"msg",   "notify", "pic",    "file",
                                                   "audio", "video",  "gifpic", "k-line"};
      // The type defaults to "msg" and must be one of the eight listed.
      if (!kTypes.count(msg.type)) Fail(m, "unknown message type " + msg.type);
      msg.content = Text(m, "content", true);
      msg.remark = RemarkText(m);
      m_history.push_back(msg);
    }

    const Json::Value& files = Member(root, "files", Json::objectValue, false);
    for (const std::string& remote : files.getMemberNames()) {
      if (!files[remote].isString()) Fail(files[remote], "a file must name a local file");
      if (remote.empty() || remote[0] != '/') Fail(files[remote], "remote paths start with \"/\"");
      std::string local = files[remote].asString();
      // Relative local paths are resolved against the world file's directory. Absolute and empty
      // ones are kept as given.
      if (!local.empty() && local[0] != '/') local = m_baseDir + "/" + local;
      m_files[remote] = local;
    }

    // Only type-checked here; their contents stay in m_root.
    Member(root, "appcfg", Json::objectValue, false);
    Member(root, "coins", Json::arrayValue, false);
    const Json::Value& settings = Member(root, "settings", Json::objectValue, false);
    // Reset on each load, so a world without the setting auto-confirms.
    m_qrAutoConfirm = true;
    if (settings.isObject()) {
      const Json::Value& autoQr = Member(settings, "qrautoconfirm", Json::booleanValue, false);
      if (autoQr.isBool()) m_qrAutoConfirm = autoQr.asBool();
      m_qrAccount = Text(settings, "qraccount");
      m_qrDelayMs = Int(settings, "qrdelayms", 3000);
      m_replyDelayMs = Int(settings, "replydelayms", 1500);
      // Delays default to 3000 and 1500 when the settings object exists, and may be zero but not
      // negative.
      if (m_qrDelayMs < 0 || m_replyDelayMs < 0) Fail(settings, "delays must not be negative");
    }
    // With no qraccount given, the first account is used. A named one must exist.
    if (m_qrAccount.empty()) m_qrAccount = m_accounts.front().account;
    if (!known.count(m_qrAccount)) Fail(settings, "unknown account " + m_qrAccount);
  } catch (const WorldError& e) {
    *error = name + ":" + std::to_string(LineOf(text, e.at)) + ": " + e.message;
    return false;
  }
  return true;
}

const LocalAccount* LocalWorld::FindAccount(const std::string& account) const {
  for (const LocalAccount& a : m_accounts) {
    // The first account with that exact name. The pointer stays valid until the next load rebuilds
    // m_accounts.
    if (a.account == account) return &a;
  }
  return nullptr;
}

const LocalAccount* LocalWorld::FindByMobile(const std::string& mobile,
                                             const std::string& nationCode) const {
  for (const LocalAccount& a : m_accounts) {
    // Accounts without a mobile never match. An empty nationCode matches any code. Codes compare
    // by dialling digits, so "+86" equals "86".
    if (!a.mobile.empty() && a.mobile == mobile &&
        (nationCode.empty() || DiallingDigits(a.nationCode) == DiallingDigits(nationCode)))
      return &a;
  }
  return nullptr;
}

const LocalGroup* LocalWorld::FindGroup(const std::string& groupId) const {
  for (const LocalGroup& g : m_groups) {
    // An exact match on the group id. The pointer lives only as long as the loaded groups.
    if (g.groupId == groupId) return &g;
  }
  return nullptr;
}
