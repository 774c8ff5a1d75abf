import QtQuick 2.12
import "../commons"
import "../translator"

// The settings of a one-to-one chat, sliding in from the right edge of the chat
// area: the peer's card, blocking, and turning the chat into a group.
VDrawer {
    id: drawer

    property string account: ""
    property string summery: ""
    property alias source: avatar.source
    property string name: ""
    property alias uid: uidText.text
    // The people whose black-list change is out, each with the state asked for:
    // several may be, each answered on its own.
    property var _blockAsked: ({})

    function open(peer) {
        // A change still waiting goes out for the person it was made for.
        blockSwitch.flush()
        account = peer
        slideIn()
        // A change still out shows as asked until its answer comes.
        var asked = _blockAsked[peer]
        blockSwitch.checked = asked !== undefined ? asked : contactsManager.inBlackList(peer)
    }

    function close() {
        blockSwitch.flush()
        slideOut()
    }

    // A click elsewhere in the chat area.
    onFocusLeft: close()

    Connections {
        target: contactsManager

        // Each answer is for the person it was asked for: a change taken stays, a
        // refused one leaves the switch where the stored black list has it.
        function onDefriendResult(result, peer) {
            var asked = drawer._blockAsked[peer]
            if (asked === undefined)
                return
            delete drawer._blockAsked[peer]
            if (peer === drawer.account && !blockSwitch.pending)
                blockSwitch.checked = result === 0 ? asked : contactsManager.inBlackList(peer)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
        border.color: "#EEEEEE"

        MouseArea {
            anchors.fill: parent
            onClicked: drawer.forceActiveFocus()
        }

        VRoundImage {
            id: avatar

            x: 25
            y: 25
            width: 40
            height: 40
            champflag: drawer.account !== "" ? vGlobal.getChampflagByAccount(drawer.account) : 0
        }

        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: avatar.verticalCenter
            spacing: 4

            Text {
                id: nameText

                width: parent.width
                text: vGlobal.isolate(drawer.name)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: 15
                color: "#333333"
            }

            Text {
                id: uidText

                width: parent.width
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: "#999999"
            }
        }

        Text {
            id: introText

            objectName: "introLine"
            x: 25
            y: 85
            width: parent.width - 50
            text: VTr.introduction + ": " + (drawer.summery !== "" ? vGlobal.isolate(drawer.summery) : VTr.lazyUser)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: "#666666"
        }

        VDelayTriggeredSwitch {
            id: blockSwitch

            objectName: "blockSwitch"
            x: 25
            anchors.top: introText.bottom
            anchors.topMargin: 20
            width: parent.width - 50
            text: VTr.blockUser
            subject: drawer.account
            onDelayTriggered: {
                drawer._blockAsked[triggeredFor] = checked
                if (checked)
                    contactsManager.defriend(triggeredFor)
                else
                    contactsManager.addfriend(triggeredFor)
            }
        }

        Text {
            objectName: "addMembersRow"
            x: 25
            anchors.top: blockSwitch.bottom
            width: parent.width - 50
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: VTr.addMembers
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: "#333333"

            Image {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: "qrc:/images/session_page/single_chat_add.png"
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: vGlobal.addMembersForSingleChat()
            }
        }
    }
}
