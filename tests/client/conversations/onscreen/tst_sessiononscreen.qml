import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0
import "qrc:/qml/conversations"
import "qrc:/qml/translator"

// A person's conversation with the demo world's echo friend, against the local
// server. The steps run in order and build on each other.
Item {
    id: root

    width: 1280
    height: 700

    readonly property string me: "100001@tesmo.local"
    readonly property string echo: "100003@tesmo.local"
    readonly property string bob: "100002@tesmo.local"
    // A member of the lounge, nobody's friend; the lounge Alice joins by its code.
    readonly property string finn: "100007@tesmo.local"
    readonly property string lounge: "300003@group.tesmo.local"
    readonly property string demoGroup: "300001@group.tesmo.local"
    readonly property string text: "Hello Echo, from the conversation page"
    property int pictureId: -1
    property var main: null

    VSessionListPage {
        id: page
    }

    TestCase {
        name: "SessionOnScreen"
        when: windowShown

        function rowOf(account) {
            for (var i = 0; i < sessionListManager.itemCount; ++i) {
                if (sessionListManager.getSessionAccount(i) === account)
                    return i
            }
            return -1
        }

        // The newest message of the open conversation that matches.
        function lastWhere(test) {
            for (var i = sessionManager.itemCount - 1; i >= 0; --i) {
                var item = sessionManager.get(i)
                if (test(item))
                    return item
            }
            return null
        }

        function open(account) {
            var row = rowOf(account)
            verify(row >= 0, account)
            page.openRow(row)
            compare(sessionManager.currentSessionId, account)
            tryCompare(page, "isCurrentAccountLoading", false, 10000)
        }

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            // The page stands for the main window, which tells vGlobal that it is active.
            vGlobal.setActive(true)
            verify(e2e.serverStarted())
            verify(e2e.login("13800000001", "123456"))
            compare(vConfig.currentAccount, root.me)
            contactsManager.initData()
            groupManager.initData()
            sessionListManager.initData()
            tryVerify(function () { return rowOf(root.echo) >= 0 && rowOf(root.bob) >= 0 }, 30000)
            wait(300)
            verify(e2e.shot("01-conversation-list"))
        }

        function cleanupTestCase() {
            if (root.main !== null)
                root.main.destroy()
        }

        function test_1_openTheEchoConversation() {
            open(root.echo)
            compare(page.currentName, "Echo Bot")
            verify(sessionManager.itemCount > 0)
            wait(300)
            verify(e2e.shot("02-open-conversation"))
        }

        function test_2_sendTextByEnterAndSeeTheReply() {
            var field = page.inputArea
            verify(field)
            field.forceActiveFocus()
            field.insert(0, root.text)
            verify(page.sendEnabled)
            keyClick(Qt.Key_Return)
            compare(field.length, 0)
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.content === root.text })
            verify(sent !== null)
            tryCompare(sent, "sendstate", 1, 30000)
            tryVerify(function () {
                return lastWhere(function (item) {
                    return item.sendflag === 0 && item.content === "You said: " + root.text
                }) !== null
            }, 30000)
            wait(500)
            verify(e2e.shot("03-text-and-reply"))
        }

        function test_3_sendAPicture() {
            var path = e2e.picture("sent picture")
            verify(path !== "")
            page.sendFile("file://" + encodeURI(path))
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.msgtype === 2 })
            verify(sent !== null)
            root.pictureId = sent.id
            tryCompare(sent, "sendstate", 1, 30000)
            wait(500)
            verify(e2e.shot("04-picture-sent"))
        }

        function test_4_recallThePicture() {
            var index = -1
            for (var i = 0; i < sessionManager.itemCount; ++i) {
                if (sessionManager.get(i).id === root.pictureId)
                    index = i
            }
            verify(index >= 0)
            var menu = page.chatItemMenu
            page.showMessageMenu(index, 700, 300, "")
            tryCompare(menu, "visible", true)
            verify(menu.recallVisible)
            wait(300)
            verify(e2e.shot("05-message-menu"))
            menu.recall()
            menu.close()
            tryCompare(sessionManager.get(index), "revokeflag", 1, 30000)
            wait(500)
            verify(e2e.shot("06-recalled"))
        }

        function test_5_aMessageForAnotherConversationShowsItsBadge() {
            open(root.bob)
            verify(e2e.command("push " + root.me + " " + root.echo + " Ping while you read Bob").indexOf("pushed") === 0)
            tryVerify(function () { return sessionListManager.get(rowOf(root.echo)).unReadMsgCount === 1 }, 30000)
            wait(500)
            verify(e2e.shot("07-badge"))
            open(root.echo)
            tryCompare(sessionListManager.get(rowOf(root.echo)), "unReadMsgCount", 0, 10000)
            verify(lastWhere(function (item) { return item.content === "Ping while you read Bob" }) !== null)
            wait(300)
            verify(e2e.shot("08-read"))
        }

        // Whether the row of the item stands wholly inside the message view.
        function shown(item) {
            var view = page.messageView
            for (var i = sessionManager.itemCount - 1; i >= 0; --i) {
                if (sessionManager.get(i) !== item)
                    continue
                var row = view.itemAtIndex(i)
                return row !== null && row.y >= view.contentY - 1
                        && row.y + row.height <= view.contentY + view.height + 1
            }
            return false
        }

        // Up to the top until there is nothing older, back to the end, send: the sent
        // text and the friend's reply stay in view.
        function test_6_theEndStaysInViewAfterTheTopWasReached() {
            open(root.bob)
            for (var i = 0; i < 40; ++i)
                verify(e2e.command("push " + root.me + " " + root.echo + " Line " + i).indexOf("pushed") === 0)
            tryVerify(function () { return sessionListManager.get(rowOf(root.echo)).unReadMsgCount >= 40 }, 30000)
            open(root.echo)
            var view = page.messageView
            for (var guard = 0; guard < 30 && !sessionManager.noMoreMsg; ++guard) {
                var before = sessionManager.itemCount
                view.positionViewAtBeginning()
                tryVerify(function () { return sessionManager.itemCount > before || sessionManager.noMoreMsg }, 30000)
                wait(300)
            }
            verify(sessionManager.noMoreMsg)
            tryCompare(page, "callLoadMoreMsg", false, 10000)
            view.positionViewAtBeginning()
            wait(500)
            verify(e2e.shot("09-no-more-messages"))

            page.positionViewAtEnd()
            var field = page.inputArea
            field.forceActiveFocus()
            var text = "Back at the end after the top"
            field.insert(0, text)
            keyClick(Qt.Key_Return)
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.content === text })
            verify(sent !== null)
            tryCompare(sent, "sendstate", 1, 30000)
            var reply = null
            tryVerify(function () {
                reply = lastWhere(function (item) {
                    return item.sendflag === 0 && item.content === "You said: " + text
                })
                return reply !== null
            }, 30000)
            tryVerify(function () { return shown(sent) && shown(reply) }, 10000)
            wait(1000)
            verify(shown(sent), "the sent text stays in view")
            verify(shown(reply), "the reply stays in view")
            verify(e2e.shot("10-end-after-the-top"))
        }

        // In the main window, with Bob's conversation open and in view, the contacts
        // tab is shown: his texts stay unread and the chat tab shows the badge; the
        // chat tab again marks them read.
        function test_7_textsBehindTheContactsTabStayUnread() {
            // The main window's own chat page takes over from the page above.
            page.visible = false
            var component = Qt.createComponent("qrc:/qml/VIndexPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            root.main = component.createObject(null)
            verify(root.main !== null)
            root.main.x = 0
            root.main.y = 0
            root.main.show()
            root.main.requestActivate()
            tryCompare(root.main, "active", true, 10000)
            verify(vGlobal.active)
            var chats = root.main.chatsPage
            verify(chats !== null)
            tryVerify(function () { return rowOf(root.bob) >= 0 }, 10000)
            chats.openRow(rowOf(root.bob))
            compare(sessionManager.currentSessionId, root.bob)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryCompare(sessionListManager.get(rowOf(root.bob)), "unReadMsgCount", 0, 10000)
            var badge = findChild(root.main.contentItem, "unreadBadge")
            verify(badge !== null)
            tryCompare(badge, "visible", false, 10000)
            wait(300)
            verify(e2e.shot("11-bob-open-in-the-main-window"))

            root.main.selectTab(1)
            verify(!chats.visible)
            verify(!sessionManager.chatPageShown)
            var texts = ["Behind the contacts tab one", "Behind the contacts tab two",
                         "Behind the contacts tab three"]
            for (var i = 0; i < texts.length; ++i)
                verify(e2e.command("push " + root.me + " " + root.bob + " " + texts[i]).indexOf("pushed") === 0)
            tryVerify(function () {
                return lastWhere(function (item) { return item.content === texts[2] }) !== null
            }, 30000)
            tryCompare(sessionListManager.get(rowOf(root.bob)), "unReadMsgCount", 3, 10000)
            tryCompare(badge, "text", "3", 10000)
            verify(badge.visible)
            compare(e2e.unreadFrom(root.bob), 3)
            wait(500)
            compare(e2e.unreadFrom(root.bob), 3)
            verify(e2e.shot("12-badge-behind-the-contacts-tab"))

            root.main.selectTab(0)
            verify(chats.visible)
            tryCompare(sessionListManager.get(rowOf(root.bob)), "unReadMsgCount", 0, 10000)
            tryVerify(function () { return e2e.unreadFrom(root.bob) === 0 }, 10000)
            tryCompare(badge, "visible", false, 10000)
            wait(300)
            verify(e2e.shot("13-read-on-the-chat-tab"))
        }

        // The first text bubble of a received message in the view, as drawn.
        function receivedTextBubble(view) {
            for (var i = view.count - 1; i >= 0; --i) {
                var item = sessionManager.get(i)
                if (!item || item.sendflag !== 0 || item.msgtype !== 0)
                    continue
                view.positionViewAtIndex(i, ListView.Contain)
                var row = view.itemAtIndex(i)
                var text = row ? findBubbleText(row) : null
                if (text)
                    return text
            }
            return null
        }

        // The search box that is shown (the contacts tab's), not yet in service.
        function shownSearchBox(item) {
            if (item.functionIsDeveloping === true && item.searchInputActiveFocus !== undefined
                    && item.visible)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = shownSearchBox(kids[i])
                if (found)
                    return found
            }
            return null
        }

        function findBubbleText(item) {
            if (item.copyTextNow !== undefined && item.visible)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = findBubbleText(kids[i])
                if (found)
                    return found
            }
            return null
        }

        // Keys go where the user looks. With Bob's chat open, the contacts tab shown,
        // a word typed and Return pressed: nothing goes to Bob (nor after a click on
        // the search box, whose notice takes the keys). Back on the chat tab, a
        // bubble's menu opened by a right click and closed by Escape: what is typed
        // then goes to the input, and Return sends it.
        function test_8_keysGoWhereTheUserLooks() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")

            root.main.selectTab(1)
            verify(!chats.inputArea.activeFocus)
            var hidden = "hiddenword"
            verify(e2e.typeIntoFocusWindow(hidden))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            var search = shownSearchBox(root.main.contentItem)
            verify(search !== null, "the contacts tab's search box")
            mouseClick(search)
            tryCompare(root.main.alertMessage, "opened", true, 10000)
            verify(e2e.typeIntoFocusWindow("searchword"))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryCompare(root.main.alertMessage, "visible", false, 10000)
            wait(1000)
            compare(e2e.sentTo(root.bob, hidden), 0)
            compare(e2e.sentTo(root.bob, "searchword"), 0)
            compare(chats.fieldPlain(), "")
            verify(e2e.shot("14-typed-on-the-contacts-tab"))

            root.main.selectTab(0)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard again")
            var bubble = receivedTextBubble(chats.messageView)
            verify(bubble !== null, "a text bubble of Bob's")
            mouseClick(bubble, 5, bubble.height / 2, Qt.RightButton)
            var menu = chats.chatItemMenu
            tryCompare(menu, "opened", true, 10000)
            wait(300)
            verify(e2e.shot("15-bubble-menu"))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryCompare(menu, "visible", false, 10000)
            var typed = "afterthemenu"
            verify(e2e.typeIntoFocusWindow(typed))
            compare(chats.fieldPlain(), typed)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryCompare(chats, "sendEnabled", false, 10000)
            tryVerify(function () { return e2e.sentTo(root.bob, typed) === 1 }, 30000)
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.content === typed })
            verify(sent !== null)
            tryCompare(sent, "sendstate", 1, 30000)
            wait(300)
            verify(e2e.shot("16-sent-after-the-menu"))
        }

        // Whether the hidden chat did anything: a capture or the mention picker shown,
        // the field changed, or a message sent.
        function chatStayedStill(chats, fieldText, rows) {
            verify(chats.screenshot === null || !chats.screenshot.visible, "no capture")
            verify(chats.atSomebodyPopup === null || !chats.atSomebodyPopup.visible, "no mention picker")
            verify(root.main.visible, "the main window stays")
            compare(chats.fieldPlain(), fieldText)
            compare(sessionManager.itemCount, rows)
        }

        // A capture the old program started for the hidden chat: cancelled, so the
        // window comes back and the next step starts as it should.
        function endCapture(chats) {
            if (chats.screenshot !== null && chats.screenshot.visible)
                chats.screenshot.cancel()
            tryVerify(function () { return root.main.visible }, 10000)
            root.main.requestActivate()
            tryCompare(root.main, "active", true, 10000)
        }

        // Alt+S on the contacts tab with Bob's chat open starts no capture for the hidden
        // chat, and what follows (Escape, a word, Return) goes to the tab on screen:
        // nothing is sent or stored. Back on the chat tab, typing sends.
        function test_9_aHiddenChatsCaptureShortcutDoesNothing() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            var rows = sessionManager.itemCount

            root.main.selectTab(1)
            verify(!chats.inputArea.activeFocus)
            verify(e2e.keyIntoFocusWindow(Qt.Key_S, Qt.AltModifier))
            // A capture would show within 100 ms and take the keyboard.
            wait(600)
            verify(e2e.shot("17-alt-s-on-the-contacts-tab"))
            var noCapture = chats.screenshot === null || !chats.screenshot.visible
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryVerify(function () { return root.main.visible }, 10000, "the main window is shown")
            var hidden = "capturedword"
            verify(e2e.typeIntoFocusWindow(hidden))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            wait(1000)
            verify(e2e.shot("18-typed-after-alt-s-on-the-contacts-tab"))
            verify(noCapture, "no capture started for the hidden chat")
            compare(e2e.sentTo(root.bob, hidden), 0)
            compare(e2e.stored(hidden), 0)
            compare(root.main.currentTab, 1)
            chatStayedStill(chats, "", rows)

            root.main.selectTab(0)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard again")
            var typed = "backonthechat"
            verify(e2e.typeIntoFocusWindow(typed))
            compare(chats.fieldPlain(), typed)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function () { return e2e.sentTo(root.bob, typed) === 1 }, 30000)
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.content === typed })
            verify(sent !== null)
            tryCompare(sent, "sendstate", 1, 30000)
            wait(300)
            verify(e2e.shot("19-sent-back-on-the-chat"))
        }

        // Every shortcut and key of the chat page: with a chat open and text left in its
        // field, none of them acts while the contacts tab is shown. The page has no
        // search or emoji key: the emoji picker and the file chooser open by their
        // buttons only.
        function test_9b_noKeyOfTheChatActsOnAnotherTab_data() {
            return [
                { tag: "Alt+S, the capture", key: Qt.Key_S, modifiers: Qt.AltModifier },
                { tag: "Return, send", key: Qt.Key_Return },
                { tag: "Enter, send", key: Qt.Key_Enter },
                { tag: "Ctrl+Return, a line break", key: Qt.Key_Return, modifiers: Qt.ControlModifier },
                { tag: "Ctrl+V, paste", key: Qt.Key_V, modifiers: Qt.ControlModifier },
                { tag: "Ctrl+C, copy the selection", key: Qt.Key_C, modifiers: Qt.ControlModifier, select: true },
                { tag: "Up, the mention picker", key: Qt.Key_Up, group: true },
                { tag: "Down, the mention picker", key: Qt.Key_Down, group: true },
                { tag: "Backspace, a mention", key: Qt.Key_Backspace, group: true },
                { tag: "Escape, the mention picker", key: Qt.Key_Escape, group: true },
                { tag: "@, the mention picker", text: "@", group: true },
                { tag: "typing", text: "typed" }
            ]
        }

        function test_9b_noKeyOfTheChatActsOnAnotherTab(data) {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            if (data.group === true)
                chats.openSession("300001@group.tesmo.local", true)
            else
                chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            chats.fieldClear()
            var left = "keep @Bob"
            verify(e2e.typeIntoFocusWindow(left))
            if (data.select === true)
                chats.inputArea.selectAll()
            var clip = "on the clipboard"
            vClipboard.setText(clip)
            var rows = sessionManager.itemCount

            root.main.selectTab(1)
            verify(!chats.inputArea.activeFocus)
            if (data.text !== undefined)
                verify(e2e.typeIntoFocusWindow(data.text))
            else
                verify(e2e.keyIntoFocusWindow(data.key, data.modifiers === undefined ? 0 : data.modifiers))
            wait(600)
            var capture = chats.screenshot !== null && chats.screenshot.visible
            endCapture(chats)
            verify(!capture, "no capture started for the hidden chat")
            compare(root.main.currentTab, 1)
            chatStayedStill(chats, left, rows)
            compare(vClipboard.text(), clip)

            root.main.selectTab(0)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000)
            chats.fieldClear()
        }

        // A settings drawer left open when the contacts tab is shown: what is typed there
        // goes nowhere; back on the chat the input has the keyboard and typing sends.
        function test_9c_aDrawerLeftBehindAnotherTab() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            chats.toggleDrawer()
            tryVerify(function () { return chats.singleChatDrawer !== null && chats.singleChatDrawer.isShowing() },
                      10000, "the drawer slid in")
            tryVerify(function () { return !chats.inputArea.activeFocus }, 10000, "the drawer has the keyboard")

            root.main.selectTab(1)
            var hidden = "behindthedrawer"
            verify(e2e.typeIntoFocusWindow(hidden))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            // The drawer lost the keyboard to the tab and has slid out behind it.
            tryCompare(chats.singleChatDrawer, "_shown", 0, 10000)
            root.main.selectTab(0)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard again")
            var typed = "backafterthedrawer"
            verify(e2e.typeIntoFocusWindow(typed))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function () { return e2e.sentTo(root.bob, typed) === 1 }, 30000)
            compare(e2e.stored(hidden), 0)
            wait(300)
            verify(e2e.shot("20-sent-after-a-drawer-behind-another-tab"))
        }

        // The requests to send or recall in the account that the server received
        // (taken or refused).
        function sendsTo(account) {
            var answer = e2e.command("sends " + account)
            var match = /^sends: (\d+) received/.exec(answer)
            verify(match !== null, answer)
            return Number(match[1])
        }

        // The failed mark shown on the message's row, or null.
        function failedMark(view, id) {
            for (var i = 0; i < sessionManager.itemCount; ++i) {
                if (sessionManager.get(i).id !== id)
                    continue
                view.positionViewAtIndex(i, ListView.Contain)
                var row = view.itemAtIndex(i)
                verify(row !== null, "the row is built")
                var visit = function (node) {
                    if (node.objectName === "failedMark" && node.visible)
                        return node
                    var kids = node.children || []
                    for (var k = 0; k < kids.length; ++k) {
                        var found = visit(kids[k])
                        if (found !== null)
                            return found
                    }
                    return null
                }
                return visit(row)
            }
            return null
        }

        // Whether a failed mark offers the resend on the message's row.
        function resendOffered(view, id) {
            var mark = failedMark(view, id)
            return mark !== null && mark.offered
        }

        // The group's owner removes the user while its chat is open in the main window:
        // a word sent before goes out; after the removal the alert is up at once, and
        // what is typed then, with Return, sends and stores nothing, also after Escape;
        // the failed message offers no resend and none goes out; "@" opens no picker;
        // the input says the user is no longer a member.
        function test_9d_removedWhileTheGroupChatIsOpen() {
            var chats = root.main.chatsPage
            var group = "300002@group.tesmo.local"
            var alert = root.main.alertMessage
            root.main.selectTab(0)
            chats.openRow(rowOf(group))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            compare(sessionManager.currentSessionId, group)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")

            var before = "beforetheremoval"
            var sends = sendsTo(group)
            verify(e2e.typeIntoFocusWindow(before))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function () { return e2e.sentTo(group, before) === 1 }, 30000)
            var sent = lastWhere(function (item) { return item.sendflag === 1 && item.content === before })
            verify(sent !== null)
            tryCompare(sent, "sendstate", 1, 30000)
            compare(sendsTo(group), sends + 1)
            // A file that is gone fails without reaching the server: its mark resends.
            sessionManager.sendFileMsg(group, e2e.picture("gone") + ".missing", 1)
            var failed = lastWhere(function (item) { return item.sendflag === 1 && item.msgtype === 3 })
            verify(failed !== null)
            tryCompare(failed, "sendstate", 0, 30000)
            var view = chats.messageView
            tryVerify(function () { return resendOffered(view, failed.id) }, 10000, "the resend is offered")
            chats.keyboardBack()
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            wait(300)
            verify(e2e.shot("21-group-chat-before-the-removal"))

            sends = sendsTo(group)
            compare(e2e.command("groupnotify " + group + " remove " + root.me), "removed " + root.me + "\n")
            tryVerify(function () { return alert.opened }, 30000, "the alert is up")
            compare(alert.title, VTr.notGroupMemberOf(vGlobal.isolate("Weekend Plans")))
            verify(!chats.inputArea.activeFocus, "the alert has the keyboard")
            var behind = "behindthealert"
            verify(e2e.typeIntoFocusWindow(behind))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            wait(300)
            verify(e2e.shot("22-removed-while-the-chat-is-open"))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryVerify(function () { return !vGlobal.alertMessageShowing }, 10000, "the alert went")

            var after = "aftertheescape"
            verify(e2e.typeIntoFocusWindow(after))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            verify(e2e.typeIntoFocusWindow("@"))
            wait(600)
            verify(chats.atSomebodyPopup === null || !chats.atSomebodyPopup.visible, "no mention picker")
            verify(!resendOffered(view, failed.id), "no resend is offered")
            verify(failedMark(view, failed.id) !== null, "the message still shows it failed")
            // Asked directly, the chat sends nothing either.
            sessionManager.repeatSendMsg(failed.id)
            sessionManager.sendTextMsg(group, "sentdirectly", 1)
            var notice = findChild(chats, "notMemberNotice")
            verify(notice !== null)
            verify(notice.visible)
            compare(notice.text, VTr.notInGroupTip)
            verify(!chats.inputArea.visible, "no field")
            wait(1500)
            verify(e2e.shot("23-typed-after-escape-in-a-former-group"))
            var words = [behind, after, "sentdirectly"]
            for (var i = 0; i < words.length; ++i)
                compare(e2e.stored(words[i]), 0, words[i])
            compare(chats.fieldPlain(), "")
            compare(failed.sendstate, 0)
            compare(sendsTo(group), sends)
            compare(vGlobal.alertMessageShowing, false)
        }

        // A group the user was removed from: opening it raises the alert, which keeps
        // the keys while it shows, so nothing typed behind it reaches the group's input.
        function test_9e_theAlertOfAFormerGroupKeepsTheKeys() {
            var chats = root.main.chatsPage
            var group = "300002@group.tesmo.local"
            root.main.selectTab(0)
            verify(!groupManager.isMember(group), "the removal is known")
            chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            chats.openRow(rowOf(group))
            tryVerify(function () { return vGlobal.alertMessageShowing }, 10000, "the alert shows")
            wait(300)
            verify(!chats.inputArea.activeFocus, "the alert has the keyboard")
            var hidden = "behindthealert2"
            verify(e2e.typeIntoFocusWindow(hidden))
            wait(300)
            verify(e2e.shot("24-typed-behind-the-not-a-member-alert"))
            compare(chats.fieldPlain(), "")
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryVerify(function () { return !vGlobal.alertMessageShowing }, 10000, "the alert went")
            compare(e2e.stored(hidden), 0)
        }

        // The file chooser opened in a group the user then leaves: the leave's answer
        // comes while the chooser shows and opens another conversation behind it. The
        // chooser goes for good with the leave's alert, its group taking nothing any
        // more: nothing is stored or sent, and the conversation behind stays as it was.
        function test_9h_aChooserForAGroupLeftMeanwhileGoesWithTheAlert() {
            var chats = root.main.chatsPage
            var group = "300001@group.tesmo.local"
            var alert = root.main.alertMessage
            root.main.selectTab(0)
            // The group the user was removed from goes first, as OK on its alert does.
            vGlobal.notGroupMemberKnown("300002@group.tesmo.local")
            tryVerify(function () { return rowOf("300002@group.tesmo.local") < 0 }, 10000)
            chats.openSession(group, true)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            compare(sessionManager.currentSessionId, group)
            verify(sessionManager.maySend)
            // Its drawer, through which the account leaves the group.
            chats.toggleDrawer()
            tryVerify(function () { return chats.groupSettingsDrawer !== null && chats.groupSettingsDrawer.isShowing() },
                      10000, "the drawer slid in")
            chats.toggleDrawer()
            tryCompare(chats.groupSettingsDrawer, "_shown", 0, 10000)
            var newest = e2e.newestId()
            var sends = sendsTo("")
            mouseClick(findChild(chats, "fileButton"))
            tryVerify(function () { return e2e.chooserShown() }, 10000, "the chooser shows")
            wait(300)
            verify(e2e.shot("29-file-chooser-open-in-a-group"))

            // Left, as after "Delete and exit": the answer comes with the chooser up.
            chats.groupSettingsDrawer.leave(group)
            tryVerify(function () { return rowOf(group) < 0 }, 30000, "the group's conversation went")
            var other = sessionManager.currentSessionId
            verify(other !== "" && other !== group)
            verify(sessionManager.maySend, "the conversation opened behind takes a send")
            var rows = sessionManager.itemCount
            tryVerify(function () { return alert.opened && alert.title === VTr.exitSuccessed }, 10000,
                      "the leave's alert")
            tryVerify(function () { return !e2e.chooserShown() }, 10000, "the chooser went with the alert")
            wait(300)
            verify(e2e.shot("30-group-left-the-chooser-gone"))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryVerify(function () { return !vGlobal.alertMessageShowing }, 10000, "the alert went")
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            verify(!e2e.chooserShown(), "the chooser does not come back")
            wait(1500)
            compare(e2e.filesSince(newest), 0, "nothing is stored")
            compare(sendsTo(""), sends, "nothing reaches the server")
            compare(sessionManager.currentSessionId, other)
            compare(sessionManager.itemCount, rows)
        }

        // A draft typed for Echo, Bob's chat opened, Ctrl+Z and Return: nothing reaches
        // Bob and the field stays empty. Back with Echo the draft is there, Ctrl+Z
        // leaves it, and Return sends it to Echo.
        function test_9i_aDraftStaysWithItsFriend() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            chats.openRow(rowOf(root.echo))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            var draft = "draftforechoalone"
            verify(e2e.typeIntoFocusWindow(draft))
            compare(chats.fieldPlain(), draft)

            chats.openRow(rowOf(root.bob))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            verify(e2e.keyIntoFocusWindow(Qt.Key_Z, Qt.ControlModifier))
            compare(chats.fieldPlain(), "")
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            wait(1000)
            verify(e2e.shot("32-undo-after-a-switch"))
            compare(e2e.sentTo(root.bob, draft), 0)
            compare(e2e.stored(draft), 0)

            chats.openRow(rowOf(root.echo))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            compare(chats.fieldPlain(), draft)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Z, Qt.ControlModifier))
            compare(chats.fieldPlain(), draft)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function () { return e2e.sentTo(root.echo, draft) === 1 }, 30000)
            compare(e2e.sentTo(root.bob, draft), 0)
            wait(300)
            verify(e2e.shot("33-the-draft-sent-to-its-friend"))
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

        // The sender's picture beside the newest message of that account, as drawn.
        function senderPicture(view, account) {
            for (var i = sessionManager.itemCount - 1; i >= 0; --i) {
                if (sessionManager.get(i).fromuser !== account)
                    continue
                view.positionViewAtIndex(i, ListView.Contain)
                var row = view.itemAtIndex(i)
                return row ? findWhere(row, function (item) { return item.cardAccount === account }) : null
            }
            return null
        }

        // Alice joins the lounge by its code, Finn (a member, not her friend) writes there,
        // and its owner bans private chats between members. Finn's picture beside his
        // message gives the ban alert and no chat with him; once the ban is lifted the
        // same click opens his chat, which takes a text.
        function test_9f_aGroupsBanOnPrivateChatsHoldsAtTheSendersPicture() {
            var chats = root.main.chatsPage
            var alert = root.main.alertMessage
            root.main.selectTab(0)
            groupManager.getGroupByPassword("2468")
            tryVerify(function () { return groupManager.isMember(root.lounge) }, 30000, "joined by the code")
            verify(e2e.command("push " + root.lounge + " " + root.finn + " Welcome to the lounge").indexOf("pushed") === 0)
            tryVerify(function () { return rowOf(root.lounge) >= 0 }, 30000)
            chats.openRow(rowOf(root.lounge))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return lastWhere(function (item) { return item.fromuser === root.finn }) !== null },
                      30000, "Finn's message shows")
            compare(e2e.command("groupnotify " + root.lounge + " banchat 1"), "notified\n")
            tryVerify(function () { return !groupManager.mayChatPrivately(root.lounge, root.finn) }, 30000,
                      "the ban arrived")
            var picture = senderPicture(chats.messageView, root.finn)
            verify(picture !== null, "Finn's picture")
            mouseClick(picture)
            tryCompare(alert, "opened", true, 10000)
            compare(alert.title, VTr.bannedSingleChat)
            wait(600)
            verify(e2e.shot("25-private-chats-banned"))
            compare(sessionManager.currentSessionId, root.lounge)
            compare(rowOf(root.finn), -1)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryVerify(function () { return !vGlobal.alertMessageShowing }, 10000, "the alert went")

            compare(e2e.command("groupnotify " + root.lounge + " banchat 0"), "notified\n")
            tryVerify(function () { return groupManager.mayChatPrivately(root.lounge, root.finn) }, 30000,
                      "the ban was lifted")
            mouseClick(senderPicture(chats.messageView, root.finn))
            tryCompare(sessionManager, "currentSessionId", root.finn, 10000)
            verify(rowOf(root.finn) >= 0)
            compare(alert.opened, false)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function () { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            var typed = "hellofinn"
            verify(e2e.typeIntoFocusWindow(typed))
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function () { return e2e.sentTo(root.finn, typed) === 1 }, 30000)
            wait(300)
            verify(e2e.shot("26-private-chat-allowed"))
        }

        // The lounge's chat is open when the contacts tab is shown, and its owner removes
        // Alice there. She opens the demo group from "My groups": no alert over it, and
        // the lounge's conversation stays. The lounge opened again gives its alert, naming
        // it, whose OK deletes the lounge's conversation alone.
        function test_9g_aHeldAlertSpeaksOfItsOwnGroup() {
            var chats = root.main.chatsPage
            var alert = root.main.alertMessage
            root.main.selectTab(0)
            chats.openRow(rowOf(root.lounge))
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            compare(sessionManager.currentSessionId, root.lounge)
            root.main.selectTab(1)
            compare(e2e.command("groupnotify " + root.lounge + " remove " + root.me), "removed " + root.me + "\n")
            tryVerify(function () { return !groupManager.isMember(root.lounge) }, 30000, "the removal arrived")
            wait(300)
            compare(alert.opened, false)

            var entry = findWhere(root.main.contentItem, function (item) { return item.objectName === "entry1" })
            verify(entry !== null, "the groups entry")
            mouseClick(entry)
            var list = findWhere(root.main.contentItem, function (item) { return item.objectName === "groupList" })
            verify(list !== null, "My groups")
            var row = null
            tryVerify(function () {
                row = findWhere(list, function (item) { return item.groupid === root.demoGroup })
                return row !== null
            }, 10000, "the demo group's row")
            mouseClick(row)
            compare(root.main.currentTab, 0)
            compare(sessionManager.currentSessionId, root.demoGroup)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            wait(1000)
            verify(e2e.shot("27-another-group-opened-after-a-removal"))
            compare(alert.opened, false)
            compare(vGlobal.alertMessageShowing, false)
            verify(rowOf(root.lounge) >= 0, "the lounge's conversation is kept")
            verify(rowOf(root.demoGroup) >= 0)

            chats.openRow(rowOf(root.lounge))
            tryCompare(alert, "opened", true, 10000)
            compare(alert.title, VTr.notGroupMemberOf(vGlobal.isolate("Open Lounge")))
            wait(600)
            verify(e2e.shot("28-the-alert-names-its-group"))
            mouseClick(findWhere(alert.contentItem, function (item) { return item.text === VTr.ok }))
            tryVerify(function () { return !vGlobal.alertMessageShowing }, 10000, "the alert went")
            tryVerify(function () { return rowOf(root.lounge) < 0 }, 10000, "the lounge's conversation went")
            verify(rowOf(root.demoGroup) >= 0, "the demo group's conversation is kept")
        }
}
}
