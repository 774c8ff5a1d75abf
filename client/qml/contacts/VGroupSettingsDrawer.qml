import QtQuick 2.12
import QtQuick.Window 2.12
import ImGroupManager 1.0
import "../commons"
import "../translator"
import "../VDialogTable.js" as DialogTable

// The settings of the open group chat, sliding in from the right edge of the chat
// area. One "getinfo" request per opening fills it; the own role decides which
// controls show. Its parts come from the dialog table: the header (the group as
// shown, edited in place by its managers), the people, the member's controls, the
// manager's controls and the way out. Each part is given what it shows as
// properties and tells what the user did by its signals; the drawer calls the parts
// by name. A group the account is out of (it left, was removed, or the group is
// gone) shows what the store keeps of it and the way out alone, and nothing is
// asked of the group server for it. Every answer acts on the group it was asked
// for, whatever the drawer shows by then.
VDrawer {
    id: drawer

    property bool isOwner: false
    property bool isManager: false
    property string groupid: ""
    property bool loading: false
    property bool failed: false
    // The own account is still in the shown group.
    property bool inGroup: true
    // The groups whose "leave" is out: several may be, each answered on its own.
    property var _leaving: ({})
    // The group whose leaving the alert asks the user to agree to.
    property string _leaveAsked: ""
    // How the window shows: hidden or minimised, the user left the drawer.
    readonly property int _windowShows: Window.visibility

    readonly property bool canEdit: inGroup && (isOwner || isManager)
    // What the group allows, as its switches show it.
    readonly property bool joinClosed: managerPart.item !== null && managerPart.item.joinClosed
    readonly property var membersLink: membersPart.item !== null ? membersPart.item.membersLink : null
    readonly property var childLink: membersPart.item !== null ? membersPart.item.childLink : null
    readonly property int plainRows: membersPart.item !== null ? membersPart.item.plainRows : 0
    readonly property string titleText: headerPart.item !== null ? headerPart.item.titleText : ""
    readonly property string codeText: headerPart.item !== null ? headerPart.item.codeText : ""

    signal waring(string waringInfo)
    // After a mute answer, with the group whose switch was clicked.
    signal updateCurrentGroupMuteValue(string groupid)

    function countdownText(seconds) {
        return headerPart.item !== null ? headerPart.item.countdownText(seconds) : ""
    }

    function open(groupId) {
        flushSwitches()
        if (groupId !== groupid) {
            _cancelEdits()
            reset()
        }
        groupid = groupId
        slideIn()
        _ask()
    }

    // The drawer itself takes the focus: a click on a blank part of it, which ends any
    // open edit.
    function takeFocus() {
        focusSink.forceActiveFocus()
    }

    // Closed, or the window hidden, the user left the drawer: an open edit ends with
    // nothing sent.
    function close() {
        flushSwitches()
        _cancelEdits()
        slideOut()
        if (!resetTimer.running)
            resetTimer.start()
    }

    // The field of an open edit, which keeps the keyboard when the drawer takes it
    // back (after an alert); else the drawer itself.
    function _keyboardHome() {
        var parts = [headerPart, memberPart]
        for (var i = 0; i < parts.length; ++i) {
            var field = parts[i].item !== null ? parts[i].item.editingField() : null
            if (field !== null)
                return field
        }
        return focusSink
    }

    // An edit still open when the user leaves the drawer, or when another group shows
    // (the window had lost the keyboard meanwhile), sends nothing.
    function _cancelEdits() {
        if (headerPart.item !== null)
            headerPart.item.cancelEdits()
        if (memberPart.item !== null)
            memberPart.item.cancelEdits()
    }

    // Whether an open edit's field, or its own menu, has the keyboard.
    function _holdsKeyboard(item) {
        var parts = [headerPart, memberPart]
        for (var i = 0; i < parts.length; ++i) {
            if (parts[i].item !== null && parts[i].item.holdsKeyboard(item))
                return true
        }
        return false
    }

    // Nothing of the group shown before stays: the role, the lists and what every
    // part shows.
    function reset() {
        isOwner = false
        isManager = false
        inGroup = true
        failed = false
        loading = false
        coverTimer.stop()
        var parts = [headerPart, membersPart, memberPart, managerPart]
        for (var i = 0; i < parts.length; ++i) {
            if (parts[i].item !== null)
                parts[i].item.reset()
        }
        groupAdminManager.wipeData()
        groupMemberManager.wipeData()
        groupChildManager.wipeData()
    }

    // The shown group asked for again.
    function updateGroupInfo() {
        flushSwitches()
        reset()
        _ask()
    }

    // The group's information is asked for, unless the account is out of the group.
    function _ask() {
        if (!groupManager.isMember(groupid)) {
            _showFormerMember()
            return
        }
        loading = true
        groupManager.getGroupInfo(groupid)
    }

    function _showFormerMember() {
        reset()
        inGroup = false
        if (headerPart.item !== null)
            headerPart.item.showStored()
    }

    // A switch flipped less than a second ago sends its change now, for the group it
    // was flipped for, before the drawer shows another group or goes.
    function flushSwitches() {
        if (memberPart.item !== null)
            memberPart.item.flush()
        if (managerPart.item !== null)
            managerPart.item.flush()
    }

    // A change the server refused: what the group holds shows again where the drawer
    // still shows that group, and the user is told.
    function refused(changedGroupid, what, on) {
        if (changedGroupid === groupid) {
            if (headerPart.item !== null)
                headerPart.item.showHeld(what)
            if (memberPart.item !== null)
                memberPart.item.showHeld(what, on)
            if (managerPart.item !== null)
                managerPart.item.showHeld(what, on)
        }
        waring(VTr.settingFailed)
    }

    // Good news shows in the drawer, clear of the titles, with its own mark.
    function notify(text) {
        successTip.text = ""
        successTip.text = text
    }

    function sendSet(name, logo, info, type) {
        groupManager.setGroupInfo(groupid, name, logo, info, type)
    }

    // Members came or went, or roles changed, in the shown group: the own role, the
    // lists and the controls are asked for again.
    function reloadMembers(changedGroupid) {
        if (_opening && changedGroupid === groupid)
            updateGroupInfo()
    }

    // Someone changed the shown group's introduction or join type: the drawer shows
    // it, unless the user is just changing it here.
    function followGroup(changedGroupid) {
        if (changedGroupid !== groupid)
            return
        if (headerPart.item !== null)
            headerPart.item.followGroup()
        if (managerPart.item !== null)
            managerPart.item.followGroup()
    }

    // The information of the shown group arrived.
    function _showGroup(result) {
        if (!groupManager.isMember(groupid)) {
            _showFormerMember()
            return
        }
        if (result !== 0) {
            loading = false
            failed = true
            isOwner = false
            isManager = false
            vGlobal.openGroupSettingsDrawerFaild()
            return
        }
        coverTimer.restart()
        var me = vConfig.currentAccount
        inGroup = true
        isManager = groupAdminManager.isAdmin(me)
        isOwner = groupAdminManager.isOwner(me)
        var parts = [headerPart, membersPart, memberPart, managerPart]
        for (var i = 0; i < parts.length; ++i) {
            if (parts[i].item !== null)
                parts[i].item.showGroup()
        }
    }

    // A change of the shown group's people (a picker's, a hand-over, a release)
    // succeeded: the drawer shows the group again and tells the news.
    function _changedHere(changedGroupid, news) {
        if (!_opening || changedGroupid !== groupid)
            return
        updateGroupInfo()
        if (news !== "")
            notify(news)
    }

    // The own cell opens nothing: the own account is nobody's peer.
    function clickPerson(account, name, logo) {
        if (!contactsManager.mayChatWith(account))
            return
        if (groupManager.mayChatPrivately(groupid, account))
            vGlobal.openChatWithNameAndIcon(account, false, name, logo)
        else
            vGlobal.banSingleChat()
    }

    // "Delete and exit": the alert asks first; the agreement leaves this group.
    function askToLeave() {
        _leaveAsked = groupid
        vGlobal.requestLeaveGroup()
    }

    function leave(leftGroupid) {
        // The sync mark goes first, whatever the server answers.
        groupManager.updateIsSync(leftGroupid, false)
        groupManager.saveIsSyncAccounts()
        _leaving[leftGroupid] = true
        groupManager.leaveGroup(leftGroupid)
    }

    // The conversation of a group the account is out of goes, as the chat page
    // deletes it once the user knows.
    function deleteConversation() {
        var gone = groupid
        close()
        vGlobal.notGroupMemberKnown(gone)
    }

    keyboardHome: _keyboardHome
    holdsKeyboard: _holdsKeyboard
    // A click elsewhere in the chat area.
    onFocusLeft: close()
    // The page hidden (another tab), the drawer out.
    onVisibleChanged: if (!visible) _cancelEdits()
    on_WindowShowsChanged: {
        if (_windowShows === Window.Hidden || _windowShows === Window.Minimized)
            _cancelEdits()
    }

    Timer {
        id: resetTimer

        interval: 500
        onTriggered: if (!drawer._opening) drawer.reset()
    }

    Timer {
        id: coverTimer

        interval: 500
        onTriggered: {
            drawer.loading = false
            drawer.failed = false
        }
    }

    Connections {
        target: groupManager

        function onGetGroupInfoResult(result, answeredGroupid) {
            if (drawer._opening && answeredGroupid === drawer.groupid)
                drawer._showGroup(result)
        }
        // The title and the conversation row follow an accepted name in the group
        // list itself; anything refused goes back here.
        function onChangeAnswered(did, changedGroupid, what, on, accepted) {
            if (what === VGroupChange.Mute)
                drawer.updateCurrentGroupMuteValue(changedGroupid)
            if (!accepted)
                drawer.refused(changedGroupid, what, on)
        }
        function onMembersChanged(changedGroupid) {
            drawer.reloadMembers(changedGroupid)
        }
        function onGroupChanged(changedGroupid) {
            drawer.followGroup(changedGroupid)
        }
        // The group left is the one "leave" went for, whatever the drawer or the chat
        // shows by now.
        function onLeaveGroupResult(result, leftGroupid) {
            if (drawer._leaving[leftGroupid] !== true)
                return
            delete drawer._leaving[leftGroupid]
            if (result === 0) {
                vGlobal.leaveGroupSuccessed(leftGroupid)
                if (leftGroupid === drawer.groupid)
                    drawer.close()
            } else {
                vGlobal.leaveGroupFaild()
            }
        }
    }

    Connections {
        target: vGlobal

        // The agreement belongs to the group it was asked for, wherever the drawer is.
        function onAgreedToLeaveGroup() {
            var asked = drawer._leaveAsked
            drawer._leaveAsked = ""
            if (asked !== "")
                drawer.leave(asked)
        }
        function onAddGroupManagersSuccessed(changedGroupid) {
            drawer._changedHere(changedGroupid, VTr.addAdminSuccessed)
        }
        function onDeleteGroupManagersSuccessed(changedGroupid) {
            drawer._changedHere(changedGroupid, VTr.removeAdminSuccessed)
        }
        function onTransferGroupSuccessed(changedGroupid) {
            drawer._changedHere(changedGroupid, VTr.transferGroupSuccessedTip)
        }
        function onReleaseChildGroupSuccessed(changedGroupid) {
            vGlobal.alertWaitingClose()
            drawer._changedHere(changedGroupid, VTr.releaseChildGroupSuccessedTip)
        }
        // The member grid follows who was added or removed.
        function onAddGroupMembersSuccessed(changedGroupid) {
            drawer._changedHere(changedGroupid, "")
        }
        function onDeleteGroupMembersSuccessed(changedGroupid) {
            drawer._changedHere(changedGroupid, "")
        }
    }

    // What the parts tell.
    Connections {
        target: headerPart.item

        function onSendSet(name, logo, info, type) { drawer.sendSet(name, logo, info, type) }
        function onWaring(waringInfo) { drawer.waring(waringInfo) }
        function onEditReturned() { drawer.takeFocus() }
    }

    Connections {
        target: membersPart.item

        function onPersonClicked(account, name, logo) { drawer.clickPerson(account, name, logo) }
        function onFocusWanted() { drawer.takeFocus() }
    }

    Connections {
        target: memberPart.item

        function onWaring(waringInfo) { drawer.waring(waringInfo) }
        function onEditReturned() { drawer.takeFocus() }
    }

    Connections {
        target: wayOutPart.item

        function onLeaveClicked() { drawer.askToLeave() }
        function onDeleteChatClicked() { drawer.deleteConversation() }
    }

    Item {
        id: focusSink

        focus: true
    }

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
        border.color: "#EEEEEE"

        MouseArea {
            anchors.fill: parent
            onClicked: drawer.takeFocus()
        }

        Flickable {
            id: flick

            objectName: "settingsFlick"
            anchors.fill: parent
            contentHeight: content.height + 40
            clip: true
            visible: !drawer.loading && !drawer.failed

            // A click on a blank part.
            MouseArea {
                width: flick.width
                height: flick.contentHeight
                onClicked: drawer.takeFocus()
            }

            Column {
                id: content

                x: 20
                y: 20
                width: flick.width - 40
                spacing: 14

                Loader {
                    id: headerPart

                    width: parent.width
                    Component.onCompleted: setSource(DialogTable.url("VGroupDrawerHeader.qml"), {
                        "panel": drawer,
                        "groupid": Qt.binding(function () { return drawer.groupid }),
                        "canEdit": Qt.binding(function () { return drawer.canEdit }),
                        "inGroup": Qt.binding(function () { return drawer.inGroup })
                    })
                }

                Loader {
                    id: membersPart

                    width: parent.width
                    visible: drawer.inGroup
                    Component.onCompleted: setSource(DialogTable.url("VGroupDrawerMembers.qml"), {
                        "groupid": Qt.binding(function () { return drawer.groupid }),
                        "isOwner": Qt.binding(function () { return drawer.isOwner }),
                        "canEdit": Qt.binding(function () { return drawer.canEdit }),
                        "inGroup": Qt.binding(function () { return drawer.inGroup }),
                        "joinClosed": Qt.binding(function () { return drawer.joinClosed }),
                        "opening": Qt.binding(function () { return drawer._opening })
                    })
                }

                Loader {
                    id: memberPart

                    width: parent.width
                    visible: drawer.inGroup
                    Component.onCompleted: setSource(DialogTable.url("VGroupMemberControls.qml"), {
                        "panel": drawer,
                        "groupid": Qt.binding(function () { return drawer.groupid })
                    })
                }

                Loader {
                    id: managerPart

                    width: parent.width
                    visible: drawer.canEdit
                    Component.onCompleted: setSource(DialogTable.url("VGroupManagerControls.qml"), {
                        "groupid": Qt.binding(function () { return drawer.groupid }),
                        "isOwner": Qt.binding(function () { return drawer.isOwner })
                    })
                }

                Loader {
                    id: wayOutPart

                    width: parent.width
                    Component.onCompleted: setSource(DialogTable.url("VGroupWayOut.qml"), {
                        "inGroup": Qt.binding(function () { return drawer.inGroup })
                    })
                }
            }
        }

        VLoadingGif {
            objectName: "loadingCover"
            anchors.centerIn: parent
            visible: drawer.loading
        }

        Column {
            objectName: "retrySign"
            anchors.centerIn: parent
            spacing: 10
            visible: drawer.failed

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                source: "qrc:/images/session_page/group_info_refresh.png"
            }

            Text {
                text: VTr.refreshRetry
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#03C087"
            }

            MouseArea {
                width: 120
                height: 30
                onClicked: drawer.updateGroupInfo()
            }
        }

        VGroupSuccessTip {
            id: successTip

            objectName: "successTip"
        }
    }
}
