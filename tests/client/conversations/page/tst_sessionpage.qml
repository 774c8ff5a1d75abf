import QtQuick 2.12
import QtTest 1.12
import "qrc:/qml/translator"
import "qrc:/qml/settings"

// The conversation page over the real managers and the engine test double:
// opening and switching, drafts, removal, the send pipeline with its refusals,
// the message menu by type and read marking.
Item {
    id: root

    width: 1100
    height: 720

    readonly property string me: "1000@tesmo.x"
    readonly property string ann: "2000@tesmo.x"
    readonly property string bob: "3000@tesmo.x"
    readonly property string group: "77@group.tesmo.x"

    // Stands for the mention picker: only whether it shows and what it accepted.
    Component {
        id: pickerComponent

        QtObject {
            property bool visible: true
            property bool hasChoice: true
            property int accepted: 0

            function acceptCurrentIndex() { accepted++ }
            function close() { visible = false }
        }
    }

    Component {
        id: pageComponent

        Loader {
            anchors.fill: parent
            source: "qrc:/qml/conversations/VSessionListPage.qml"
        }
    }

    SignalSpy {
        id: notMemberSpy

        target: vGlobal
        signalName: "notGroupMember"
    }

    SignalSpy {
        id: alertSpy

        target: vGlobal
        signalName: "messagesReceivedAlert"
    }

    // As the main window does: the pages' requests to open a conversation.
    Connections {
        target: vGlobal

        function onOpenChat(account, isGroup) {
            if (test.page !== null)
                test.page.openSession(account, isGroup)
        }
        function onOpenChatWithNameAndIcon(account, isGroup, name, icon) {
            if (test.page !== null)
                test.page.openSessionWithNameAndIcon(account, isGroup, name, icon)
        }
    }

    SignalSpy {
        id: banChatSpy

        target: vGlobal
        signalName: "banSingleChat"
    }

    TestCase {
        id: test

        name: "SessionPage"
        when: windowShown

        property var holder: null
        property var page: null
        property var field: null

        function pad(n) { return n < 10 ? "0" + n : String(n) }

        function stamp(msAgo) {
            var d = new Date(Date.now() - msAgo)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + " "
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
        }

        function findChild(item, name) {
            if (item.objectName === name)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = findChild(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function q(text) { return "'" + String(text).replace(/'/g, "''") + "'" }

        // One stored message, made the newest of its conversation.
        function store(from, to, totype, msgtype, content, sendflag, msAgo, extra) {
            var columns = "msgtype,fromuser,fromgroup,touser,totype,content,remark,sendflag,sendstate,seeflag,"
                    + "sendtime,localpath"
            var values = [msgtype, q(from), q(totype === 1 ? to : ""), q(to), totype, q(content),
                          q(extra && extra.remark ? extra.remark : ""), sendflag, 1,
                          extra && extra.seeflag !== undefined ? extra.seeflag : 1, q(stamp(msAgo)),
                          q(extra && extra.localpath ? extra.localpath : "")]
            verify(pageFixture.exec("insert into nq_message(" + columns + ") values(" + values.join(",") + ")"))
            var id = pageFixture.lastId()
            var account = totype === 1 ? to : (from === me ? to : from)
            verify(pageFixture.exec("insert or replace into nq_messagenew(account,msgid) values(" + q(account) + ","
                                    + id + ")"))
            return id
        }

        function addGroup(role, bans, groupid, name) {
            groupid = groupid || group
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate,banall,banuser,"
                                    + "banurl,banpic,banchat) values(" + q(groupid) + "," + q(name || "Traders")
                                    + ",3,0," + (bans.all ? 1 : 0) + "," + (bans.user ? 1 : 0) + ","
                                    + (bans.url ? 1 : 0) + "," + (bans.pic ? 1 : 0) + "," + (bans.chat ? 1 : 0) + ")"))
            verify(pageFixture.exec("insert into nq_groupuser(groupid,account,role) values(" + q(groupid) + ","
                                    + q(me) + "," + role + ")"))
        }

        // Three conversations, newest first: the group, Bob, Ann.
        function seed(role, bans) {
            store(ann, me, 0, 0, "hello from Ann", 0, 300000, { seeflag: 0 })
            store(me, bob, 0, 0, "to Bob", 1, 200000)
            addGroup(role, bans || {})
            store(bob, group, 1, 0, "group hi", 0, 100000,
                  { remark: JSON.stringify({ from: { nick: "Bob" }, to: { nick: "Traders" } }) })
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 3)
        }

        function makePage() {
            holder = createTemporaryObject(pageComponent, root)
            tryCompare(holder, "status", Loader.Ready)
            page = holder.item
            verify(page !== null)
            field = page.inputArea
            verify(field !== null && field !== undefined, "the page has its input field")
            return page
        }

        function rowOf(account) {
            for (var i = 0; i < sessionListManager.itemCount; ++i) {
                if (sessionListManager.getSessionAccount(i) === account)
                    return i
            }
            return -1
        }

        function open(account) {
            page.openRow(rowOf(account))
            compare(page.currentAccount, account)
            compare(sessionManager.currentSessionId, account)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
        }

        function viewRows() {
            var rows = []
            for (var i = 0; i < sessionManager.itemCount; ++i) {
                var item = sessionManager.get(i)
                rows.push(item.msgtype + ":" + (item.msgtype === 2 ? item.content.split("/").pop() : item.content))
            }
            return rows
        }

        function type(html) {
            field.clear()
            field.insert(0, html)
        }

        function init() {
            verify(pageFixture.start(me))
            vGlobal.updateAtSomebodyList([])
        }

        // The conversation list's row of a conversation, as drawn.
        function listRow(item, account) {
            if (item.previewText !== undefined && item.account === account)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = listRow(kids[i], account)
                if (found)
                    return found
            }
            return null
        }

        // A notice's preview in the list and its row in the open chat follow a
        // switch of the language, without a rebuild or a reopen.
        function test_languageSwitchRewritesNotices() {
            var before = vTranslator.language
            vTranslator.setCurrentLanguage(0)
            seed(0)
            store(bob, group, 1, 6, JSON.stringify({ notify: "leave", nick: "Bob" }), 0, 50000)
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 3)
            makePage()
            open(group)
            tryVerify(function () { return listRow(page, group) !== null }, 5000)
            // The name in a notice is kept apart by marks that show nothing.
            function plain(text) { return text.replace(/[\u2066-\u2069]/g, "") }
            compare(plain(listRow(page, group).previewText), "Bob left the group")
            compare(plain(viewRows().pop()), "6:Bob left the group")
            vTranslator.setCurrentLanguage(1)
            compare(plain(listRow(page, group).previewText), "Bob\u79bb\u5f00\u4e86\u8be5\u7fa4")
            compare(plain(viewRows().pop()), "6:Bob\u79bb\u5f00\u4e86\u8be5\u7fa4")
            vTranslator.setCurrentLanguage(before)
        }

        function test_openingAndSwitching() {
            seed(0)
            makePage()
            compare(page.currentAccount, "")
            compare(page.greeting.length > 0, true)
            open(ann)
            compare(page.currentTotype, 0)
            compare(page.clickedIndex, rowOf(ann))
            open(group)
            compare(page.currentTotype, 1)
            compare(page.currentName, "Traders")
            // From outside: a friend with no row yet gets one with the given name.
            page.openSessionWithNameAndIcon("4000@tesmo.x", false, "Dora", "")
            compare(page.currentAccount, "4000@tesmo.x")
            compare(page.currentName, "Dora")
            compare(sessionListManager.getSessionAccount(page.clickedIndex), "4000@tesmo.x")
            page.openSession(bob, false)
            compare(page.currentAccount, bob)
            compare(page.currentTotype, 0)
        }

        // A friend's new profile, announced by the friend event, reaches the open
        // conversation's title and its row; a person known only by the name the
        // conversation was opened with keeps that title.
        function test_friendsNewProfileReachesTheOpenTitle() {
            var before = "file://" + pageFixture.picture("ann", 8, 8)
            var after = "file://" + pageFixture.picture("ann2", 8, 8)
            var dora = "file://" + pageFixture.picture("dora", 8, 8)
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,logo,isfriend) values(2000,"
                                    + q(ann) + ",'Ann'," + q(before) + ",1)"))
            contactsManager.initData()
            seed(0)
            makePage()
            open(ann)
            compare(page.currentName, "Ann")
            compare(page.currentIcon, before)
            verify(pageFixture.exec("update nq_contact set name='Ann Renamed',logo=" + q(after) + ",version=2 "
                                    + "where account=" + q(ann)))
            pageFixture.raise(100010, 0, 0, "")
            tryCompare(page, "currentName", "Ann Renamed", 5000)
            compare(page.currentIcon, after)
            compare(sessionListManager.getSessionName(rowOf(ann)), "Ann Renamed")
            compare(contactsManager.getName(ann), "Ann Renamed")

            page.openSessionWithNameAndIcon("4000@tesmo.x", false, "Dora", dora)
            compare(page.currentName, "Dora")
            var rebuilt = createTemporaryQmlObject("import QtTest 1.12; SignalSpy { signalName: \"dataComplete\" }",
                                                   test)
            rebuilt.target = sessionListManager
            pageFixture.raise(100010, 0, 0, "")
            rebuilt.wait(5000)
            compare(page.currentName, "Dora")
            compare(page.currentIcon, dora)
        }

        function test_draftsAreKeptPerConversation() {
            seed(0)
            makePage()
            open(ann)
            type("half a <b>thought</b>")
            open(bob)
            compare(field.getText(0, field.length), "")
            compare(page.rowDraftText(ann), "half a thought")
            verify(page.draftOf(ann).indexOf("thought") >= 0)
            type("for Bob")
            open(group)
            compare(page.rowDraftText(bob), "for Bob")
            compare(page.rowDraftText(ann), "half a thought")
            // Back: the text returns, and the open row shows no draft.
            open(ann)
            compare(field.getText(0, field.length), "half a thought")
            compare(page.rowDraftText(ann), "")
            // Emptied field: the draft goes.
            field.clear()
            open(bob)
            compare(page.draftOf(ann), "")
        }

        function test_pictureOnlyFieldIsDroppedOnSwitching() {
            seed(0)
            makePage()
            open(ann)
            var rows = sessionManager.itemCount
            var picture = pageFixture.picture("only", 30, 20)
            type(pictureHtml(picture))
            verify(page.sendEnabled)
            open(bob)
            compare(page.draftOf(ann), "")
            compare(page.rowDraftText(ann), "")
            open(ann)
            compare(sessionManager.itemCount, rows)
            compare(viewRows().filter(function (r) { return r.indexOf("2:") === 0 }).length, 0)
        }

        // The open conversation removed (its row's remove mark, OK on the "not a member"
        // alert, the group left or dissolved) takes the text typed there with it: the
        // next conversation opens with its own field, and when the removed one comes
        // back its row shows the new message, not the text as a draft.
        function test_aRemovedConversationLeavesNoDraft_data() {
            return [
                { tag: "the row's remove mark", account: ann, remove: function () { page.removeRowAt(rowOf(ann)) } },
                { tag: "OK on the not-a-member alert", account: group,
                  remove: function () { vGlobal.notGroupMemberKnown(group) } },
                { tag: "the group left", account: group, remove: function () { vGlobal.leaveGroupSuccessed(group) } },
                { tag: "the group dissolved", account: group, remove: function () {
                    receiveNotice(group, { notify: "destroy", nick: "Bob" }) } }
            ]
        }

        function test_aRemovedConversationLeavesNoDraft(data) {
            seed(0)
            makePage()
            open(bob)
            type("for Bob later")
            open(data.account)
            type("typed before the removal")
            data.remove()
            tryVerify(function () { return rowOf(data.account) < 0 }, 5000)
            verify(page.currentAccount !== data.account)
            compare(page.draftOf(data.account), "")
            compare(page.fieldPlain().indexOf("typed before"), -1, "the next field is its own")
            compare(page.rowDraftText(bob), page.currentAccount === bob ? "" : "for Bob later")
            // It comes back with a message.
            receive(data.account === group ? bob : ann, data.account === group ? group : me,
                    data.account === group ? 1 : 0, "back again")
            tryVerify(function () { return rowOf(data.account) >= 0 }, 5000)
            compare(page.rowDraftText(data.account), "")
            tryVerify(function () { return listRow(page, data.account) !== null }, 5000)
            verify(listRow(page, data.account).previewText.indexOf("back again") >= 0,
                   listRow(page, data.account).previewText)
        }

        // A group notice reported as the engine reports a new one.
        function receiveNotice(groupid, notice) {
            var content = JSON.stringify(notice)
            var id = store(bob, groupid, 1, 6, content, 0, 0, { seeflag: 0 })
            pageFixture.raise(100008, 0, 0, JSON.stringify({
                id: id, fromuser: bob, touser: groupid, fromgroup: groupid, totype: 1, msgtype: 6,
                content: content, sendflag: 0, atflag: 0, sendtime: stamp(0) }))
        }

        function pictureHtml(path) {
            return "<img src=\"file://" + path + "\" width=\"30\" height=\"20\" />"
        }

        function test_removal() {
            seed(0)
            makePage()
            open(bob)
            var index = rowOf(bob)
            compare(index, 1)
            page.removeRowAt(index)
            compare(sessionListManager.itemCount, 2)
            // The row that now stands at the same index opens, with its own kind.
            compare(page.currentAccount, sessionListManager.getSessionAccount(1))
            compare(page.currentAccount, ann)
            compare(page.currentTotype, 0)
            compare(sessionManager.currentSessionId, ann)
            page.removeRowAt(1)
            compare(page.currentAccount, group)
            compare(page.currentTotype, 1)
            compare(sessionManager.currentSessionId, group)
            // The last one: nothing is opened, the chat column greets.
            page.removeRowAt(0)
            compare(sessionListManager.itemCount, 0)
            compare(page.currentAccount, "")
            compare(page.currentTotype, -1)
            verify(page.greeting !== "")
        }

        function test_deleteChatFromTheMenuRemovesTheRightClickedRow() {
            seed(0)
            makePage()
            open(group)
            page.listMenu.currentAccount = ann
            page.listMenu.deleteChatTriggered()
            compare(sessionListManager.itemCount, 2)
            compare(rowOf(ann), -1)
            // Another conversation's removal leaves the open one open.
            compare(page.currentAccount, group)
            compare(sessionManager.currentSessionId, group)
            // Also when the removed row stood above the open one.
            open(bob)
            page.listMenu.currentAccount = group
            page.listMenu.deleteChatTriggered()
            compare(page.currentAccount, bob)
            compare(page.clickedIndex, rowOf(bob))
        }

        // The pointer rests on a row, moves onto its remove mark and clicks at once: the
        // row goes, and the conversation open stays or gives way to the row at its place.
        // Resting on the mark, the mark and the row's tint stay.
        function test_theRemoveMarkTakesTheClick_data() {
            return [
                { tag: "another row", account: ann, opened: group, after: group },
                { tag: "the open row", account: bob, opened: bob, after: ann }
            ]
        }

        function test_theRemoveMarkTakesTheClick(data) {
            seed(0)
            makePage()
            open(data.opened)
            tryVerify(function () { return listRow(page, data.account) !== null }, 5000)
            var row = listRow(page, data.account)
            mouseMove(row, row.width / 2, row.height / 2)
            tryVerify(function () { return findChild(row, "removeMark") !== null }, 5000, "the hovered row shows its mark")
            var mark = findChild(row, "removeMark")
            var spot = mark.mapToItem(row, mark.width / 2, mark.height / 2)
            mouseMove(row, spot.x, spot.y)
            for (var i = 0; i < 10; ++i) {
                mark = findChild(row, "removeMark")
                verify(mark !== null && mark.visible, "the mark stays under the pointer")
                verify(row.hovered, "the row keeps its tint")
                wait(20)
            }
            mouseClick(row, spot.x, spot.y)
            tryVerify(function () { return rowOf(data.account) < 0 }, 5000)
            compare(sessionListManager.itemCount, 2)
            compare(page.currentAccount, data.after)
            compare(sessionManager.currentSessionId, data.after)
        }

        // Owner or member x each ban: what is sent and what is refused.
        function test_sendPipeline_data() {
            return [
                { tag: "member, no ban", role: 0, bans: {}, html: "hi there", sent: ["0:hi there"] },
                { tag: "member, all banned", role: 0, bans: { all: true }, html: "hi", warn: "bannedSpeechAll" },
                { tag: "member, banned", role: 0, bans: { user: true }, html: "hi", warn: "bannedSpeechYourself" },
                { tag: "member, links banned, link", role: 0, bans: { url: true }, html: "see example.com",
                  warn: "bannedUrls" },
                { tag: "member, links banned, link and picture", role: 0, bans: { url: true },
                  html: "see example.com", picture: true, warn: "bannedUrls" },
                { tag: "member, links banned, no link", role: 0, bans: { url: true }, html: "no link",
                  sent: ["0:no link"] },
                { tag: "member, pictures banned, picture and text", role: 0, bans: { pic: true }, html: "look",
                  picture: true, warn: "bannedPictures" },
                { tag: "member, pictures banned, text only", role: 0, bans: { pic: true }, html: "words",
                  sent: ["0:words"] },
                { tag: "owner, everything banned", role: 1, bans: { all: true, user: true, url: true, pic: true },
                  html: "see example.com", picture: true, sent: ["2:p0.png", "0:see example.com"] },
                { tag: "manager, links banned", role: 2, bans: { url: true }, html: "http://x.io",
                  sent: ["0:http://x.io"] }
            ]
        }

        function test_sendPipeline(data) {
            seed(data.role, data.bans)
            makePage()
            open(group)
            var before = viewRows()
            type(data.html)
            if (data.picture) {
                field.cursorPosition = 0
                field.insertPicture(pageFixture.picture("p0", 30, 20))
            }
            var kept = field.text
            var result = page.sendMessage()
            var added = viewRows().slice(before.length)
            if (data.warn) {
                compare(result, false)
                compare(added, [], "a refused send sends nothing")
                compare(field.text, kept, "the field keeps its text and pictures")
                compare(page.warningText(), VTr[data.warn])
                // Again: still nothing, the pictures are not sent on a retry either.
                page.sendMessage()
                compare(viewRows().slice(before.length), [])
            } else {
                compare(result, true)
                compare(added, data.sent)
                compare(field.getText(0, field.length), "")
            }
        }

        function test_twoPicturesAndTextGoOutInOrder() {
            seed(0)
            makePage()
            open(ann)
            var before = sessionManager.itemCount
            field.clear()
            field.insertPicture(pageFixture.picture("first", 40, 30))
            field.insert(field.length, "between")
            field.cursorPosition = field.length
            field.insertPicture(pageFixture.picture("second", 20, 30))
            field.insert(field.length, "<span style=\"white-space:pre-wrap\"> after</span>")
            verify(page.sendMessage())
            compare(viewRows().slice(before), ["2:first.png", "2:second.png", "0:between after"])
            compare(page.draftOf(ann), "")
        }

        function test_mentionsGoWithTheText() {
            seed(1)
            makePage()
            open(group)
            type("hey ")
            field.cursorPosition = field.length
            vGlobal.atSomebody(bob, "Bob Stone")
            field.insert(field.length, "look")
            verify(page.sendMessage())
            var last = sessionManager.get(sessionManager.itemCount - 1)
            verify(/^hey @Bob Stone\s+look$/.test(last.content), last.content)
            var remark = JSON.parse(last.remark)
            compare(remark.atUsers.length, 1)
            compare(remark.atUsers[0].id, bob)
            compare(remark.atAll, false)
        }

        // With the sync switch on the text also goes to every synchronised contact
        // and group but the open conversation, once; then the switch is off.
        function test_syncSendsToTheOthersOnce() {
            seed(0)
            var other = "88@group.tesmo.x"
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(other) + ",'Other',2,0)"))
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,isfriend) values(2000,"
                                    + q(ann) + ",'Ann',1)"))
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,isfriend) values(3000,"
                                    + q(bob) + ",'Bob',1)"))
            pageFixture.loadLists()
            contactsManager.initData()
            tryCompare(contactsManager, "itemCount", 2, 5000)
            contactsManager.updateIsSync(ann, true)
            contactsManager.updateIsSync(bob, true)
            groupManager.updateIsSync(group, true)
            groupManager.updateIsSync(other, true)
            makePage()
            open(ann)
            imLoginManager.syncMsgPower = true
            page.toggleSync()
            verify(page.syncChecked)
            pageFixture.resetCalls()
            type("to everyone")
            verify(page.sendMessage())
            verify(!page.syncChecked)
            var targets = []
            tryVerify(function () {
                targets = pageFixture.calls("SendMsgIM").map(function (call) {
                    return call.substring("SendMsgIM(".length, call.indexOf(","))
                })
                return targets.length >= 4
            }, 10000)
            wait(200)
            targets = pageFixture.calls("SendMsgIM").map(function (call) {
                return call.substring("SendMsgIM(".length, call.indexOf(","))
            })
            targets.sort()
            compare(targets, [ann, bob, group, other].sort())
            contactsManager.setAllIsSync(false)
            groupManager.setAllIsSync(false)
            imLoginManager.syncMsgPower = false
        }

        function test_syncNeedsThePermission() {
            seed(0)
            makePage()
            open(ann)
            imLoginManager.syncMsgPower = false
            var spy = Qt.createQmlObject("import QtTest 1.12; SignalSpy { signalName: 'noSyncToContactsPermission' }",
                                         root)
            spy.target = vGlobal
            page.toggleSync()
            verify(!page.syncChecked)
            compare(spy.count, 1)
            spy.destroy()
        }

        function test_enterWithThePickerOpenSendsNothing() {
            seed(1)
            makePage()
            open(group)
            var picker = createTemporaryObject(pickerComponent, root)
            page.atSomebodyPopup = picker
            type("hello")
            var before = sessionManager.itemCount
            page.returnPressed()
            compare(picker.accepted, 1)
            compare(sessionManager.itemCount, before)
            compare(field.getText(0, field.length), "hello")
            picker.visible = false
            page.returnPressed()
            compare(sessionManager.itemCount, before + 1)
        }

        function test_blankFieldSendsNothing() {
            seed(0)
            makePage()
            open(ann)
            type("   ")
            verify(!page.sendEnabled)
            var before = sessionManager.itemCount
            verify(!page.sendMessage())
            compare(sessionManager.itemCount, before)
        }

        function test_filesAndDirectories() {
            seed(0)
            makePage()
            open(ann)
            var before = sessionManager.itemCount
            verify(!page.sendFile("file://" + pageFixture.folder("a dir")))
            compare(sessionManager.itemCount, before, "a directory is never sent")
            verify(!page.sendFile("https://example.com/picture.png"))
            verify(!page.sendFile("ftp://example.com/notes.txt"))
            compare(sessionManager.itemCount, before, "a link is never sent as a file")
            page.sendFileOnly("file://" + pageFixture.folder("x") + "/missing.txt")
            compare(sessionManager.itemCount, before, "a missing file is not sent")
            page.sendFile("file://" + encodeURI(pageFixture.picture("drop pic", 10, 10)))
            page.sendFile("file://" + pageFixture.textFile("notes.txt"))
            var rows = viewRows().slice(before)
            compare(rows.length, 2)
            compare(rows[0], "2:drop pic.png")
            compare(sessionManager.get(sessionManager.itemCount - 1).msgtype, 3)
        }

        // An action that outlives a moment keeps the conversation it began in: another
        // opened behind it (a tray balloon's click) gets nothing, and the action ends
        // on its own conversation; a group left before it ends (the leave's answer)
        // gets nothing, and the alert says so.
        function test_anActionKeepsItsConversation_data() {
            var rows = []
            var actions = [
                { name: "the file chooser, a file", type: 3 },
                { name: "the file chooser, a picture", type: 2 },
                { name: "the screen capture", type: 2 },
                { name: "the sticker panel", type: 8 },
                { name: "the emoji panel", type: -1 },
                { name: "the @ picker", type: -1, group: true },
                { name: "the forward dialog", type: -1, forward: true }
            ]
            for (var i = 0; i < actions.length; ++i) {
                var a = actions[i]
                rows.push({ tag: a.name + ", another opened", action: a.name, type: a.type,
                            inGroup: a.group === true, left: false, forward: a.forward === true })
                if (!a.forward)
                    rows.push({ tag: a.name + ", the group left", action: a.name, type: a.type, inGroup: true,
                                left: true, forward: false })
            }
            return rows
        }

        property int groupSerial: 0

        function test_anActionKeepsItsConversation(data) {
            seed(3)
            // A group of its own: one the account left stays known as left.
            var from = ann
            if (data.inGroup) {
                from = "6" + (++groupSerial) + "@group.tesmo.x"
                verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                        + q(from) + ",'Movers',3,0)"))
                verify(pageFixture.exec("insert into nq_groupuser(groupid,account,role) values(" + q(from) + ","
                                        + q(me) + ",3)"))
                store(bob, from, 1, 0, "movers hi", 0, 50000)
                pageFixture.loadLists()
                tryCompare(sessionListManager, "itemCount", 4)
            }
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,isfriend) values(3000,"
                                    + q(bob) + ",'Bob',1)"))
            contactsManager.initData()
            makePage()
            open(from)
            notMemberSpy.clear()
            var sent = pageFixture.count("sendflag=1")

            // Begun in its own conversation.
            var end = null
            if (data.action.indexOf("the file chooser") === 0) {
                mouseClick(findChild(page, "fileButton"))
                tryVerify(function () { return pageFixture.chooserShown() }, 5000, "the chooser shows")
                var path = data.type === 2 ? pageFixture.picture("chosen", 12, 10) : pageFixture.textFile("chosen.txt")
                end = function () { verify(pageFixture.chooseFile(path)) }
            } else if (data.action === "the screen capture") {
                page.startScreenshot(false)
                verify(page.screenshot !== null)
                var shot = "file://" + pageFixture.picture("captured", 12, 10)
                end = function () { page.screenshot.confirmed(shot); page.screenshot.cancel() }
            } else if (data.action === "the sticker panel" || data.action === "the emoji panel") {
                var panel = page.openEmojiPopup(findChild(page, "emojiButton"))
                verify(panel !== null)
                var sticker = data.action === "the sticker panel"
                end = function () { panel.choose(sticker ? 2 : 0, 7) }
            } else if (data.action === "the @ picker") {
                field.forceActiveFocus()
                field.insert(field.length, "@")
                field.cursorPosition = field.length
                tryVerify(function () { return page.atSomebodyPopup !== null && page.atSomebodyPopup.visible }, 5000)
                end = function () { page.returnPressed() }
            } else {
                var source = sessionManager.get(sessionManager.itemCount - 1)
                var dialog = createTemporaryObject(
                            Qt.createComponent("qrc:/qml/conversations/VForwardPopupWindow.qml"), root)
                dialog.open(source.id, source.content, source.msgtype)
                var forwarded = source.id
                end = function () {
                    for (var c = 0; c < contactsManager.itemCount; ++c) {
                        if (contactsManager.get(c).account === bob)
                            verify(dialog.toggle(contactsManager.get(c)))
                    }
                    pageFixture.resetCalls()
                    dialog.accept()
                }
            }

            // Another conversation opens behind it.
            if (data.left) {
                groupManager.leaveGroup(from)
                tryVerify(function () { return !groupManager.isMember(from) }, 5000)
                vGlobal.leaveGroupSuccessed(from)
                tryVerify(function () { return rowOf(from) < 0 }, 5000)
            } else {
                page.openSession(bob, false)
            }
            var other = page.currentAccount
            verify(other !== from && other !== "")
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            var shown = sessionManager.itemCount
            var typed = page.fieldPlain()
            var toOther = pageFixture.count("sendflag=1 and touser=" + q(other))
            end()

            if (data.forward) {
                tryVerify(function () { return pageFixture.calls("FwSendMsg").length === 1 }, 5000)
                compare(pageFixture.calls("FwSendMsg")[0], "FwSendMsg(" + bob + "," + forwarded + ")")
                return
            }
            wait(100)
            verify(page.atSomebodyPopup === null || !page.atSomebodyPopup.visible, "no picker over the other chat")
            compare(page.fieldPlain(), typed, "the open conversation's text is its own")
            compare(pageFixture.count("sendflag=1 and touser=" + q(other)), toOther, "nothing goes to the one opened")
            compare(sessionManager.itemCount, shown)
            if (data.left || data.type < 0) {
                compare(pageFixture.count("sendflag=1"), sent, "nothing is sent")
                // The picker went with the switch: nothing was left to end.
                compare(notMemberSpy.count, data.left && data.action !== "the @ picker" ? 1 : 0)
                return
            }
            compare(notMemberSpy.count, 0)
            compare(pageFixture.count("sendflag=1 and touser=" + q(from) + " and msgtype=" + data.type), 1)
        }

        // A group's ban on speech and the user's mute hold at every door that leads to
        // speaking in the group, for the conversation the action is for, open or not:
        // nothing is sent and the tip says why, naming the group when another
        // conversation is open. A manager passes every door.
        function test_speechBanHoldsAtEveryDoor_data() {
            var doors = ["text", "sticker", "picture via chooser", "file via chooser", "drop", "capture",
                         "forward", "sync copy", "resend"]
            // Ended with another conversation open.
            var elsewhere = ["capture", "forward", "sync copy"]
            var rows = []
            for (var i = 0; i < doors.length; ++i) {
                var named = elsewhere.indexOf(doors[i]) >= 0
                rows.push({ tag: doors[i] + ", muted", door: doors[i], role: 3, bans: { user: true },
                            tip: "bannedSpeechYourself", ban: 2, named: named })
                rows.push({ tag: doors[i] + ", group banned", door: doors[i], role: 3, bans: { all: true },
                            tip: "bannedSpeechAll", ban: 1, named: named })
                rows.push({ tag: doors[i] + ", manager", door: doors[i], role: 2, bans: { all: true, user: true },
                            tip: "" })
            }
            return rows
        }

        function test_speechBanHoldsAtEveryDoor(data) {
            seed(data.role, data.bans)
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,isfriend) values(3000,"
                                    + q(bob) + ",'Bob',1)"))
            contactsManager.initData()
            var failed = store(me, group, 1, 0, "failed once", 1, 50000)
            verify(pageFixture.exec("update nq_message set sendstate=0 where id=" + failed))
            makePage()
            open(group)
            // What went to the group: its stored sends and the engine's send calls.
            function toGroup() {
                var calls = pageFixture.calls("FwSendMsg").concat(pageFixture.calls("SendMsgIM"),
                                                                   pageFixture.calls("RepeatSendMsg"))
                return calls.filter(function (call) {
                    return call.indexOf(group) >= 0 || call.indexOf("RepeatSendMsg(") === 0
                }).length + pageFixture.count("sendflag=1 and touser=" + q(group))
            }
            var before = toGroup()
            function reached() { return toGroup() - before }

            var door = data.door
            if (door === "text") {
                type("hi")
                page.sendMessage()
            } else if (door === "sticker") {
                page.openEmojiPopup(findChild(page, "emojiButton")).choose(2, 7)
            } else if (door === "picture via chooser" || door === "file via chooser") {
                mouseClick(findChild(page, "fileButton"))
                tryVerify(function () { return pageFixture.chooserShown() }, 5000, "the chooser shows")
                verify(pageFixture.chooseFile(door === "file via chooser" ? pageFixture.textFile("notes.txt")
                                                                           : pageFixture.picture("chosen", 12, 10)))
            } else if (door === "drop") {
                verify(page.sendFile("file://" + pageFixture.textFile("dropped.txt")))
            } else if (door === "capture") {
                // Taken for the group, ended with another chat open: it is sent to the group.
                page.startScreenshot(false)
                open(ann)
                page.screenshot.confirmed("file://" + pageFixture.picture("captured", 12, 10))
                page.screenshot.cancel()
            } else if (door === "forward") {
                open(ann)
                var source = sessionManager.get(sessionManager.itemCount - 1)
                var dialog = createTemporaryObject(
                            Qt.createComponent("qrc:/qml/conversations/VForwardPopupWindow.qml"), root)
                dialog.open(source.id, source.content, source.msgtype)
                for (var c = 0; c < contactsManager.itemCount; ++c) {
                    if (contactsManager.get(c).account === bob)
                        verify(dialog.toggle(contactsManager.get(c)))
                }
                for (var g = 0; g < groupManager.itemCount; ++g) {
                    if (groupManager.get(g).groupid === group)
                        verify(dialog.toggle(groupManager.get(g)))
                }
                dialog.accept()
                // The other target gets it whatever the group bans.
                tryVerify(function () {
                    return pageFixture.calls("FwSendMsg").indexOf("FwSendMsg(" + bob + "," + source.id + ")") >= 0
                }, 5000)
            } else if (door === "sync copy") {
                groupManager.updateIsSync(group, true)
                imLoginManager.syncMsgPower = true
                open(ann)
                page.toggleSync()
                type("to everyone")
                verify(page.sendMessage())
                tryVerify(function () {
                    return pageFixture.calls("SendMsgIM").some(function (call) { return call.indexOf(ann) >= 0 })
                }, 5000, "the open chat gets its text")
                groupManager.setAllIsSync(false)
                imLoginManager.syncMsgPower = false
            } else {
                findChild(page, "chatColumn").resend(failed)
            }

            if (data.tip === "") {
                tryVerify(function () { return reached() > 0 }, 5000, "a manager speaks")
                compare(page.warningText(), "")
                return
            }
            wait(100)
            compare(reached(), 0, "nothing goes to the group")
            compare(page.warningText(), data.named ? VTr.bannedSpeechIn(data.ban, vGlobal.isolate("Traders"))
                                                   : VTr[data.tip])
        }

        // A copy synced to several groups reaches those where the user may speak; the tip
        // names every group left out, each by why, not only the last one asked.
        function test_aSyncCopyNamesEveryGroupLeftOut() {
            var makers = "78@group.tesmo.x"
            var open_ = "79@group.tesmo.x"
            addGroup(3, { user: true }, makers, "Makers")
            addGroup(3, {}, open_, "Open Desk")
            seed(3, { all: true })
            makePage()
            for (var g of [group, makers, open_])
                groupManager.updateIsSync(g, true)
            imLoginManager.syncMsgPower = true
            open(ann)
            page.toggleSync()
            type("to everyone")
            verify(page.sendMessage())
            tryVerify(function () {
                return pageFixture.calls("SendMsgIM").some(function (call) { return call.indexOf(open_) >= 0 })
            }, 5000, "the group that takes it gets its copy")
            groupManager.setAllIsSync(false)
            imLoginManager.syncMsgPower = false
            wait(100)
            var banned = pageFixture.calls("SendMsgIM").concat(pageFixture.calls("FwSendMsg")).filter(function (call) {
                return call.indexOf(group) >= 0 || call.indexOf(makers) >= 0
            })
            compare(banned.length, 0, "nothing goes to a group that bans it")
            var tip = page.warningText()
            verify(tip.indexOf("Traders") >= 0 && tip.indexOf("Makers") >= 0, tip)
            verify(tip.indexOf("Open Desk") < 0, tip)
            compare(tip, VTr.bannedSpeechIn(1, vGlobal.isolate("Traders")) + "; "
                    + VTr.bannedSpeechIn(2, vGlobal.isolate("Makers")))
        }

        // The menu by message type, with the recall rule of the open conversation.
        function test_messageMenuByType_data() {
            return [
                { tag: "own fresh text", msgtype: 0, sendflag: 1, ago: 10000, want: "copy,forward,recall,translate,delete" },
                { tag: "own text of 121 s", msgtype: 0, sendflag: 1, ago: 121000, want: "copy,forward,translate,delete" },
                { tag: "peer's picture", msgtype: 2, sendflag: 0, ago: 1000, want: "copy,forward,delete" },
                { tag: "own file", msgtype: 3, sendflag: 1, ago: 1000, want: "copy,forward,recall,delete" },
                { tag: "envelope", msgtype: 7, sendflag: 1, ago: 1000, want: "delete" },
                { tag: "own sticker", msgtype: 8, sendflag: 1, ago: 1000, want: "forward,recall,delete" },
                { tag: "notice", msgtype: 1, sendflag: 0, ago: 1000, want: "" }
            ]
        }

        function menuText(menu) {
            var names = ["copy", "forward", "recall", "play", "pause", "stop", "saveAs", "translate", "delete"]
            var shown = []
            for (var i = 0; i < names.length; ++i) {
                if (menu[names[i] + "Visible"])
                    shown.push(names[i])
            }
            return shown.join(",")
        }

        function test_messageMenuByType(data) {
            store(me, ann, 0, data.msgtype, "payload", data.sendflag, data.ago)
            pageFixture.loadLists()
            makePage()
            var menu = page.chatItemMenu
            verify(menu !== null)
            open(ann)
            var index = sessionManager.itemCount - 1
            page.showMessageMenu(index, 10, 10, "copied")
            compare(menuText(menu), data.want)
            compare(menu.visible, data.want !== "")
            if (data.want !== "") {
                compare(menu.modelId, sessionManager.get(index).id)
                compare(menu.msgtype, data.msgtype)
                compare(menu.clickedIndex, index)
                compare(menu.copyText, "copied")
                // While it shows, another right click opens nothing new.
                var id = menu.modelId
                page.showMessageMenu(0, 10, 10, "other")
                compare(menu.modelId, id)
                menu.close()
                tryCompare(menu, "visible", false)
            }
        }

        function test_translationOfTheLastMessageKeepsTheViewAtItsEnd() {
            seed(0)
            makePage()
            var menu = page.chatItemMenu
            open(ann)
            var last = sessionManager.itemCount - 1
            tryVerify(function () { return page.messageView.itemAtIndex(last) !== null }, 5000)
            menu.clickedIndex = last
            menu.translating = true
            // Another row's translation leaves the mark alone.
            if (last > 0) {
                page.translationArrived(last - 1)
                verify(menu.translating)
            }
            sessionManager.get(last).translation = "translated"
            tryCompare(menu, "translating", false, 5000)
        }

        // Reaching the top loads an older page and keeps the message that was at the
        // top where it was.
        function test_pagingKeepsTheTopMessageInPlace() {
            for (var i = 0; i < 60; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            makePage()
            open(ann)
            var view = page.messageView
            var first = sessionManager.itemCount
            verify(first > 0 && first < 60, "one page at first: " + first)
            view.positionViewAtBeginning()
            tryVerify(function () { return sessionManager.itemCount > first }, 5000)
            // The row at the top is the one that was the oldest before the load.
            tryVerify(function () {
                var index = view.indexAt(20, view.contentY + 8)
                return index >= 0 && sessionManager.get(index).content === "line " + (60 - first)
            }, 5000)
            verify(!page.callLoadMoreMsg)
            // The view shows every row the page brought in.
            compare(view.count, sessionManager.itemCount)
        }

        // A flick may leave the view a pixel short of its top, where it scrolls no
        // further: the older page comes all the same.
        function test_pagingStartsAPixelShortOfTheTop() {
            for (var i = 0; i < 60; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            makePage()
            open(ann)
            var view = page.messageView
            var first = sessionManager.itemCount
            // The rows near the top are built as the view gets there, and move its
            // origin: it is set a pixel short again until it stays there.
            for (var guard = 0; guard < 20 && sessionManager.itemCount === first; ++guard) {
                view.contentY = view.originY + 1
                verify(!view.atYBeginning)
                wait(50)
            }
            tryVerify(function () { return sessionManager.itemCount > first }, 5000)
        }

        // Rows that do not fill the view cannot be scrolled up: the view asks the
        // server for older ones by itself, once, and stops when none come.
        function test_aShortConversationAsksForOlderOnes() {
            for (var i = 0; i < 3; ++i) {
                var id = store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
                verify(pageFixture.exec("update nq_message set msgid=" + (700 + i) + " where id=" + id))
            }
            pageFixture.loadLists()
            pageFixture.setEngineInt("LoginState", 1)
            makePage()
            pageFixture.resetCalls()
            pageFixture.setEngineInt("LoginState", 1)
            open(ann)
            tryVerify(function () { return pageFixture.calls("GetHistoryMsg").length === 1 }, 5000)
            compare(pageFixture.calls("GetHistoryMsg")[0], "GetHistoryMsg(" + ann + ",700,60)")
            tryCompare(sessionManager, "noMoreMsg", true, 5000)
            wait(500)
            compare(pageFixture.calls("GetHistoryMsg").length, 1)
            compare(sessionManager.itemCount, 3)
            pageFixture.setEngineInt("LoginState", 0)
        }

        // An empty chat whose first page failed has no row to scroll: a turn of the
        // wheel up asks the server for that page again, a turn down does not. A text
        // sent there stands alone: the send asks again, and so does a turn up.
        function test_anEmptyChatAsksAgainWhenScrolledUp() {
            pageFixture.setEngineInt("LoginState", 1)
            pageFixture.setReply(200206, 2)
            makePage()
            page.openSessionWithNameAndIcon(ann, false, "Ann", "")
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            tryVerify(function () { return pageFixture.answers(200206) === 1 }, 5000)
            wait(50)  // handed on to this thread, handled next
            var newestPage = "GetHistoryMsg(" + ann + ",-1,60)"
            compare(pageFixture.calls("GetHistoryMsg"), [newestPage])
            var view = page.messageView
            compare(view.count, 0)
            mouseWheel(view, view.width / 2, view.height / 2, 0, -120)
            wait(300)
            compare(pageFixture.calls("GetHistoryMsg").length, 1)
            mouseWheel(view, view.width / 2, view.height / 2, 0, 120)
            tryVerify(function () { return pageFixture.answers(200206) === 2 }, 5000)
            wait(50)  // handed on to this thread, handled next
            compare(pageFixture.calls("GetHistoryMsg"), [newestPage, newestPage])
            compare(sessionManager.noMoreMsg, false)

            type("alone")
            verify(page.sendMessage())
            compare(viewRows(), ["0:alone"])
            tryVerify(function () { return pageFixture.answers(200206) === 3 }, 5000)
            wait(50)  // handed on to this thread, handled next
            tryVerify(function () { return !sessionManager.pageAwaited }, 5000)
            mouseWheel(view, view.width / 2, view.height / 2, 0, 120)
            tryVerify(function () { return pageFixture.answers(200206) === 4 }, 5000)
            compare(pageFixture.calls("GetHistoryMsg"), [newestPage, newestPage, newestPage, newestPage])
            compare(viewRows(), ["0:alone"])
            compare(sessionManager.noMoreMsg, false)
        }

        function test_someoneAtMeBanner() {
            seed(0)
            makePage()
            var banner = page.atMeBanner
            verify(banner !== null)
            open(group)
            verify(!banner.hasAtMe)
            sessionListManager.get(rowOf(group)).atflag = 1
            tryCompare(banner, "hasAtMe", true)
            // Another conversation: the banner goes.
            open(ann)
            verify(!banner.hasAtMe)
            // The refresh after the switch clears the mention of the group left.
            // Opening a conversation whose row carries a mention brings it up.
            open(group)
            tryCompare(banner, "hasAtMe", true)
            var rows = sessionManager.itemCount
            banner.hide()
            banner.gotoAtMe()
            compare(sessionManager.currentSessionId, group)
            verify(sessionManager.itemCount >= rows)
        }

        // A visible item of the tree for which the test holds.
        function findWhere(item, test) {
            if (!item || !item.visible)
                return null
            if (test(item))
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = findWhere(kids[i], test)
                if (found)
                    return found
            }
            return null
        }

        // The avatar beside a shown message of this sender: the own one beside a text
        // sent here (sendflag 1), else the one beside a received text.
        function senderPicture(account, sendflag) {
            return findWhere(page.messageView, function (item) {
                if (item.cardAccount === undefined)
                    return false
                if (sendflag === 1)
                    return item.msg === undefined && item.cardAccount === account
                return item.msg !== undefined && item.msg.fromuser === account
            })
        }

        // What went to the group: its stored sends and the engine's send calls.
        function sentToGroup() {
            var calls = pageFixture.calls("SendMsgIM").concat(pageFixture.calls("SendMsgFile"))
            return calls.filter(function (call) { return call.indexOf(group) >= 0 }).length
                    + pageFixture.count("sendflag=1 and touser=" + q(group))
        }

        // What the sign-in's sync stores of a group holds at once, without a restart,
        // though the group in memory was read before it: a ban on speech refuses a
        // plain member's text, sticker and file; so it does once a manager is made a
        // plain member; a ban on private chats refuses the chat with a member.
        function test_theSyncedGroupHoldsAtOnce_data() {
            var rows = []
            var doors = ["text", "sticker", "file"]
            for (var i = 0; i < doors.length; ++i) {
                rows.push({ tag: "a ban on speech, " + doors[i], role: 3, bans: {}, door: doors[i],
                            store: "update nq_group set banall=1", field: "banall", value: 1 })
                rows.push({ tag: "a manager made a plain member, " + doors[i], role: 2, bans: { all: true },
                            door: doors[i], store: "update nq_groupuser set role=3", field: "role", value: 3 })
            }
            rows.push({ tag: "a ban on private chats", role: 3, bans: {}, door: "sender's picture",
                        store: "update nq_group set banchat=1", field: "banChat", value: 1 })
            rows.push({ tag: "a manager made a plain member, private chats banned", role: 2, bans: { chat: true },
                        door: "sender's picture", store: "update nq_groupuser set role=3", field: "role",
                        value: 3 })
            return rows
        }

        function test_theSyncedGroupHoldsAtOnce(data) {
            seed(data.role, data.bans)
            makePage()
            open(group)
            var entity = groupManager.getGroupEntity(group)
            verify(entity !== null)
            compare(groupManager.speechBan(group), 0, "nothing banned before the sync")
            // The sync stores the group, then says so.
            verify(pageFixture.exec(data.store + " where groupid=" + q(group)))
            pageFixture.raise(100009, 0, 0, JSON.stringify({ notify: "status", group: [] }))
            tryCompare(entity, data.field, data.value, 5000)
            var before = sentToGroup()
            banChatSpy.clear()
            if (data.door === "text") {
                type("hi")
                compare(page.sendMessage(), false)
            } else if (data.door === "sticker") {
                page.openEmojiPopup(findChild(page, "emojiButton")).choose(2, 7)
            } else if (data.door === "file") {
                page.sendFile("file://" + pageFixture.textFile("notes.txt"))
            } else {
                var picture = senderPicture(bob, 0)
                verify(picture !== null, "Bob's picture beside his message")
                mouseClick(picture)
                compare(banChatSpy.count, 1, "the ban is told")
                compare(page.currentAccount, group, "no chat with Bob opens")
                compare(rowOf(bob) >= 0 && sessionListManager.getSessionTotype(rowOf(bob)) === 0, true)
                return
            }
            wait(100)
            compare(sentToGroup() - before, 0, "nothing goes to the group")
            compare(page.warningText(), VTr.bannedSpeechAll)
        }

        // The own account is nobody's peer: no door opens a chat with it, and nothing
        // is forwarded or copied to it.
        function test_noDoorOpensAChatWithTheOwnAccount_data() {
            return [
                { tag: "the drawer's own cell, as owner", role: 1, door: "cell" },
                { tag: "the drawer's own cell, as manager", role: 2, door: "cell" },
                { tag: "the drawer's own cell, as plain member", role: 3, door: "cell" },
                { tag: "the own card", role: 3, door: "own card" },
                { tag: "the own sender picture in a group", role: 3, door: "own sender picture" },
                { tag: "a chat asked for from elsewhere", role: 3, door: "request" },
                { tag: "a forward", role: 3, door: "forward" },
                { tag: "a sync copy", role: 3, door: "sync copy" }
            ]
        }

        function test_noDoorOpensAChatWithTheOwnAccount(data) {
            seed(data.role, {})
            verify(pageFixture.exec("insert into nq_contact(userid,account,name,isfriend) values(1000," + q(me)
                                    + ",'Me',1),(3000," + q(bob) + ",'Bob',1)"))
            contactsManager.initData()
            // The own texts in the group: one sent here, one of another device.
            store(me, group, 1, 0, "mine here", 1, 60000)
            store(me, group, 1, 0, "mine elsewhere", 0, 50000)
            makePage()
            open(group)
            banChatSpy.clear()
            var door = data.door
            if (door === "cell") {
                var owner = data.role === 1 ? me : "9000@tesmo.x"
                var reply = { code: 1, result: { groupid: group, groupname: "Traders", membercount: 3,
                                                 owner: [{ account: owner, name: "Owner" }],
                                                 admin: data.role === 2 ? [{ account: me, name: "Me" }] : [],
                                                 member: [{ account: me, name: "Me" }, { account: bob, name: "Bob" }] } }
                pageFixture.setReply(200301, 0, JSON.stringify(reply))
                page.toggleDrawer()
                var drawer = page.groupSettingsDrawer
                tryVerify(function () { return drawer.isShowing() && !drawer.loading }, 5000)
                var cells = findChild(drawer, data.role === 3 ? "memberCells" : "managerCells")
                var cell = null
                for (var i = 0; i < cells.count && cell === null; ++i) {
                    if (cells.itemAt(i).item.account === me)
                        cell = cells.itemAt(i)
                }
                verify(cell !== null, "the own cell")
                mouseClick(cell)
            } else if (door === "own card" || door === "own sender picture") {
                var picture = senderPicture(me, door === "own card" ? 1 : 0)
                verify(picture !== null, "the own picture beside the own text")
                mouseClick(picture)
                tryVerify(function () { return picture.card !== null && picture.card.visible }, 5000,
                          "the own card shows")
                verify(!findChild(picture.card.contentItem, "sendMessageButton").visible, "it offers no chat")
                picture.card.close()
            } else if (door === "request") {
                vGlobal.openChat(me, false)
                vGlobal.openChatWithNameAndIcon(me, false, "Me", "")
            } else if (door === "forward") {
                var source = sessionManager.get(sessionManager.itemCount - 1)
                var dialog = createTemporaryObject(
                            Qt.createComponent("qrc:/qml/conversations/VForwardPopupWindow.qml"), root)
                dialog.open(source.id, source.content, source.msgtype)
                for (var c = 0; c < contactsManager.itemCount; ++c)
                    dialog.toggle(contactsManager.get(c))
                dialog.accept()
                tryVerify(function () { return pageFixture.calls("FwSendMsg").length > 0 }, 5000, "Bob gets it")
            } else {
                imLoginManager.syncMsgPower = true
                contactsManager.setAllIsSync(true)
                page.toggleSync()
                type("to everyone")
                verify(page.sendMessage())
                tryVerify(function () {
                    return pageFixture.calls("SendMsgIM").some(function (call) { return call.indexOf(bob) >= 0 })
                }, 5000, "Bob gets a copy")
                contactsManager.setAllIsSync(false)
                imLoginManager.syncMsgPower = false
            }
            wait(100)
            compare(page.currentAccount, group, "the group's chat stays open")
            compare(sessionManager.currentSessionId, group)
            compare(rowOf(me), -1, "no conversation with the own account")
            compare(banChatSpy.count, 0, "no ban is told either")
            var toMe = pageFixture.calls("FwSendMsg").concat(pageFixture.calls("SendMsgIM")).filter(function (call) {
                return call.indexOf("(" + me + ",") >= 0
            })
            compare(toMe, [], "nothing goes to the own account")
        }

        function test_managerMayRecallAnyMembersText() {
            seed(2)
            makePage()
            var menu = page.chatItemMenu
            open(group)
            var index = sessionManager.itemCount - 1
            compare(sessionManager.get(index).sendflag, 0)
            page.showMessageMenu(index, 1, 1, "")
            verify(menu.recallVisible)
            menu.close()
            tryCompare(menu, "visible", false)
        }

        // A recall the server refuses (the user's role changed, say) says so; the
        // message stays as it was.
        function test_refusedRecallSaysSo() {
            seed(2)
            makePage()
            open(group)
            var index = sessionManager.itemCount - 1
            var item = sessionManager.get(index)
            page.warn("")
            pageFixture.raise(200204, 1, item.id, "")
            tryVerify(function () { return page.warningText() === VTr.recallFailed }, 5000)
            compare(item.revokeflag, 0)
            page.warn("")
            pageFixture.raise(200204, 0, item.id + 1000, "")
            wait(200)
            compare(page.warningText(), "")
        }

        // The hint names the keys the field really takes: Ctrl + Enter wraps on Linux.
        function test_sendHintNamesTheKeysOfThisSystem() {
            seed(0)
            makePage()
            open(ann)
            var hint = findChild(page, "sendHint")
            verify(hint !== null)
            compare(hint.text, VSettings.sendHint())
            verify(hint.text.indexOf(Qt.platform.os === "osx" ? "Command + Enter" : "Ctrl + Enter") >= 0,
                   hint.text)
        }

        function test_openingMarksTheConversationRead() {
            seed(0)
            makePage()
            pageFixture.setActive(true)
            tryVerify(function () { return sessionListManager.get(rowOf(ann)).unReadMsgCount > 0 }, 10000)
            open(ann)
            tryCompare(sessionListManager.get(rowOf(ann)), "unReadMsgCount", 0, 10000)
            tryCompare(page, "lastAccount", ann, 5000)
            // Stored read too, so the count stays 0 after a rebuild.
            tryVerify(function () {
                return pageFixture.count("fromuser=" + q(ann) + " and seeflag=0") === 0
            }, 10000)
        }
            // A message report of the engine for a stored received message.
        function receive(from, to, totype, content) {
            var id = store(from, to, totype, 0, content, 0, 0, { seeflag: 0 })
            var report = { id: id, fromuser: from, touser: to, totype: totype, msgtype: 0, content: content,
                           sendflag: 0, atflag: 0, sendtime: stamp(0), fromgroup: totype === 1 ? to : "" }
            pageFixture.raise(100008, 0, 0, JSON.stringify(report))
            return id
        }

        function lastRowInView() {
            var view = page.messageView
            var item = view.itemAtIndex(view.count - 1)
            return item !== null && item.y + item.height <= view.contentY + view.height + 1
                    && item.y + item.height > view.contentY
        }

        // Paging to the top until nothing older comes ends the paging: a message sent
        // or received afterwards at the end keeps the end in view. Rows that arrive
        // below while a page is awaited are no page either.
        function test_afterTheTopWasReachedTheEndStaysInView() {
            for (var i = 0; i < 45; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            // Signed in: only the server's answer ends the history; no row has a server
            // id, so that answer comes at once.
            pageFixture.setEngineInt("LoginState", 1)
            makePage()
            open(ann)
            var view = page.messageView
            for (var guard = 0; guard < 10 && !sessionManager.noMoreMsg; ++guard) {
                var before = sessionManager.itemCount
                view.positionViewAtBeginning()
                tryVerify(function () { return sessionManager.itemCount > before || sessionManager.noMoreMsg }, 5000)
                wait(50)
            }
            verify(sessionManager.noMoreMsg)
            compare(sessionManager.itemCount, 45)
            tryCompare(page, "callLoadMoreMsg", false, 5000)

            page.positionViewAtEnd()
            type("after the top")
            verify(page.sendMessage())
            wait(100)
            verify(lastRowInView(), "the sent text stays in view")
            compare(sessionManager.get(sessionManager.itemCount - 1).content, "after the top")
            receive(ann, me, 0, "and a reply")
            tryCompare(sessionManager, "itemCount", 47, 5000)
            tryVerify(lastRowInView, 5000, "the reply comes into view")
            wait(100)
            verify(lastRowInView(), "and stays")

            // A page asked for and not answered yet: the sent text is no page.
            sessionManager.beginPage(0)
            page.positionViewAtEnd()
            type("while waiting")
            verify(page.sendMessage())
            wait(100)
            verify(lastRowInView(), "the view keeps its end")
            verify(page.callLoadMoreMsg, "the page is still awaited")
        }

        // Enter after an "@" that names nobody (an address): the picker has nothing
        // to take, so the text is sent.
        function test_enterAfterAnAtThatNamesNobodySends() {
            seed(0)
            makePage()
            open(group)
            field.forceActiveFocus()
            type("mail bob@")
            field.cursorPosition = field.length
            var picker = page.atSomebodyPopup
            verify(picker !== null)
            tryCompare(picker, "visible", true)
            field.insert(field.length, "example.com")
            field.cursorPosition = field.length
            verify(!picker.hasChoice)
            var before = sessionManager.itemCount
            keyClick(Qt.Key_Return)
            compare(sessionManager.itemCount, before + 1)
            compare(sessionManager.get(before).content, "mail bob@example.com")
            verify(!picker.visible)
        }

        // Dropped text is text: markup in it stays text, and a picture tag in it is
        // never sent as a picture; a picture the user inserted is.
        function test_droppedTextIsPlainText() {
            seed(0)
            makePage()
            open(ann)
            var secret = pageFixture.picture("secret", 30, 20)
            var markup = "<img src=\"file://" + secret + "\" width=\"0\" height=\"0\" />hello <b>bold</b>"
            field.clear()
            field.dropText(markup)
            // Blanks go in as no-break spaces, as pasted text does.
            compare(field.getText(0, field.length).replace(/\u00a0/g, " "), markup)
            var before = viewRows()
            verify(page.sendMessage())
            var added = viewRows().slice(before.length)
            compare(added.length, 1)
            compare(added[0].replace(/\u00a0/g, " "), "0:" + markup)
            compare(pageFixture.calls("SendMsgFile").length, 0)
            // The user's own picture goes out.
            field.clear()
            field.insertPicture(pageFixture.picture("mine", 30, 20))
            field.insert(field.length, "look")
            verify(page.sendMessage())
            compare(viewRows().slice(before.length + 1), ["2:mine.png", "0:look"])
        }

        // Messages of the open conversation are read only when the user can see them:
        // the window active and the view at its end. Until then they count.
        function test_readOnlyWhenTheUserCanSee() {
            for (var i = 0; i < 30; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            pageFixture.setActive(true)
            makePage()
            open(ann)
            var row = sessionListManager.get(rowOf(ann))
            tryCompare(row, "unReadMsgCount", 0, 10000)
            page.positionViewAtEnd()

            // The window is not active: the message counts and shows on the badge.
            pageFixture.setActive(false)
            var hidden = receive(ann, me, 0, "while away")
            tryCompare(row, "unReadMsgCount", 1, 10000)
            tryCompare(sessionManager, "unReadMsgCount", 1, 10000)
            wait(700)
            compare(pageFixture.count("id=" + hidden + " and seeflag=1"), 0)
            // Back: read.
            pageFixture.setActive(true)
            tryCompare(row, "unReadMsgCount", 0, 10000)
            tryCompare(sessionManager, "unReadMsgCount", 0, 10000)

            // Active, but the user reads older messages: it counts until the end is reached.
            var view = page.messageView
            view.positionViewAtBeginning()
            tryVerify(function () { return !view.atYEnd }, 5000)
            receive(ann, me, 0, "while reading back")
            tryCompare(row, "unReadMsgCount", 1, 10000)
            page.positionViewAtEnd()
            tryCompare(row, "unReadMsgCount", 0, 10000)

            // Active and at the end: read at once.
            receive(ann, me, 0, "at the end")
            tryVerify(function () { return pageFixture.count("fromuser=" + q(ann) + " and seeflag=0") === 0 }, 10000)
            tryCompare(row, "unReadMsgCount", 0, 10000)
        }

        // Muting or unmuting a group counts the chat tab's badge again.
        function test_muteRecountsTheBadge() {
            seed(0)
            store(bob, group, 1, 0, "unread in the group", 0, 50000,
                  { seeflag: 0, remark: JSON.stringify({ from: { nick: "Bob" } }) })
            pageFixture.loadLists()
            makePage()
            tryCompare(sessionManager, "unReadMsgCount", 2, 10000)
            pageFixture.setEngineText("GetBlackList", group)
            groupManager.muteResult(1, group)
            compare(sessionManager.unReadMsgCount, 1)
            pageFixture.setEngineText("GetBlackList", "")
            groupManager.muteResult(1, group)
            compare(sessionManager.unReadMsgCount, 2)
        }

        // The capture button makes the page's one screen capture and opens it.
        function test_captureOpensFromTheInputArea() {
            seed(0)
            makePage()
            open(ann)
            page.startScreenshot(false)
            verify(page.screenshot !== null, "the capture window was made")
            page.screenshot.cancel()
        }

        // The group drawer's mute answer marks the group whose switch was clicked,
        // also when another conversation was opened before the answer came.
        function test_muteMarkFollowsTheClickedGroup() {
            seed(0)
            makePage()
            open(group)
            page.toggleDrawer()
            var drawer = page.groupSettingsDrawer
            verify(drawer !== null)
            var mute = findChild(drawer, "muteSwitch")
            verify(mute !== null)
            mute._toggle()
            // The group is muted by the time the engine answers.
            pageFixture.setEngineText("GetBlackList", group)
            // Opening Bob closes the drawer, which sends the change at once; the
            // engine's answer to that request comes after.
            open(bob)
            verify(groupManager.isGroupMute(group))
            tryVerify(function() { return page.muteOverrides[group] === true }, 5000)
            compare(page.muteOverrides[bob], undefined)
            pageFixture.setEngineText("GetBlackList", "")
        }

        // The "Someone @ me" banner follows the open row also after the list was rebuilt.
        function test_bannerFollowsTheOpenRowAfterARebuild() {
            seed(0)
            makePage()
            var banner = page.atMeBanner
            open(group)
            verify(!banner.hasAtMe)
            sessionListManager.initData()
            tryVerify(function () { return rowOf(group) >= 0 })
            sessionListManager.get(rowOf(group)).atflag = 1
            tryCompare(banner, "hasAtMe", true)
        }

        // Another tab hides the page while its conversation stays open: what arrives
        // then is unread, counts on the chat tab's badge and alerts. Shown again with
        // the view at its end, it is read.
        function test_messagesStayUnreadWhileAnotherTabIsShown() {
            for (var i = 0; i < 30; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            pageFixture.setActive(true)
            makePage()
            open(ann)
            var row = sessionListManager.get(rowOf(ann))
            tryCompare(row, "unReadMsgCount", 0, 10000)
            page.positionViewAtEnd()
            verify(sessionManager.chatPageShown)

            holder.visible = false
            verify(!sessionManager.chatPageShown)
            alertSpy.clear()
            var first = receive(ann, me, 0, "behind the contacts tab")
            var second = receive(ann, me, 0, "still behind it")
            tryCompare(row, "unReadMsgCount", 2, 10000)
            tryCompare(sessionManager, "unReadMsgCount", 2, 10000)
            compare(alertSpy.count, 2)
            // The view's timers have run by now and marked nothing.
            wait(700)
            compare(pageFixture.count("id in (" + first + "," + second + ") and seeflag=1"), 0)
            compare(sessionManager.unReadMsgCount, 2)

            holder.visible = true
            verify(sessionManager.chatPageShown)
            tryCompare(row, "unReadMsgCount", 0, 10000)
            tryCompare(sessionManager, "unReadMsgCount", 0, 10000)
            compare(pageFixture.count("fromuser=" + q(ann) + " and seeflag=0"), 0)
            compare(alertSpy.count, 2)
        }

        // The open group is dissolved while another tab is shown: the next row is
        // opened behind it, and its messages stay unread until the user sees them.
        function test_nextRowOpenedBehindAnotherTabStaysUnread() {
            seed(0)
            store(ann, me, 0, 0, "Ann again", 0, 150000, { seeflag: 0 })
            pageFixture.loadLists()
            pageFixture.setActive(true)
            makePage()
            compare(sessionListManager.getSessionAccount(1), ann)
            open(group)
            holder.visible = false
            var notice = JSON.stringify({ notify: "destroy", nick: "Bob" })
            var id = store(bob, group, 1, 6, notice, 0, 0, { seeflag: 0 })
            pageFixture.raise(100008, 0, 0, JSON.stringify({
                id: id, fromuser: bob, touser: group, fromgroup: group, totype: 1, msgtype: 6,
                content: notice, sendflag: 0, atflag: 0, sendtime: stamp(0) }))
            tryCompare(sessionManager, "currentSessionId", ann, 5000)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            // The page's timers have run by now and marked nothing.
            wait(700)
            compare(pageFixture.count("fromuser=" + q(ann) + " and seeflag=0"), 2)
            compare(sessionListManager.get(rowOf(ann)).unReadMsgCount, 2)
            holder.visible = true
            tryCompare(sessionListManager.get(rowOf(ann)), "unReadMsgCount", 0, 10000)
            compare(pageFixture.count("fromuser=" + q(ann) + " and seeflag=0"), 0)
        }

        // A rebuild of the list (here for a friend's new profile) keeps a group just
        // joined by its code, which has no message yet, open and titled.
        function test_rebuildKeepsAGroupJoinedByCode() {
            seed(0)
            makePage()
            var lounge = "88@group.tesmo.x"
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(lounge) + ",'Open Lounge',5,0)"))
            groupManager.initData()
            page.openSession(lounge, true)
            compare(page.currentAccount, lounge)
            verify(rowOf(lounge) >= 0)
            var rebuilt = createTemporaryQmlObject("import QtTest 1.12; SignalSpy { signalName: \"dataComplete\" }",
                                                   test)
            rebuilt.target = sessionListManager
            pageFixture.raise(100010, 0, 0, "")
            rebuilt.wait(5000)
            verify(rowOf(lounge) >= 0, "the joined group keeps its row")
            compare(sessionListManager.getSessionName(rowOf(lounge)), "Open Lounge")
            compare(page.currentAccount, lounge)
            compare(sessionListManager.itemCount, 4)
        }

        // Shown again while the user reads older messages: they stay unread until the
        // end is reached.
        function test_shownAgainAwayFromTheEndKeepsThemUnread() {
            for (var i = 0; i < 30; ++i)
                store(i % 2 ? me : ann, i % 2 ? ann : me, 0, 0, "line " + i, i % 2, 3600000 - i * 1000)
            pageFixture.loadLists()
            pageFixture.setActive(true)
            makePage()
            open(ann)
            var row = sessionListManager.get(rowOf(ann))
            tryCompare(row, "unReadMsgCount", 0, 10000)
            var view = page.messageView
            view.positionViewAtBeginning()
            tryVerify(function () { return !view.atYEnd }, 5000)
            holder.visible = false
            receive(ann, me, 0, "while away and scrolled up")
            tryCompare(row, "unReadMsgCount", 1, 10000)
            holder.visible = true
            wait(700)
            compare(row.unReadMsgCount, 1)
            page.positionViewAtEnd()
            tryCompare(row, "unReadMsgCount", 0, 10000)
        }

        // A kick-out ends the conversation with the session: after the next login none
        // is open, and a message of the one that was counts and alerts.
        function test_afterAKickOutNoConversationIsOpen() {
            seed(0)
            pageFixture.setActive(true)
            makePage()
            open(ann)
            pageFixture.raise(100012, 0, 0, "signed in elsewhere")
            tryCompare(sessionManager, "currentSessionId", "", 10000)
            compare(sessionManager.itemCount, 0)
            // The main window goes with the session; the next login makes a new one.
            holder.destroy()
            holder = null
            classManager.createPostClass()
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 3)
            makePage()
            compare(page.currentAccount, "")
            alertSpy.clear()
            receive(ann, me, 0, "after the next login")
            tryCompare(alertSpy, "count", 1, 10000)
            tryVerify(function () { return sessionListManager.get(rowOf(ann)).unReadMsgCount > 0 }, 10000)
            compare(sessionManager.itemCount, 0)
        }
    }
}
