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
// manager's controls and the way out. A group the account is out of (it left, was
// removed, or the group is gone) shows its header and the way out alone, and
// nothing is asked of the group server for it.
FocusScope {
    id: drawer

    property bool isOwner: false
    property bool isManager: false
    property string groupid: ""
    property bool loading: false
    property bool failed: false
    // The own account is still in the shown group.
    property bool inGroup: true
    property real _shown: 0
    property bool _opening: false
    property bool _leaving: false
    // The group whose leaving the alert asks the user to agree to.
    property string _leaveAsked: ""

    readonly property bool canEdit: inGroup && (isOwner || isManager)
    // What the group allows, as its switches show it.
    readonly property bool joinClosed: managerPart.item !== null && managerPart.item.joinClosed
    readonly property bool chatBanned: managerPart.item !== null && managerPart.item.chatBanned
    readonly property var membersLink: membersPart.item !== null ? membersPart.item.membersLink : null
    readonly property var childLink: membersPart.item !== null ? membersPart.item.childLink : null
    readonly property int plainRows: membersPart.item !== null ? membersPart.item.plainRows : 0
    readonly property string titleText: headerPart.item !== null ? headerPart.item.titleText : ""
    readonly property string codeText: headerPart.item !== null ? headerPart.item.codeText : ""

    // Given by the page that shows the drawer: gives the keyboard to what is shown once
    // the drawer has slid out.
    property var keyboardBack: null

    signal waring(string waringInfo)
    // After a mute answer, with the group whose switch was clicked.
    signal updateCurrentGroupMuteValue(string groupid)

    // The parts made so far, in the order they show.
    function _parts() {
        var made = []
        var loaders = [headerPart, membersPart, memberPart, managerPart, wayOutPart]
        for (var i = 0; i < loaders.length; ++i) {
            if (loaders[i].item !== null)
                made.push(loaders[i].item)
        }
        return made
    }

    // Each part that knows the function calls it.
    function _eachPart(name, a, b) {
        var parts = _parts()
        for (var i = 0; i < parts.length; ++i) {
            if (typeof parts[i][name] === "function")
                parts[i][name](a, b)
        }
    }

    function countdownText(seconds) {
        return headerPart.item !== null ? headerPart.item.countdownText(seconds) : ""
    }

    function open(groupId) {
        flushSwitches()
        groupid = groupId
        _opening = true
        _shown = 1
        _ask()
        takeFocus()
    }

    // The drawer itself takes the focus, which ends any open edit.
    function takeFocus() {
        focusSink.forceActiveFocus()
    }

    function close() {
        flushSwitches()
        _opening = false
        _shown = 0
        if (!resetTimer.running)
            resetTimer.start()
    }

    function isShowing() {
        return _shown === 1
    }

    // In, or sliding in.
    function isOpening() {
        return _opening
    }

    function reset() {
        isOwner = false
        isManager = false
        inGroup = true
        if (membersPart.item !== null)
            membersPart.item.resetLinks()
        failed = false
        loading = false
        coverTimer.stop()
        groupAdminManager.wipeData()
        groupMemberManager.wipeData()
        groupChildManager.wipeData()
    }

    function updateGroupInfo() {
        flushSwitches()
        reset()
        groupid = sessionManager.currentSessionId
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
    }

    // A switch flipped less than a second ago sends its change now, for the group it
    // was flipped for, before the drawer shows another group or goes.
    function flushSwitches() {
        _eachPart("flush")
    }

    // A change the server refused: what the group holds shows again where the drawer
    // still shows that group, and the user is told.
    function refused(changedGroupid, what, on) {
        if (changedGroupid === groupid)
            _eachPart("showHeld", what, on)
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
        if (changedGroupid === groupid)
            _eachPart("followGroup")
    }

    function clickPerson(account, name, logo) {
        if (isManager || !chatBanned)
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
        _leaving = true
        groupManager.leaveGroup(leftGroupid)
    }

    // The conversation of a group the account is out of goes, as the chat page
    // deletes it once the user knows.
    function deleteConversation() {
        close()
        vGlobal.notGroupMemberKnown()
    }

    width: 360
    height: parent ? parent.height : 0
    x: parent ? parent.width - width * _shown : 0
    visible: _shown > 0

    Behavior on _shown {
        NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
    }
    on_ShownChanged: if (_shown === 0 && keyboardBack) keyboardBack("popup")

    // A click elsewhere in the chat area takes the focus and closes the drawer. A
    // window the drawer opened (a picker, a file dialog) takes the window's focus
    // instead, which leaves the window without a focused item, and an alert it asked
    // for covers the window: the drawer stays, and takes the keyboard back when the
    // alert goes.
    onActiveFocusChanged: {
        if (activeFocus)
            return
        _eachPart("endEdits")
        if (_opening)
            Qt.callLater(_focusMoved)
    }

    function _focusMoved() {
        if (!activeFocus && _opening && Window.activeFocusItem !== null
                && !vGlobal.alertMessageShowing)
            close()
    }

    function _alertGone() {
        if (_opening && !activeFocus && !vGlobal.alertMessageShowing)
            takeFocus()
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

        function onGetGroupInfoResult(result) {
            if (!drawer._opening)
                return
            if (!groupManager.isMember(drawer.groupid)) {
                drawer._showFormerMember()
                return
            }
            if (result !== 0) {
                drawer.loading = false
                drawer.failed = true
                drawer.isOwner = false
                drawer.isManager = false
                vGlobal.openGroupSettingsDrawerFaild()
                return
            }
            coverTimer.restart()
            var me = vConfig.currentAccount
            drawer.inGroup = true
            drawer.isManager = groupAdminManager.isAdmin(me)
            drawer.isOwner = groupAdminManager.isOwner(me)
            drawer._eachPart("showGroup")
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
        function onLeaveGroupResult(result) {
            if (!drawer._leaving)
                return
            drawer._leaving = false
            if (result === 0) {
                vGlobal.leaveGroupSuccessed()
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
        function onAlertMessageShowingChanged() {
            if (!vGlobal.alertMessageShowing)
                Qt.callLater(drawer._alertGone)
        }
        function onAddGroupManagersSuccessed() {
            if (!drawer._opening)
                return
            drawer.updateGroupInfo()
            drawer.notify(VTr.addAdminSuccessed)
        }
        function onDeleteGroupManagersSuccessed() {
            if (!drawer._opening)
                return
            drawer.updateGroupInfo()
            drawer.notify(VTr.removeAdminSuccessed)
        }
        function onTransferGroupSuccessed() {
            if (!drawer._opening)
                return
            drawer.updateGroupInfo()
            drawer.notify(VTr.transferGroupSuccessedTip)
        }
        function onReleaseChildGroupSuccessed() {
            if (!drawer._opening)
                return
            vGlobal.alertWaitingClose()
            drawer.updateGroupInfo()
            drawer.notify(VTr.releaseChildGroupSuccessedTip)
        }
        // The member grid follows who was added or removed.
        function onAddGroupMembersSuccessed() {
            if (drawer._opening)
                drawer.updateGroupInfo()
        }
        function onDeleteGroupMembersSuccessed() {
            if (drawer._opening)
                drawer.updateGroupInfo()
        }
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
                    Component.onCompleted: setSource(DialogTable.url("VGroupDrawerHeader.qml"),
                                                     { "drawer": drawer })
                }

                Loader {
                    id: membersPart

                    width: parent.width
                    visible: drawer.inGroup
                    Component.onCompleted: setSource(DialogTable.url("VGroupDrawerMembers.qml"),
                                                     { "drawer": drawer })
                }

                Loader {
                    id: memberPart

                    width: parent.width
                    visible: drawer.inGroup
                    Component.onCompleted: setSource(DialogTable.url("VGroupMemberControls.qml"),
                                                     { "drawer": drawer })
                }

                Loader {
                    id: managerPart

                    width: parent.width
                    visible: drawer.canEdit
                    Component.onCompleted: setSource(DialogTable.url("VGroupManagerControls.qml"),
                                                     { "drawer": drawer })
                }

                Loader {
                    id: wayOutPart

                    width: parent.width
                    Component.onCompleted: setSource(DialogTable.url("VGroupWayOut.qml"),
                                                     { "drawer": drawer })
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
