// The control commands, read from standard input or the control port.
#include <sstream>

#include "LocalFileRemark.h"
#include "LocalServer.h"

namespace {

// The text that "help" returns. Every verb below answers in its own text and changes nothing on a
// usage error.
const char* kHelp =
    "accounts                        accounts, their login and the devices online (one\n"
    "                                login per device type: a newer one on the same type\n"
    "                                kicks the older out)\n"
    "invites                         the invitations by text message received (the\n"
    "                                numbers, the first 20 of each and how many more;\n"
    "                                none is sent anywhere)\n"
    "status                          pushes sent to clients and those still unanswered\n"
    "sends [TARGET]                  send and recall requests received (to TARGET), taken\n"
    "                                or refused, to accounts and groups that exist\n"
    "failsends [N]                   the next N send and recall requests (1 when not\n"
    "                                given) fail with HTTP status 503, as while the server\n"
    "                                is down a moment: nothing is kept, pushed or counted\n"
    "push TO FROM TEXT               a text message from FROM to TO (an account or group)\n"
    "pushfile TO FROM KIND PATH      stores the file PATH (read by the server) in the file\n"
    "                                store and pushes it from FROM to TO as a message of\n"
    "                                KIND pic, file, audio (voice) or video, its remark\n"
    "                                naming the file (filename, filesize; width and height\n"
    "                                of a PNG, GIF or JPEG picture; seconds of a WAV voice)\n"
    "groupnotify GROUP name NAME     the group's owner renames GROUP: its members get the\n"
    "                                group server's \"set\" notice (kept in the group's\n"
    "                                history for those who are not online)\n"
    "groupnotify GROUP info [TEXT]   the same for the group's introduction (no TEXT: emptied)\n"
    "groupnotify GROUP type 0|1      the same for who may join (1: nobody joins by himself)\n"
    "groupnotify GROUP banall 0|1    the owner bans speech in GROUP (1) or lifts the ban\n"
    "                                (0): the members get the \"groupban\" notice; the\n"
    "                                group's information and list carry the ban\n"
    "groupnotify GROUP banchat 0|1   the owner bans private chats between members (1) or\n"
    "                                allows them (0): the members get the \"groupban\" notice\n"
    "groupnotify GROUP remove ACCOUNT  the group's owner removes ACCOUNT: every member,\n"
    "                                ACCOUNT too, gets the group server's \"removeuser\"\n"
    "revoke TO FROM MSGID            FROM recalls the message MSGID in TO, as FROM's own\n"
    "                                recall request would: its own message, or in a group\n"
    "                                also another's when FROM is the owner or a manager;\n"
    "                                kept and served in history with the message, and\n"
    "                                pushed to TO and to FROM's devices online (the\n"
    "                                control's messages come from device type 1). A recall\n"
    "                                FROM may not make is refused here and pushes nothing;\n"
    "                                one made before is answered done and not pushed again\n"
    "repeat MSGID                    pushes a kept message again under a new packet id\n"
    "sys ACCOUNT KIND [CONTENT]      a system push: jlhb, syskickout, updatedetail or\n"
    "                                updatefriend (CONTENT: the notice, the profile JSON)\n"
    "kickout ACCOUNT [REASON]        ends the account's sessions, each device told\n"
    "qr confirm [ACCOUNT]            confirms the newest QR code (as ACCOUNT)\n"
    "qr auto on|off                  confirms QR codes by itself, or not\n"
    "quit                            stops the server\n";

// The rest of the line with its leading spaces dropped. Tabs and trailing spaces stay. After "push
// a b" has been read from "push a b   hi there", this gives "hi there".
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t start = rest.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : rest.substr(start);
}

// "  online: device type 2 (loopback)": what is online, nothing of where.
std::string OnlineDevices(const std::vector<LocalSessions::Registration>& online) {
  // An account with no device online gives "", so its "accounts" line ends after its name or its
  // login.
  if (online.empty()) return "";
  std::string out = "  online:";
  for (size_t i = 0; i < online.size(); ++i) {
    const LocalSessions::Registration& r = online[i];
    // Only a host that starts with "127." counts as loopback. "::1" contains ':' and is shown as
    // IPv6.
    const std::string kind = r.host.rfind("127.", 0) == 0            ? "loopback"
                             : r.host.find(':') != std::string::npos ? "IPv6"
                                                                     : "IPv4";
    out += (i ? ", " : " ") + std::string("device type ") + std::to_string(r.device) + " (" + kind +
           (r.heard ? "" : ", not heard from since the restart") + ")";
  }
  return out;
}

}  // namespace

