import QtQuick 2.12
import "commons"
import "translator"

// The main window's left bar: the round window buttons, the own avatar, the tab
// icons and the unread badge. It shows what it is given and says what the user
// asked for; the window decides.
Rectangle {
    id: bar

    // Shown at full width, or hidden to a thin strip.
    property bool shown: true
    property int currentTab: 0
    // The badge's text; empty: no badge.
    property string badgeText: ""
    // The pointer is over the bar: it stays shown.
    readonly property alias hovered: barArea.containsMouse

    signal tabChosen(int index)
    // A click on the own avatar, at the global point its panel opens from.
    signal avatarClicked(point globalPos)
    signal moveAsked()
    signal closeAsked()
    signal minimizeAsked()
    signal maximizeAsked()

    width: shown ? 65 : 5
    color: "#333333"
    clip: true

    Behavior on width { NumberAnimation { duration: 500 } }

    MouseArea {
        id: barArea

        anchors.fill: parent
        hoverEnabled: true
        onPressed: bar.moveAsked()
    }

    VMacWindowButtonBar {
        visible: !vGlobal.osIsWindows && bar.shown
        x: 3
        y: 10
        onClose: bar.closeAsked()
        onMinimize: bar.minimizeAsked()
        onMaximize: bar.maximizeAsked()
    }

    VRoundImage {
        id: avatar

        objectName: "ownAvatar"
        x: (65 - width) / 2
        y: vGlobal.osIsWindows ? 30 : 74
        width: 44
        height: 44
        visible: bar.shown
        source: vConfig.currentUserLogo
        champflag: vConfig.champflag
        opacity: avatarArea.pressed ? 0.5 : (avatarArea.containsMouse ? 1 : 0.9)

        MouseArea {
            id: avatarArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: bar.avatarClicked(avatar.mapToGlobal(avatar.width, avatar.height))
        }
    }

    Repeater {
        model: [
            { "name": "chat", "tip": VTr.chats },
            { "name": "contact", "tip": VTr.contacts },
            { "name": "web", "tip": "Tesmo Global" }
        ]

        TabIcon {
            y: avatar.y + avatar.height + 45 + index * (22 + 45)
            name: modelData.name
            tip: modelData.tip
            tabIndex: index
        }
    }

    TabIcon {
        y: parent.height - 28 - height
        name: "apps"
        tip: VTr.apps
        tabIndex: 3
    }

    Rectangle {
        id: badge

        readonly property string text: bar.badgeText

        objectName: "unreadBadge"
        visible: text !== "" && bar.shown
        x: (65 + 22) / 2 - 6
        y: avatar.y + avatar.height + 45 - 7
        height: 14
        width: Math.max(14, badgeLabel.implicitWidth + 8)
        radius: 7
        color: "#F7334B"

        Text {
            id: badgeLabel

            anchors.centerIn: parent
            text: badge.text
            color: "#FFFFFF"
            font.pixelSize: 10
        }
    }

    component TabIcon: Item {
        property string name
        property string tip
        property int tabIndex

        x: (65 - 22) / 2
        width: 22
        height: 22
        visible: bar.shown

        Image {
            anchors.fill: parent
            source: "qrc:/images/index_page/" + parent.name
                    + (bar.currentTab === parent.tabIndex ? "_pressed.png" : "_normal.png")
        }

        MouseArea {
            id: iconArea

            anchors.fill: parent
            anchors.margins: -10
            hoverEnabled: true
            onClicked: bar.tabChosen(parent.tabIndex)
            onDoubleClicked: if (parent.tabIndex === 0) vGlobal.positionToUnReadSession()
        }

        VToolTip {
            visible: iconArea.containsMouse
            text: parent.tip
        }
    }
}
