import QtQuick 2.12
import ImGroupManager 1.0
import "../commons"
import "../translator"

// What the owner and the managers set in the group's settings: single chats,
// joining and the phone screenshot prompt; the owner also hands the group over. The
// join switch also tells the other parts whether the group lets members add people.
// A refused change shows what the group holds again.
Column {
    id: part

    // The group shown, and whether the own account owns it.
    property string groupid: ""
    property bool isOwner: false
    readonly property bool joinClosed: banJoinSwitch.checked

    // Nothing of the group shown before stays.
    function reset() {
        banChatSwitch.checked = false
        banJoinSwitch.checked = false
        screenshotSwitch.checked = false
    }

    // What the group's information says, once it arrived.
    function showGroup() {
        banChatSwitch.checked = groupManager.isBanChat(groupid)
        banJoinSwitch.checked = groupManager.joinGroupType(groupid) > 0
        screenshotSwitch.checked = groupManager.isBanscreenshot(groupid)
    }

    // Someone changed the shown group's join type: the switch shows it, unless the
    // user has just flipped it.
    function followGroup() {
        if (!banJoinSwitch.pending)
            banJoinSwitch.checked = groupManager.joinGroupType(groupid) > 0
    }

    // A change of the shown group was refused: its switch shows the old state again,
    // unless the user has flipped it since.
    function showHeld(what, on) {
        var toggle = what === VGroupChange.Chat ? banChatSwitch
                   : what === VGroupChange.Type ? banJoinSwitch
                   : what === VGroupChange.Screenshot ? screenshotSwitch : null
        if (toggle !== null && !toggle.pending)
            toggle.checked = !on
    }

    // A switch flipped less than a second ago sends its change now.
    function flush() {
        banChatSwitch.flush()
        banJoinSwitch.flush()
        screenshotSwitch.flush()
    }

    VDelayTriggeredSwitch {
        id: banChatSwitch

        objectName: "banChatSwitch"
        width: parent.width
        text: VTr.bannedSingleChat
        subject: part.groupid
        onDelayTriggered: groupManager.banChat(triggeredFor, checked ? "1" : "0")
    }

    VDelayTriggeredSwitch {
        id: banJoinSwitch

        objectName: "banJoinSwitch"
        width: parent.width
        text: VTr.bannedJoin
        subject: part.groupid
        onDelayTriggered: groupManager.setGroupInfo(triggeredFor, "", "", "", checked ? 1 : 0)
    }

    VDelayTriggeredSwitch {
        id: screenshotSwitch

        objectName: "screenshotSwitch"
        width: parent.width
        text: VTr.phoneScreenShotTip
        subject: part.groupid
        onDelayTriggered: groupManager.banScreenshot(triggeredFor, checked ? "1" : "0")
    }

    VGroupActionLine {
        objectName: "transferLine"
        visible: part.isOwner
        text: VTr.transferGroup
        onClicked: {
            if (groupManager.memberCount > 1)
                vGlobal.transferGroup(part.groupid)
            else
                vGlobal.noMemberForTransferGroup()
        }
    }
}
