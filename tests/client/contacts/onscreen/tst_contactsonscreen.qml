import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0
import ImGroupManager 1.0
import "qrc:/qml"
import "qrc:/qml/contacts"
import "qrc:/qml/conversations"

// A person's way through the contacts tab and a group's settings, against the local
// server. The steps run in order and build on each other.
Item {
    id: root

    width: 1366
    height: 768

    readonly property string me: "210001@people.test"
    readonly property string near: "210002@people.test"
    readonly property string far: "210003@other.test"
    property string groupid: ""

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

    // The visible row of a list showing this account.
    function rowOf(list, account) {
        if (list.forceLayout)
            list.forceLayout()
        var kids = list.contentItem.children
        for (var i = 0; i < kids.length; ++i) {
            if (kids[i].account === account && kids[i].visible)
                return kids[i]
        }
        return null
    }

    VContactsListPage {
        id: page

        anchors.fill: undefined
        width: 900
        height: root.height
    }

    Item {
        id: chatArea

        x: 900
        width: root.width - 900
        height: root.height

        VGroupSettingsDrawer {
            id: drawer
        }
    }

    // The chats tab, made for the last step: the group's chat beside the drawer.
    Component {
        id: chatsComponent

        VSessionListPage {
            // Below the chat area, whose drawer slides over the chat.
            z: -1
            width: 900
            height: root.height
        }
    }

    VGroupMembersManagerPopupWindow { id: memberPicker; x: 300; y: 100 }
    VGroupManagersManagerPopupWindow { id: managerPicker; x: 300; y: 100 }
    VTransferGroupPopupWindow { id: transferDialog; x: 500; y: 100 }
    VCodeEnterGroupPopupWindow { id: codeDialog; x: 450; y: 200 }
    // The main window's alert layer.
    VAlertMessage { id: alert }

    SignalSpy { id: createdSpy; target: vGlobal; signalName: "createGroupChatSuccessed" }
    SignalSpy { id: addedSpy; target: vGlobal; signalName: "addGroupMembersSuccessed" }
    SignalSpy { id: managersSpy; target: vGlobal; signalName: "addGroupManagersSuccessed" }
    SignalSpy { id: codeSpy; target: groupManager; signalName: "setGroupPasswordResult" }
    SignalSpy { id: transferSpy; target: vGlobal; signalName: "transferGroupSuccessed" }
    SignalSpy { id: leftSpy; target: vGlobal; signalName: "leaveGroupSuccessed" }
    SignalSpy { id: openChatSpy; target: vGlobal; signalName: "openChat" }
    // The answers to the drawer's changes: [did, groupid, what, on, accepted].
    SignalSpy { id: answerSpy; target: groupManager; signalName: "changeAnswered" }
    SignalSpy { id: removedSpy; target: vGlobal; signalName: "deleteGroupMembersSuccessed" }
    SignalSpy { id: joinCodeSpy; target: groupManager; signalName: "getGroupByPasswordResult" }
    SignalSpy { id: groupMadeSpy; target: groupManager; signalName: "createGroupResult" }

    // A shown text as read: without the marks that keep another user's text apart.
    function plain(text) {
        return String(text).replace(/[\u2066-\u2069]/g, "")
    }

    // A visible text of the item's tree that reads this, marks apart.
    function findShown(item, text) {
        if (!item)
            return null
        if (item.visible && item.text !== undefined && plain(item.text) === text)
            return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) {
            var found = findShown(kids[i], text)
            if (found)
                return found
        }
        return null
    }

    // The conversation list's row of an account, -1 when it has none.
    function sessionRow(account) {
        for (var i = 0; i < sessionListManager.itemCount; ++i) {
            if (sessionListManager.getSessionAccount(i) === account)
                return i
        }
        return -1
    }

    // Scrolls the drawer so that the item can be clicked.
    function reveal(item) {
        var flick = findChild(drawer, "settingsFlick")
        var y = item.mapToItem(flick.contentItem, 0, 0).y
        flick.contentY = Math.max(0, Math.min(y - 50, flick.contentHeight - flick.height))
    }

    // A visible text of the item's tree that reads exactly this.
    function findText(item, text) {
        if (!item)
            return null
        if (item.visible && item.text === text)
            return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) {
            var found = findText(kids[i], text)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "ContactsOnScreen"
        when: windowShown

        // A window shown lays out its content a moment later; clicks wait for it.
        function laidOut(window) {
            tryVerify(function() { return window.visible && window.contentItem.height === window.height })
            wait(50)
        }

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            verify(e2e.serverStarted())
            verify(e2e.login("13900000101", "101010"))
            compare(vConfig.currentAccount, root.me)
            contactsManager.initData()
            tryCompare(contactsManager, "itemCount", 2, 30000)
        }

        function test_1_contactsAndCard() {
            var list = findChild(page, "friendList")
            tryVerify(function() { return rowOf(list, root.near) !== null })
            verify(e2e.shot("01-contacts"))
            var row = rowOf(list, root.near)
            mouseMove(row, 100, 30)
            mouseMove(row, 120, 30)
            tryVerify(function() { return page.popup !== null }, 3000)
            compare(page.popup.currentName, "Near Friend")
            wait(300)
            verify(e2e.shot("02-contact-card"))
            page.closeCard()
            mouseClick(findChild(page, "entry1"))
            tryVerify(function() { return groupManager.itemCount >= 1 })
            wait(300)
            verify(e2e.shot("03-groups"))
        }

        function test_2_createGroup() {
            memberPicker.createGroup("")
            laidOut(memberPicker)
            var candidates = findChild(memberPicker.contentItem, "candidates")
            tryVerify(function() { return rowOf(candidates, root.near) !== null })
            mouseClick(rowOf(candidates, root.near))
            compare(memberPicker.chosen.accounts(), [root.near])
            wait(200)
            verify(e2e.shot("04-create-group-picker"))
            laidOut(memberPicker)
            mouseClick(findChild(memberPicker.contentItem, "finishButton"))
            tryCompare(createdSpy, "count", 1, 30000)
            root.groupid = createdSpy.signalArguments[0][0]
            verify(root.groupid !== "")
            verify(!memberPicker.visible)
            sessionManager.currentSessionId = root.groupid
        }

        function test_3_drawerAsOwner() {
            drawer.open(root.groupid)
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 30000)
            verify(drawer.isOwner)
            compare(groupAdminManager.itemCount, 1)
            compare(groupMemberManager.itemCount, 1)
            wait(300)
            verify(e2e.shot("05-group-settings"))
        }

        // The group as the local server keeps it.
        function serverGroup() {
            var state = JSON.parse(e2e.serverGroups())
            for (var i = 0; i < state.groups.length; ++i) {
                if (state.groups[i].groupid === root.groupid)
                    return state.groups[i]
            }
            return null
        }

        // An introduction stays through a rename and the join switch, on the server
        // and in the local database.
        function test_3a_introductionSurvivesOtherChanges() {
            answerSpy.clear()
            mouseClick(findChild(drawer, "introPencil"))
            var intro = findChild(drawer, "introInput")
            tryVerify(function() { return intro.activeFocus })
            intro.text = "Night owls only"
            drawer.takeFocus()
            tryCompare(answerSpy, "count", 1, 30000)
            compare(answerSpy.signalArguments[0][2], VGroupChange.Info)
            verify(answerSpy.signalArguments[0][4])

            mouseClick(findChild(drawer, "renamePencil"))
            var title = findChild(drawer, "titleInput")
            tryVerify(function() { return title.activeFocus })
            title.text = "Night Shift Crew"
            drawer.takeFocus()
            tryCompare(answerSpy, "count", 2, 30000)
            compare(answerSpy.signalArguments[1][2], VGroupChange.Name)
            verify(answerSpy.signalArguments[1][4])
            tryVerify(function() { return plain(drawer.titleText) === "Night Shift Crew(2)" })

            var banJoin = findChild(drawer, "banJoinSwitch")
            var flick = findChild(drawer, "settingsFlick")
            flick.contentY = Math.max(0, banJoin.mapToItem(flick.contentItem, 0, 0).y - 100)
            wait(100)
            mouseClick(banJoin)
            tryCompare(answerSpy, "count", 3, 30000)
            compare(answerSpy.signalArguments[2][2], VGroupChange.Type)
            verify(answerSpy.signalArguments[2][4])
            flick.contentY = 0

            tryVerify(function() { var g = serverGroup(); return g !== null && g.type === 1 }, 30000)
            var group = serverGroup()
            compare(group.name, "Night Shift Crew")
            compare(group.info, "Night owls only")
            var sql = "select groupinfo from nq_group where groupid='" + root.groupid + "'"
            compare(e2e.dbText(sql), "Night owls only")
            compare(e2e.dbText("select groupname from nq_group where groupid='" + root.groupid + "'"),
                    "Night Shift Crew")
            // Opened again, the drawer shows it from the server.
            drawer.updateGroupInfo()
            tryVerify(function() { return !drawer.loading }, 30000)
            compare(groupManager.info, "Night owls only")
            compare(plain(findChild(drawer, "introLine").text), "Intro: Night owls only")
            // Joining open again for the steps that follow.
            flick.contentY = Math.max(0, banJoin.mapToItem(flick.contentItem, 0, 0).y - 100)
            wait(100)
            mouseClick(banJoin)
            tryCompare(answerSpy, "count", 4, 30000)
            flick.contentY = 0
            wait(300)
            verify(e2e.shot("05a-introduction-kept"))
        }

        // An introduction of 120 characters, longer than the editor takes: opened
        // and left as it was, nothing reaches the server; typed past its limit, the
        // field stops taking characters, and the whole of what it shows is sent.
        function test_3b_aLongIntroductionIsNeverCut() {
            var longIntro = ""
            while (longIntro.length < 120)
                longIntro += "Night owls share notes. "
            longIntro = longIntro.substring(0, 119) + "!"
            compare(longIntro.length, 120)
            compare(e2e.command("groupnotify " + root.groupid + " info " + longIntro), "notified\n")
            var line = findChild(drawer, "introLine")
            tryVerify(function() { return line.text.indexOf(longIntro) >= 0 }, 30000)
            answerSpy.clear()
            var answers = e2e.groupCommandAnswers()
            mouseClick(findChild(drawer, "introPencil"))
            var intro = findChild(drawer, "introInput")
            tryVerify(function() { return intro.activeFocus })
            compare(intro.text, longIntro)
            wait(300)
            verify(e2e.shot("05b-long-introduction-open"))
            // Left as it was: a click on a blank part of the drawer.
            mouseClick(drawer, drawer.width - 10, drawer.height - 10)
            tryVerify(function() { return !intro.activeFocus })
            wait(2000)
            compare(answerSpy.count, 0)
            compare(e2e.groupCommandAnswers(), answers)
            compare(serverGroup().info, longIntro)
            verify(line.text.indexOf(longIntro) >= 0)

            // Typed at its end: nothing more goes in. Shortened, then typed past 60:
            // what the field holds is what goes.
            mouseClick(findChild(drawer, "introPencil"))
            tryVerify(function() { return intro.activeFocus })
            intro.cursorPosition = intro.length
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            compare(intro.text, longIntro)
            for (var i = 0; i < 70; ++i)
                keyClick(Qt.Key_Backspace)
            compare(intro.length, 50)
            var typed = "abcdefghijklm"
            for (var k = 0; k < typed.length; ++k)
                keyClick(typed.charAt(k))
            compare(intro.length, 60)
            var shown = intro.text
            compare(shown, longIntro.substring(0, 50) + "abcdefghij")
            wait(300)
            verify(e2e.shot("05c-introduction-at-its-limit"))
            mouseClick(drawer, drawer.width - 10, drawer.height - 10)
            tryCompare(answerSpy, "count", 1, 30000)
            verify(answerSpy.signalArguments[0][4])
            tryVerify(function() { return serverGroup().info === shown.trim() }, 30000)
            compare(groupManager.info, shown.trim())
        }

        function test_4_addMember() {
            memberPicker.addMembers(root.groupid)
            tryVerify(function() { return !memberPicker.loading }, 30000)
            laidOut(memberPicker)
            var candidates = findChild(memberPicker.contentItem, "candidates")
            tryVerify(function() { return rowOf(candidates, root.far) !== null })
            var far = contactsManager.getUserEntity(root.far)
            verify(!far.added)
            verify(contactsManager.getUserEntity(root.near).added)
            mouseClick(rowOf(candidates, root.far))
            wait(200)
            verify(e2e.shot("06-add-member-picker"))
            laidOut(memberPicker)
            mouseClick(findChild(memberPicker.contentItem, "finishButton"))
            tryCompare(addedSpy, "count", 1, 30000)
            // The open drawer's grid follows by itself.
            tryVerify(function() { return groupMemberManager.itemCount === 2 }, 30000)
            compare(groupManager.memberCount, 3)
            tryVerify(function() { return !drawer.loading }, 30000)
            wait(300)
            verify(e2e.shot("06a-member-added"))
        }

        // Removed, and the grid follows; then back in for the steps that follow.
        function test_4a_removeMember() {
            memberPicker.deleteMembers(root.groupid)
            laidOut(memberPicker)
            var candidates = findChild(memberPicker.contentItem, "candidates")
            tryVerify(function() { return rowOf(candidates, root.far) !== null }, 30000)
            // The owner is never offered.
            compare(rowOf(candidates, root.me), null)
            mouseClick(rowOf(candidates, root.far))
            wait(200)
            verify(e2e.shot("06b-remove-member-picker"))
            laidOut(memberPicker)
            mouseClick(findChild(memberPicker.contentItem, "finishButton"))
            tryCompare(removedSpy, "count", 1, 30000)
            tryVerify(function() { return groupMemberManager.itemCount === 1 }, 30000)
            compare(groupManager.memberCount, 2)
            tryVerify(function() { return !drawer.loading }, 30000)
            wait(300)
            verify(e2e.shot("06c-member-removed"))

            memberPicker.addMembers(root.groupid)
            tryVerify(function() { return !memberPicker.loading }, 30000)
            laidOut(memberPicker)
            candidates = findChild(memberPicker.contentItem, "candidates")
            tryVerify(function() { return rowOf(candidates, root.far) !== null })
            mouseClick(rowOf(candidates, root.far))
            laidOut(memberPicker)
            mouseClick(findChild(memberPicker.contentItem, "finishButton"))
            tryCompare(addedSpy, "count", 2, 30000)
            tryVerify(function() { return groupMemberManager.itemCount === 2 }, 30000)
            tryVerify(function() { return !drawer.loading }, 30000)
        }

        function test_5_makeAdministrator() {
            var before = groupAdminManager.itemCount
            managerPicker.addManagers(before, root.groupid)
            laidOut(managerPicker)
            var candidates = findChild(managerPicker.contentItem, "candidates")
            tryVerify(function() { return rowOf(candidates, root.near) !== null })
            mouseClick(rowOf(candidates, root.near))
            wait(200)
            verify(e2e.shot("07-manager-picker"))
            laidOut(managerPicker)
            mouseClick(findChild(managerPicker.contentItem, "finishButton"))
            tryCompare(managersSpy, "count", 1, 30000)
            tryVerify(function() { return groupAdminManager.itemCount === before + 1 }, 30000)
            verify(groupAdminManager.isAdmin(root.near))
            tryVerify(function() { return !drawer.loading }, 30000)
            wait(300)
            verify(e2e.shot("08-administrator-added"))
        }

        function test_6_banSingleChats() {
            answerSpy.clear()
            var banChat = findChild(drawer, "banChatSwitch")
            verify(banChat.visible)
            var before = banChat.checked
            mouseClick(banChat)
            tryCompare(answerSpy, "count", 1, 30000)
            compare(answerSpy.signalArguments[0][2], VGroupChange.Chat)
            verify(answerSpy.signalArguments[0][4])
            verify(banChat.checked !== before)
            tryVerify(function() { return e2e.serverGroups().indexOf(root.groupid) >= 0 }, 30000)
            verify(e2e.shot("09-ban-single-chats"))
        }

        // A code no group has: the dialog says so and stays.
        function test_6a_wrongCode() {
            groupManager.setGroupPassword(root.groupid, "4826")
            tryCompare(codeSpy, "count", 1, 30000)
            codeDialog.show()
            tryVerify(function() { return codeDialog.visible })
            joinCodeSpy.clear()
            var digits = "1357"
            for (var i = 0; i < 4; ++i) {
                var box = findChild(codeDialog.contentItem, "codeBox" + i)
                box.takeFocus(true)
                box.children[0].insert(0, digits[i])
            }
            tryCompare(joinCodeSpy, "count", 1, 30000)
            compare(joinCodeSpy.signalArguments[0][0], -14)
            compare(findChild(codeDialog.contentItem, "codeErrorText").text, "Code error")
            verify(findChild(codeDialog.contentItem, "codeErrorLine").visible)
            verify(codeDialog.visible)
            compare(openChatSpy.count, 0)
            wait(300)
            verify(e2e.shot("09a-wrong-code"))
            codeDialog.close()
            codeSpy.clear()
        }

        // Handed over, left, and back in by the group's code.
        function test_7_joinByCode() {
            groupManager.setGroupPassword(root.groupid, "4826")
            tryCompare(codeSpy, "count", 1, 30000)
            compare(codeSpy.signalArguments[0][0], 0)

            transferDialog.openFor(root.groupid)
            tryVerify(function() { return findChild(transferDialog.contentItem, "candidates") !== null })
            transferDialog.choose(root.far)
            wait(200)
            verify(e2e.shot("10-transfer"))
            laidOut(transferDialog)
            mouseClick(findChild(transferDialog.contentItem, "okButton"))
            tryCompare(transferSpy, "count", 1, 30000)
            tryVerify(function() { return !drawer.loading && !drawer.isOwner }, 30000)

            // "Delete and exit", agreed in the alert it asks: "leave" goes out, the group
            // is left on the server and in the store, and the user is told.
            var leaveLine = findChild(drawer, "leaveLine")
            reveal(leaveLine)
            wait(100)
            mouseClick(leaveLine)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Exit group chat")
            wait(600)
            verify(drawer.isShowing())
            verify(e2e.shot("10a-leave-asked"))
            mouseClick(findText(alert.contentItem, alert.rightButtonText))
            tryCompare(leftSpy, "count", 1, 30000)
            tryVerify(function() { return !drawer.visible }, 30000)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Exit Successed")
            verify(!groupManager.isMember(root.groupid))
            var state = "select groupstate from nq_group where groupid='" + root.groupid + "'"
            tryVerify(function() { return e2e.dbText(state) === "1" }, 30000)
            tryVerify(function() {
                var members = serverGroup().members
                for (var m = 0; m < members.length; ++m) {
                    if (members[m].account === root.me)
                        return false
                }
                return true
            }, 30000)
            wait(600)
            verify(e2e.shot("10b-left"))
            mouseClick(findText(alert.contentItem, "OK"))
            tryCompare(alert, "visible", false)

            codeDialog.show()
            tryVerify(function() { return codeDialog.visible })
            var digits = "4826"
            for (var i = 0; i < 4; ++i) {
                var box = findChild(codeDialog.contentItem, "codeBox" + i)
                box.takeFocus(true)
                box.children[0].insert(0, digits[i])
            }
            tryCompare(openChatSpy, "count", 1, 30000)
            compare(openChatSpy.signalArguments[0][0], root.groupid)
            compare(openChatSpy.signalArguments[0][1], true)
            verify(!codeDialog.visible)
            // The chat view opens the group's settings again.
            drawer.open(root.groupid)
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 30000)
            verify(!drawer.isOwner)
            var found = false
            for (var r = 0; r < groupMemberManager.itemCount; ++r)
                found = found || groupMemberManager.get(r).account === root.me
            verify(found || groupAdminManager.isAdmin(root.me))
            wait(300)
            verify(e2e.shot("11-back-in-by-code"))
        }

        // The group's chat is open, with its settings beside it; another member renames
        // the group, gives it an introduction and closes joining. The conversation row,
        // the chat's title and the drawer follow, and this plain member is no longer
        // offered to add members.
        function test_8_anotherMemberRenamesTheGroup() {
            // The group list knows the group, as after a visit of the groups tab.
            groupManager.initData()
            verify(groupManager.getGroupEntity(root.groupid) !== null)
            // The chats tab stands where the contacts tab was.
            page.visible = false
            var chats = chatsComponent.createObject(root)
            verify(chats !== null)
            chats.openSession(root.groupid, true)
            compare(sessionManager.currentSessionId, root.groupid)
            tryVerify(function() { return sessionRow(root.groupid) >= 0 }, 30000)
            // Opening the chat took the keyboard: the settings are opened again.
            tryVerify(function() { return !drawer.isShowing() }, 30000)
            drawer.open(root.groupid)
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 30000)
            verify(!drawer.isOwner && !drawer.isManager)
            verify(findChild(drawer, "addMembers").visible)
            var before = groupManager.groupname
            verify(before !== "" && before !== "Renamed By Far")
            tryVerify(function() { return findShown(chats, before + "(" + groupManager.memberCount + ")") !== null }, 30000)
            wait(300)
            verify(e2e.shot("12-group-chat-before"))

            // The group's owner renames it, writes an introduction and lets nobody join
            // by himself: three "set" notices, as the server tells them.
            compare(e2e.command("groupnotify " + root.groupid + " name Renamed By Far"), "notified\n")
            compare(e2e.command("groupnotify " + root.groupid + " info Ask before you add"), "notified\n")
            compare(e2e.command("groupnotify " + root.groupid + " type 1"), "notified\n")
            tryVerify(function() {
                return sessionListManager.getSessionName(sessionRow(root.groupid)) === "Renamed By Far"
            }, 30000)
            var title = "Renamed By Far(" + groupManager.memberCount + ")"
            tryVerify(function() { return findShown(chats, title) !== null }, 30000)
            compare(plain(drawer.titleText), title)
            // The three notices come one after the other.
            tryVerify(function() { return plain(findChild(drawer, "introLine").text) === "Intro: Ask before you add" },
                      30000)
            tryCompare(findChild(drawer, "addMembers"), "visible", false, 30000)
            compare(groupManager.getGroupEntity(root.groupid).groupname, "Renamed By Far")
            // The engine stored it too.
            var sql = "select groupname from nq_group where groupid='" + root.groupid + "'"
            tryVerify(function() { return e2e.dbText(sql) === "Renamed By Far" }, 30000)
            verify(drawer.isShowing())
            wait(500)
            verify(e2e.shot("13-renamed-by-another-member"))
            chats.destroy()
            page.visible = true
        }

        // The group's owner removes this member while the group's chat and settings are
        // open: the settings offer no nickname, mute or switch, only deleting the
        // conversation, and nothing is sent for the group, also when the settings open
        // again or the nickname is tried directly.
        function test_9_removedWhileTheSettingsShow() {
            page.visible = false
            var chats = chatsComponent.createObject(root)
            verify(chats !== null)
            chats.openSession(root.groupid, true)
            tryVerify(function() { return !drawer.isShowing() }, 30000)
            drawer.open(root.groupid)
            tryVerify(function() { return !drawer.loading && drawer.isShowing() }, 30000)
            verify(drawer.inGroup)
            verify(findChild(drawer, "nickPencil").visible)
            verify(findChild(drawer, "muteSwitch").visible)
            var answersBefore = e2e.groupCommandAnswers()

            compare(e2e.command("groupnotify " + root.groupid + " remove " + root.me),
                    "removed " + root.me + "\n")
            tryCompare(drawer, "inGroup", false, 30000)
            // The chat is shown: the alert says so at once; Escape leaves the settings.
            tryCompare(alert, "opened", true, 30000)
            compare(plain(alert.title), "Not group member: " + groupManager.getGroupEntity(root.groupid).groupname)
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false, 30000)
            verify(drawer.isShowing())
            var offered = ["nickPencil", "muteSwitch", "banChatSwitch", "banJoinSwitch",
                           "screenshotSwitch", "renamePencil", "introPencil", "addMembers",
                           "leaveLine"]
            for (var i = 0; i < offered.length; ++i)
                verify(!findChild(drawer, offered[i]).visible, offered[i] + " is not offered")
            verify(findChild(drawer, "deleteChatLine").visible)
            var state = "select groupstate from nq_group where groupid='" + root.groupid + "'"
            tryVerify(function() { return e2e.dbText(state) === "1" }, 30000)
            wait(600)
            verify(e2e.shot("14-removed-member"))

            // Opened again, and the nickname tried directly: still nothing is sent.
            drawer.close()
            tryVerify(function() { return !drawer.visible }, 30000)
            drawer.open(root.groupid)
            tryVerify(function() { return drawer.isShowing() }, 30000)
            verify(!drawer.inGroup)
            compare(groupManager.joinGroup(root.groupid, "Back in"), 0)
            wait(3000)
            compare(e2e.groupCommandAnswers(), answersBefore)
            var members = serverGroup().members
            for (var m = 0; m < members.length; ++m)
                verify(members[m].account !== root.me, "still out of the group on the server")
            verify(e2e.shot("15-removed-member-reopened"))

            // The way out: the conversation goes.
            var deleteChat = findChild(drawer, "deleteChatLine")
            reveal(deleteChat)
            mouseClick(deleteChat)
            tryVerify(function() { return !drawer.visible }, 30000)
            tryVerify(function() { return sessionRow(root.groupid) < 0 }, 30000)
            chats.destroy()
            page.visible = true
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

        // The conversation list's row showing this account, as drawn.
        function sessionRowItem(chats, account) {
            return findWhere(chats, function(item) {
                return item.isOpen !== undefined && item.item !== undefined && item.item !== null
                        && item.item.account === account
            })
        }

        // "Delete and exit" agreed in the settings of a group's chat; the server holds
        // its answer while the user opens a friend's chat. When the answer comes the
        // group's conversation and row go, and the friend's conversation, its row and
        // its messages stay, still open.
        function test_9a_leavingWhileAFriendsChatOpens() {
            groupMadeSpy.clear()
            groupManager.createGroup("", "Leaving soon", "0", [root.near])
            tryCompare(groupMadeSpy, "count", 1, 30000)
            compare(groupMadeSpy.signalArguments[0][0], 0)
            var group = groupMadeSpy.signalArguments[0][1]
            verify(e2e.command("push " + group + " " + root.near + " See you in the group").indexOf("pushed") === 0)
            verify(e2e.command("push " + root.me + " " + root.near + " Lunch at noon?").indexOf("pushed") === 0)
            page.visible = false
            var chats = chatsComponent.createObject(root)
            verify(chats !== null)
            tryVerify(function() { return sessionRowItem(chats, group) !== null
                                          && sessionRowItem(chats, root.near) !== null }, 30000)
            var friendsMessages = "select count(*) from nq_message where (fromuser='" + root.near
                    + "' or touser='" + root.near + "') and totype=0 and deleted=0"
            tryVerify(function() { return Number(e2e.dbText(friendsMessages)) > 0 }, 30000)
            var kept = Number(e2e.dbText(friendsMessages))

            mouseClick(sessionRowItem(chats, group))
            compare(sessionManager.currentSessionId, group)
            var settings = findWhere(chats, function(item) {
                return String(item.source).indexOf("group_settings.png") >= 0
            })
            verify(settings !== null)
            mouseClick(settings)
            tryVerify(function() { var d = chats.groupSettingsDrawer
                                   return d !== null && d.isShowing() && !d.loading }, 30000)
            var groupDrawer = chats.groupSettingsDrawer
            var leaveLine = findChild(groupDrawer, "leaveLine")
            var flick = findChild(groupDrawer, "settingsFlick")
            flick.contentY = Math.max(0, Math.min(leaveLine.mapToItem(flick.contentItem, 0, 0).y - 50,
                                                  flick.contentHeight - flick.height))
            wait(100)
            mouseClick(leaveLine)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Exit group chat")
            // The alert's box grows in for half a second.
            wait(600)
            leftSpy.clear()
            verify(e2e.holdServer(true))
            try {
                mouseClick(findText(alert.contentItem, alert.rightButtonText))
                tryCompare(alert, "visible", false)
                mouseClick(sessionRowItem(chats, root.near))
                compare(sessionManager.currentSessionId, root.near)
                tryVerify(function() { return !groupDrawer.visible }, 30000)
                wait(500)
                compare(leftSpy.count, 0)
                verify(e2e.shot("16-friends-chat-before-the-answer"))
            } finally {
                verify(e2e.holdServer(false))
            }
            tryCompare(leftSpy, "count", 1, 30000)
            compare(leftSpy.signalArguments[0][0], group)
            tryVerify(function() { return sessionRowItem(chats, group) === null }, 30000)
            verify(sessionRowItem(chats, root.near) !== null)
            compare(sessionManager.currentSessionId, root.near)
            compare(chats.currentAccount, root.near)
            compare(Number(e2e.dbText(friendsMessages)), kept)
            compare(Number(e2e.dbText("select count(*) from nq_message where touser='" + group
                                      + "' and totype=1 and deleted=0")), 0)
            verify(!groupManager.isMember(group))
            tryCompare(alert, "opened", true)
            compare(alert.title, "Exit Successed")
            wait(600)
            verify(e2e.shot("17-left-with-the-friends-chat-open"))
            mouseClick(findText(alert.contentItem, "OK"))
            tryCompare(alert, "visible", false)
            chats.destroy()
            page.visible = true
        }
    }
}
