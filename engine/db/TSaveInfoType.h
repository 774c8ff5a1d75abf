// The kinds of values the account database keeps in nq_saveinfo, by its "type"
// column. The program reads some of them too, so the numbers never change.
#ifndef TESMO_DB_TSAVEINFOTYPE_H
#define TESMO_DB_TSAVEINFOTYPE_H

// The login's session values: registration, servers, profile, friend version.
constexpr int kSaveInfoSession = 1;
// The last history id fetched, per conversation, and the first-run marks.
constexpr int kSaveInfoHistory = 2;
// The time of the first history download.
constexpr int kSaveInfoTime = 3;
// Written by earlier versions, which kept a "lost the group" notice without the
// server's id: the push ids of those stored, by group. No longer written.
constexpr int kSaveInfoLostGroupNotice = 4;
// Group recalls whose verdict waits for the group's roles, by group and the recall's
// server id; the value is the recall as it arrived (a JSON object).
constexpr int kSaveInfoWaitingRecall = 5;
// Group recalls refused, by group and the recall's server id: the same recall coming
// again (a repeated push, a history page loaded again) stays refused.
constexpr int kSaveInfoRefusedRecall = 6;

#endif
