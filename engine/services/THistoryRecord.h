// One message the server sent, as nq_message stores it: a push, a notice the engine
// keeps for itself, or a message of a downloaded history page.
#ifndef TESMO_SERVICES_THISTORYRECORD_H
#define TESMO_SERVICES_THISTORYRECORD_H

#include <string>

// The server id of a notice kept without one: a group notice a server sent without its
// id, or a notice the engine writes itself.
constexpr long long kLocalNoticeId = -1;

struct THistoryRecord {
  long long msgid = 0;
  long long accountid = 0;
  int msgtype = 0;
  std::string fromuser;
  std::string fromgroup;
  int fromver = 0;
  int device = 0;
  std::string touser;
  int totype = 0;
  std::string content;
  std::string remark;
  std::string localpath;
  std::string fileurl;
  int sendflag = 0;
  int localsend = 0;
  int seeflag = 0;
  int atflag = 0;
  std::string sendtime;
};

#endif
