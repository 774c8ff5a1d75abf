import QtQuick 2.12
import "../commons"
import "../settings"
import "../translator"

// The title area of the chat column: the open conversation's picture, name and
// settings button, and the settings drawer these open, one for a group and one for
// a person, made when first asked for and slid in over the host given.
Item {
    id: titleArea

    // The chat page: the open conversation, the keyboard and the drawers it keeps.
    property Item page: null
    // Where the drawers slide in.
    property Item drawerHost: null
    readonly property bool hasConversation: page !== null && page.currentAccount !== ""
    readonly property bool isGroup: page !== null && page.isGroup

    // A drawer's tip, for the chat column to show.
    signal warning(string text)

    // Whether holder is in a settings drawer that is in, or is one of its popups: the
    // drawer keeps the keyboard, and an edit open in it, until the user leaves it.
    function drawerHolds(holder) {
        var drawers = [page.groupSettingsDrawer, page.singleChatDrawer]
        for (var i = 0; i < drawers.length; ++i) {
            var drawer = drawers[i]
            if (!drawer || !drawer.isOpening())
                continue
            if (drawer.holdsKeyboard && drawer.holdsKeyboard(holder))
                return true
            for (var item = holder; item; item = item.parent) {
                if (item === drawer)
                    return true
            }
        }
        return false
    }

    function toggleDrawer() {
        if (page.currentAccount === "")
            return
        if (page.isGroup) {
            if (page.groupSettingsDrawer === null) {
                page.groupSettingsDrawer = page.make("VGroupSettingsDrawer.qml", drawerHost,
                                                      { "keyboardBack": page.keyboardBack })
                if (page.groupSettingsDrawer === null)
                    return
                if (page.groupSettingsDrawer.waring)
                    page.groupSettingsDrawer.waring.connect(function (info) { titleArea.warning(info) })
                if (page.groupSettingsDrawer.updateCurrentGroupMuteValue) {
                    // The answer may come after another conversation was opened:
                    // it marks the group the switch was clicked for.
                    page.groupSettingsDrawer.updateCurrentGroupMuteValue.connect(function (groupid) {
                        var overrides = page.muteOverrides
                        overrides[groupid] = groupManager.isGroupMute(groupid)
                        page.muteOverrides = overrides
                        page.muteOverridesChanged()
                    })
                }
            }
            if (page.groupSettingsDrawer.isShowing())
                page.groupSettingsDrawer.close()
            else
                page.groupSettingsDrawer.open(page.currentAccount)
        } else {
            if (page.singleChatDrawer === null) {
                page.singleChatDrawer = page.make("VSingleChatDrawer.qml", drawerHost,
                                                   { "keyboardBack": page.keyboardBack })
                if (page.singleChatDrawer === null)
                    return
            }
            if (page.singleChatDrawer.isShowing()) {
                page.singleChatDrawer.close()
            } else {
                page.singleChatDrawer.source = page.currentIcon
                page.singleChatDrawer.name = page.currentName
                page.singleChatDrawer.uid = VTr.uid + page.currentUid
                page.singleChatDrawer.summery = page.currentSummery
                page.singleChatDrawer.open(page.currentAccount)
            }
        }
    }

    VRoundImage {
        id: titleAvatar

        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        source: titleArea.isGroup ? groupManager.groupIcon : page ? page.currentIcon : ""
        champflag: titleArea.isGroup || !page ? 0 : page.currentChampFlag

        VOfficialIndicatorTesmo {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: titleArea.isGroup && page.currentGroupTitle === 1
        }

        MouseArea {
            anchors.fill: parent
            onClicked: titleArea.toggleDrawer()
        }
    }

    Text {
        x: titleAvatar.x + titleAvatar.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: settingsButton.x - x - 12
        text: !titleArea.hasConversation ? ""
              : titleArea.isGroup ? vGlobal.isolate(groupManager.groupname) + "(" + groupManager.memberCount + ")"
                                  : vGlobal.isolate(page.currentName)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideMiddle
        font.pixelSize: 16
        color: "#333333"
    }

    Image {
        id: settingsButton

        anchors.right: parent.right
        anchors.rightMargin: vGlobal.osIsWindows ? 110 : 15
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        visible: titleArea.hasConversation
        source: titleArea.isGroup ? "qrc:/images/session_page/group_settings.png"
                                  : "qrc:/images/session_page/single_settings.png"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -5
            onClicked: titleArea.toggleDrawer()
        }
    }

    Rectangle {
        visible: vGlobal.osIsWindows
        x: parent.width - 94
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: "#E5E5E5"
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#E5E5E5"
    }
}
