import QtQuick 2.12
import QtTest 1.12
import QtQuick.Window 2.12
import VTranslator 1.0
import ImGroupManager 1.0
import "qrc:/qml"
import "qrc:/qml/contacts"
import "qrc:/qml/translator"

// The group settings drawer over the real group lists: roles, paging, texts,
// editing, leaving, a group the account is out of, and its life while a picker or
// an alert it opened is in front.
Item {
    id: root

    width: 1000
    height: 700

    function findChild(item, name) {
        if (!item)
            return null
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

    // A shown text as read: without the marks that keep another user's text apart.
    function plain(text) {
        return String(text).replace(/[\u2066-\u2069]/g, "")
    }

    function people(prefix, count) {
        var list = []
        for (var i = 0; i < count; ++i)
            list.push({ "account": prefix + i, "name": prefix.toUpperCase() + i })
        return list
    }

    // A "getinfo" answer: owner, managers and members by account.
    function info(owner, admins, members, extra) {
        var result = { "groupid": "g1@group", "owner": [{ "account": owner, "name": "Owner" }],
                       "admin": admins, "member": members, "groupname": "Team",
                       "membercount": 1 + admins.length + members.length, "info": "",
                       "child": [{ "groupid": "c1@group", "groupname": "Kid" }] }
        for (var key in extra)
            result[key] = extra[key]
        return JSON.stringify({ "code": 1, "result": result })
    }

    SignalSpy { id: banSpy; target: vGlobal; signalName: "banSingleChat" }
    SignalSpy { id: chatSpy; target: vGlobal; signalName: "openChatWithNameAndIcon" }
    SignalSpy { id: leaveFailSpy; target: vGlobal; signalName: "leaveGroupFaild" }
    SignalSpy { id: leftSpy; target: vGlobal; signalName: "leaveGroupSuccessed" }
    SignalSpy { id: managersSpy; target: vGlobal; signalName: "addGroupManagers" }
    SignalSpy { id: knownSpy; target: vGlobal; signalName: "notGroupMemberKnown" }

    // The main window's alert layer, over the whole test window.
    VAlertMessage { id: alert }

    Component {
        id: hostComponent

        Item {
            width: 800
            height: 650
            property alias drawer: drawer
            property alias elsewhere: elsewhere
            property alias beneath: beneath

            Item {
                id: elsewhere

                focus: false
                activeFocusOnTab: true
            }

            // The chat under the drawer, as far as a press or a wheel turn goes: what
            // reaches it.
            MouseArea {
                id: beneath

                property int presses: 0
                property int wheels: 0

                anchors.fill: parent
                acceptedButtons: Qt.RightButton | Qt.MiddleButton
                onPressed: ++presses
                onWheel: ++wheels
            }

            VGroupSettingsDrawer { id: drawer }
        }
    }

    Component { id: managerPicker; VGroupManagersManagerPopupWindow {} }
    Component { id: memberPicker; VGroupMembersManagerPopupWindow {} }
    Component { id: transferDialog; VTransferGroupPopupWindow {} }
    Component { id: releaseDialog; VGroupRemoveChildPopupWindow {} }

    TestCase {
        name: "GroupDrawer"
        when: windowShown

        // A window shown lays out its content a moment later.
        function showWindow(window) {
            window.show()
            tryVerify(function() { return window.contentItem.height === window.height && window.contentItem.height > 0 })
        }

        property var host: null
        property var drawer: null
        property var extra: []

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
        }

        function init() {
            verify(fixture.newDatabase())
            verify(fixture.addGroup("g1@group", "Team", 5))
            groupManager.wipeData()
            groupManager.initData()
            sessionManager.currentSessionId = "g1@group"
            host = hostComponent.createObject(root)
            drawer = host.drawer
            banSpy.clear()
            chatSpy.clear()
            leaveFailSpy.clear()
            leftSpy.clear()
            managersSpy.clear()
            knownSpy.clear()
        }

        function cleanup() {
            alert.close()
            tryCompare(vGlobal, "alertMessageShowing", false)
            for (var i = 0; i < extra.length; ++i) {
                extra[i].close()
                extra[i].destroy()
            }
            extra = []
            host.destroy()
            sessionManager.currentSessionType = 0
            wait(0)
            fixture.settle()
            groupAdminManager.wipeData()
            groupMemberManager.wipeData()
            groupChildManager.wipeData()
        }

        function openWith(reply) {
            fixture.setReply(fixture.groupCommand, 0, reply)
            drawer.open("g1@group")
            verify(drawer.loading)
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 2000)
            // Positioners lay out before the next frame.
            wait(50)
        }

        // Scrolls the drawer so that the item can be clicked.
        function reveal(item) {
            var flick = findChild(drawer, "settingsFlick")
            var y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(y - 50, flick.contentHeight - flick.height))
        }

        function visibleOf(name) {
            var item = findChild(drawer, name)
            verify(item !== null, name)
            return item.visible
        }

        // Which controls each role sees.
        function test_roleMatrix_data() {
            return [
                { tag: "owner, 4 heads, a member", me: "me", admins: 3, members: 1, joinType: 0,
                  addManagers: true, removeManagers: true, addMembers: true, removeMembers: true,
                  edit: true, transfer: true },
                { tag: "owner, 5 heads", me: "me", admins: 4, members: 1, joinType: 0,
                  addManagers: false, removeManagers: true, addMembers: true, removeMembers: true,
                  edit: true, transfer: true },
                { tag: "owner alone with a member", me: "me", admins: 0, members: 1, joinType: 0,
                  addManagers: true, removeManagers: false, addMembers: true, removeMembers: true,
                  edit: true, transfer: true },
                { tag: "owner, no members", me: "me", admins: 1, members: 0, joinType: 0,
                  addManagers: false, removeManagers: true, addMembers: true, removeMembers: false,
                  edit: true, transfer: true },
                { tag: "manager", me: "a0", admins: 2, members: 2, joinType: 1,
                  addManagers: false, removeManagers: false, addMembers: true, removeMembers: true,
                  edit: true, transfer: false },
                { tag: "member, open group", me: "m0", admins: 1, members: 2, joinType: 0,
                  addManagers: false, removeManagers: false, addMembers: true, removeMembers: false,
                  edit: false, transfer: false },
                { tag: "member, join banned", me: "m0", admins: 1, members: 2, joinType: 1,
                  addManagers: false, removeManagers: false, addMembers: false, removeMembers: false,
                  edit: false, transfer: false }
            ]
        }

        function test_roleMatrix(data) {
            fixture.exec("UPDATE nq_group SET type = " + data.joinType + " WHERE groupid = 'g1@group'")
            groupManager.wipeData()
            groupManager.initData()
            fixture.setText("GetMyAccount", data.me)
            vConfig.setValue("MY_ACCOUNT", data.me)
            var owner = data.me === "me" ? "me" : "o0"
            openWith(info(owner, people("a", data.admins), people("m", data.members)))
            compare(drawer.isOwner, data.me === "me")
            compare(drawer.isManager, data.me !== "m0")
            compare(visibleOf("addManagers"), data.addManagers)
            compare(visibleOf("removeManagers"), data.removeManagers)
            compare(visibleOf("addMembers"), data.addMembers)
            compare(visibleOf("removeMembers"), data.removeMembers)
            compare(visibleOf("renamePencil"), data.edit)
            compare(visibleOf("introPencil"), data.edit)
            compare(visibleOf("localUpload"), data.edit)
            compare(visibleOf("banChatSwitch"), data.edit)
            compare(visibleOf("banJoinSwitch"), data.edit)
            compare(findChild(drawer, "banJoinSwitch").checked, data.joinType > 0)
            compare(visibleOf("transferLine"), data.transfer)
            compare(visibleOf("releaseArrow"), data.transfer)
            verify(visibleOf("muteSwitch"))
            verify(visibleOf("nickPencil"))
            verify(visibleOf("leaveLine"))
            if (data.addManagers) {
                mouseClick(findChild(drawer, "addManagers"))
                compare(managersSpy.count, 1)
                compare(managersSpy.signalArguments[0][0], data.admins + 1)
            }
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // A person's cell asks the group's one decision: a plain member of a group that
        // bans single chats gets the ban alert, also for a friend; the owner, a manager
        // and a member of a group without the ban get the chat. The own role is the
        // stored one.
        function test_singleChatBan_data() {
            return [
                { tag: "a plain member, banned", role: 3, banned: true, chat: false },
                { tag: "a plain member, banned, a friend", role: 3, banned: true, friend: true, chat: false },
                { tag: "a plain member, not banned", role: 3, banned: false, chat: true },
                { tag: "a manager, banned", role: 2, banned: true, chat: true },
                { tag: "the owner, banned", role: 1, banned: true, chat: true }
            ]
        }

        function test_singleChatBan(data) {
            fixture.exec("UPDATE nq_group SET banchat = " + (data.banned ? 1 : 0) + " WHERE groupid = 'g1@group'")
            fixture.exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'me', "
                         + data.role + ")")
            if (data.friend)
                verify(fixture.addContact(9, "m1", "M1"))
            contactsManager.wipeData()
            contactsManager.initData()
            groupManager.wipeData()
            groupManager.initData()
            var heads = data.role === 2 ? [{ "account": "me", "name": "Me" }] : []
            openWith(info(data.role === 1 ? "me" : "o0", heads, people("m", 2)))
            drawer.clickPerson("m1", "M1", "")
            compare(banSpy.count, data.chat ? 0 : 1)
            compare(chatSpy.count, data.chat ? 1 : 0)
            contactsManager.wipeData()
        }

        // 25 members with 3 heads: 10 cells and "Load more"; the click asks from the
        // stored position, and the last page shows up to 22 cells with "Collect more".
        function test_memberGridPaging() {
            openWith(info("me", people("a", 2), people("m", 12), { "membercount": 25 }))
            var grid = findChild(drawer, "memberGrid")
            var link = drawer.membersLink
            function shown() {
                var n = 0
                for (var i = 0; i < grid.children.length; ++i)
                    n += grid.children[i].visible && grid.children[i].hovered !== undefined ? 1 : 0
                return n
            }
            compare(link.allMemberCount, 22)
            verify(link.visible)
            compare(shown(), 10)
            compare(link.text, "Load more")

            fixture.clearCalls()
            var page = JSON.stringify({ "code": 1, "result": { "member": people("n", 10) } })
            fixture.setReply(fixture.groupCommand, 0, page)
            mouseClick(link)
            verify(fixture.settle())
            var asked = fixture.groupCommands("getuser")
            compare(asked.length, 1)
            compare(asked[0].fromid, 0)
            compare(asked[0].groupid, "g1@group")
            verify(link.loadFinished)
            compare(link.currentMaxShowCount, 22)
            tryCompare(link, "text", "Collect more")
            compare(shown(), 22)
            // Everything shows: the link collapses the grid.
            reveal(link)
            mouseClick(link)
            compare(shown(), 10)
            compare(link.text, "Load more")
            fixture.clearCalls()
            reveal(link)
            mouseClick(link)
            compare(fixture.groupCommands("getuser").length, 0)
            compare(shown(), 22)
        }

        function test_countdownTexts_data() {
            return [
                { tag: "none", seconds: 0, text: "" },
                { tag: "one", seconds: 1, text: "1s" },
                { tag: "59", seconds: 59, text: "59s" },
                { tag: "60", seconds: 60, text: "60s" },
                { tag: "61", seconds: 61, text: "01:01" },
                { tag: "3600", seconds: 3600, text: "60:00" },
                { tag: "3601", seconds: 3601, text: "01:00" },
                { tag: "a day", seconds: 86399, text: "23:59" }
            ]
        }

        function test_countdownTexts(data) {
            compare(drawer.countdownText(data.seconds), data.text)
        }

        function test_codeLine() {
            openWith(info("me", [], people("m", 1), { "code": "4321", "countdown": 61 }))
            compare(drawer.codeText, "Group code: 4321（Time left 01:01）")
            verify(visibleOf("codeLine"))
            openWith(info("me", [], people("m", 1), { "code": "4321", "countdown": 0 }))
            verify(!visibleOf("codeLine"))
        }

        // Blanks or the same name send nothing; a new name goes out once and shows
        // only when the server takes it.
        function test_renameToBlanksSendsNothing() {
            openWith(info("me", [], people("m", 1)))
            compare(plain(drawer.titleText), "Team(2)")
            var input = findChild(drawer, "titleInput")
            var pencil = findChild(drawer, "renamePencil")
            var tries = ["   ", "Team", " Team "]
            fixture.clearCalls()
            for (var i = 0; i < tries.length; ++i) {
                mouseClick(pencil)
                verify(input.activeFocus)
                input.text = tries[i]
                drawer.takeFocus()
                verify(!input.activeFocus)
            }
            verify(fixture.settle())
            compare(fixture.groupCommands("set").length, 0)
            compare(plain(drawer.titleText), "Team(2)")

            // Refused: the title keeps the old name.
            fixture.setReply(fixture.groupCommand, 0, '{"code":-3}')
            mouseClick(pencil)
            input.text = "  New name "
            drawer.takeFocus()
            verify(fixture.settle())
            var sent = fixture.groupCommands("set")
            compare(sent.length, 1)
            compare(sent[0].groupname, "New name")
            compare(plain(drawer.titleText), "Team(2)")
            // Accepted: the title follows.
            fixture.setReply(fixture.groupCommand, 0,
                             '{"code":1,"result":{"groupid":"g1@group","groupname":"New name"}}')
            mouseClick(pencil)
            input.text = "New name"
            drawer.takeFocus()
            verify(fixture.settle())
            compare(fixture.groupCommands("set").length, 2)
            compare(plain(drawer.titleText), "New name(2)")
        }

        // The sync mark goes before the "leave" command, even when leaving fails.
        function test_leaveClearsTheSyncMarkFirst() {
            vConfig.setValue("SYNC_GROUPS_LIST", ["g1@group"])
            groupManager.wipeData()
            groupManager.initData()
            verify(groupManager.getGroupEntity("g1@group").isSync)
            openWith(info("me", [], people("m", 1)))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":-3}')
            var leaveLine = findChild(drawer, "leaveLine")
            reveal(leaveLine)
            mouseClick(leaveLine)
            tryCompare(alert, "opened", true)
            compare(fixture.groupCommands("leave").length, 0)
            vGlobal.agreedToLeaveGroup()
            // Stored before the request was even answered.
            compare(vConfig.value("SYNC_GROUPS_LIST").length, 0)
            compare(fixture.groupCommands("leave").length, 1)
            verify(fixture.settle())
            compare(leaveFailSpy.count, 1)
            verify(drawer.isShowing())
            compare(vConfig.value("SYNC_GROUPS_LIST").length, 0)
            verify(!groupManager.getGroupEntity("g1@group").isSync)
        }

        // The drawer shows another group, as the chat page opens it: its information
        // answered as soon as it is asked.
        function showOther(groupid) {
            var other = JSON.parse(info("me", people("a", 1), people("m", 2)))
            other.result.groupid = groupid
            other.result.groupname = "Other"
            fixture.setReply(fixture.groupCommand, 0, JSON.stringify(other))
            sessionManager.currentSessionId = groupid
            drawer.open(groupid)
            verify(fixture.answer("GroupCommand", { "cmd": "getinfo", "groupid": groupid }))
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading && drawer.groupid === groupid }, 2000)
            wait(50)
        }

        // "Delete and exit", agreed to in the alert, with the server's answer scripted.
        function leaveShown(reply) {
            fixture.setReply(fixture.groupCommand, 0, reply)
            var leaveLine = findChild(drawer, "leaveLine")
            reveal(leaveLine)
            mouseClick(leaveLine)
            tryCompare(alert, "opened", true)
            alert.acceptTwo()
            tryCompare(alert, "visible", false)
        }

        // A slow server: one group left, another group's chat and drawer opened and
        // that group left too before either answer came. Each answer, in either order,
        // acts on its own group; the open group's drawer goes once it is left.
        function test_everyLeaveLeavesItsOwnGroup_data() {
            var left = '{"code":1,"result":{}}'
            var refused = '{"code":-3}'
            return [
                { tag: "both left, in order", first: left, second: left, openFirst: false },
                { tag: "both left, the open one first", first: left, second: left, openFirst: true },
                { tag: "the first refused, answered last", first: refused, second: left, openFirst: true },
                { tag: "the open one refused", first: left, second: refused, openFirst: false }
            ]
        }

        function test_everyLeaveLeavesItsOwnGroup(data) {
            verify(fixture.addGroup("g2@group", "Other", 3))
            groupManager.wipeData()
            groupManager.initData()
            vConfig.setValue("MY_ACCOUNT", "m0")
            openWith(info("o0", [], people("m", 2)))
            sessionManager.currentSessionType = 1
            fixture.hold(fixture.groupCommand)
            leaveShown(data.first)
            showOther("g2@group")
            leaveShown(data.second)
            compare(fixture.groupCommands("leave").length, 2)
            var order = data.openFirst ? ["g2@group", "g1@group"] : ["g1@group", "g2@group"]
            for (var i = 0; i < order.length; ++i) {
                verify(fixture.answer("GroupCommand", { "cmd": "leave", "groupid": order[i] }), order[i])
                verify(fixture.settle())
            }
            var firstLeft = data.first.indexOf('"code":1') >= 0
            var secondLeft = data.second.indexOf('"code":1') >= 0
            var told = []
            for (var k = 0; k < leftSpy.count; ++k)
                told.push(leftSpy.signalArguments[k][0])
            told.sort()
            var expected = []
            if (firstLeft)
                expected.push("g1@group")
            if (secondLeft)
                expected.push("g2@group")
            compare(told, expected)
            compare(leaveFailSpy.count, (firstLeft ? 0 : 1) + (secondLeft ? 0 : 1))
            compare(groupManager.isMember("g1@group"), !firstLeft)
            compare(groupManager.isMember("g2@group"), !secondLeft)
            compare(sessionManager.maySend, !secondLeft)
            if (secondLeft)
                tryVerify(function() { return !drawer.visible })
            else
                verify(drawer.isShowing())
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // A picker window in front takes the activation, not the drawer's lists; a
        // click elsewhere in the chat area still closes it and wipes them.
        function test_removeManagersKeepsItsRows() {
            openWith(info("me", people("a", 2), people("m", 3)))
            tryVerify(function() { return drawer.isShowing() })
            verify(drawer.activeFocus)
            compare(groupAdminManager.itemCount, 3)
            // Made as the main window makes its dialogs: a window of its own above it.
            var picker = managerPicker.createObject(root)
            extra.push(picker)
            picker.deleteManagers("g1@group")
            picker.requestActivate()
            tryVerify(function() { return picker.active })
            wait(600)
            verify(drawer.isShowing())
            compare(groupAdminManager.itemCount, 3)
            compare(groupMemberManager.itemCount, 3)
            var candidates = findChild(picker.contentItem, "candidates")
            compare(candidates.count, 3)
            picker.close()

            // Back in the window, a click elsewhere closes the drawer.
            root.Window.window.requestActivate()
            tryVerify(function() { return root.Window.window.active })
            host.elsewhere.forceActiveFocus()
            verify(!drawer.activeFocus)
            tryVerify(function() { return groupAdminManager.itemCount === 0 }, 2000)
            verify(!drawer.isShowing())
        }

        // Managers added or removed through the picker: the group is asked for once,
        // by the drawer, which shows the news.
        function test_aManagerChangeAsksForTheGroupOnce_data() {
            return [{ tag: "added", mode: "add" }, { tag: "removed", mode: "delete" }]
        }

        function test_aManagerChangeAsksForTheGroupOnce(data) {
            verify(fixture.setConnection("connect"))
            openWith(info("me", people("a", 1), people("m", 2)))
            var picker = managerPicker.createObject(root)
            extra.push(picker)
            if (data.mode === "add") {
                picker.addManagers(groupAdminManager.itemCount, "g1@group")
                picker.choose(groupMemberManager.get(0))
            } else {
                picker.deleteManagers("g1@group")
                picker.choose(groupAdminManager.get(1))
            }
            compare(picker.chosen.count, 1)
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{}}')
            picker.finish()
            verify(fixture.settle())
            verify(!picker.visible)
            var asked = fixture.groupCommands("getinfo")
            compare(asked.length, 1)
            compare(asked[0].groupid, "g1@group")
            verify(findChild(drawer, "successTip").visible)
        }

        // A picker, the hand-over or the child-group release sent for one group while
        // the drawer moves on to another. Its answer acts on its own group (the dialog
        // closes, the success names that group) and the drawer, showing the other
        // group, neither loads it again nor tells of a success; an answer for the
        // other group leaves the dialog waiting for its own.
        function test_anAnswerActsOnTheGroupItWasSentFor_data() {
            var ok = '{"code":1,"result":{}}'
            return [
                { tag: "members added", make: memberPicker, cmd: "adduser", ok: ok, success: "addGroupMembersSuccessed",
                  open: function(d) {
                      d.addMembers("g1@group")
                      contactsManager.resetAllAddState(false)
                      d.choose(contactsManager.getUserEntity("f0")) },
                  send: function(d) { d.finish() },
                  other: function() { groupManager.addGroupMembers("g2@group", ["f9"]) } },
                { tag: "members removed", make: memberPicker, cmd: "remove", ok: ok, success: "deleteGroupMembersSuccessed",
                  open: function(d) { d.deleteMembers("g1@group"); d.choose(groupMemberManager.get(0)) },
                  send: function(d) { d.finish() },
                  other: function() { groupManager.deleteGroupMember("g2@group", ["x9"]) } },
                { tag: "managers added", make: managerPicker, cmd: "grantuser", ok: ok, success: "addGroupManagersSuccessed",
                  open: function(d) {
                      d.addManagers(groupAdminManager.itemCount, "g1@group")
                      d.choose(groupMemberManager.get(0)) },
                  send: function(d) { d.finish() },
                  other: function() { groupManager.setGrantInfo("g2@group", [], ["x9"]) } },
                { tag: "managers removed", make: managerPicker, cmd: "grantuser", ok: ok, success: "deleteGroupManagersSuccessed",
                  open: function(d) { d.deleteManagers("g1@group"); d.choose(groupAdminManager.get(1)) },
                  send: function(d) { d.finish() },
                  other: function() { groupManager.setGrantInfo("g2@group", [], [], ["x9"]) } },
                { tag: "handed over", make: transferDialog, cmd: "grantuser", ok: ok, success: "transferGroupSuccessed",
                  open: function(d) { d.openFor("g1@group"); d.choose("m1") },
                  send: function(d) { d.accept() },
                  other: function() { groupManager.setGrantInfo("g2@group", ["x9"]) } },
                { tag: "child groups released", make: releaseDialog, cmd: "release", ok: '{"code":1}',
                  success: "releaseChildGroupSuccessed",
                  open: function(d) { d.openFor("g1@group"); d.confirm(); d.toggle({ "groupid": "c1@group" }) },
                  send: function(d) { d.confirm() },
                  other: function() { groupManager.releaseGroup("g2@group", "", ["c9@group"]) } }
            ]
        }

        function test_anAnswerActsOnTheGroupItWasSentFor(data) {
            verify(fixture.addGroup("g2@group", "Other", 3))
            verify(fixture.addContact(900, "f0", "Friend"))
            contactsManager.initData()
            groupManager.wipeData()
            groupManager.initData()
            verify(fixture.setConnection("connect"))
            openWith(info("me", people("a", 1), people("m", 2)))
            var dialog = data.make.createObject(root)
            extra.push(dialog)
            var told = []
            function tell(groupid) { told.push(groupid) }
            vGlobal[data.success].connect(tell)
            var tip = findChild(drawer, "successTip")
            var asked = 0
            function sendFor(groupid) {
                fixture.setReply(fixture.groupCommand, 0, data.ok)
                if (groupid === "g1@group")
                    data.send(dialog)
                else
                    data.other()
                compare(fixture.groupCommands(data.cmd).length, ++asked)
                compare(fixture.groupCommands(data.cmd)[asked - 1].groupid, groupid)
            }
            function drawerLeftAlone(getinfos) {
                compare(fixture.groupCommands("getinfo").length, getinfos, "the drawer asks nothing")
                compare(drawer.groupid, "g2@group")
                verify(!drawer.loading)
                verify(!tip.visible, "no success is told")
            }

            // Its own answer, once the drawer shows the other group.
            data.open(dialog)
            verify(fixture.settle())
            fixture.clearCalls()
            fixture.hold(fixture.groupCommand)
            sendFor("g1@group")
            showOther("g2@group")
            var getinfos = fixture.groupCommands("getinfo").length
            verify(fixture.answer("GroupCommand", { "cmd": data.cmd, "groupid": "g1@group" }))
            verify(fixture.settle())
            wait(50)
            compare(told, ["g1@group"])
            verify(!dialog.visible)
            drawerLeftAlone(getinfos)

            // The other group's answer while it waits for its own.
            data.open(dialog)
            verify(fixture.settle())
            sendFor("g1@group")
            sendFor("g2@group")
            verify(fixture.answer("GroupCommand", { "cmd": data.cmd, "groupid": "g2@group" }))
            verify(fixture.settle())
            wait(50)
            compare(told, ["g1@group"])
            if (data.make !== releaseDialog)
                verify(dialog.visible && dialog.busy, "still waiting for its own answer")
            drawerLeftAlone(getinfos)
            vGlobal[data.success].disconnect(tell)
        }

        // Counts the drawer's notices (its warnings) while the test runs.
        function warnings() {
            var seen = []
            drawer.waring.connect(function(text) { seen.push(text) })
            return seen
        }

        // The body of each recorded post, as text.
        function mutePosts() {
            return fixture.posts("setblack")
        }

        // A switch flipped on one group acts on that group: opening another group
        // within the second sends it at once, for the first group; so does closing.
        function test_switchesActOnTheGroupTheyWereFlippedFor() {
            verify(fixture.addGroup("g2@group", "Other", 3))
            groupManager.wipeData()
            groupManager.initData()
            openWith(info("me", [], people("m", 1)))
            fixture.clearCalls()
            var mute = findChild(drawer, "muteSwitch")
            reveal(mute)
            compare(mute.checked, false)
            mouseClick(mute)
            compare(mute.checked, true)
            fixture.setReply(fixture.sendPost, 0, '{"code":1}')
            // The chat view opens the drawer on another group.
            var other = JSON.parse(info("me", [], people("m", 2)))
            other.result.groupid = "g2@group"
            fixture.setReply(fixture.groupCommand, 0, JSON.stringify(other))
            drawer.open("g2@group")
            compare(mutePosts().length, 1)
            verify(mutePosts()[0].indexOf('"adduser"') > 0)
            verify(mutePosts()[0].indexOf("g1@group") > 0)
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading && drawer.groupid === "g2@group" }, 2000)
            wait(1200)
            compare(mutePosts().length, 1)

            // Closing sends what is pending, for the group shown.
            var banChat = findChild(drawer, "banChatSwitch")
            reveal(banChat)
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{}}')
            mouseClick(banChat)
            drawer.close()
            var sent = fixture.groupCommands("banuser")
            compare(sent.length, 1)
            compare(sent[0].groupid, "g2@group")
            compare(sent[0].chat, 1)
            verify(fixture.settle())
            wait(1200)
            compare(fixture.groupCommands("banuser").length, 1)
        }

        // A switch the server refused shows the old state again and says so; one
        // it took stays.
        function test_refusedSwitchGoesBack_data() {
            return [
                { tag: "mute refused", name: "muteSwitch", code: "sendPost", status: 0, reply: '{"code":-2}', back: true },
                { tag: "mute without answer", name: "muteSwitch", code: "sendPost", status: 5, reply: "", back: true },
                { tag: "mute taken", name: "muteSwitch", code: "sendPost", status: 0, reply: '{"code":1}', back: false },
                { tag: "ban chat refused", name: "banChatSwitch", code: "groupCommand", status: 0, reply: '{"code":-3}', back: true },
                { tag: "ban chat taken", name: "banChatSwitch", code: "groupCommand", status: 0, reply: '{"code":1,"result":{}}', back: false },
                { tag: "ban join refused", name: "banJoinSwitch", code: "groupCommand", status: 0, reply: '{"code":1,"result":{"cmd":"GROUP_ERR_RESOURCE"}}', back: true },
                { tag: "ban join taken", name: "banJoinSwitch", code: "groupCommand", status: 0, reply: '{"code":1,"result":{"groupid":"g1@group"}}', back: false,
                  stores: "type" },
                { tag: "screenshot refused", name: "screenshotSwitch", code: "groupCommand", status: 5, reply: "", back: true }
            ]
        }

        function test_refusedSwitchGoesBack(data) {
            openWith(info("me", [], people("m", 1)))
            var seen = warnings()
            var toggle = findChild(drawer, data.name)
            reveal(toggle)
            var before = toggle.checked
            fixture.clearCalls()
            fixture.setReply(fixture[data.code], data.status, data.reply)
            mouseClick(toggle)
            compare(toggle.checked, !before)
            // The engine stores what the server took before it answers.
            if (data.stores)
                fixture.exec("UPDATE nq_group SET " + data.stores + " = " + (before ? 0 : 1)
                             + " WHERE groupid = 'g1@group'")
            tryVerify(function() { return !toggle.pending }, 3000)
            verify(fixture.settle())
            compare(toggle.checked, data.back ? before : !before)
            compare(seen.length, data.back ? 1 : 0)
            if (data.back)
                compare(seen[0], "Setting failed")
        }

        // A group name carrying a right-to-left override, and a right-to-left one: each
        // shows as its own run, the count after it and the label before the
        // introduction out of it, and the title and the introduction stand where the
        // interface puts them (how such a title is drawn: tst_windowsonscreen).
        function test_aNameKeepsItsDirectionToItself_data() {
            return [
                { tag: "override", name: "\u202Eevil.exe" },
                { tag: "right to left", name: "\u05e6\u05d5\u05d5\u05ea" }
            ]
        }

        function test_aNameKeepsItsDirectionToItself(data) {
            openWith(info("me", [], people("m", 2), { "groupname": data.name, "membercount": 4,
                                                       "info": data.name }))
            var title = findChild(drawer, "groupTitle")
            compare(title.text, vGlobal.isolate(data.name) + "(4)")
            compare(title.effectiveHorizontalAlignment, Text.AlignLeft)
            var intro = findChild(drawer, "introLine")
            compare(intro.text, "Intro: " + vGlobal.isolate(data.name))
            compare(intro.effectiveHorizontalAlignment, Text.AlignLeft)
        }

        // A name, an introduction or a nickname the group holds longer than its editor
        // takes: opened and left as it was, nothing is sent; typed at its end, nothing
        // more goes in; shortened and put back by an undo, it is whole again; shortened
        // and typed past the limit, the field stops at it, and what it shows is what is
        // sent, whole.
        function test_longTextsAreNeverCut_data() {
            return [
                { tag: "name", pencil: "renamePencil", input: "titleInput", limit: 30, key: "groupname",
                  cmd: "set", sent: "groupname" },
                { tag: "introduction", pencil: "introPencil", input: "introInput", limit: 60, key: "info",
                  cmd: "set", sent: "info" },
                { tag: "nickname", pencil: "nickPencil", input: "nickInput", limit: 10, key: "nick",
                  cmd: "join", sent: "nick" }
            ]
        }

        function test_longTextsAreNeverCut(data) {
            var longText = ""
            while (longText.length < 2 * data.limit)
                longText += "Owl" + longText.length + " "
            longText = longText.substring(0, 2 * data.limit - 1) + "!"
            var extra = {}
            extra[data.key] = longText
            openWith(info("me", [], people("m", 1), extra))
            var pencil = findChild(drawer, data.pencil)
            var input = findChild(drawer, data.input)
            reveal(pencil)
            fixture.clearCalls()
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            compare(input.text, longText)
            drawer.takeFocus()
            verify(fixture.settle())
            compare(fixture.groupCommands().length, 0, "nothing sent for an edit left as it was")

            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            input.cursorPosition = input.length
            keyClick(Qt.Key_X)
            compare(input.text, longText)
            // What was deleted from it and put back by an undo is the given text again.
            for (var d = 0; d < 3; ++d)
                keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(input.text, longText)
            input.cursorPosition = input.length
            for (var i = 0; i < data.limit + 5; ++i)
                keyClick(Qt.Key_Backspace)
            compare(input.length, data.limit - 5)
            var typed = "abcdefgh"
            for (var k = 0; k < typed.length; ++k)
                keyClick(typed.charAt(k))
            compare(input.text, longText.substring(0, data.limit - 5) + "abcde")
            var shown = input.text
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            drawer.takeFocus()
            verify(fixture.settle())
            var sent = fixture.groupCommands(data.cmd)
            compare(sent.length, 1)
            compare(sent[0][data.sent], shown.trim())
        }

        // An edit opened and left as it was sends nothing, also when the group changed
        // under it before the user clicked away: members came (the drawer loads the
        // group again, and the user clicks away before or after that answer, which may
        // hold another name, introduction or own nickname, set elsewhere), or another
        // member renamed the group or changed its introduction.
        function test_anEditLeftAsOpenedSendsNothing_data() {
            var joined = { "notify": "join", "userid": "m5", "membercount": 3 }
            var nick = { pencil: "nickPencil", input: "nickInput", cmd: "join" }
            var name = { pencil: "renamePencil", input: "titleInput", cmd: "set" }
            var intro = { pencil: "introPencil", input: "introInput", cmd: "set" }
            function row(tag, editor, notice, reload, after) {
                return { tag: tag, pencil: editor.pencil, input: editor.input, cmd: editor.cmd,
                         notice: notice, reload: reload || {}, after: after === true }
            }
            return [
                row("nickname, members came, away before the answer", nick, joined),
                row("nickname, members came, set elsewhere meanwhile", nick, joined, { "nick": "Far owl" }, true),
                row("name, members came, away before the answer", name, joined),
                row("name, members came, renamed meanwhile", name, joined, { "groupname": "Night Crew" }, true),
                row("name, renamed by another", name, { "notify": "set", "groupname": "Night Crew" }),
                row("introduction, members came, changed meanwhile", intro, joined, { "info": "Night owls only" }, true),
                row("introduction, changed by another", intro, { "notify": "set", "info": "Night owls only" })
            ]
        }

        function test_anEditLeftAsOpenedSendsNothing(data) {
            openWith(info("me", [], people("m", 1), { "nick": "Old nick", "info": "Old intro" }))
            fixture.clearCalls()
            fixture.hold(fixture.groupCommand)
            var pencil = findChild(drawer, data.pencil)
            reveal(pencil)
            mouseClick(pencil)
            var input = findChild(drawer, data.input)
            tryVerify(function() { return input.activeFocus })
            var reload = { "nick": "Old nick", "info": "Old intro" }
            for (var key in data.reload)
                reload[key] = data.reload[key]
            fixture.setReply(fixture.groupCommand, 0, info("me", [], people("m", 2), reload))
            var notice = data.notice
            notice.groupid = "g1@group"
            fixture.raise(fixture.groupNotice, 0, JSON.stringify(notice))
            verify(fixture.settle())
            function answerReload() {
                fixture.answer("GroupCommand", { "cmd": "getinfo" })
                verify(fixture.settle())
                tryVerify(function() { return !drawer.loading }, 2000)
            }
            if (data.after) {
                answerReload()
                verify(input.activeFocus, "the edit is still open")
            }
            // The user clicks elsewhere in the drawer.
            drawer.takeFocus()
            verify(fixture.settle())
            compare(fixture.groupCommands(data.cmd).length, 0)
            if (!data.after)
                answerReload()
            compare(fixture.groupCommands(data.cmd).length, 0)
        }

        // Renaming, a new avatar or the join switch leave the introduction alone;
        // emptying the introduction still sends it.
        function test_otherChangesLeaveTheIntroduction() {
            openWith(info("me", [], people("m", 1), { "info": "Hello" }))
            compare(plain(findChild(drawer, "introLine").text), "Intro: Hello")
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            mouseClick(findChild(drawer, "renamePencil"))
            findChild(drawer, "titleInput").text = "Renamed"
            drawer.takeFocus()
            var banJoin = findChild(drawer, "banJoinSwitch")
            reveal(banJoin)
            mouseClick(banJoin)
            tryVerify(function() { return fixture.groupCommands("set").length === 2 }, 3000)
            drawer.sendSet("", "file:///tmp/l.png", "", -1)
            verify(fixture.settle())
            var sent = fixture.groupCommands("set")
            compare(sent.length, 3)
            compare(sent[0].groupname, "Renamed")
            compare(sent[1].type, 1)
            compare(sent[2].logopath, "/tmp/l.png")
            for (var i = 0; i < sent.length; ++i)
                verify(sent[i].info === undefined, "set " + i + " carries no introduction")
            compare(groupManager.info, "Hello")

            reveal(findChild(drawer, "introPencil"))
            mouseClick(findChild(drawer, "introPencil"))
            var intro = findChild(drawer, "introInput")
            verify(intro.activeFocus)
            intro.text = "   "
            drawer.takeFocus()
            verify(fixture.settle())
            sent = fixture.groupCommands("set")
            compare(sent.length, 4)
            compare(sent[3].info, "")
            compare(groupManager.info, "")
        }

        // Members added or removed through the pickers show in the grid at once.
        function test_gridFollowsAddedAndRemovedMembers() {
            openWith(info("me", [], people("m", 1)))
            compare(groupMemberManager.itemCount, 1)
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, info("me", [], people("m", 3)))
            vGlobal.addGroupMembersSuccessed("g1@group")
            compare(fixture.groupCommands("getinfo").length, 1)
            verify(fixture.settle())
            tryCompare(groupMemberManager, "itemCount", 3)
            compare(plain(drawer.titleText), "Team(4)")
            tryVerify(function() { return !drawer.loading }, 2000)

            fixture.setReply(fixture.groupCommand, 0, info("me", [], people("m", 2)))
            vGlobal.deleteGroupMembersSuccessed("g1@group")
            verify(fixture.settle())
            tryCompare(groupMemberManager, "itemCount", 2)
            compare(plain(drawer.titleText), "Team(3)")
        }

        // Good news shows in the drawer with a success mark, not as a warning over
        // the chat's title.
        function test_successNoticeShowsInTheDrawer() {
            openWith(info("me", [], people("m", 1)))
            var seen = warnings()
            fixture.setReply(fixture.groupCommand, 0, info("me", people("a", 1), people("m", 1)))
            vGlobal.addGroupManagersSuccessed("g1@group")
            var tip = findChild(drawer, "successTip")
            verify(tip.visible)
            compare(findChild(tip, "successText").text, "New group administrator(s) was added successfully")
            compare(String(findChild(tip, "successIcon").source), "qrc:/images/index_page/selected.png")
            compare(seen.length, 0)
            // Inside the drawer, clear of the group's title.
            var inDrawer = tip.mapToItem(drawer, 0, 0)
            verify(inDrawer.x >= 0 && inDrawer.x + tip.width <= drawer.width)
            verify(inDrawer.y + tip.height <= drawer.height)
            var title = findChild(drawer, "groupTitle")
            verify(inDrawer.y >= title.mapToItem(drawer, 0, title.height).y)
            verify(fixture.settle())
            tryVerify(function() { return !tip.visible }, 5000)
        }

        // Two switches flushed together and both refused: both show the old state
        // again, each told.
        function test_refusedSwitchesFlushedTogetherGoBack() {
            openWith(info("me", [], people("m", 1)))
            var seen = warnings()
            var banChat = findChild(drawer, "banChatSwitch")
            var screenshot = findChild(drawer, "screenshotSwitch")
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":-3}')
            reveal(banChat)
            mouseClick(banChat)
            reveal(screenshot)
            mouseClick(screenshot)
            verify(banChat.checked && screenshot.checked)
            // Closing sends both at once.
            drawer.close()
            compare(fixture.groupCommands("banuser").length, 2)
            verify(fixture.settle())
            verify(!banChat.checked)
            verify(!screenshot.checked)
            compare(seen.length, 2)
        }

        // A rename and the join switch out at once: each answer is applied to its
        // own change.
        function test_renameAndJoinSwitchEachAnswered_data() {
            return [
                { tag: "rename taken", reply: '{"code":1,"result":{"groupid":"g1@group","groupname":"New name"}}',
                  title: "New name(2)", failed: false },
                { tag: "rename refused", reply: '{"code":-3}', title: "Team(2)", failed: true }
            ]
        }

        function test_renameAndJoinSwitchEachAnswered(data) {
            openWith(info("me", [], people("m", 1)))
            var seen = warnings()
            var banJoin = findChild(drawer, "banJoinSwitch")
            reveal(banJoin)
            mouseClick(banJoin)
            verify(banJoin.pending)
            fixture.clearCalls()
            var flick = findChild(drawer, "settingsFlick")
            flick.contentY = 0
            mouseClick(findChild(drawer, "renamePencil"))
            findChild(drawer, "titleInput").text = "New name"
            fixture.setReply(fixture.groupCommand, 0, data.reply)
            drawer.takeFocus()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group","type":"1"}}')
            drawer.flushSwitches()
            var sent = fixture.groupCommands("set")
            compare(sent.length, 2)
            compare(sent[0].groupname, "New name")
            compare(sent[1].type, 1)
            // The engine stores the join type taken before it answers.
            fixture.exec("UPDATE nq_group SET type = 1 WHERE groupid = 'g1@group'")
            verify(fixture.settle())
            compare(plain(drawer.titleText), data.title)
            verify(banJoin.checked)
            compare(groupManager.joinGroupType("g1@group"), 1)
            // Typing clears the notice line; only a refused name is told as failed.
            compare(seen.indexOf("Setting failed") >= 0, data.failed)
        }

        // A group of 150 (the owner, 2 managers, 147 members) with pages of 50: each
        // "Load more" brings a page; all 147 members show once, the owner and the
        // managers only in their own row, and the link offers to collapse only then.
        function test_loadMoreInABigGroup() {
            var heads = [{ "account": "me" }].concat(people("a", 2))
            var plain = people("p", 147)
            var everyone = heads.concat(plain)
            openWith(info("me", people("a", 2), plain.slice(0, 50), { "membercount": 150 }))
            var grid = findChild(drawer, "memberGrid")
            var link = drawer.membersLink
            function shown() {
                var n = 0
                for (var i = 0; i < grid.children.length; ++i)
                    n += grid.children[i].visible && grid.children[i].hovered !== undefined ? 1 : 0
                return n
            }
            compare(link.allMemberCount, 147)
            compare(link.text, "Load more")
            compare(shown(), 10)
            var froms = []
            var expectedRows = [50, 97, 147]
            for (var page = 0; page < 3; ++page) {
                var result = { "member": everyone.slice(50 * page, 50 * page + 50) }
                if (page < 2)
                    result.endid = 50 * (page + 1) + 1
                fixture.clearCalls()
                fixture.setReply(fixture.groupCommand, 0, JSON.stringify({ "code": 1, "result": result }))
                reveal(link)
                mouseClick(link)
                verify(fixture.settle())
                var asked = fixture.groupCommands("getuser")
                compare(asked.length, 1, "one request per click")
                froms.push(asked[0].fromid)
                tryCompare(drawer, "plainRows", expectedRows[page])
                compare(shown(), expectedRows[page])
                tryCompare(link, "text", page < 2 ? "Load more" : "Collect more")
            }
            compare(froms, [0, 51, 101])
            var accounts = {}
            for (var c = 0; c < grid.children.length; ++c) {
                var cell = grid.children[c]
                if (cell.visible && cell.hovered !== undefined) {
                    verify(accounts[cell.item.account] === undefined, cell.item.account + " shows once")
                    accounts[cell.item.account] = true
                }
            }
            for (var k = 0; k < plain.length; ++k)
                verify(accounts[plain[k].account], plain[k].account)
            for (var h = 0; h < heads.length; ++h)
                verify(!accounts[heads[h].account], heads[h].account + " is not a plain member")
            compare(groupAdminManager.itemCount, 3)
            // Everything shows: the link collapses the grid.
            reveal(link)
            mouseClick(link)
            compare(shown(), 10)
            compare(link.text, "Load more")
        }

        // A role changed while the drawer is open: the own role, the lists and the
        // controls are loaded again; a notice of another group changes nothing.
        function test_roleChangeReloadsTheControls_data() {
            var after = info("o0", people("a", 1), people("m", 2).concat([{ "account": "a1" }]))
            var promoted = info("o0", people("a", 2).concat([{ "account": "m0" }]), people("m", 2).slice(1))
            return [
                { tag: "manager demoted", me: "a1", notice: "changemember", groupid: "g1@group",
                  after: after, wasManager: true, isManager: false, reload: true },
                { tag: "member promoted", me: "m0", notice: "changeadmin", groupid: "g1@group",
                  after: promoted, wasManager: false, isManager: true, reload: true },
                { tag: "another group", me: "a1", notice: "changemember", groupid: "g2@group",
                  after: after, wasManager: true, isManager: true, reload: false }
            ]
        }

        function test_roleChangeReloadsTheControls(data) {
            vConfig.setValue("MY_ACCOUNT", data.me)
            openWith(info("o0", people("a", 2), people("m", 2)))
            compare(drawer.isManager, data.wasManager)
            compare(visibleOf("banChatSwitch"), data.wasManager)
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, data.after)
            fixture.raise(fixture.groupNotice, 0, JSON.stringify({
                "notify": data.notice, "groupid": data.groupid, "members": [{ "id": data.me }] }))
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading }, 2000)
            wait(50)
            compare(fixture.groupCommands("getinfo").length, data.reload ? 1 : 0)
            compare(drawer.isManager, data.isManager)
            compare(visibleOf("banChatSwitch"), data.isManager)
            compare(visibleOf("renamePencil"), data.isManager)
            compare(visibleOf("removeMembers"), data.isManager)
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // Another member renames the group, gives it a picture and an introduction and
        // bans joining: the open drawer shows all of it, and a plain member is no
        // longer offered to add members.
        function test_anotherMembersChangeShows_data() {
            return [
                { tag: "plain member", me: "m0", canAddAfter: false },
                { tag: "manager", me: "a0", canAddAfter: true }
            ]
        }

        function test_anotherMembersChangeShows(data) {
            vConfig.setValue("MY_ACCOUNT", data.me)
            openWith(info("o0", people("a", 1), people("m", 2), { "info": "Old intro" }))
            compare(plain(drawer.titleText), "Team(4)")
            compare(plain(findChild(drawer, "introLine").text), "Intro: Old intro")
            verify(visibleOf("addMembers"))
            verify(!findChild(drawer, "banJoinSwitch").checked)
            fixture.clearCalls()
            // The engine stores what the notice says before it tells it.
            fixture.exec("UPDATE nq_group SET groupname = 'Night Crew', grouplogo = 'http://127.0.0.1:1/n.png', "
                         + "groupinfo = 'Night owls only', type = 1 WHERE groupid = 'g1@group'")
            fixture.raise(fixture.groupNotice, 0, JSON.stringify({
                "notify": "set", "groupid": "g1@group", "userid": "o0", "nick": "Owner",
                "groupname": "Night Crew", "logo": "http://127.0.0.1:1/n.png",
                "info": "Night owls only", "type": 1 }))
            verify(fixture.settle())
            tryVerify(function() { return plain(drawer.titleText) === "Night Crew(4)" })
            compare(groupManager.groupIcon, "http://127.0.0.1:1/n.png")
            compare(plain(findChild(drawer, "introLine").text), "Intro: Night owls only")
            compare(findChild(drawer, "banJoinSwitch").checked, true)
            compare(visibleOf("addMembers"), data.canAddAfter)
            // The group list's row shows the new name too; nothing was sent.
            compare(groupManager.getGroupEntity("g1@group").groupname, "Night Crew")
            compare(fixture.groupCommands().length, 0)
            // Joining open again.
            fixture.exec("UPDATE nq_group SET type = 0 WHERE groupid = 'g1@group'")
            fixture.raise(fixture.groupNotice, 0, JSON.stringify({
                "notify": "set", "groupid": "g1@group", "type": 0 }))
            verify(fixture.settle())
            tryVerify(function() { return visibleOf("addMembers") })
            verify(!findChild(drawer, "banJoinSwitch").checked)
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // A switch the user has just flipped is the user's: another member's change
        // does not turn it back before it is sent.
        function test_aPendingSwitchStays() {
            openWith(info("me", [], people("m", 1)))
            var banJoin = findChild(drawer, "banJoinSwitch")
            reveal(banJoin)
            mouseClick(banJoin)
            verify(banJoin.pending && banJoin.checked)
            // The engine stores what it tells, and what the server took before answering.
            fixture.exec("UPDATE nq_group SET type = 0 WHERE groupid = 'g1@group'")
            fixture.raise(fixture.groupNotice, 0, JSON.stringify({
                "notify": "set", "groupid": "g1@group", "type": 0 }))
            verify(fixture.settle())
            verify(banJoin.checked)
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            drawer.flushSwitches()
            fixture.exec("UPDATE nq_group SET type = 1 WHERE groupid = 'g1@group'")
            verify(fixture.settle())
            verify(banJoin.checked)
            compare(groupManager.joinGroupType("g1@group"), 1)
        }

        // Members added or removed by someone else, or leaving: an open drawer loads
        // its members and controls again; one removed from the group is offered
        // nothing to add. A notice of another group changes nothing.
        function test_membershipNoticesReloadTheDrawer_data() {
            return [
                { tag: "someone joined", notice: { "notify": "join", "userid": "m2", "membercount": 5 },
                  groupid: "g1@group", members: 3, reload: true, canAdd: true },
                { tag: "someone removed", notice: { "notify": "removeuser", "members": [{ "id": "m1" }], "membercount": 3 },
                  groupid: "g1@group", members: 1, reload: true, canAdd: true },
                { tag: "someone left", notice: { "notify": "leave", "userid": "m1", "membercount": 3 },
                  groupid: "g1@group", members: 1, reload: true, canAdd: true },
                { tag: "I was removed", notice: { "notify": "remove", "userid": "o0" },
                  groupid: "g1@group", members: 0, reload: false, canAdd: false },
                { tag: "another group", notice: { "notify": "join", "userid": "x", "membercount": 9 },
                  groupid: "g2@group", members: 2, reload: false, canAdd: true }
            ]
        }

        function test_membershipNoticesReloadTheDrawer(data) {
            vConfig.setValue("MY_ACCOUNT", "m0")
            openWith(info("o0", [], people("m", 2)))
            compare(groupMemberManager.itemCount, 2)
            verify(visibleOf("addMembers"))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, info("o0", [], people("m", data.members)))
            var notice = data.notice
            notice.groupid = data.groupid
            fixture.raise(fixture.groupNotice, 0, JSON.stringify(notice))
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading }, 2000)
            wait(50)
            compare(fixture.groupCommands("getinfo").length, data.reload ? 1 : 0)
            tryCompare(groupMemberManager, "itemCount", data.members)
            compare(visibleOf("addMembers"), data.canAdd)
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // A failed "getinfo" shows the retry sign and no tools.
        function test_failedOpening() {
            var failed = 0
            function count() { ++failed }
            vGlobal.openGroupSettingsDrawerFaild.connect(count)
            fixture.setReply(fixture.groupCommand, 5, "")
            drawer.open("g1@group")
            verify(fixture.settle())
            tryVerify(function() { return drawer.isShowing() })
            verify(visibleOf("retrySign"))
            verify(!drawer.isOwner && !drawer.isManager)
            compare(failed, 1)
            vGlobal.openGroupSettingsDrawerFaild.disconnect(count)
        }

        // A visible text of the alert that reads exactly this.
        function alertButton(text) {
            function find(item) {
                if (!item)
                    return null
                if (item.visible && item.text === text && item.clicked)
                    return item
                var kids = item.children || []
                for (var i = 0; i < kids.length; ++i) {
                    var found = find(kids[i])
                    if (found)
                        return found
                }
                return null
            }
            return find(alert.contentItem)
        }

        // Out of the group, however that came about: the drawer offers only the way
        // out, deleting the conversation, and nothing is sent for the group, also when
        // it opens again or something asks the group list for a command.
        function test_aFormerMemberIsOfferedOnlyTheConversation_data() {
            return [
                { tag: "removed while it shows", notice: { "notify": "remove", "userid": "o0" }, count: 5 },
                { tag: "the group dissolved", notice: { "notify": "destroy", "userid": "o0" }, count: 5 },
                { tag: "left elsewhere", notice: { "notify": "leave", "userid": "m0", "membercount": 2 },
                  store: "usercount = 2", count: 2 },
                { tag: "information refused", answer: '{"code":1,"result":{"cmd":"GROUP_ERR_USER"}}', count: 5 },
                { tag: "no role in the group", answer: info("o0", [], people("m", 2), { "role": 0 }), count: 5 },
                { tag: "stored as left", stored: true, count: 5 }
            ]
        }

        function test_aFormerMemberIsOfferedOnlyTheConversation(data) {
            vConfig.setValue("MY_ACCOUNT", "m0")
            if (data.stored) {
                fixture.exec("UPDATE nq_group SET groupstate = 1 WHERE groupid = 'g1@group'")
                groupManager.wipeData()
                groupManager.initData()
                fixture.clearCalls()
                drawer.open("g1@group")
                tryVerify(function() { return drawer.isShowing() })
            } else if (data.answer) {
                fixture.setReply(fixture.groupCommand, 0, data.answer)
                drawer.open("g1@group")
                verify(fixture.settle())
                tryVerify(function() { return drawer.isShowing() })
            } else {
                openWith(info("o0", [], people("m", 2), { "code": "4321", "countdown": 60 }))
                verify(visibleOf("codeLine"))
                verify(visibleOf("nickPencil"))
                verify(visibleOf("muteSwitch"))
                verify(visibleOf("leaveLine"))
                fixture.clearCalls()
                fixture.setText("GetMyAccount", "m0")
                var notice = data.notice
                notice.groupid = "g1@group"
                // The engine stores what the notice says before it tells it.
                if (data.store)
                    fixture.exec("UPDATE nq_group SET " + data.store + " WHERE groupid = 'g1@group'")
                fixture.raise(fixture.groupNotice, 0, JSON.stringify(notice))
                verify(fixture.settle())
            }
            tryCompare(drawer, "inGroup", false)
            verify(!groupManager.isMember("g1@group"))
            verify(!drawer.loading && !drawer.failed)
            var offered = ["nickPencil", "muteSwitch", "banChatSwitch", "banJoinSwitch",
                           "screenshotSwitch", "renamePencil", "introPencil", "localUpload",
                           "addMembers", "transferLine", "leaveLine", "codeLine"]
            for (var i = 0; i < offered.length; ++i)
                verify(!visibleOf(offered[i]), offered[i] + " is not offered")
            verify(visibleOf("deleteChatLine"))
            compare(findChild(drawer, "formerMemberLine").text, "You are no longer a member of this group")
            compare(findChild(drawer, "deleteChatLine").text, "Delete chat")
            // The name and member count the store keeps.
            compare(plain(drawer.titleText), "Team(" + data.count + ")")

            // Opened again, and asked directly: nothing goes out for the group.
            if (!data.stored && !data.answer)
                compare(fixture.groupCommands().length, 0)
            fixture.clearCalls()
            drawer.close()
            tryVerify(function() { return !drawer.visible })
            drawer.open("g1@group")
            tryVerify(function() { return drawer.isShowing() })
            verify(!drawer.inGroup)
            verify(visibleOf("deleteChatLine"))
            compare(groupManager.joinGroup("g1@group", "Back again"), 0)
            groupManager.muteNotifications("g1@group", true)
            groupManager.getGroupInfo("g1@group")
            groupManager.leaveGroup("g1@group")
            compare(groupManager.setGroupInfo("g1@group", "Renamed"), 0)
            verify(fixture.settle())
            compare(fixture.groupCommands().length, 0)
            compare(fixture.posts().length, 0)

            // The conversation goes as the chat page deletes it.
            var deleteChat = findChild(drawer, "deleteChatLine")
            reveal(deleteChat)
            mouseClick(deleteChat)
            compare(knownSpy.count, 1)
            tryVerify(function() { return !drawer.visible })
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // The drawer shows a group the account is out of after another group: what the
        // store keeps of that group (its introduction, name, member count and main
        // group), nothing of the one shown before, whether the drawer went out between
        // the two or not.
        function test_aFormerGroupShowsItsOwnStore_data() {
            return [
                { tag: "opened over the other" },
                { tag: "after it went out", closed: true },
                { tag: "with a main group of its own", parent: "Old club" }
            ]
        }

        function test_aFormerGroupShowsItsOwnStore(data) {
            verify(fixture.addGroup("g2@group", "Old crew", 7))
            fixture.exec("UPDATE nq_group SET groupstate = 1, groupinfo = 'We met in 2019' "
                         + "WHERE groupid = 'g2@group'")
            if (data.parent) {
                verify(fixture.addGroup("g0@group", data.parent, 40))
                fixture.exec("UPDATE nq_group SET parentid = 'g0@group' WHERE groupid = 'g2@group'")
            }
            groupManager.wipeData()
            groupManager.initData()
            openWith(info("me", [], people("m", 1), { "info": "Night owls only",
                                                      "parentname": "Night club" }))
            compare(plain(findChild(drawer, "introLine").text), "Intro: Night owls only")
            verify(visibleOf("mainGroupLine"))
            compare(plain(findChild(drawer, "mainGroupLine").text), "Main group: Night club")
            if (data.closed) {
                drawer.close()
                tryVerify(function() { return !drawer.visible })
                wait(600)
            }
            fixture.clearCalls()
            sessionManager.currentSessionId = "g2@group"
            drawer.open("g2@group")
            tryVerify(function() { return drawer.isShowing() })
            verify(!drawer.inGroup)
            compare(plain(findChild(drawer, "introLine").text), "Intro: We met in 2019")
            compare(plain(drawer.titleText), "Old crew(7)")
            compare(visibleOf("mainGroupLine"), data.parent !== undefined)
            if (data.parent)
                compare(plain(findChild(drawer, "mainGroupLine").text), "Main group: " + data.parent)
            compare(fixture.groupCommands().length, 0)
        }

        // Back in the group (added by someone, or by its code): the drawer offers
        // everything again.
        function test_backInTheGroup_data() {
            return [
                { tag: "added", notice: { "notify": "add", "userid": "o0" } },
                { tag: "joined", notice: { "notify": "join", "userid": "me", "membercount": 3 } }
            ]
        }

        function test_backInTheGroup(data) {
            fixture.raise(fixture.groupNotice, 0, JSON.stringify({ "notify": "remove", "groupid": "g1@group" }))
            verify(fixture.settle())
            verify(!groupManager.isMember("g1@group"))
            var notice = data.notice
            notice.groupid = "g1@group"
            fixture.raise(fixture.groupNotice, 0, JSON.stringify(notice))
            verify(fixture.settle())
            verify(groupManager.isMember("g1@group"))
            openWith(info("o0", [], [{ "account": "me" }].concat(people("m", 1))))
            verify(drawer.inGroup)
            verify(visibleOf("nickPencil"))
            verify(visibleOf("leaveLine"))
        }

        // A refused change shows what the group holds again and says that the setting
        // failed; one the server takes stays.
        function test_refusedChangeShowsWhatTheGroupHolds_data() {
            var refused = '{"code":1,"result":{"cmd":"GROUP_ERR_PERMISSION"}}'
            return [
                { tag: "introduction refused", pencil: "introPencil", input: "introInput", text: "Night owls only",
                  line: "introLine", reply: refused, shown: "Intro: Old intro", held: "Old intro", failed: true },
                { tag: "introduction taken", pencil: "introPencil", input: "introInput", text: "Night owls only",
                  line: "introLine", reply: '{"code":1,"result":{"groupid":"g1@group"}}',
                  shown: "Intro: Night owls only", held: "Night owls only", failed: false },
                { tag: "name refused", pencil: "renamePencil", input: "titleInput", text: "Night Crew",
                  line: "groupTitle", reply: '{"code":-3}', shown: "Team(2)", failed: true },
                { tag: "nickname refused", pencil: "nickPencil", input: "nickInput", text: "Owl",
                  line: "nickLine", reply: refused, shown: "Old nick", nick: "Old nick", failed: true },
                { tag: "nickname taken", pencil: "nickPencil", input: "nickInput", text: "Owl",
                  line: "nickLine", reply: '{"code":1,"result":{"groupid":"g1@group"}}', shown: "Owl",
                  nick: "Owl", failed: false },
                { tag: "picture refused", logo: "file:///tmp/new.png", reply: refused, failed: true }
            ]
        }

        function test_refusedChangeShowsWhatTheGroupHolds(data) {
            openWith(info("me", [], people("m", 1), { "info": "Old intro", "nick": "Old nick",
                                                      "logo": "http://127.0.0.1:1/old.png" }))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, data.reply)
            var seen = []
            if (data.logo) {
                seen = warnings()
                drawer.sendSet("", data.logo, "", -1)
                verify(fixture.settle())
                compare(groupManager.groupIcon, "http://127.0.0.1:1/old.png")
            } else {
                var pencil = findChild(drawer, data.pencil)
                reveal(pencil)
                mouseClick(pencil)
                var input = findChild(drawer, data.input)
                tryVerify(function() { return input.activeFocus })
                input.text = data.text
                seen = warnings()
                drawer.takeFocus()
                verify(fixture.settle())
                compare(plain(findChild(drawer, data.line).text), data.shown)
            }
            if (data.held !== undefined)
                compare(groupManager.info, data.held)
            if (data.nick !== undefined)
                compare(groupManager.nick, data.nick)
            compare(seen, data.failed ? ["Setting failed"] : [])
        }

        // "Upload" under the picture opens the picture chooser, as the picture does.
        function test_uploadOpensThePictureChooser() {
            openWith(info("me", [], people("m", 1)))
            var upload = findChild(drawer, "localUpload")
            verify(upload.visible)
            var chooser = findChild(drawer, "logoDialog")
            verify(!chooser.active)
            mouseClick(upload)
            verify(chooser.active)
            tryVerify(function() { return chooser.item.visible })
            chooser.item.close()
        }

        // An alert the drawer asks for covers the window: the drawer stays under it
        // and has the keyboard again when the alert goes; agreeing to leave sends
        // "leave" for the group shown.
        function test_theDrawerStaysUnderItsAlerts_data() {
            return [
                { tag: "leave, agreed", me: "m0", click: "leaveLine", button: "right", sends: "leave" },
                { tag: "leave, cancelled", me: "m0", click: "leaveLine", button: "Cancel", sends: "" },
                { tag: "transfer with nobody to take it", me: "me", alone: true, click: "transferLine", button: "OK", sends: "" },
                { tag: "single chats banned", me: "m0", banChat: true, person: true, button: "OK", sends: "" },
                { tag: "release failed", me: "me", fire: "releaseChildGroupFaild", button: "OK", sends: "" },
                { tag: "opening failed", me: "me", failOpen: true, button: "OK", sends: "" }
            ]
        }

        function test_theDrawerStaysUnderItsAlerts(data) {
            if (data.banChat) {
                fixture.exec("UPDATE nq_group SET banchat = 1 WHERE groupid = 'g1@group'")
                groupManager.wipeData()
                groupManager.initData()
            }
            vConfig.setValue("MY_ACCOUNT", data.me)
            if (data.failOpen) {
                fixture.setReply(fixture.groupCommand, 5, "")
                drawer.open("g1@group")
                verify(fixture.settle())
            } else {
                openWith(info(data.me === "me" ? "me" : "o0", [], data.alone ? [] : people("m", 2)))
            }
            if (!data.failOpen)
                tryVerify(function() { return drawer.activeFocus })
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{}}')
            if (data.click) {
                var line = findChild(drawer, data.click)
                reveal(line)
                mouseClick(line)
            } else if (data.person) {
                var cells = findChild(drawer, "memberGrid")
                var cell = null
                for (var i = 0; i < cells.children.length && cell === null; ++i) {
                    if (cells.children[i].visible && cells.children[i].hovered !== undefined)
                        cell = cells.children[i]
                }
                reveal(cell)
                mouseClick(cell)
            } else if (data.fire) {
                vGlobal[data.fire]()
            }
            tryCompare(alert, "opened", true)
            // The drawer is still there under the alert, a moment later too.
            tryVerify(function() { return drawer.isShowing() }, 2000)
            wait(100)
            verify(drawer.isShowing())
            var button = alertButton(data.button === "right" ? alert.rightButtonText : data.button)
            verify(button !== null, data.button)
            mouseClick(button)
            tryCompare(alert, "visible", false)
            verify(fixture.settle())
            compare(fixture.groupCommands("leave").length, data.sends === "leave" ? 1 : 0)
            if (data.sends === "leave") {
                compare(fixture.groupCommands("leave")[0].groupid, "g1@group")
                // Left: the drawer goes, the success told.
                tryVerify(function() { return !drawer.visible })
                tryCompare(alert, "opened", true)
                compare(alert.title, "Exit Successed")
            } else {
                verify(drawer.isShowing())
                tryVerify(function() { return drawer.activeFocus })
                if (data.failOpen)
                    verify(visibleOf("retrySign"))
            }
            vConfig.setValue("MY_ACCOUNT", "me")
        }

        // An edit of the drawer ends by the user's act alone. Return, or a click
        // elsewhere in the drawer, sends what it holds; Escape sends nothing. The
        // field's own menu (a right click) or an alert over it end nothing: the edit
        // and the drawer stay, nothing is sent, and Return afterwards sends.
        function test_anEditEndsOnlyByTheUser_data() {
            var editors = [
                { name: "name", pencil: "renamePencil", input: "titleInput", cmd: "set", sent: "groupname",
                  menu: true },
                { name: "nickname", pencil: "nickPencil", input: "nickInput", cmd: "join", sent: "nick",
                  menu: true },
                { name: "introduction", pencil: "introPencil", input: "introInput", cmd: "set", sent: "info",
                  menu: false }
            ]
            var ends = [
                { how: "Return", sends: true },
                { how: "a click elsewhere in the drawer", sends: true },
                { how: "Escape", sends: false },
                { how: "a right click, then Return", sends: true, menu: true },
                { how: "an alert over it, then Return", sends: true }
            ]
            var rows = []
            for (var e = 0; e < editors.length; ++e) {
                for (var n = 0; n < ends.length; ++n) {
                    if (ends[n].menu && !editors[e].menu)
                        continue
                    rows.push({ tag: editors[e].name + ", " + ends[n].how, pencil: editors[e].pencil,
                                input: editors[e].input, cmd: editors[e].cmd, sent: editors[e].sent,
                                how: ends[n].how, sends: ends[n].sends })
                }
            }
            return rows
        }

        function test_anEditEndsOnlyByTheUser(data) {
            openWith(info("me", [], people("m", 1), { "nick": "Old nick", "info": "Old intro" }))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            var pencil = findChild(drawer, data.pencil)
            var input = findChild(drawer, data.input)
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            var typed = "Half typ"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed.charAt(i))
            compare(input.text, typed)

            if (data.how === "a right click, then Return") {
                mouseClick(input, 10, input.height / 2, Qt.RightButton)
                tryCompare(input._menu, "opened", true)
                wait(100)
                verify(drawer.isOpening(), "the drawer stays")
                verify(input.visible, "the edit stays")
                verify(fixture.settle())
                compare(fixture.groupCommands().length, 0, "nothing is sent while the menu is up")
                keyClick(Qt.Key_Escape)
                tryCompare(input._menu, "visible", false)
                tryVerify(function() { return input.activeFocus }, 2000, "the keyboard is back in the field")
                compare(input.text, typed)
                keyClick(Qt.Key_Return)
            } else if (data.how === "an alert over it, then Return") {
                vGlobal.leaveGroupFaild()
                tryCompare(alert, "opened", true)
                wait(100)
                verify(drawer.isOpening(), "the drawer stays")
                verify(input.visible, "the edit stays")
                verify(fixture.settle())
                compare(fixture.groupCommands().length, 0, "nothing is sent under the alert")
                alert.close()
                tryCompare(alert, "visible", false)
                tryVerify(function() { return input.activeFocus }, 2000, "the keyboard is back in the field")
                keyClick(Qt.Key_Return)
            } else if (data.how === "Return") {
                keyClick(Qt.Key_Return)
            } else if (data.how === "Escape") {
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(drawer, drawer.width - 10, drawer.height - 10)
            }
            verify(fixture.settle())
            verify(!input.visible, "the edit ended")
            verify(drawer.isOpening(), "the drawer stays")
            var sent = fixture.groupCommands(data.cmd)
            compare(sent.length, data.sends ? 1 : 0)
            if (data.sends)
                compare(sent[0][data.sent], typed)
        }

        // A press the drawer's controls leave, with the introduction's edit open (the
        // editor has no menu of its own), ends in the drawer: nothing beneath it, where
        // the chat's menus would take the keyboard and end the edit, gets it. The edit
        // and the drawer stay, nothing is sent, and Return then sends what was typed.
        function test_aPressInTheDrawerReachesNothingBeneath_data() {
            return [
                { tag: "a right click in the introduction's editor", at: "introInput", button: Qt.RightButton },
                { tag: "a middle click in the introduction's editor", at: "introInput", button: Qt.MiddleButton },
                { tag: "a right click on its counter", at: "introCounter", button: Qt.RightButton },
                { tag: "a right click on the nickname's line", at: "nickLine", button: Qt.RightButton },
                { tag: "a right click on a blank part", at: "", button: Qt.RightButton },
                { tag: "a wheel turn while it loads", at: "wheel" }
            ]
        }

        function test_aPressInTheDrawerReachesNothingBeneath(data) {
            openWith(info("me", [], people("m", 1), { "info": "Old intro" }))
            var pencil = findChild(drawer, "introPencil")
            var input = findChild(drawer, "introInput")
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            var typed = "Half typ"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed.charAt(i))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            if (data.at === "wheel") {
                // The loading cover stands where the settings scroll.
                drawer.loading = true
                mouseWheel(drawer, drawer.width / 2, drawer.height / 2, 0, -120)
                mouseWheel(drawer, drawer.width / 2, drawer.height / 2, 0, 120)
                drawer.loading = false
            } else if (data.at === "") {
                mouseClick(drawer, drawer.width - 10, drawer.height - 10, data.button)
            } else {
                var item = findChild(drawer, data.at)
                verify(item !== null && item.visible, data.at)
                mouseClick(item, Math.min(10, item.width / 2), item.height / 2, data.button)
            }
            wait(100)
            compare(host.beneath.presses, 0, "nothing beneath the drawer was pressed")
            compare(host.beneath.wheels, 0, "nothing beneath the drawer was turned")
            verify(drawer.isOpening(), "the drawer stays")
            verify(input.visible, "the edit stays")
            verify(input.activeFocus, "the keyboard stays in the edit")
            verify(fixture.settle())
            compare(fixture.groupCommands().length, 0, "nothing is sent")
            keyClick(Qt.Key_Return)
            verify(fixture.settle())
            var sent = fixture.groupCommands("set")
            compare(sent.length, 1)
            compare(sent[0].info, typed)
        }

        // An edit still open when the drawer turns to another group (its window had
        // lost the keyboard, say) belongs to the group it was opened for: it ends with
        // nothing sent, and no key sends it to the other group.
        function test_anOpenEditStaysWithItsGroup_data() {
            return [
                { tag: "name", pencil: "renamePencil", input: "titleInput" },
                { tag: "nickname", pencil: "nickPencil", input: "nickInput" },
                { tag: "introduction", pencil: "introPencil", input: "introInput" }
            ]
        }

        function test_anOpenEditStaysWithItsGroup(data) {
            verify(fixture.addGroup("g2@group", "Other", 3))
            groupManager.wipeData()
            groupManager.initData()
            openWith(info("me", [], people("m", 1), { "nick": "Old nick", "info": "Old intro" }))
            var pencil = findChild(drawer, data.pencil)
            var input = findChild(drawer, data.input)
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            var typed = "Half typ"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed.charAt(i))
            fixture.clearCalls()
            var other = JSON.parse(info("me", [], people("m", 1)))
            other.result.groupid = "g2@group"
            other.result.groupname = "Other"
            fixture.setReply(fixture.groupCommand, 0, JSON.stringify(other))
            sessionManager.currentSessionId = "g2@group"
            drawer.open("g2@group")
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 2000)
            verify(!findChild(drawer, data.input).visible, "the edit ended")
            keyClick(Qt.Key_Return)
            verify(fixture.settle())
            compare(fixture.groupCommands("set").length, 0)
            compare(fixture.groupCommands("join").length, 0)
        }

        // Leaving the drawer ends an open edit with nothing sent, however the user
        // leaves it: the keyboard going elsewhere in the window (another conversation,
        // another tab), the drawer's own close, the window hidden; the group keeps its
        // name. Return and a click elsewhere in the drawer still send.
        function test_leavingTheDrawerSendsNothing_data() {
            var editors = [
                { name: "name", pencil: "renamePencil", input: "titleInput", cmd: "set", sent: "groupname" },
                { name: "nickname", pencil: "nickPencil", input: "nickInput", cmd: "join", sent: "nick" },
                { name: "introduction", pencil: "introPencil", input: "introInput", cmd: "set", sent: "info" }
            ]
            var ways = [
                { how: "the keyboard elsewhere in the window", sends: false },
                { how: "the drawer's own close", sends: false },
                { how: "the window hidden", sends: false },
                { how: "Return", sends: true },
                { how: "a click elsewhere in the drawer", sends: true }
            ]
            var rows = []
            for (var e = 0; e < editors.length; ++e) {
                for (var w = 0; w < ways.length; ++w) {
                    rows.push({ tag: editors[e].name + ", " + ways[w].how, pencil: editors[e].pencil,
                                input: editors[e].input, cmd: editors[e].cmd, sent: editors[e].sent,
                                how: ways[w].how, sends: ways[w].sends })
                }
            }
            return rows
        }

        function test_leavingTheDrawerSendsNothing(data) {
            openWith(info("me", [], people("m", 1), { "nick": "Old nick", "info": "Old intro" }))
            fixture.clearCalls()
            fixture.setReply(fixture.groupCommand, 0, '{"code":1,"result":{"groupid":"g1@group"}}')
            var pencil = findChild(drawer, data.pencil)
            var input = findChild(drawer, data.input)
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            var typed = "Row typ"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed.charAt(i))
            compare(input.text, typed)
            if (data.how === "the keyboard elsewhere in the window") {
                host.elsewhere.forceActiveFocus()
            } else if (data.how === "the drawer's own close") {
                drawer.close()
            } else if (data.how === "the window hidden") {
                var window = root.Window.window
                window.hide()
                tryCompare(window, "visible", false)
                window.show()
                tryCompare(window, "visible", true)
            } else if (data.how === "Return") {
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(drawer, drawer.width - 10, drawer.height - 10)
            }
            verify(fixture.settle())
            verify(!input.visible, "the edit ended")
            var sent = fixture.groupCommands(data.cmd)
            compare(sent.length, data.sends ? 1 : 0)
            if (data.sends)
                compare(sent[0][data.sent], typed)
            else
                compare(groupManager.groupname, "Team")
            // Nothing is sent later either, by a key or a click in the drawer.
            keyClick(Qt.Key_Return)
            verify(fixture.settle())
            compare(fixture.groupCommands(data.cmd).length, data.sends ? 1 : 0)
        }

        // An edit starts with no history of its own: an undo never brings back what
        // was typed in an earlier edit, another group's included; within the edit it
        // undoes what was typed.
        function test_anEditStartsWithNoHistory_data() {
            return [
                { tag: "name", pencil: "renamePencil", input: "titleInput", given: "Other" },
                { tag: "nickname", pencil: "nickPencil", input: "nickInput", given: "Same nick" },
                { tag: "introduction", pencil: "introPencil", input: "introInput", given: "Same intro" }
            ]
        }

        function test_anEditStartsWithNoHistory(data) {
            verify(fixture.addGroup("g2@group", "Other", 3))
            groupManager.wipeData()
            groupManager.initData()
            openWith(info("me", [], people("m", 1), { "nick": "Same nick", "info": "Same intro" }))
            var pencil = findChild(drawer, data.pencil)
            var input = findChild(drawer, data.input)
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            // Typed, taken back to what was given, then left.
            var typed = "Alpha"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed.charAt(i))
            input.selectAll()
            for (i = 0; i < data.given.length; ++i)
                keyClick(data.given.charAt(i))
            keyClick(Qt.Key_Escape)
            tryCompare(input, "visible", false)
            // Another group, whose edit is given the same text.
            var other = JSON.parse(info("me", [], people("m", 1), { "nick": "Same nick", "info": "Same intro" }))
            other.result.groupid = "g2@group"
            other.result.groupname = "Other"
            fixture.setReply(fixture.groupCommand, 0, JSON.stringify(other))
            sessionManager.currentSessionId = "g2@group"
            drawer.open("g2@group")
            verify(fixture.settle())
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 2000)
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            compare(input.text, data.given)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(input.text, data.given, "nothing of the other group's edit comes back")
            keyClick(Qt.Key_End)
            keyClick("x")
            compare(input.text, data.given + "x")
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(input.text, data.given, "the edit's own typing is undone")
            keyClick(Qt.Key_Escape)
        }

        // The introduction's editor grows with its text up to a height and scrolls
        // beyond it, clipped; its counter stands below the text, and nothing of it
        // runs over the managers' heading below.
        function test_theIntroductionEditorGrowsThenScrolls() {
            var longIntro = ""
            while (longIntro.length < 412)
                longIntro += "Night owls share their notes here. "
            longIntro = longIntro.substring(0, 412)
            openWith(info("me", [], people("m", 1), { "info": "Short" }))
            var pencil = findChild(drawer, "introPencil")
            var input = findChild(drawer, "introInput")
            var box = findChild(drawer, "introEdit")
            var counter = findChild(drawer, "introCounter")
            var heading = findChild(drawer, "addManagers")
            function bottomOf(item) { return item.mapToItem(drawer, 0, item.height).y }
            function topOf(item) { return item.mapToItem(drawer, 0, 0).y }
            // Whether something between the text and its box clips what runs over.
            function clipped() {
                for (var item = input; item !== null; item = item.parent) {
                    if (item.clip)
                        return true
                    if (item === box)
                        return false
                }
                return false
            }
            // The cursor stands inside the box, where it can be seen.
            function cursorShown() {
                var at = input.mapToItem(box, input.cursorRectangle.x, input.cursorRectangle.y)
                return at.y >= 0 && at.y + input.cursorRectangle.height <= box.height + 1
            }
            function clearOfTheHeading() {
                // Positioners lay out before the next frame.
                wait(50)
                verify(clipped(), "the text is clipped")
                verify(topOf(counter) >= bottomOf(box), "the counter is below the text")
                verify(bottomOf(counter) <= topOf(heading),
                       "the managers' heading stays clear: " + bottomOf(counter) + " " + topOf(heading))
            }
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            var low = box.height
            // Lines typed make it grow, up to a height.
            input.cursorPosition = input.length
            for (var i = 0; i < 4; ++i) {
                keyClick(Qt.Key_Return, Qt.ControlModifier)
                keyClick(Qt.Key_A)
            }
            wait(50)
            verify(box.height > low, "the editor grew")
            verify(cursorShown(), "the line typed shows")
            clearOfTheHeading()
            keyClick(Qt.Key_Escape)

            // A long introduction given: the editor stops growing and scrolls, the end
            // of the text in view when the cursor is there.
            openWith(info("me", [], people("m", 1), { "info": longIntro }))
            reveal(pencil)
            mouseClick(pencil)
            tryVerify(function() { return input.activeFocus })
            compare(input.text, longIntro)
            wait(50)
            var tallest = box.height
            verify(tallest > low)
            verify(input.contentHeight > box.height, "the text is taller than its box")
            input.cursorPosition = input.length
            wait(50)
            verify(cursorShown(), "scrolled to the cursor")
            compare(box.height, tallest)
            clearOfTheHeading()
            keyClick(Qt.Key_Escape)
        }

        // Emptying the own nickname in the group is not taken: nothing is sent, the line
        // keeps the nickname the group holds, the user is told, and the next opening
        // shows that nickname still.
        function test_anEmptiedNicknameIsNotTaken() {
            openWith(info("me", [], people("m", 1), { "nick": "Old nick" }))
            var warned = []
            drawer.waring.connect(function(text) { warned.push(text) })
            fixture.clearCalls()
            var line = findChild(drawer, "nickLine")
            compare(plain(line.text), "Old nick")
            var pencil = findChild(drawer, "nickPencil")
            reveal(pencil)
            mouseClick(pencil)
            var input = findChild(drawer, "nickInput")
            tryVerify(function() { return input.activeFocus })
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            verify(fixture.settle())
            compare(fixture.groupCommands("join").length, 0)
            compare(plain(line.text), "Old nick")
            compare(warned[warned.length - 1], VTr.emptyNickNotTaken)
            openWith(info("me", [], people("m", 1), { "nick": "Old nick" }))
            compare(plain(findChild(drawer, "nickLine").text), "Old nick")
        }

        // Five cells to a row, managers and members alike, all inside the margin the
        // rest of the drawer keeps; a long name is cut inside its cell.
        function test_theGridsFitTheirColumn() {
            var members = people("m", 12)
            members[4].name = "A member whose name is far longer than a cell"
            openWith(info("me", people("a", 4), members))
            var margin = findChild(drawer, "introLine").mapToItem(drawer, 0, 0).x
            verify(margin > 0)
            var grids = [findChild(drawer, "memberGrid"), findChild(drawer, "managerCells").parent]
            for (var g = 0; g < grids.length; ++g) {
                var rows = {}
                var cells = 0
                for (var i = 0; i < grids[g].children.length; ++i) {
                    var cell = grids[g].children[i]
                    if (!cell.visible || cell.hovered === undefined)
                        continue
                    ++cells
                    var at = cell.mapToItem(drawer, 0, 0)
                    verify(at.x >= margin - 0.5, "cell " + i + " keeps the left margin")
                    verify(at.x + cell.width <= drawer.width - margin + 0.5, "cell " + i + " keeps the right margin")
                    rows[Math.round(at.y)] = (rows[Math.round(at.y)] || 0) + 1
                    var name = cell.children[1]
                    verify(name.width <= cell.width, "the name stays in its cell")
                }
                compare(cells, g === 0 ? 10 : 5)
                for (var y in rows)
                    compare(rows[y], 5, "five to a row")
            }
        }
    }
}
