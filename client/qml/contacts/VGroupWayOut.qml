import QtQuick 2.12
import "../translator"

// The foot of the group settings: a member leaves the group (after agreeing to the
// alert); for a group the account is out of, which offers nothing else, the
// conversation can only be deleted.
Column {
    id: part

    // Whether the group shown still has the account.
    property bool inGroup: true

    // "Delete and exit", or for a group the account is out of, "Delete chat".
    signal leaveClicked()
    signal deleteChatClicked()

    spacing: 6

    VGroupActionLine {
        objectName: "leaveLine"
        visible: part.inGroup
        text: VTr.delAndExit
        color: "#F7334B"
        onClicked: part.leaveClicked()
    }

    Text {
        objectName: "formerMemberLine"
        width: parent.width
        visible: !part.inGroup
        text: VTr.notInGroupTip
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 13
        color: "#999999"
    }

    VGroupActionLine {
        objectName: "deleteChatLine"
        visible: !part.inGroup
        text: VTr.deleteChat
        color: "#F7334B"
        onClicked: part.deleteChatClicked()
    }
}
