import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.12
import VTranslator 1.0
import "qrc:/qml/translator"

// A person changes the own picture against the local server: Escape closes the
// avatar's settings popup, and the keyboard is back where it was; what is typed after a
// press on the window a dialog dims goes to the dialog, not the chat; the avatar, its
// settings popup, the profile editor, "Local upload", a picture in the chooser
// and "Finished"; the main window's avatar then shows the new picture. Then the
// limits hold whatever way the text comes in (the profile editor's name, the message
// input), a right click in the group's settings ends nothing, and leaving the settings
// sends nothing. The steps run in order and build on each other.
Item {
    id: root

    width: 200
    height: 100

    readonly property string me: "210001@people.test"
    readonly property string near: "210002@people.test"
    readonly property string crew: "310001@group.people.test"
    readonly property color chosenColour: Qt.rgba(200 / 255, 30 / 255, 160 / 255, 1)
    property var main: null
    property var editor: null
    property string picturePath: ""
    property string logoBefore: ""

    SignalSpy {
        id: mainFocus

        signalName: "activeFocusItemChanged"
    }

    TestCase {
        name: "ShellOnScreen"
        when: windowShown

        // A window shown lays out its content a moment later; clicks wait for it.
        function laidOut(window) {
            tryVerify(function() { return window.visible && window.contentItem.height === window.height })
            wait(50)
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

        // The visible entry of a menu that reads this.
        function menuEntry(menu, text) {
            for (var i = 0; i < menu.count; ++i) {
                var entry = menu.itemAt(i)
                if (entry.visible && entry.text === text)
                    return entry
            }
            return null
        }

        // A right click in the field opens its menu, all of it inside the window; the
        // menu's Paste is clicked.
        function pasteByTheMenu(field, x, y, shot) {
            mouseClick(field, x, y, Qt.RightButton)
            var menu = field._menu
            verify(menu !== null, "the field's menu")
            tryCompare(menu, "opened", true)
            wait(300)
            var window = field.Window.window
            var last = null
            for (var i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).visible)
                    last = menu.itemAt(i)
            }
            verify(last !== null)
            var top = menu.itemAt(0).parent.mapToItem(window.contentItem, 0, 0)
            var bottom = last.mapToItem(window.contentItem, 0, last.height)
            verify(top.y >= 0 && bottom.y <= window.height,
                   "the menu is inside the window: " + top.y + " to " + bottom.y + " of " + window.height)
            verify(e2e.shot(shot))
            var paste = menuEntry(menu, VTr.paste)
            verify(paste !== null, "Paste is offered")
            mouseClick(paste)
            tryCompare(menu, "visible", false)
        }

        // The profile as the local server keeps it for the account.
        function serverProfile() {
            var state = e2e.serverState("contacts.json")
            return state[root.me] && state[root.me].profile ? state[root.me].profile : {}
        }

        // The group as the local server keeps it.
        function serverGroup(groupid) {
            var state = e2e.serverState("groups.json")
            for (var i = 0; i < state.groups.length; ++i) {
                if (state.groups[i].groupid === groupid)
                    return state.groups[i]
            }
            return null
        }

        function sendsTo(account) {
            var answer = e2e.command("sends " + account)
            var match = /^sends: (\d+) received/.exec(answer)
            verify(match !== null, answer)
            return Number(match[1])
        }

        function repeat(text, length) {
            var out = ""
            while (out.length < length)
                out += text
            return out.substring(0, length)
        }

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            verify(e2e.serverStarted())
            verify(e2e.login("13900000101", "101010"))
            compare(vConfig.currentAccount, root.me)
            root.logoBefore = vConfig.currentUserLogo
            var component = Qt.createComponent("qrc:/qml/VIndexPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            root.main = component.createObject(null)
            verify(root.main !== null)
            root.main.x = 100
            root.main.y = 50
            root.main.show()
            laidOut(root.main)
        }

        function cleanupTestCase() {
            if (root.main !== null)
                root.main.destroy()
        }

        // Escape closes the own avatar's panel, as it closes the other popups, and the
        // keyboard goes back where it was on the shown tab: the chat input takes what is
        // typed next.
        function test_0_escapeClosesTheOwnAvatarPanel_data() {
            return [
                { tag: "the chat tab", tab: 0 },
                { tag: "the contacts tab", tab: 1 }
            ]
        }

        function test_0_escapeClosesTheOwnAvatarPanel(data) {
            var chats = root.main.chatsPage
            root.main.selectTab(data.tab)
            root.main.requestActivate()
            tryVerify(function() { return root.main.active }, 5000)
            if (data.tab === 0) {
                chats.openSession(root.near, false)
                tryCompare(chats, "isCurrentAccountLoading", false, 10000)
                tryVerify(function() { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            }
            var before = root.main.activeFocusItem
            verify(before !== null)
            mouseClick(findChild(root.main.contentItem, "ownAvatar"))
            var popup = root.main.__popup
            verify(popup !== null)
            laidOut(popup)
            tryVerify(function() { return popup.active }, 5000, "the panel has the keyboard")
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryCompare(popup, "visible", false, 5000)
            tryVerify(function() { return root.main.active }, 5000, "the window has the keyboard again")
            tryVerify(function() { return root.main.activeFocusItem === before }, 5000,
                      "the keyboard is back where it was")
            if (data.tab === 0) {
                verify(e2e.typeIntoFocusWindow("back"))
                compare(chats.fieldPlain(), "back")
                chats.fieldClear()
            }
            root.main.selectTab(0)
        }

        // A press on the dimmed window, which the platform answers by giving that window
        // the keyboard, leaves the keyboard with the dialog: what is typed then reaches
        // neither the chat behind it nor the server. Closed, the dialog gives the chat its
        // keyboard back.
        function test_0b_typingBehindADialogReachesNoChat() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            root.main.requestActivate()
            chats.openSession(root.near, false)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            tryVerify(function() { return chats.inputArea.activeFocus }, 10000, "the input has the keyboard")
            var sends = sendsTo(root.near)
            var dialog = root.main.showDialog("VSearchAddFriendPopupWindow.qml")
            verify(dialog !== null)
            laidOut(dialog)
            try {
                tryVerify(function() { return dialog.active }, 5000, "the dialog has the keyboard")
                var field = dialog.activeFocusItem
                verify(field !== null && field.text !== undefined)
                mainFocus.target = root.main
                mainFocus.clear()
                mouseClick(root.main.contentItem, root.main.width - 100, root.main.height - 60)
                root.main.requestActivate()
                // The window had the keyboard a moment and gave it back.
                tryVerify(function() { return mainFocus.count >= 2 && dialog.active && root.main.activeFocusItem === null },
                          5000, "the dialog takes the keyboard back")
                verify(e2e.typeIntoFocusWindow("2468"))
                compare(chats.fieldPlain(), "")
                compare(field.text, "2468")
                // Return too goes to the dialog: the chat sends nothing.
                verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
                wait(300)
                compare(chats.fieldPlain(), "")
                compare(sendsTo(root.near), sends)
            } finally {
                dialog.close()
            }
            tryVerify(function() { return root.main.active }, 5000, "the window has the keyboard again")
            tryVerify(function() { return chats.inputArea.activeFocus }, 5000, "the input has it")
            verify(e2e.typeIntoFocusWindow("back"))
            compare(chats.fieldPlain(), "back")
            chats.fieldClear()
        }

        function test_1_settingsPopupFromTheAvatar() {
            var avatar = findChild(root.main.contentItem, "ownAvatar")
            verify(avatar !== null)
            mouseClick(avatar)
            var popup = root.main.__popup
            verify(popup !== null)
            laidOut(popup)
            verify(e2e.shot("01-settings-popup"))
            mouseClick(findChild(popup.contentItem, "editUserInfo"))
            root.editor = root.main._dialogs["VUserInfoEditPopupWindow.qml"]
            verify(root.editor !== undefined)
            laidOut(root.editor)
            verify(!popup.visible)
            compare(root.editor.logoPath, "")
            verify(e2e.shot("02-profile-editor"))
        }

        function test_2_localUploadOpensTheChooser() {
            root.picturePath = e2e.picture("my new picture.png", root.chosenColour)
            verify(root.picturePath !== "")
            mouseClick(findChild(root.editor.contentItem, "localUpload"))
            tryVerify(function() { return e2e.chooser().exposed === true }, 10000, "the chooser's window shows")
            var chooser = e2e.chooser()
            compare(chooser.title, VTr.chooseAImage)
            compare(chooser.folder, e2e.picturesFolder())
            compare(chooser.filters, [VTr.imageFiles + " (*.png *.jpeg *.jpg *.bmp *.gif)"])
            wait(300)
            verify(e2e.shot("03-file-chooser"))
        }

        // Each time the chooser opens it stands above the editor, also without a
        // window manager to raise it.
        function test_2b_chooserStaysOnTopEveryTime() {
            verify(e2e.chooserAbove(root.editor), "the chooser is above the editor the first time")
            for (var time = 2; time <= 3; ++time) {
                verify(e2e.cancelChooser())
                tryVerify(function() { return e2e.chooser().exposed !== true }, 10000, "the chooser closed")
                tryVerify(function() { return root.editor.visible }, 5000)
                mouseClick(findChild(root.editor.contentItem, "localUpload"))
                tryVerify(function() { return e2e.chooser().exposed === true }, 10000, "the chooser shows again")
                tryVerify(function() { return e2e.chooserAbove(root.editor) }, 5000,
                          "the chooser is above the editor, time " + time)
            }
            verify(e2e.shot("03b-file-chooser-again"))
        }

        function test_3_choosingAPicture() {
            verify(e2e.choose(root.picturePath))
            tryVerify(function() { return root.editor.logoPath !== "" }, 5000)
            compare(decodeURIComponent(root.editor.logoPath), "file://" + root.picturePath)
            verify(root.editor.visible)
            wait(300)
            verify(e2e.shot("04-picture-chosen"))
        }

        function test_4_finishedChangesTheAvatar() {
            mouseClick(findChild(root.editor.contentItem, "finishButton"))
            tryVerify(function() { return vConfig.currentUserLogo !== root.logoBefore }, 30000,
                      "the new picture is stored")
            verify(String(vConfig.currentUserLogo).indexOf("http://127.0.0.1:") === 0, vConfig.currentUserLogo)
            tryVerify(function() { return !root.editor.visible }, 5000)
            var avatar = findChild(root.main.contentItem, "ownAvatar")
            compare(String(avatar.source), vConfig.currentUserLogo)
            tryCompare(avatar, "status", Image.Ready, 10000)
            verify(root.main.alertMessage.visible)
            wait(600)
            verify(e2e.shot("05-update-successed"))
            root.main.alertMessage.close()
            tryCompare(root.main.alertMessage, "visible", false)
            wait(600)
            verify(e2e.shot("06-new-avatar"))
            if (!e2e.onScreen())
                return
            // The avatar stands a little see-through on the left bar ("#333333").
            // The screen follows the loaded picture a few frames later.
            var centre = avatar.mapToGlobal(avatar.width / 2, avatar.height / 2)
            var seen = function(part) { return avatar.opacity * part + (1 - avatar.opacity) * 0x33 / 255 }
            tryVerify(function() {
                var shown = e2e.screenColour(Math.round(centre.x), Math.round(centre.y))
                return Math.abs(shown.r - seen(root.chosenColour.r)) < 0.03
                        && Math.abs(shown.g - seen(root.chosenColour.g)) < 0.03
                        && Math.abs(shown.b - seen(root.chosenColour.b)) < 0.03
            }, 10000, "the avatar shows the chosen picture")
        }

        // The profile editor's name takes 10 characters: 36 pasted through its menu
        // leave 10, and the keyboard comes back to the field for what is typed next;
        // "Finished" sends no more. Ctrl+V does as before.
        function test_5_theProfileNameTakesItsLimitFromTheMenu() {
            var pasted = "Pasted name of thirty-six characters"
            compare(pasted.length, 36)
            var doors = ["the menu", "Ctrl+V"]
            for (var d = 0; d < doors.length; ++d) {
                mouseClick(findChild(root.main.contentItem, "ownAvatar"))
                var popup = root.main.__popup
                laidOut(popup)
                mouseClick(findChild(popup.contentItem, "editUserInfo"))
                laidOut(root.editor)
                var nick = findChild(root.editor.contentItem, "nickInput")
                mouseClick(nick)
                tryVerify(function() { return nick.activeFocus })
                nick.selectAll()
                vClipboard.setText(pasted)
                if (doors[d] === "the menu")
                    pasteByTheMenu(nick, 20, nick.height / 2, "07-profile-name-menu")
                else
                    verify(e2e.keyIntoFocusWindow(Qt.Key_V, Qt.ControlModifier))
                compare(nick.text, pasted.substring(0, 10))
                compare(findChild(root.editor.contentItem, "warningTip").text, VTr.enteredTooLong)
                tryVerify(function() { return nick.activeFocus }, 5000, "the keyboard is back in the name")
                // What is typed next goes into the name.
                for (var b = 0; b < 3; ++b)
                    verify(e2e.keyIntoFocusWindow(Qt.Key_Backspace))
                verify(e2e.typeIntoFocusWindow(d === 0 ? "Sam" : "Kim"))
                var expected = pasted.substring(0, 7) + (d === 0 ? "Sam" : "Kim")
                compare(nick.text, expected)
                wait(300)
                verify(e2e.shot(d === 0 ? "07a-profile-name-pasted-by-the-menu" : "08-profile-name-pasted-by-ctrl-v"))
                mouseClick(findChild(root.editor.contentItem, "finishButton"))
                tryVerify(function() { return serverProfile().name === expected }, 30000, "the name reached the server")
                tryCompare(vConfig, "currentUserName", expected, 30000)
                tryVerify(function() { return !root.editor.visible }, 5000)
                tryVerify(function() { return root.main.alertMessage.opened }, 5000)
                root.main.alertMessage.close()
                tryCompare(root.main.alertMessage, "visible", false)
            }
        }

        // What the user pastes is the user's: the profile's name (10 characters, given)
        // cut, "Dr. " typed and the name pasted back leave 10 characters and the tip,
        // and "Finished" sends those 10.
        function test_5b_theProfileNameCutAndPastedBackTakesItsLimit() {
            var given = vConfig.currentUserName
            compare(given.length, 10)
            mouseClick(findChild(root.main.contentItem, "ownAvatar"))
            var popup = root.main.__popup
            laidOut(popup)
            mouseClick(findChild(popup.contentItem, "editUserInfo"))
            laidOut(root.editor)
            var nick = findChild(root.editor.contentItem, "nickInput")
            compare(nick.text, given)
            mouseClick(nick)
            tryVerify(function() { return nick.activeFocus })
            nick.selectAll()
            verify(e2e.keyIntoFocusWindow(Qt.Key_X, Qt.ControlModifier))
            compare(nick.text, "")
            verify(e2e.typeIntoFocusWindow("Dr. "))
            verify(e2e.keyIntoFocusWindow(Qt.Key_V, Qt.ControlModifier))
            var expected = ("Dr. " + given).substring(0, 10)
            compare(nick.text, expected)
            compare(findChild(root.editor.contentItem, "warningTip").text, VTr.enteredTooLong)
            wait(300)
            verify(e2e.shot("08b-profile-name-pasted-back"))
            mouseClick(findChild(root.editor.contentItem, "finishButton"))
            tryVerify(function() { return serverProfile().name === expected }, 30000, "the name reached the server")
            compare(serverProfile().name.length, 10)
            tryCompare(vConfig, "currentUserName", expected, 30000)
            tryVerify(function() { return !root.editor.visible }, 5000)
            tryVerify(function() { return root.main.alertMessage.opened }, 5000)
            root.main.alertMessage.close()
            tryCompare(root.main.alertMessage, "visible", false)
        }

        // The message input takes 1,000 characters: 1,400 pasted through its menu, by
        // Ctrl+V or committed by an input method leave 1,000, the user is told, and
        // Return sends those 1,000 alone. After the menu, what is typed goes into the
        // input, and Return sends it.
        function test_6_theMessageInputTakesItsLimitWhateverTheDoor() {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            chats.openSession(root.near, false)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            var field = chats.inputArea
            tryVerify(function() { return field.activeFocus }, 10000, "the input has the keyboard")
            var longText = repeat("abcdefghij", 1400)
            var kept = longText.substring(0, 1000)
            var keptSql = "select count(*) from nq_message where sendflag=1 and touser='" + root.near
                    + "' and content='" + kept + "'"
            var longerSql = "select count(*) from nq_message where sendflag=1 and length(content)>1000"
            var alert = root.main.alertMessage
            var sends = sendsTo(root.near)
            var doors = ["the menu", "Ctrl+V", "an input method"]
            for (var d = 0; d < doors.length; ++d) {
                vClipboard.setText(longText)
                if (doors[d] === "the menu") {
                    // Over a selection, with all six entries, at the foot of the input.
                    verify(e2e.typeIntoFocusWindow("some words"))
                    verify(e2e.keyIntoFocusWindow(Qt.Key_A, Qt.ControlModifier))
                    compare(field._menu === null || !field._menu.visible, true)
                    pasteByTheMenu(field, 20, field.height - 3, "09-message-input-menu")
                }
                else if (doors[d] === "Ctrl+V")
                    verify(e2e.keyIntoFocusWindow(Qt.Key_V, Qt.ControlModifier))
                else
                    verify(e2e.commitIntoFocus(longText))
                compare(chats.fieldPlain(), kept, doors[d])
                tryCompare(alert, "opened", true, 5000)
                compare(alert.title, VTr.messageTooLong)
                wait(600)
                verify(e2e.shot("09" + "abc".charAt(d) + "-message-input-too-long"))
                verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
                tryCompare(alert, "visible", false)
                tryVerify(function() { return field.activeFocus }, 5000, "the keyboard is back in the input")
                verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
                tryVerify(function() { return Number(e2e.dbText(keptSql)) === d + 1 }, 30000, doors[d])
                tryVerify(function() { return sendsTo(root.near) === sends + d + 1 }, 30000)
                compare(Number(e2e.dbText(longerSql)), 0)
            }
            // After the menu, the next word goes into the input and Return sends it.
            mouseClick(field, 20, field.height - 10, Qt.RightButton)
            tryCompare(field._menu, "opened", true)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryCompare(field._menu, "visible", false)
            tryVerify(function() { return field.activeFocus }, 5000, "the keyboard is back in the input")
            verify(e2e.typeIntoFocusWindow("afterthemenu"))
            compare(chats.fieldPlain(), "afterthemenu")
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            tryVerify(function() { return sendsTo(root.near) === sends + 4 }, 30000)
            compare(e2e.dbText("select content from nq_message where sendflag=1 and touser='" + root.near
                               + "' order by id desc limit 1"), "afterthemenu")
        }

        // A right click in the group's rename opens the field's menu: the settings and
        // the edit stay, and nothing reaches the server until Return, which sends the
        // name as typed; Escape then cancels an edit. The nickname likewise; what is
        // typed after its menu goes into it.
        function test_7_aRightClickInTheRenameEndsNothing() {
            var chats = root.main.chatsPage
            chats.openSession(root.crew, true)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            var settings = findWhere(root.main.contentItem, function(item) {
                return String(item.source).indexOf("group_settings.png") >= 0
            })
            verify(settings !== null)
            mouseClick(settings)
            tryVerify(function() { var d = chats.groupSettingsDrawer
                                   return d !== null && d.isShowing() && !d.loading }, 30000)
            var drawer = chats.groupSettingsDrawer
            verify(drawer.isOwner)
            var edits = [
                { pencil: "renamePencil", input: "titleInput", typed: "Half typ", after: "",
                  reached: function() { return serverGroup(root.crew).name } },
                { pencil: "nickPencil", input: "nickInput", typed: "Owl", after: " Kid",
                  reached: function() {
                      var members = serverGroup(root.crew).members
                      for (var m = 0; m < members.length; ++m) {
                          if (members[m].account === root.me)
                              return members[m].nick
                      }
                      return ""
                  } }
            ]
            for (var e = 0; e < edits.length; ++e) {
                var pencil = findChild(drawer, edits[e].pencil)
                var flick = findChild(drawer, "settingsFlick")
                flick.contentY = Math.max(0, Math.min(pencil.mapToItem(flick.contentItem, 0, 0).y - 50,
                                                      flick.contentHeight - flick.height))
                wait(100)
                mouseClick(pencil)
                var input = findChild(drawer, edits[e].input)
                tryVerify(function() { return input.activeFocus })
                var before = edits[e].reached()
                verify(e2e.typeIntoFocusWindow(edits[e].typed))
                compare(input.text, edits[e].typed)
                var answers = e2e.groupCommandAnswers()
                mouseClick(input, 10, input.height / 2, Qt.RightButton)
                tryCompare(input._menu, "opened", true)
                wait(1000)
                verify(e2e.shot("10-right-click-in-the-" + edits[e].input))
                verify(drawer.isShowing(), "the settings stay")
                verify(input.visible, "the edit stays")
                compare(e2e.groupCommandAnswers(), answers)
                compare(edits[e].reached(), before)
                verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
                tryCompare(input._menu, "visible", false)
                tryVerify(function() { return input.activeFocus }, 5000, "the keyboard is back in the field")
                // The right click put the cursor where it clicked.
                verify(e2e.keyIntoFocusWindow(Qt.Key_End))
                verify(e2e.typeIntoFocusWindow(edits[e].after))
                var name = edits[e].typed + edits[e].after
                compare(input.text, name)
                compare(e2e.groupCommandAnswers(), answers)
                verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
                tryVerify(function() { return edits[e].reached() === name }, 30000, "the name reached the server")
                // The server stores before it answers: the answer may come after the name
                // is read there, and must not count as the cancelled edit's below.
                tryVerify(function() { return e2e.groupCommandAnswers() > answers }, 30000, "the send was answered")
                verify(!input.visible)
                verify(drawer.isShowing())
                wait(300)
                verify(e2e.shot("11-" + edits[e].input + "-sent-by-return"))

                // Escape in the main window cancels the edit: nothing is sent.
                answers = e2e.groupCommandAnswers()
                mouseClick(pencil)
                tryVerify(function() { return input.activeFocus })
                verify(e2e.typeIntoFocusWindow("Gone"))
                verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
                tryCompare(input, "visible", false)
                verify(drawer.isShowing())
                wait(1000)
                compare(e2e.groupCommandAnswers(), answers)
                compare(edits[e].reached(), name)
            }
        }
        // A right click anywhere in the group's settings ends in them, not in the chat
        // hidden beneath: over the message input, on a blank part, the input's menu
        // stays shut, and the introduction's edit (whose editor has no menu) stays open
        // with what was typed; the settings stay and nothing reaches the server until
        // Escape, which cancels.
        function test_8_aRightClickInTheSettingsReachesNothingBeneath() {
            var chats = root.main.chatsPage
            var drawer = chats.groupSettingsDrawer
            verify(drawer !== null && drawer.isShowing())
            var pencil = findChild(drawer, "introPencil")
            var flick = findChild(drawer, "settingsFlick")
            flick.contentY = 0
            wait(100)
            mouseClick(pencil)
            var input = findChild(drawer, "introInput")
            tryVerify(function() { return input.activeFocus })
            verify(e2e.typeIntoFocusWindow("Half typ"))
            var answers = e2e.groupCommandAnswers()
            var before = serverGroup(root.crew).info
            var field = chats.inputArea
            var overInput = field.mapToItem(drawer, 0, field.height / 2)
            verify(overInput.y > 0 && overInput.y < drawer.height, "the input lies under the settings")
            var spots = [[input, 10, input.height / 2], [drawer, 5, overInput.y]]
            for (var i = 0; i < spots.length; ++i) {
                mouseClick(spots[i][0], spots[i][1], spots[i][2], Qt.RightButton)
                wait(500)
                verify(field._menu === null || !field._menu.visible, "the input's menu stays shut")
                verify(drawer.isShowing(), "the settings stay")
                verify(input.visible, "the edit stays")
                verify(input.activeFocus, "the keyboard stays in the edit")
            }
            verify(e2e.shot("12-right-click-over-the-hidden-input"))
            compare(input.text, "Half typ")
            compare(e2e.groupCommandAnswers(), answers)
            verify(e2e.keyIntoFocusWindow(Qt.Key_Escape))
            tryCompare(input, "visible", false)
            wait(1000)
            compare(e2e.groupCommandAnswers(), answers)
            compare(serverGroup(root.crew).info, before)
        }

        // The group's settings of the open group chat, shown.
        function showSettings(chats) {
            var drawer = chats.groupSettingsDrawer
            if (drawer !== null && drawer.isShowing() && !drawer.loading)
                return drawer
            var settings = findWhere(root.main.contentItem, function(item) {
                return String(item.source).indexOf("group_settings.png") >= 0
            })
            verify(settings !== null)
            mouseClick(settings)
            tryVerify(function() { var d = chats.groupSettingsDrawer
                                   return d !== null && d.isShowing() && !d.loading }, 30000)
            return chats.groupSettingsDrawer
        }

        // Leaving the group's settings while renaming the group ends the edit with
        // nothing sent, however the user leaves: another conversation, the Contacts
        // tab, a drag on the chat beside them, their own close, the window hidden;
        // the group keeps its name on the server. Return, or a click elsewhere in the
        // settings, still sends the name typed.
        function test_9_leavingTheSettingsSendsNothing_data() {
            return [
                { tag: "another conversation", how: "row", typed: "Row typ" },
                { tag: "the Contacts tab", how: "tab", typed: "Tab typ" },
                { tag: "a drag on the chat", how: "drag", typed: "Drag typ" },
                { tag: "the settings' own close", how: "close", typed: "Close typ" },
                { tag: "the window hidden", how: "hide", typed: "Hide typ" },
                { tag: "Return", how: "return", typed: "Crew by Return", sends: true },
                { tag: "a click elsewhere in the settings", how: "inside", typed: "Crew by a click", sends: true }
            ]
        }

        function test_9_leavingTheSettingsSendsNothing(data) {
            var chats = root.main.chatsPage
            root.main.selectTab(0)
            // Another conversation to go to, then the group's.
            chats.openSession(root.near, false)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            chats.openSession(root.crew, true)
            tryCompare(chats, "isCurrentAccountLoading", false, 10000)
            var drawer = showSettings(chats)
            verify(drawer.isOwner)
            var flick = findChild(drawer, "settingsFlick")
            flick.contentY = 0
            wait(100)
            mouseClick(findChild(drawer, "renamePencil"))
            var input = findChild(drawer, "titleInput")
            tryVerify(function() { return input.activeFocus })
            var before = serverGroup(root.crew).name
            var answers = e2e.groupCommandAnswers()
            verify(e2e.typeIntoFocusWindow(data.typed))
            compare(input.text, data.typed)

            if (data.how === "row") {
                var row = findWhere(root.main.contentItem, function(item) {
                    return item.previewText !== undefined && item.account === root.near
                })
                verify(row !== null, "the friend's row")
                mouseClick(row)
                compare(chats.currentAccount, root.near)
            } else if (data.how === "tab") {
                var tab = findWhere(root.main.contentItem, function(item) {
                    return item.tabIndex === 1 && item.name === "contact"
                })
                verify(tab !== null, "the Contacts tab")
                mouseClick(tab)
                wait(500)
                root.main.selectTab(0)
            } else if (data.how === "drag") {
                var view = chats.messageView
                mouseDrag(view, 40, view.height / 2, 0, -80)
            } else if (data.how === "close") {
                mouseClick(findWhere(root.main.contentItem, function(item) {
                    return String(item.source).indexOf("group_settings.png") >= 0
                }))
            } else if (data.how === "hide") {
                root.main.hide()
                tryCompare(root.main, "visible", false)
                wait(300)
                root.main.show()
                laidOut(root.main)
                root.main.requestActivate()
                tryVerify(function() { return root.main.active }, 5000)
            } else if (data.how === "return") {
                verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            } else {
                // A blank part, right of the settings' column.
                mouseClick(drawer, drawer.width - 8, 10)
            }
            if (data.sends) {
                tryVerify(function() { return serverGroup(root.crew).name === data.typed }, 30000,
                          "the name reached the server")
                verify(!input.visible)
                return
            }
            tryVerify(function() { return !input.visible }, 5000, "the edit ended")
            wait(1000)
            verify(e2e.shot("13-left-the-settings-by-" + data.how))
            compare(e2e.groupCommandAnswers(), answers, "nothing was sent")
            compare(serverGroup(root.crew).name, before, "the group keeps its name")
            // Return afterwards sends nothing either.
            verify(e2e.keyIntoFocusWindow(Qt.Key_Return))
            wait(500)
            compare(serverGroup(root.crew).name, before)
        }
    }
}