// The first word picks the verb, and each branch returns its own answer. A blank line answers "",
// and an unknown verb points to help.
std::string LocalServer::Command(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb.empty()) return "";
  if (verb == "help") return kHelp;
  if (verb == "accounts") {
    std::ostringstream out;
    for (const LocalAccount& a : m_world.Accounts()) {
      out << a.account << "  " << a.name;
      if (!a.mobile.empty())
        out << "  login: " << a.nationCode << " " << a.mobile << " code " << a.verifyCode;
      if (a.scripted) out << "  (scripted)";
      out << OnlineDevices(m_sessions.Online(a.account)) << "\n";
    }
    return out.str();
  }
  if (verb == "invites") return m_invites.List();
  if (verb == "status") return m_im.Status();
  if (verb == "sends") {
    std::string target;
    in >> target;
    // With no TARGET, an empty target is passed on to Sends.
    return "sends: " + std::to_string(m_messaging->Sends(target)) + " received\n";
  }
  // If no N follows, the default "1" stays. At most four digits keeps stoi from overflowing. Signs
  // and other characters give 0, so "-3", "2x", "0" and "5000" all get the usage line.
  if (verb == "failsends") {
    constexpr int kMostFailures = 1000;
    std::string count = "1";
    in >> count;
    const bool digits = !count.empty() && count.size() <= 4 &&
                        count.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(count) : 0;
    if (n < 1 || n > kMostFailures) return "usage: failsends [N] (N from 1 to 1000)\n";
    m_messaging->FailSends(n);
    return "failing the next " + std::to_string(n) + " send requests\n";
  }
  if (verb == "push") {
    std::string to, from;
    in >> to >> from;
    const std::string text = Rest(in);
    // The text is everything after FROM, spaces included, so a message can hold several words.
    if (to.empty() || from.empty() || text.empty()) return "usage: push TO FROM TEXT\n";
    const std::string wrong = m_messaging->CheckPushParties(to, from);
    if (!wrong.empty()) return wrong;
    // A recipient containing "group." is sent as group traffic, with fromGroup set to it.
    const bool group = to.find("group.") != std::string::npos;
    LocalMessage message;
    message.msgid = TakeMsgid();
    message.from = from;
    message.to = to;
    message.fromGroup = group ? to : "";
    message.type = "msg";
    message.content = text;
    message.time = Now();
    m_messaging->Send(message);
    return "pushed " + std::to_string(message.msgid) + "\n";
  }
  if (verb == "pushfile") {
    std::string to, from, type;
    in >> to >> from >> type;
    const std::string path = Rest(in);
    // KIND must be one of the file types LocalFileRemark knows. PATH is the rest of the line, so
    // it may contain spaces.
    if (to.empty() || from.empty() || !LocalFileRemark::IsFileType(type) || path.empty())
      return "usage: pushfile TO FROM pic|file|audio|video PATH\n";
    return PushFile(to, from, type, path);
  }
  if (verb == "revoke") {
    std::string to, from, msgid;
    in >> to >> from >> msgid;
    if (to.empty() || from.empty() || msgid.empty()) return "usage: revoke TO FROM MSGID\n";
    const std::string wrong = m_messaging->CheckPushParties(to, from);
    if (!wrong.empty()) return wrong;
    // The server's own rule, as FROM's recall request meets it.
    FakeImHttpPaths::Message request;
    request.type = "revoke";
    request.touser = to;
    request.content = msgid;
    // The recall is judged just as FROM's own recall request would be, so the control cannot
    // recall what FROM could not.
    const FakeImHttpPaths::Script verdict = m_messaging->CheckSendAs(request, from);
    // Done before: nothing to tell anyone again.
    if (verdict.answer == FakeImHttpPaths::Answer::kAcceptedBefore)
      return "revoked " + msgid + " (already)\n";
    // The verdict's message is passed on after "refused:".
    if (verdict.answer != FakeImHttpPaths::Answer::kAccept) return "refused: " + verdict.msg + "\n";
    LocalMessage message;
    message.msgid = TakeMsgid();
    message.from = from;
    message.to = to;
    message.fromGroup = to.find("group.") != std::string::npos ? to : "";
    // The recall takes a fresh message id of its own. The recalled id travels as its content.
    message.type = "revoke";
    message.content = msgid;
    message.time = Now();
    // A device's recall of it may have been kept since the check.
    if (!m_messaging->KeepRecall(message)) return "revoked " + msgid + " (already)\n";
    return "revoked " + msgid + "\n";
  }
  // If MSGID does not parse, it stays 0, and the answer becomes "no kept message 0".
  if (verb == "repeat") {
    long long msgid = 0;
    in >> msgid;
    // Only messages kept in the store are searched, and the first one with the id is relayed.
    for (const LocalMessage& m : m_store.Messages()) {
      if (m.msgid != msgid) continue;
      // As a server repeats a push it saw no answer to: same message, new packet.
      m_messaging->Relay(m);
      return "repeated " + std::to_string(msgid) + "\n";
    }
    return "no kept message " + std::to_string(msgid) + "\n";
  }
  if (verb == "sys") {
    std::string account, kind;
    in >> account >> kind;
    const std::string content = Rest(in);
    // Only these four kinds are pushed. CONTENT may be empty and is sent as the packet's
    // "content".
    if (kind != "jlhb" && kind != "syskickout" && kind != "updatedetail" && kind != "updatefriend")
      return "usage: sys ACCOUNT jlhb|syskickout|updatedetail|updatefriend [CONTENT]\n";
    // Nothing is kept for later: an account with no device online just gets "not online".
    if (!m_im.PushTo(account, FakeIMServer::SysPacket(account, kind, {{"content", content}})))
      return "not online: " + account + "\n";
    return "pushed " + kind + "\n";
  }
  if (verb == "groupnotify") {
    // As the group's owner changes it: the server's groups and the members' clients
    // agree on what the notice says.
    std::string group, what;
    in >> group >> what;
    const std::string value = Rest(in);
    const char* usage =
        "usage: groupnotify GROUP name NAME | groupnotify GROUP info [TEXT] | "
        "groupnotify GROUP type 0|1 | groupnotify GROUP banall 0|1 | "
        "groupnotify GROUP banchat 0|1 | groupnotify GROUP remove ACCOUNT\n";
    // name and remove need a value, info may be empty, and the three flags take only "0" or "1".
    const bool flag = what == "type" || what == "banall" || what == "banchat";
    if (group.empty() || (what != "name" && what != "info" && !flag && what != "remove") ||
        ((what == "name" || what == "remove") && value.empty()) ||
        (flag && value != "0" && value != "1"))
      return usage;
    // Groups change only through the setter that a plug-in installed. Without one, nothing is
    // changed.
    const GroupSetter setter = m_groups.GetSetter();
    if (!setter) return "no group server to change " + group + "\n";
    // "name" reaches the setter as "groupname". The other words pass on as they are.
    return setter(group, what == "name" ? "groupname" : what, value);
  }
  if (verb == "kickout") {
    std::string account;
    in >> account;
    std::string reason = Rest(in);
    // With no REASON given, the kick-out says the account logged in elsewhere.
    if (reason.empty()) reason = kLoggedInElsewhere;
    // The online check comes first, so an account with no session gets an answer and nothing is
    // ended.
    if (m_sessions.Online(account).empty()) return "not online: " + account + "\n";
    // Each session that was ended is told through the IM server, one kick-out per device
    // registration.
    for (const LocalSessions::Registration& ended : m_sessions.End(account))
      m_im.KickOut(ended, "", reason);
    return "kicked out " + account + "\n";
  }
  if (verb == "qr") {
    std::string what, arg;
    in >> what >> arg;
    if (what == "auto" && (arg == "on" || arg == "off")) {
      m_logins.SetQRAuto(arg == "on");
      return std::string("QR auto-confirm ") + arg + "\n";
    }
    if (what == "confirm") {
      // With no ACCOUNT, the world's QR account confirms. An account the world does not have is
      // refused before any QR code is touched.
      const std::string account = arg.empty() ? m_world.QRAccount() : arg;
      if (!m_world.FindAccount(account)) return "unknown account " + account + "\n";
      return m_logins.ConfirmNewestQR(account);
    }
    return "usage: qr confirm [ACCOUNT] | qr auto on|off\n";
  }
  return "unknown command (help lists them)\n";
}
