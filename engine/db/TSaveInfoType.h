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
// Type 4 held, in earlier versions, the push ids of "lost the group" notices stored
// without the server's id. Such a notice now keeps the server's id, so nothing reads
// or writes it any more; the number stays taken, as those of types 5 and 6 do.
constexpr int kSaveInfoRetiredLostGroupNotice = 4;
// Types 5 and 6 held group recalls this device judged by the roles it knew (waiting
// and refused ones). Who may recall is the server's to decide, so nothing reads or
// writes them any more; rows older databases keep are left alone, and the numbers
// stay taken so that no new kind reads such a row.
constexpr int kSaveInfoRetiredWaitingRecall = 5;
constexpr int kSaveInfoRetiredRefusedRecall = 6;
// One-to-one texts the account refused: those this device refused while their senders
// were blocked, and those other devices of the account told it they refused (their
// refusal notices name the text). The server id as the key, the sender as the value
// (TRefusedTexts).
constexpr int kSaveInfoRefusedText = 7;
// The refusals of kind 7 whose notice this device still owes the sender (the post
// failed, or the engine stopped first): sent at the next copy of the text or the next
// start. The same key and value.
constexpr int kSaveInfoRefusalDue = 8;

#endif
